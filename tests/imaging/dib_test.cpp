/*
 * Tests cDIB, which takes a bitmap either from a packed in-memory DIB (a 40-byte information
 * header followed by its bits) or from a .bmp file, exposes its header fields and bits, and writes
 * it out as a .bmp file. A packed bitmap with 8-bit bits, a zero image size, too few bits or a
 * short header is refused without any message. A file that cannot be read produces exactly one
 * message through the host. Each test gets its own temporary folder and a FakeHost whose messages
 * list records what cDIB reports.
 */
#include "imaging/Dib.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "imaging/BmpFile.h"
#include "imaging/BmpWriter.h"
#include "imaging/ImagingFixtures.h"
#include "imaging/LittleEndian.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace varave {
namespace {

// A packed bitmap: 40-byte information header, then `sizeImage` bytes of bits.
std::vector<std::uint8_t> Packed(int width, int height, int bitCount, std::uint32_t sizeImage,
                                 std::size_t bitsPresent) {
    // Offset 14 of the information header is the bit count, overwritten so that any depth can be
    // declared; width, height and image size come from InfoHeader24.
    std::vector<std::uint8_t> packed = bmp::InfoHeader24(width, height, sizeImage);
    le::Put16(packed.data() + 14, static_cast<std::uint16_t>(bitCount));
    // The bits are filler bytes 1, 2, 3 and so on, wrapping past 255, so a copy can be compared
    // byte for byte; bitsPresent below sizeImage fakes bits that end early.
    for (std::size_t i = 0; i < bitsPresent; ++i)
        packed.push_back(static_cast<std::uint8_t>(i + 1));
    return packed;
}

// Reads a little-endian 32-bit field of a written file at the given byte offset.
std::uint32_t FieldAt(const std::string &bytes, std::size_t offset) {
    return le::Read32(reinterpret_cast<const std::uint8_t *>(bytes.data()) + offset);
}

class DibTest : public ::testing::Test {
  protected:
    std::string path(const std::string &name) const { return (dir.path() / name).string(); }
    test::TempDir dir;
    test::FakeHost host;
    cDIB dib{host};
};

TEST_F(DibTest, PackedFrameWritesTheDesignedFileLayout) {
    // 3 pixels x 3 bytes = 9, padded to 12 per row, x 2 rows = 24 bytes of bits; the file is then
    // 14 + 40 + 24 = 78 bytes, with the bits starting at 14 + 40 = 54.
    std::vector<std::uint8_t> packed = Packed(3, 2, 24, 24, 24);
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(packed.data(), packed.size()));
    EXPECT_EQ(dib.FileType(), 19778);
    EXPECT_EQ(dib.SizeFileHeader(), 78u);
    EXPECT_EQ(dib.BitOffset(), 54u);
    EXPECT_EQ(dib.SizeBitmapInfo(), 40u);
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.BitCount(), 24);
    EXPECT_EQ(dib.Planes(), 1);
    EXPECT_EQ(dib.SizeImage(), 24u);
    EXPECT_EQ(dib.SizeInfoHeader(), 40u);
    EXPECT_EQ(std::vector<std::uint8_t>(dib.PointerToBits(), dib.PointerToBits() + 24),
              std::vector<std::uint8_t>(packed.begin() + 40, packed.end()));

    std::string file = path("avicap.bmp");
    test::WriteBytes(file, std::string(500, 'x')); // a longer old file must not leave a tail
    ASSERT_TRUE(dib.WriteToFile(file));
    std::string bytes = test::ReadBytes(file);
    ASSERT_EQ(bytes.size(), 78u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(FieldAt(bytes, 2), 78u);
    EXPECT_EQ(FieldAt(bytes, 6), 0u) << "both reserved fields";
    EXPECT_EQ(FieldAt(bytes, 10), 54u);
    // After the 14-byte file header, the file must hold the packed bitmap unchanged.
    EXPECT_EQ(bytes.substr(14), std::string(packed.begin(), packed.end()));
}

TEST_F(DibTest, PackedBitmapsItCannotTakeAreRefused) {
    struct Case {
        const char *what;
        std::vector<std::uint8_t> packed;
    };
    // Each case uses a fresh cDIB so that one refusal cannot affect the next; WriteToFile on a
    // refused cDIB must fail too and must create no file.
    for (const Case &c :
         {Case{"8-bit", Packed(4, 2, 8, 8, 8)}, Case{"no image size", Packed(3, 2, 24, 0, 24)},
          Case{"bits shorter than declared", Packed(3, 2, 24, 24, 10)},
          Case{"header cut short", std::vector<std::uint8_t>(30, 0)}}) {
        cDIB fresh(host);
        EXPECT_FALSE(fresh.CreateFromPackedDIBPointer(c.packed.data(), c.packed.size())) << c.what;
        EXPECT_FALSE(fresh.WriteToFile(path("refused.bmp"))) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(path("refused.bmp")));
    // Even when the bitmap is refused, the header fields copied so far stay readable on the cDIB.
    std::vector<std::uint8_t> eightBit = Packed(4, 2, 8, 8, 8);
    dib.CreateFromPackedDIBPointer(eightBit.data(), eightBit.size());
    EXPECT_EQ(dib.BitCount(), 8) << "the copied header is kept";
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_TRUE(host.messages.empty()) << "packed bitmaps are refused silently";
}

