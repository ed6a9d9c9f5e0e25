// Whole reads and writes on file descriptors: short transfers are continued and an
// interrupted call is repeated; and the opening of files to read that never blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include <sys/types.h>

namespace varave::fileio {

// Writes all bytes at the current position; false when the write fails.
bool WriteAll(int fd, const std::uint8_t *bytes, std::size_t size);

// Reads exactly `size` bytes from offset `at`; false when the file ends first or the
// read fails.
bool ReadAllAt(int fd, std::uint8_t *into, std::size_t size, off_t at);

// Opens an existing file for reading and keeps it only when it is a regular file. The
// open itself never blocks, so a FIFO or device named like a picture or video is
// refused at once instead of waiting for a writer. Returns the descriptor (close-on-exec,
// ordinary blocking reads), or -1 with errno set: the open's own error, EISDIR for a
// folder, ENODEV for any other kind of file.
int OpenRegularFile(const std::string &path);

} // namespace varave::fileio
