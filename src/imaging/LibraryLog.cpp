/*
 * Installs GLib's default log handler and FFmpeg's log callback once; both store lines in a single
 * deque kept to the newest 100 under one mutex, which the readers copy or clear under the same
 * lock.
 */
#include "imaging/LibraryLog.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

#include <glib.h>

extern "C" {
#include <libavutil/log.h>
}

namespace varave {

namespace {

constexpr std::size_t kMaxKeptLines = 100;

// Libraries may log from their own worker threads, so the store is locked.
std::mutex &LogMutex() {
    // Function-local statics are built on first use, so a callback that fires early still finds
    // them.
    static std::mutex mutex;
    return mutex;
}

std::deque<std::string> &LogLines() {
    static std::deque<std::string> lines;
    return lines;
}

void StoreGLibMessage(const gchar *domain, GLogLevelFlags, const gchar *message, gpointer) {
    std::string line = domain ? std::string(domain) + ": " : std::string();
    RecordLibraryMessage(line + (message ? message : ""));
}

void StoreFFmpegMessage(void *, int level, const char *format, va_list args) {
    // FFmpeg's levels grow less severe as they rise, so only warnings and worse are kept.
    if (level > AV_LOG_WARNING)
        return; // informational and debug output is dropped
    char text[512];
    // Text longer than 511 characters is cut off.
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = std::string("FFmpeg: ") + text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    RecordLibraryMessage(std::move(line));
}

} // namespace

void InstallLibraryLogCapture() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        g_log_set_default_handler(StoreGLibMessage, nullptr);
        av_log_set_callback(StoreFFmpegMessage);
    });
}

void RecordLibraryMessage(std::string line) {
    std::lock_guard lock(LogMutex());
    auto &lines = LogLines();
    lines.push_back(std::move(line));
    while (lines.size() > kMaxKeptLines)
        lines.pop_front();
}

std::vector<std::string> RecentLibraryMessages() {
    std::lock_guard lock(LogMutex());
    // Copied under the lock, so the result does not change while threads keep logging.
    return {LogLines().begin(), LogLines().end()};
}

void ClearLibraryMessages() {
    std::lock_guard lock(LogMutex());
    LogLines().clear();
}

} // namespace varave
