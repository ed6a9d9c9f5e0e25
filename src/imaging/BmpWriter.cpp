/*
 * Writes an RGB image as a 24-bit BMP: checks the image and the size limit, opens the file
 * truncated, then writes the file header, the information header and the bottom-up BGR rows in
 * that order. Any failed write throws, and the file is closed on every path.
 */
#include "imaging/BmpWriter.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>

#include "core/Error.h"
#include "imaging/BmpFile.h"
#include "imaging/LittleEndian.h"

namespace varave {

namespace {

// Closes the file when an exception leaves SaveBmp24 part way through the writes.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

std::vector<std::uint8_t> FileHeader(std::uint32_t fileSize) {
    std::vector<std::uint8_t> header;
    le::Append16(header, bmp::kFileType);
    le::Append32(header, fileSize);
    le::Append16(header, 0);
    le::Append16(header, 0);
    le::Append32(header, bmp::kBitsOffset);
    return header;
}

// Rows bottom to top, each RGB pixel turned to BGR, each row padded with zeros.
std::vector<std::uint8_t> BottomUpBgrRows(const RgbImage &image) {
    // Width 5 gives 15 pixel bytes, padded to 16; the padding bytes stay zero from the vector's
    // initial fill.
    std::size_t rowBytes = bmp::RowBytes24(static_cast<std::size_t>(image.width));
    std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t *source =
            image.pixels.data() + static_cast<std::size_t>(y) * image.width * 3;
        // Source row y lands at height-1-y, so the image's top row is written last.
        std::uint8_t *row = bits.data() + static_cast<std::size_t>(image.height - 1 - y) * rowBytes;
        for (int x = 0; x < image.width; ++x, source += 3, row += 3) {
            row[0] = source[2];
            row[1] = source[1];
            row[2] = source[0];
        }
    }
    return bits;
}

void WriteBytes(std::FILE *file, const std::vector<std::uint8_t> &bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw ErrorFromErrno(errno);
}

} // namespace

void SaveBmp24(const RgbImage &image, const std::string &path) {
    if (image.empty() ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 3)
        throw Error(kInvalidCall);
    std::size_t bitsSize = bmp::RowBytes24(static_cast<std::size_t>(image.width)) *
                           static_cast<std::size_t>(image.height);
    // The file size written into the header is bits plus 54 bytes and must fit in 32 bits.
    if (bitsSize > std::numeric_limits<std::uint32_t>::max() - bmp::kBitsOffset)
        throw Error(kInvalidCall);
    auto sizeImage = static_cast<std::uint32_t>(bitsSize);

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw ErrorFromErrno(errno);
    WriteBytes(file.get(), FileHeader(bmp::kBitsOffset + sizeImage));
    WriteBytes(file.get(), bmp::InfoHeader24(image.width, image.height, sizeImage));
    WriteBytes(file.get(), BottomUpBgrRows(image));
    // Releasing first keeps the deleter from closing twice; fclose can fail when flushing buffered
    // data, which is reported here.
    if (std::fclose(file.release()) != 0)
        throw ErrorFromErrno(errno);
}

} // namespace varave
