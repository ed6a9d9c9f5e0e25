// cDIB: one device-independent bitmap held as the three pieces of a BMP file (file
// header, bitmap information block, pixel bits). Fills itself from a BMP file or from
// a packed bitmap in memory (a 40-byte information header directly followed by the
// bits) and writes itself as a BMP file.
//
// On disk: the 14-byte file header, packed, little-endian (bfType at 0, bfSize at 2,
// bfReserved1 at 6, bfReserved2 at 8, bfOffBits at 10), the information header of 40
// bytes at offset 14 followed by any colour table (together the info block), and the
// bits at bfOffBits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Host.h"

namespace varave {

class cDIB {
  public:
    // Messages of CreateFromFile are shown through the host, titled "varave".
    explicit cDIB(Host &host);

    // Reads a BMP file. Shows "File does not exist:", "File is locked - cannot access:"
    // (both critical), the open error's description, or "File is not a supported
    // bitmap format:" (information) and returns false when it cannot. A file whose
    // headers point past its end is not a supported bitmap. When biSizeImage is 0 the
    // size of the bits is computed from width, |height| and bit count (rows padded to
    // 4 bytes). The object changes only when the file is read.
    bool CreateFromFile(const std::string &fileName);
    // Takes a packed bitmap of `available` bytes. Copies the 40 header bytes, then
    // refuses (false, keeping the copied header) a bitmap below 16 bits per pixel, with
    // biSizeImage below 1, or with fewer than 40 + biSizeImage bytes available.
    bool CreateFromPackedDIBPointer(const std::uint8_t *packed, std::size_t available);
    // Writes the BMP file, replacing (truncating) any file of that name. False when
    // the object holds no bitmap or the file cannot be written completely.
    bool WriteToFile(const std::string &fileName);

    std::int32_t BitCount() const { return biBitCount; }
    std::int32_t Height() const { return biHeight; }
    std::int32_t Width() const { return biWidth; }
    std::uint32_t Compression() const { return biCompression; }
    std::uint32_t SizeInfoHeader() const { return biSize; }
    std::uint32_t SizeImage() const { return biSizeImage; }
    std::int32_t Planes() const { return biPlanes; }
    std::uint32_t ClrImportant() const { return biClrImportant; }
    std::uint32_t ClrUsed() const { return biClrUsed; }
    std::int32_t XPPM() const { return biXPelsPerMeter; }
    std::int32_t YPPM() const { return biYPelsPerMeter; }
    std::int32_t FileType() const { return bfType; }
    std::uint32_t SizeFileHeader() const { return bfSize; }
    std::uint32_t BitOffset() const { return bfOffBits; }
    const std::uint8_t *PointerToBits() const { return bits_.data(); }
    const std::uint8_t *PointerToBitmapInfo() const { return infoBlock_.data(); }
    std::size_t SizeBitmapInfo() const { return infoBlock_.size(); }

  private:
    static bool FileExists(const std::string &fileName);
    void ShowMessage(const std::string &text, MessageIcon icon);
    void ShowNotSupported(const std::string &fileName);
    void ReadFileHeader(const std::uint8_t *header);
    void ReadInfoHeader(const std::uint8_t *header);
    std::vector<std::uint8_t> FileHeaderBytes() const;
    bool TakeFileContents(const std::vector<std::uint8_t> &contents);

    Host *host_; // a pointer, so a parsed copy can be assigned whole

    std::uint16_t bfType = 0;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;

    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;

    std::vector<std::uint8_t> infoBlock_;
    std::vector<std::uint8_t> bits_;
};

} // namespace varave
