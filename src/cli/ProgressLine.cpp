/*
 * Builds the one-line progress display. It joins the counts, the percentage and the time left, and
 * puts a bar in front of them when the room allows.
 */
#include "cli/ProgressLine.h"

#include <algorithm>
#include <cstdio>

#include "cli/TerminalText.h"

namespace varave {

namespace {

constexpr std::size_t kMinBarCells = 6, kMaxBarCells = 40;

std::string Bar(int percent, std::size_t cells) {
    const auto clamped = static_cast<std::size_t>(std::clamp(percent, 0, 100));
    // For example, 37% over 20 cells gives 740/100 = 7 filled cells; percentages outside 0..100
    // are clamped first.
    const std::size_t filled = clamped * cells / 100;
    return "[" + std::string(filled, '#') + std::string(cells - filled, '-') + "]";
}

std::string JoinPieces(const std::string &a, const std::string &b) {
    return a.empty() ? b : b.empty() ? a : a + "  " + b;
}

} // namespace

std::string DurationText(long seconds) {
    seconds = std::max(seconds, 0L);
    // For example, 3753 s splits into 1 h, 2 min and 33 s and prints as "1:02:33"; negative input
    // shows as "0:00".
    const long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    char text[32];
    if (h > 0)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", h, m, s);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", m, s);
    return text;
}

std::string ProgressLine(const ProgressFigures &figures, std::size_t width) {
    const std::size_t room = width > 1 ? width - 1 : 0;
    const std::string counts = std::to_string(figures.done) + "/" + std::to_string(figures.total);
    const std::string percent = std::to_string(figures.percent) + "%";
    const std::string left =
        figures.secondsLeft ? DurationText(*figures.secondsLeft) + " left" : std::string();

    const std::string full = JoinPieces(JoinPieces(counts, percent), left);
    const std::size_t used = DisplayWidth(full);
    // For example, with room 79 and text 20 wide, the bar gets 79-20-3 = 56 cells, capped at 40.
    if (used + kMinBarCells + 3 <= room) // "[" cells "]" and one space
        return Bar(figures.percent, std::min(room - used - 3, kMaxBarCells)) + " " + full;
    for (const std::string &text : {full, JoinPieces(counts, percent)})
        if (DisplayWidth(text) <= room)
            return text;
    // As a last resort, the percentage alone is cut to the room available, which may leave an
    // empty line.
    return FitToWidth(percent, room);
}

} // namespace varave
