/*
 * Reads an uncompressed 24-bit bitmap through positioned reads on an open descriptor. It checks
 * the headers, then the file length against the row data, then the decode limit, and only then
 * allocates and fills the block row by row, turning BGR into RGB. Returning nothing sends the
 * caller to the general reader, while an empty block reports too many pixels.
 */
#include "imaging/PlainBmpReader.h"

#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "imaging/BmpFile.h"
#include "imaging/DecodeLimit.h"
#include "imaging/FileIo.h"
#include "imaging/LittleEndian.h"

namespace varave {

namespace {

struct PlainHeader {
    std::uint32_t offBits = 0;
    std::int32_t width = 0, height = 0;
};

std::optional<PlainHeader> ReadPlainHeader(int fd) {
    std::uint8_t h[bmp::kBitsOffset];
    if (!fileio::ReadAllAt(fd, h, sizeof h, 0))
        return std::nullopt;
    const std::uint8_t *info = h + bmp::kFileHeaderSize;
    // Only one plane, 24 bits a pixel and no compression (info offsets 12, 14 and 16) count as
    // plain.
    const bool plain = le::Read16(h) == bmp::kFileType &&
                       le::Read32(info) >= bmp::kInfoHeaderSize && le::Read16(info + 12) == 1 &&
                       le::Read16(info + 14) == 24 && le::Read32(info + 16) == 0;
    PlainHeader header{le::Read32(h + 10), le::ReadSigned32(info + 4), le::ReadSigned32(info + 8)};
    // A negative height means top-down rows; INT32_MIN is refused because its absolute value does
    // not fit an int, and pixel data may not start inside the headers.
    if (!plain || header.width <= 0 || header.height == 0 || header.height == INT32_MIN ||
        header.offBits < bmp::kFileHeaderSize + le::Read32(info))
        return std::nullopt;
    return header;
}

} // namespace

std::optional<PixelBlock> ReadPlainBmp24(int fd) {
    const auto header = ReadPlainHeader(fd);
    struct stat info {};
    if (!header || ::fstat(fd, &info) != 0)
        return std::nullopt;
    const int width = header->width, height = std::abs(header->height);
    const std::size_t rowBytes = bmp::RowBytes24(static_cast<std::size_t>(width));
    const std::size_t bitsBytes = rowBytes * static_cast<std::size_t>(height);
    // A truncated file is caught here, before any allocation or row read.
    if (static_cast<std::size_t>(info.st_size) < header->offBits + bitsBytes)
        return std::nullopt;
    // The block is empty rather than nothing, so the caller reports the limit instead of trying
    // the general reader.
    if (!WithinDecodeLimit(width, height))
        return PixelBlock();

    PixelBlock block(width, height);
    if (!block)
        return std::nullopt;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < height; ++y) {
        // Each row is read at its own offset, and a short read anywhere fails the whole file.
        if (!fileio::ReadAllAt(fd, row.data(), rowBytes,
                               header->offBits + static_cast<off_t>(y * rowBytes)))
            return std::nullopt;
        const int target = header->height > 0 ? height - 1 - y : y; // rows stored bottom-up
        std::uint8_t *out = block.data() + static_cast<std::size_t>(target) * width * 3;
        for (int x = 0; x < width; ++x) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return block;
}

} // namespace varave
