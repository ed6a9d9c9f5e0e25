// Bitmap file layout shared by the BMP writer, the bitmap class and the video frame
// capture: the 14-byte file header, the 40-byte information header, 24-bit rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varave::bmp {

constexpr std::uint16_t kFileType = 19778; // "BM"
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBitsOffset = kFileHeaderSize + kInfoHeaderSize; // 54

// Bytes of one row of a 24-bit bitmap, padded to a multiple of 4.
constexpr std::size_t RowBytes24(std::size_t width) {
    return (width * 3 + 3) & ~std::size_t{3};
}

// The 40-byte information header of an uncompressed 24-bit bitmap (bottom-up when
// the height is positive).
std::vector<std::uint8_t> InfoHeader24(std::int32_t width, std::int32_t height,
                                       std::uint32_t sizeImage);

} // namespace varave::bmp
