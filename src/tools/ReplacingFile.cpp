/*
 * Writes a generated file through a temporary file created beside the target and renamed over it
 * on Commit; the destructor and Discard remove the temporary file when no commit happened. Writes
 * are skipped once the temporary file could not be created or a write failed, and Commit then
 * reports false.
 */
#include "tools/ReplacingFile.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Paths.h"

namespace varave {

namespace {

// Permissions of a new generated file: readable by all, as the user's mask allows.
mode_t NewFileMode() {
    // The mask can only be read by setting it, so the old mask is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {
    std::string pattern = DirectoryOf(path_) + ".varave-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp creates the file with mode 0600, so its mode is widened below to what the mask
    // allows for a new file.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return;
    temporary_ = name.data();
    ::fchmod(fd_, NewFileMode());
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

void ReplacingFile::Write(const std::string &bytes) {
    if (!ok())
        return;
    const char *at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, at, left);
        // An interrupted write is retried, and a short write continues with the bytes left.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            return;
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
}

bool ReplacingFile::Commit() {
    if (fd_ < 0)
        return false;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (failed_ || !closed || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool WriteGeneratedFile(const std::string &path, const std::string &text) {
    ReplacingFile file(path);
    file.Write(text);
    file.Write("\r\n");
    return file.Commit();
}

} // namespace varave
