// Explicit little-endian reads and writes of the fixed-width fields of bitmap files,
// independent of the host's byte order and alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varave::le {

// Bytes 0x34 0x12 read as 0x1234.
inline std::uint16_t Read16(const std::uint8_t *p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t Read32(const std::uint8_t *p) {
    // Each byte is widened before shifting, so a top byte of 0x80 or more does not shift into the
    // sign bit of int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Bytes FF FF FF FF read as -1.
inline std::int32_t ReadSigned32(const std::uint8_t *p) {
    return static_cast<std::int32_t>(Read32(p));
}

// Low byte first: 0x1234 appends 0x34, then 0x12.
inline void Append16(std::vector<std::uint8_t> &out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Append32(std::vector<std::uint8_t> &out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// Writes in place; p must have room for four bytes.
inline void Put32(std::uint8_t *p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

// Writes in place; p must have room for two bytes.
inline void Put16(std::uint8_t *p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace varave::le