TEST_F(DibTest, ReadsAFileAndWritesItBackUnchanged) {
    // 5 pixels x 3 bytes = 15, padded to 16 per row, so 3 rows take 48 bytes of bits.
    RgbImage image{5, 3, std::vector<std::uint8_t>(45)};
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(i * 5);
    std::string file = path("frame.bmp");
    SaveBmp24(image, file);
    ASSERT_TRUE(dib.CreateFromFile(file));
    EXPECT_EQ(dib.Width(), 5);
    EXPECT_EQ(dib.Height(), 3);
    EXPECT_EQ(dib.SizeImage(), 48u);
    ASSERT_TRUE(dib.WriteToFile(path("copy.bmp")));
    // Reading the file and writing it back must reproduce it byte for byte.
    EXPECT_EQ(test::ReadBytes(path("copy.bmp")), test::ReadBytes(file));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DibTest, ZeroImageSizeIsComputedFromTheRows) {
    RgbImage image{5, 3, std::vector<std::uint8_t>(45, 7)};
    std::string file = path("nosize.bmp");
    SaveBmp24(image, file);
    std::string bytes = test::ReadBytes(file);
    // Offset 34 is the 14-byte file header plus 20 bytes into the information header.
    le::Put32(reinterpret_cast<std::uint8_t *>(bytes.data()) + 34, 0); // biSizeImage
    test::WriteBytes(file, bytes);
    // The packed path refuses a zero image size, but a file with one is accepted and gets its size
    // computed.
    ASSERT_TRUE(dib.CreateFromFile(file));
    EXPECT_EQ(dib.SizeImage(), 48u) << "16-byte rows x 3";
    EXPECT_EQ(std::vector<std::uint8_t>(dib.PointerToBits(), dib.PointerToBits() + 48),
              std::vector<std::uint8_t>(bytes.begin() + 54, bytes.end()));
}

TEST_F(DibTest, FilesItCannotReadGiveTheirMessages) {
    // 4 pixels x 3 bytes = 12, already a multiple of 4, so the file is 54 + 48 = 102 bytes.
    RgbImage image{4, 4, std::vector<std::uint8_t>(48, 9)};
    std::string good = path("good.bmp");
    SaveBmp24(image, good);
    std::string bytes = test::ReadBytes(good);
    auto withField = [&](std::size_t offset, std::uint32_t value) {
        std::string changed = bytes;
        le::Put32(reinterpret_cast<std::uint8_t *>(changed.data()) + offset, value);
        return changed;
    };
    const std::string notSupported = "varave|File is not a supported bitmap format:\r\n";
    struct Case {
        const char *name;
        std::string contents;
    };
    // The cases are another format, a file too short, a header with no bits, bits cut short, an
    // image size far beyond the file, a bit offset past the end, and a bit offset inside the 54
    // header bytes; all of them give the same information-level message naming the file.
    for (const Case &c : {Case{"png.bmp", "\x89PNG\r\n\x1a\n and so on, long enough to read"},
                          Case{"short.bmp", "BM"}, Case{"headeronly.bmp", bytes.substr(0, 30)},
                          Case{"cut.bmp", bytes.substr(0, bytes.size() - 10)},
                          Case{"bigsize.bmp", withField(34, 0x7FFFFFF0)},
                          Case{"faroffset.bmp", withField(10, 0x10000000)},
                          Case{"lowoffset.bmp", withField(10, 20)}}) {
        std::string file = path(c.name);
        test::WriteBytes(file, c.contents);
        host.messages.clear();
        EXPECT_FALSE(dib.CreateFromFile(file)) << c.name;
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0], notSupported + file + "|information");
    }

    host.messages.clear();
    // A missing file gives a different message, at critical severity.
    EXPECT_FALSE(dib.CreateFromFile(path("missing.bmp")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "varave|File does not exist:\r\n" + path("missing.bmp") + "|critical");
    EXPECT_EQ(dib.Width(), 0) << "nothing was taken";
}

TEST_F(DibTest, WriteFailureIsReported) {
    // 100 pixels x 3 bytes = 300 per row, a multiple of 4, so there are 30000 bytes of bits and
    // the file is 30054 bytes.
    std::vector<std::uint8_t> packed = Packed(100, 100, 24, 30000, 30000);
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(packed.data(), packed.size()));
    EXPECT_FALSE(dib.WriteToFile(path("no/folder/avicap.bmp")));
    // With files capped at 1000 bytes, the write fails part-way as on a full disk; the cap lasts
    // until the test ends.
    test::FileSizeLimit limit(1000);
    EXPECT_FALSE(dib.WriteToFile(path("toolarge.bmp")));
}

} // namespace
} // namespace varave
