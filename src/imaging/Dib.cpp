/*
 * Reads, checks and writes BMP bitmaps kept as a file header, an info block and a bits buffer.
 * CreateFromFile checks that the path is a regular file, opens it, reads it whole, closes it and
 * hands the bytes to TakeFileContents, which parses into a temporary object and assigns it over
 * this one only when every offset and size lies inside the file. CreateFromPackedDIBPointer takes
 * an in-memory header plus bits and builds a matching file header. WriteToFile writes the three
 * pieces back in order. Failures are shown as messages through the host or returned as false.
 */
#include "imaging/Dib.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Error.h"
#include "core/FileDescriptor.h"
#include "imaging/BmpFile.h"
#include "imaging/FileIo.h"
#include "imaging/LittleEndian.h"

namespace varave {

namespace {

constexpr const char *kTitle = "varave";
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;

// The whole file; false (errno set) when a read fails.
bool ReadAll(int fd, std::vector<std::uint8_t> &contents) {
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        contents.insert(contents.end(), chunk, chunk + got);
    }
}

// The size of uncompressed bits from width, |height| and bit count, rows padded to
// 4 bytes; 0 when it cannot be computed.
std::uint64_t ComputedSizeImage(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                                std::uint32_t compression) {
    if (width <= 0 || bitCount == 0)
        return 0;
    if (compression != kUncompressed && compression != kBitFields)
        return 0;
    std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    return rowBytes * static_cast<std::uint64_t>(std::llabs(static_cast<long long>(height)));
}

} // namespace

cDIB::cDIB(Host &host) : host_(&host) {}

