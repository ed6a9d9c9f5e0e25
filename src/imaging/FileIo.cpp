/*
 * Wraps write and pread in loops that resume after partial transfers and retry interrupted calls,
 * so callers see all bytes moved or false.
 */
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
        // A zero-byte write is treated as failure so the loop cannot spin forever.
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
        // A zero read means the file ended before size bytes arrived.
        if (done <= 0)
            return false;
        into += done;
        size -= static_cast<std::size_t>(done);
        at += done;
    }
    return true;
}

} // namespace varave::fileio
