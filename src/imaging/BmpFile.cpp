/*
 * Builds the 40-byte information header of an uncompressed 24-bit bitmap, appending each field
 * little-endian in on-disk order, with planes 1, no compression and zero resolutions and colour
 * counts.
 */
#include "imaging/BmpFile.h"

#include "imaging/LittleEndian.h"

namespace varave::bmp {

std::vector<std::uint8_t> InfoHeader24(std::int32_t width, std::int32_t height,
                                       std::uint32_t sizeImage) {
    std::vector<std::uint8_t> header;
    header.reserve(kInfoHeaderSize);
    le::Append32(header, kInfoHeaderSize);
    // The cast keeps the two's-complement bits, so a negative height for a top-down bitmap is
    // written unchanged.
    le::Append32(header, static_cast<std::uint32_t>(width));
    le::Append32(header, static_cast<std::uint32_t>(height));
    le::Append16(header, 1);  // planes
    le::Append16(header, 24); // bits per pixel
    le::Append32(header, 0);  // uncompressed
    le::Append32(header, sizeImage);
    le::Append32(header, 0); // horizontal resolution
    le::Append32(header, 0); // vertical resolution
    le::Append32(header, 0); // colours used
    le::Append32(header, 0); // important colours
    return header;
}

} // namespace varave::bmp
