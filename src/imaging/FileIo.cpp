#include "imaging/FileIo.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileDescriptor.h"

namespace varave::fileio {

bool WriteAll(int fd, const std::uint8_t *bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool ReadAllAt(int fd, std::uint8_t *into, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t done = ::pread(fd, into, size, at);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        into += done;
        size -= static_cast<std::size_t>(done);
        at += done;
    }
    return true;
}

int OpenRegularFile(const std::string &path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file)
        return -1;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return -1;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
        return -1;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return -1;
    return file.release();
}

} // namespace varave::fileio
