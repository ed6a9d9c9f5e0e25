// Whole reads and writes on file descriptors: short transfers are continued and an
// interrupted call is repeated.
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

} // namespace varave::fileio
