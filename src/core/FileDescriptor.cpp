/*
 * Opens a file through a FileDescriptor, so every early return closes it and only a file that
 * passed every check is released to the caller.
 */
#include "core/FileDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varave {

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept {
    // Without this guard, a self-move would close the descriptor and then take the -1 left behind.
    if (this != &other) {
        reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void FileDescriptor::reset() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

int FileDescriptor::closeNow() {
    if (fd_ < 0)
        return 0;
    // The field is cleared before close runs, so a failed close is never retried or closed twice.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

int OpenRegularFile(const std::string &path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file)
        return -1;
    // fstat looks at the descriptor already opened, not at the path again.
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return -1;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
        return -1;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    // Clears O_NONBLOCK after the open, so reads block as usual.
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return -1;
    return file.release();
}

} // namespace varave