bool cDIB::FileExists(const std::string &fileName) {
    struct stat info {};
    // Directories, FIFOs and other non-regular files count as missing.
    return !fileName.empty() && ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void cDIB::ShowMessage(const std::string &text, MessageIcon icon) {
    host_->showMessage(kTitle, text, icon);
}

void cDIB::ShowNotSupported(const std::string &fileName) {
    ShowMessage("File is not a supported bitmap format:\r\n" + fileName, MessageIcon::Information);
}

bool cDIB::CreateFromFile(const std::string &fileName) {
    if (!FileExists(fileName)) {
        ShowMessage("File does not exist:\r\n" + fileName, MessageIcon::Critical);
        return false;
    }
    FileDescriptor file(OpenRegularFile(fileName)); // never waits on a FIFO
    if (file.get() < 0) {
        Error error = ErrorFromErrno(errno);
        // A permission error gets its own wording; every other open error shows the system
        // description.
        if (error.number() == kPermissionDenied)
            ShowMessage("File is locked - cannot access:\r\n" + fileName, MessageIcon::Critical);
        else
            ShowMessage(error.description(), MessageIcon::Information);
        return false;
    }
    std::vector<std::uint8_t> contents;
    if (!ReadAll(file.get(), contents)) {
        ShowMessage(ErrorFromErrno(errno).description(), MessageIcon::Information);
        return false;
    }
    // The descriptor closes before parsing, as only the copied bytes are needed.
    file.reset();
    if (!TakeFileContents(contents)) {
        ShowNotSupported(fileName);
        return false;
    }
    return true;
}

// Takes the pieces of a BMP file after checking that every size and offset of its
// headers stays inside the file.
bool cDIB::TakeFileContents(const std::vector<std::uint8_t> &contents) {
    if (contents.size() < bmp::kFileHeaderSize || le::Read16(contents.data()) != bmp::kFileType)
        return false;
    if (contents.size() < bmp::kBitsOffset)
        return false;
    // Parsing into a copy leaves this object unchanged when any check below fails.
    cDIB parsed(*host_);
    parsed.ReadFileHeader(contents.data());
    parsed.ReadInfoHeader(contents.data() + bmp::kFileHeaderSize);
    // A header shorter than 40 bytes or bits overlapping the headers is refused.
    if (parsed.biSize < bmp::kInfoHeaderSize || parsed.bfOffBits < bmp::kBitsOffset)
        return false;
    std::uint64_t sizeImage = parsed.biSizeImage;
    if (sizeImage == 0)
        sizeImage = ComputedSizeImage(parsed.biWidth, parsed.biHeight, parsed.biBitCount,
                                      parsed.biCompression);
    // The size must fit back into biSizeImage, which is 32 bits.
    if (sizeImage == 0 || sizeImage > std::numeric_limits<std::uint32_t>::max())
        return false;
    // The sum is done in 64 bits, so a large offset cannot wrap past the file size check.
    if (static_cast<std::uint64_t>(parsed.bfOffBits) + sizeImage > contents.size())
        return false;
    parsed.biSizeImage = static_cast<std::uint32_t>(sizeImage);
    // The info block spans from offset 14 to the bits, so any colour table is kept with it.
    parsed.infoBlock_.assign(contents.begin() + bmp::kFileHeaderSize,
                             contents.begin() + parsed.bfOffBits);
    parsed.bits_.assign(contents.begin() + parsed.bfOffBits,
                        contents.begin() + parsed.bfOffBits +
                            static_cast<std::ptrdiff_t>(sizeImage));
    *this = std::move(parsed);
    return true;
}

void cDIB::ReadFileHeader(const std::uint8_t *header) {
    bfType = le::Read16(header);
    bfSize = le::Read32(header + 2);
    bfReserved1 = le::Read16(header + 6);
    bfReserved2 = le::Read16(header + 8);
    bfOffBits = le::Read32(header + 10);
}

void cDIB::ReadInfoHeader(const std::uint8_t *header) {
    biSize = le::Read32(header);
    biWidth = le::ReadSigned32(header + 4);
    biHeight = le::ReadSigned32(header + 8);
    biPlanes = le::Read16(header + 12);
    biBitCount = le::Read16(header + 14);
    biCompression = le::Read32(header + 16);
    biSizeImage = le::Read32(header + 20);
    biXPelsPerMeter = le::ReadSigned32(header + 24);
    biYPelsPerMeter = le::ReadSigned32(header + 28);
    biClrUsed = le::Read32(header + 32);
    biClrImportant = le::Read32(header + 36);
}

bool cDIB::CreateFromPackedDIBPointer(const std::uint8_t *packed, std::size_t available) {
    // At least the 40-byte header must be readable before any field is parsed.
    if (!packed || available < bmp::kInfoHeaderSize)
        return false;
    ReadInfoHeader(packed);
    if (biBitCount < 16 || biSizeImage < 1)
        return false;
    // No underflow, as available was checked to be at least 40.
    if (available - bmp::kInfoHeaderSize < biSizeImage)
        return false;
    bits_.assign(packed + bmp::kInfoHeaderSize, packed + bmp::kInfoHeaderSize + biSizeImage);
    infoBlock_.assign(packed, packed + bmp::kInfoHeaderSize);
    bfType = bmp::kFileType;
    // The info block holds only the 40 header bytes, so the bits follow directly at offset 54.
    bfSize = bmp::kBitsOffset + biSizeImage;
    bfReserved1 = 0;
    bfReserved2 = 0;
    bfOffBits = bmp::kBitsOffset;
    return true;
}

std::vector<std::uint8_t> cDIB::FileHeaderBytes() const {
    std::vector<std::uint8_t> header;
    le::Append16(header, bfType);
    le::Append32(header, bfSize);
    le::Append16(header, bfReserved1);
    le::Append16(header, bfReserved2);
    le::Append32(header, bfOffBits);
    return header;
}

bool cDIB::WriteToFile(const std::string &fileName) {
    // An object that never took a bitmap writes nothing.
    if (infoBlock_.empty())
        return false;
    // Mode 0666 is reduced by the process umask; an existing file is truncated.
    FileDescriptor file(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0)
        return false;
    std::vector<std::uint8_t> header = FileHeaderBytes();
    bool written = fileio::WriteAll(file.get(), header.data(), header.size()) &&
                   fileio::WriteAll(file.get(), infoBlock_.data(), infoBlock_.size()) &&
                   fileio::WriteAll(file.get(), bits_.data(), bits_.size());
    // closeNow runs before the written flag is tested, so the descriptor is always closed and a
    // close error also counts as failure.
    return file.closeNow() == 0 && written;
}

} // namespace varave
