/*
 * Tests ImagingLibrary's readers and JPG writer through the same open, read or write, close steps
 * the library is used with, together with the work bitmap that SaveBmp24 writes. Source files in
 * many variants of BMP, TGA, TIFF and PCX are made with libvips or ImageMagick's convert tool.
 * Each one is read to RGB, checked at one pixel in each half, and written back as JPG. Damaged or
 * mislabelled files, missing paths, bad arguments, a full disk, oversized pictures, FIFOs and
 * devices must each fail with their own GetLastError code. Written JPGs carry no metadata, follow
 * the quality and progressive settings, and replace an old file only when the write succeeds.
 */
#include "imaging/ImagingLibrary.h"

#include <functional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/Error.h"
#include "imaging/BmpWriter.h"
#include "imaging/ImagingFixtures.h"
#include "imaging/LittleEndian.h"
#include "imaging/PictureLoader.h"
#include "support/TempDir.h"

namespace varave {
namespace {

using test::PixelAt;
using test::Rgb;
using Reader = PixelBlock (*)(ImageSource &, int &, int &);

// Each reader takes an open source and reports width and height through its reference arguments;
// tests choose one by pointer.
const Reader kReadBmp = &ImagingLibrary::ReadBMPToRGB;
const Reader kReadTga = &ImagingLibrary::ReadTGAToRGB;
const Reader kReadTiff = &ImagingLibrary::ReadTIFFToRGB;
const Reader kReadPcx = &ImagingLibrary::ReadPCXToRGB;

// The library's call sequence for reading: open, read, close.
PixelBlock ReadFile(Reader reader, const std::string &path, int &width, int &height) {
    ImageSource source = ImagingLibrary::OpenFileSource(path);
    PixelBlock block = reader(source, width, height);
    // The error is taken straight after the read and before CloseSource, so the value checked
    // belongs to the read; a failed read must have set one.
    int readError = ImagingLibrary::GetLastError();
    ImagingLibrary::CloseSource(source);
    if (!block) {
        EXPECT_NE(readError, kImagingNoError);
    }
    return block;
}

// The library's call sequence for writing: open destination, write, close.
bool WriteJpg(const PixelBlock &block, const std::string &path, int quality = 75, int flags = 0) {
    // CloseDest runs whether or not the write succeeded; later tests show that a failed write
    // leaves no file after closing.
    ImageDestination dest = ImagingLibrary::OpenFileDest(path);
    bool written =
        ImagingLibrary::WriteRGBToJPG(dest, block, block.width(), block.height(), quality, flags);
    ImagingLibrary::CloseDest(dest);
    return written;
}

// Every pixel differs: red is x*40, green y*70, blue 200-x-y; at 5x3 these reach at most 160, 140
// and 200, so no value wraps.
RgbImage Gradient(int width, int height) {
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x * 40),
                                                     static_cast<std::uint8_t>(y * 70),
                                                     static_cast<std::uint8_t>(200 - x - y)});
    return image;
}

RgbImage FlatRgb(int width, int height, Rgb colour) {
    RgbImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        for (int channel : colour)
            image.pixels.push_back(static_cast<std::uint8_t>(channel));
    return image;
}

// Random pixels: they compress badly, so the JPG is large and quality shows in its size.
PixelBlock Noise(int width, int height) {
    // The fixed seed makes every run write the same noise; each byte keeps the low 8 bits of one
    // 32-bit draw.
    std::mt19937 random(7);
    RgbImage image{width, height, std::vector<std::uint8_t>(width * height * 3)};
    for (auto &byte : image.pixels)
        byte = static_cast<std::uint8_t>(random());
    return PixelBlock::FromRgbImage(image);
}

class ImagingLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { test::StartVipsForFixtures(); }
    std::string path(const std::string &name) const { return (dir.path() / name).string(); }
    test::TempDir dir;
};

TEST_F(ImagingLibraryTest, SavedWorkBitmapReadsBackExactly) {
    std::string bmp = path("tmpthumb.bmp");
    test::WriteBytes(bmp, std::string(5000, 'x')); // a longer stale file is replaced
    RgbImage image = Gradient(5, 3);               // 15-byte rows padded to 16
    SaveBmp24(image, bmp);

    std::string bytes = test::ReadBytes(bmp);
    // 54 header bytes plus 16-byte rows x 3 = 102.
    ASSERT_EQ(bytes.size(), 54u + 16 * 3);
    auto *raw = reinterpret_cast<const std::uint8_t *>(bytes.data());
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(le::Read32(raw + 2), 54u + 48);
    EXPECT_EQ(le::Read32(raw + 10), 54u);
    EXPECT_EQ(le::ReadSigned32(raw + 22), 3) << "bottom-up";
    EXPECT_EQ(le::Read16(raw + 28), 24);
    // The first stored row is the bottom row, in BGR order.
    EXPECT_EQ(raw[54], image.pixels[2 * 15 + 2]);
    // raw[54] is the blue of row 2's first pixel (index 2*15+2) and raw[56] its red (index
    // 2*15+0).
    EXPECT_EQ(raw[56], image.pixels[2 * 15 + 0]);

    int width = 0, height = 0;
    PixelBlock block = ReadFile(kReadBmp, bmp, width, height);
    ASSERT_TRUE(block);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    // Reading back must return every original byte, in top-down RGB order.
    EXPECT_EQ(block.toRgbImage().pixels, image.pixels);
}

TEST_F(ImagingLibraryTest, RewrittenWorkBitmapIsNotReadStale) {
    std::string bmp = path("tmpthumb.bmp");
    int width = 0, height = 0;
    // The second picture has another size and colour, so a reader that kept anything from the
    // first read would show it here.
    SaveBmp24(FlatRgb(8, 8, {255, 0, 0}), bmp);
    EXPECT_EQ(PixelAt(ReadFile(kReadBmp, bmp, width, height).toRgbImage(), 1, 1), (Rgb{255, 0, 0}));
    SaveBmp24(FlatRgb(6, 4, {0, 0, 255}), bmp);
    RgbImage second = ReadFile(kReadBmp, bmp, width, height).toRgbImage();
    EXPECT_EQ(second.width, 6);
    EXPECT_EQ(PixelAt(second, 1, 1), (Rgb{0, 0, 255}));
}

TEST_F(ImagingLibraryTest, SaveBmpFailuresThrow) {
    EXPECT_THROW(SaveBmp24(RgbImage{}, path("empty.bmp")), Error);
    try {
        // A missing folder must raise an Error whose number is kFileNotFound, not only some
        // failure.
        SaveBmp24(FlatRgb(2, 2, {1, 2, 3}), path("no/such/folder/x.bmp"));
        FAIL() << "a missing folder must fail";
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), kFileNotFound);
    }
}

// Source files of every variant the readers take: left half one colour, right half
// another, 40 x 20 pixels.
struct FormatCase {
    const char *name;
    Reader reader;
    // Writes the source file at the given path and may use the temporary folder for intermediate
    // files.
    std::function<void(const test::TempDir &, const std::string &)> make;
    // Expected colours at (5,10) and (35,10), one pixel well inside each half.
    Rgb left, right;
    // Largest difference allowed per channel; the JPG check adds 30 to it.
    int tolerance;
};

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

vips::VImage RedBlue() {
    return test::Halves(40, 20, {255, 0, 0}, {0, 0, 255});
}

// A picture saved with ImageMagick's own encoder under the given options.
auto WithConvert(const std::string &options, const std::string &prefix, bool blackWhite = false) {
    // The picture goes through a PNG in the temporary folder. Source names end in the case name,
    // such as picture.bmp8, so the prefix (for example BMP3:) sets ImageMagick's output format.
    return [=](const test::TempDir &dir, const std::string &out) {
        std::string png = (dir.path() / "source.png").string();
        (blackWhite ? test::Halves(40, 20, {0, 0, 0}, {255, 255, 255}) : RedBlue())
            .pngsave(png.c_str());
        // Run fails the test if convert exits with a nonzero status.
        test::Run("convert '" + png + "' " + options + " " + prefix + "'" + out + "'");
    };
}

auto WithMagick(const char *format, vips::VImage (*picture)() = RedBlue) {
    return [=](const test::TempDir &, const std::string &out) {
        // The format is named because the file's extension is the case name, not a format.
        picture().magicksave(out.c_str(), vips::VImage::option()->set("format", format));
    };
}

auto WithTiff(vips::VImage (*picture)(), const char *compression = "none") {
    return [=](const test::TempDir &, const std::string &out) {
        picture().tiffsave(out.c_str(), vips::VImage::option()->set("compression", compression));
    };
}

// The fourth band is alpha: the left half is fully transparent red and the right half opaque blue;
// the cases using this picture expect white on the left.
vips::VImage LeftTransparent() {
    return test::Halves(40, 20, {255, 0, 0, 0}, {0, 0, 255, 255});
}

vips::VImage Rgb16() {
    // Multiplying by 257 maps 0..255 exactly onto 0..65535 (255 * 257 = 65535), so the 16-bit
    // picture has the same colours; tolerance 1 covers rounding back to 8 bits.
    return (RedBlue().cast(VIPS_FORMAT_USHORT) * 257)
        .cast(VIPS_FORMAT_USHORT)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
}

// Black and white halves in a single 16-bit grey band, scaled the same way.
vips::VImage Grey16Source() {
    return (test::Halves(40, 20, {0}, {255}).cast(VIPS_FORMAT_USHORT) * 257)
        .cast(VIPS_FORMAT_USHORT)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
}

// A bottom-up work bitmap turned into a top-down one (negative height, rows reversed).
void TopDownBmp(const test::TempDir &, const std::string &out) {
    // Each row is 40 x 3 = 120 bytes, a multiple of 4, so rows have no padding and move as
    // 120-byte slices.
    RgbImage image = FlatRgb(40, 20, kRed);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            std::copy(kBlue.begin(), kBlue.end(), image.pixels.begin() + (y * 40 + x) * 3);
    SaveBmp24(image, out);
    std::string bytes = test::ReadBytes(out);
    std::string flipped = bytes.substr(0, 54);
    // SaveBmp24 stores the bottom row first; copying rows 19 down to 0 puts the top row first.
    for (int row = 19; row >= 0; --row)
        flipped += bytes.substr(54 + row * 120, 120);
    // A negative height marks a top-down bitmap; -20 is stored as its 32-bit two's complement.
    le::Put32(reinterpret_cast<std::uint8_t *>(flipped.data()) + 22,
              static_cast<std::uint32_t>(-20));
    test::WriteBytes(out, flipped);
}

// Lets googletest print a case by its name rather than its raw bytes.
void PrintTo(const FormatCase &c, std::ostream *out) {
    *out << c.name;
}

class FormatTest : public ImagingLibraryTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, ReadsToRgbAndWritesJpg) {
    const FormatCase &c = GetParam();
    std::string source = path(std::string("picture.") + c.name);
    c.make(dir, source);
    // Starting at -1 shows whether the reader actually set the sizes.
    int width = -1, height = -1;
    PixelBlock block = ReadFile(c.reader, source, width, height);
    ASSERT_TRUE(block) << "error " << ImagingLibrary::GetLastError();
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    RgbImage pixels = block.toRgbImage();
    EXPECT_NEAR_RGB(PixelAt(pixels, 5, 10), c.left, c.tolerance);
    EXPECT_NEAR_RGB(PixelAt(pixels, 35, 10), c.right, c.tolerance);

    std::string jpg = path("picture.jpg");
    ASSERT_TRUE(WriteJpg(block, jpg));
    RgbImage reloaded = LoadPicture(jpg);
    EXPECT_EQ(reloaded.width, 40);
    EXPECT_EQ(reloaded.height, 20);
    // JPG is lossy, so the reloaded colours get 30 more tolerance.
    EXPECT_NEAR_RGB(PixelAt(reloaded, 5, 10), c.left, c.tolerance + 30);
    EXPECT_NEAR_RGB(PixelAt(reloaded, 35, 10), c.right, c.tolerance + 30);
}

// The names become test names, so each must be unique and made of letters and digits. bmp16 allows
// 8 because RGB565 keeps only 5 or 6 bits per channel, and the 16-bit TIFFs allow 1 for rounding.
// The alpha cases expect white where the picture is transparent.
INSTANTIATE_TEST_SUITE_P(
    Variants, FormatTest,
    ::testing::Values(
        FormatCase{"bmp24", kReadBmp, WithMagick("BMP"), kRed, kBlue, 0},
        FormatCase{"bmp32alpha", kReadBmp, WithMagick("BMP", LeftTransparent), kWhite, kBlue, 0},
        FormatCase{"bmp8", kReadBmp, WithConvert("-type Palette", "BMP3:"), kRed, kBlue, 0},
        FormatCase{"bmp8rle", kReadBmp, WithConvert("-type Palette -compress RLE", "BMP3:"), kRed,
                   kBlue, 0},
        FormatCase{"bmp4", kReadBmp, WithConvert("-colors 2 -depth 4 -type Palette", "BMP3:"), kRed,
                   kBlue, 0},
        FormatCase{"bmp1", kReadBmp, WithConvert("-monochrome", "BMP3:", true), kBlack, kWhite, 0},
        FormatCase{"bmp16", kReadBmp, WithConvert("-define bmp:subtype=RGB565", "BMP:"), kRed,
                   kBlue, 8},
        FormatCase{"bmptopdown", kReadBmp, TopDownBmp, kRed, kBlue, 0},
        FormatCase{"tga", kReadTga, WithMagick("TGA"), kRed, kBlue, 0},
        FormatCase{"tgarle", kReadTga, WithConvert("-compress RLE", "TGA:"), kRed, kBlue, 0},
        FormatCase{"tif8", kReadTiff, WithTiff(RedBlue), kRed, kBlue, 0},
        FormatCase{"tiflzw", kReadTiff, WithTiff(RedBlue, "lzw"), kRed, kBlue, 0},
        FormatCase{"tif16", kReadTiff, WithTiff(Rgb16), kRed, kBlue, 1},
        FormatCase{"tifgrey16", kReadTiff, WithTiff(Grey16Source), kBlack, kWhite, 1},
        FormatCase{"tifalpha", kReadTiff, WithTiff(LeftTransparent), kWhite, kBlue, 0},
        FormatCase{"pcx24", kReadPcx, WithMagick("PCX"), kRed, kBlue, 0},
        FormatCase{"pcx8", kReadPcx, WithConvert("-type Palette", "PCX:"), kRed, kBlue, 0},
        FormatCase{"pcx1", kReadPcx, WithConvert("-monochrome", "PCX:", true), kBlack, kWhite, 0}),
    [](const ::testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

// Damaged files of each format: cut short, only the first bytes, or not that format.
struct DamageCase {
    const char *name;
    Reader reader;
    std::function<void(const test::TempDir &, const std::string &)> make;
    std::function<void(const std::string &)> damage;
};

// Keeps the given fraction of the file, rounded down to whole bytes.
auto KeepPart(double part) {
    return [=](const std::string &file) { test::Truncate(file, part); };
}
// Keeps only the first count bytes; 0 leaves an empty file.
auto KeepBytes(std::size_t count) {
    return [=](const std::string &file) {
        test::WriteBytes(file, test::ReadBytes(file).substr(0, count));
    };
}
void NoDamage(const std::string &) {}
// 301 bytes of text in no picture format at all.
void MakeText(const test::TempDir &, const std::string &out) {
    test::WriteBytes(out, std::string(300, 'a') + "\n");
}

void PrintTo(const DamageCase &c, std::ostream *out) {
    *out << c.name;
}

class DamagedTest : public ImagingLibraryTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedTest, FailsWithEmptyBlockAndLastError) {
    const DamageCase &c = GetParam();
    std::string file = path(std::string("broken.") + c.name);
    c.make(dir, file);
    c.damage(file);
    // Starting at 7 shows that a failed read resets width and height to 0; every kind of damage
    // must give the same code.
    int width = 7, height = 7;
    ImageSource source = ImagingLibrary::OpenFileSource(file);
    ASSERT_TRUE(source);
    PixelBlock block = c.reader(source, width, height);
    EXPECT_FALSE(block);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingUnreadablePicture);
}

// Each format is cut to half its size (0.6 for RLE TGA) or to its first 20 bytes. bmpalmost keeps
// 97 percent, so only the end of the bits is lost. The "as" cases hand a sound file of one format
// to another format's reader, and empty leaves a zero-byte file.
INSTANTIATE_TEST_SUITE_P(
    Formats, DamagedTest,
    ::testing::Values(DamageCase{"bmphalf", kReadBmp, WithMagick("BMP"), KeepPart(0.5)},
                      DamageCase{"bmpalmost", kReadBmp, WithMagick("BMP"), KeepPart(0.97)},
                      DamageCase{"bmphead", kReadBmp, WithMagick("BMP"), KeepBytes(20)},
                      DamageCase{"tgahalf", kReadTga, WithMagick("TGA"), KeepPart(0.5)},
                      DamageCase{"tgarlehalf", kReadTga, WithConvert("-compress RLE", "TGA:"),
                                 KeepPart(0.6)},
                      DamageCase{"tgahead", kReadTga, WithMagick("TGA"), KeepBytes(20)},
                      DamageCase{"tifhalf", kReadTiff, WithTiff(RedBlue), KeepPart(0.5)},
                      DamageCase{"tifhead", kReadTiff, WithTiff(RedBlue), KeepBytes(20)},
                      DamageCase{"pcxhalf", kReadPcx, WithMagick("PCX"), KeepPart(0.5)},
                      DamageCase{"pcxhead", kReadPcx, WithMagick("PCX"), KeepBytes(20)},
                      DamageCase{"texttga", kReadTga, MakeText, NoDamage},
                      DamageCase{"tgaasbmp", kReadBmp, WithMagick("TGA"), NoDamage},
                      DamageCase{"bmpastif", kReadTiff, WithMagick("BMP"), NoDamage},
                      DamageCase{"bmpaspcx", kReadPcx, WithMagick("BMP"), NoDamage},
                      DamageCase{"empty", kReadBmp, MakeText, KeepBytes(0)}),
    [](const ::testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

TEST_F(ImagingLibraryTest, EachStepFailsAfterAFailedStep) {
    int width = 3, height = 3;
    // Each step takes the previous step's result even when that step failed: a null source or
    // destination must be refused with kImagingInvalidArgument and never used, and closing it must
    // do no harm.
    ImageSource missing = ImagingLibrary::OpenFileSource(path("missing.tif"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingSourceNotFound);
    EXPECT_FALSE(ImagingLibrary::ReadTIFFToRGB(missing, width, height));
    EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingInvalidArgument);
    EXPECT_EQ(width, 0);
    ImagingLibrary::CloseSource(missing);

    // A folder with a picture's name exists but cannot be opened as a source.
    EXPECT_FALSE(ImagingLibrary::OpenFileSource(dir.mkdir("folder.bmp").string()));
    EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingSourceOpenFailed);

    ImageDestination nowhere = ImagingLibrary::OpenFileDest(path("no/folder/x.jpg"));
    EXPECT_FALSE(nowhere);
    EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingDestCreateFailed);
    PixelBlock block = PixelBlock::FromRgbImage(FlatRgb(4, 4, kRed));
    EXPECT_FALSE(ImagingLibrary::WriteRGBToJPG(nowhere, block, 4, 4, 75, 0));
    EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingInvalidArgument);
    ImagingLibrary::CloseDest(nowhere);

    ImageDestination dest = ImagingLibrary::OpenFileDest(path("out.jpg"));
    ASSERT_TRUE(dest);
    // An empty block, a width that does not match the block and an unknown flag bit are each
    // refused; only the last error is checked.
    EXPECT_FALSE(ImagingLibrary::WriteRGBToJPG(dest, PixelBlock(), 4, 4, 75, 0));
    EXPECT_FALSE(ImagingLibrary::WriteRGBToJPG(dest, block, 5, 4, 75, 0));
    EXPECT_FALSE(ImagingLibrary::WriteRGBToJPG(dest, block, 4, 4, 75, 0x80));
    EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingInvalidArgument);
    ImagingLibrary::CloseDest(dest);
    EXPECT_FALSE(std::filesystem::exists(path("out.jpg"))) << "no empty JPG is left behind";
}

TEST_F(ImagingLibraryTest, JpgHasNoMetadataAndHonoursQualityAndFlags) {
    PixelBlock block = Noise(64, 48);
    // Noise compresses badly, so quality clearly changes the file size.
    ASSERT_TRUE(WriteJpg(block, path("q100.jpg"), 100));
    ASSERT_TRUE(WriteJpg(block, path("q25.jpg"), 25));
    ASSERT_TRUE(WriteJpg(block, path("prog.jpg"), 75, kJpgProgressive));
    std::string best = test::ReadBytes(path("q100.jpg"));
    EXPECT_GT(best.size(), test::ReadBytes(path("q25.jpg")).size());
    EXPECT_EQ(best.find("Exif"), std::string::npos);
    EXPECT_EQ(best.find("JFIF"), std::string::npos) << "stripped: no application segments";
    // 0xFF 0xC2 is JPEG's progressive start-of-frame marker, expected only when kJpgProgressive is
    // passed.
    EXPECT_NE(test::ReadBytes(path("prog.jpg")).find("\xFF\xC2"), std::string::npos);
    EXPECT_EQ(best.find("\xFF\xC2"), std::string::npos);
    EXPECT_EQ(LoadPicture(path("q25.jpg")).width, 64);
}

TEST_F(ImagingLibraryTest, DestinationReplacesOnlyOnSuccess) {
    std::string jpg = path("kept.jpg");
    test::WriteBytes(jpg, std::string(100000, 'z'));
    { // opened and closed without a write: an existing file stays as it was
        // The destination is dropped at the end of this block without CloseDest.
        ImageDestination dest = ImagingLibrary::OpenFileDest(jpg);
        ASSERT_TRUE(dest);
    }
    EXPECT_EQ(test::ReadBytes(jpg).size(), 100000u);
    ASSERT_TRUE(WriteJpg(PixelBlock::FromRgbImage(FlatRgb(8, 8, kBlue)), jpg));
    // A successful write replaces the whole file, so the 100000-byte old contents leave no tail.
    EXPECT_LT(test::ReadBytes(jpg).size(), 100000u) << "no stale tail";
    EXPECT_EQ(LoadPicture(jpg).width, 8);
}

TEST_F(ImagingLibraryTest, FailedWriteReportsAndLeavesNoPartialJpg) {
    PixelBlock block = Noise(200, 200);
    std::string jpg = path("full.jpg");
    ImageDestination dest = ImagingLibrary::OpenFileDest(jpg);
    ASSERT_TRUE(dest);
    {
        // 200x200 noise at quality 90 needs far more than 1000 bytes; the limit holds only inside
        // this block, so CloseDest runs without it.
        test::FileSizeLimit limit(1000);
        EXPECT_FALSE(ImagingLibrary::WriteRGBToJPG(dest, block, 200, 200, 90, 0));
    }
    EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingWriteFailed);
    ImagingLibrary::CloseDest(dest);
    // Once the destination is closed, no partial JPG remains.
    EXPECT_FALSE(std::filesystem::exists(jpg));
}

} // namespace
} // namespace varave

namespace varave {
namespace {

TEST_F(ImagingLibraryTest, PicturesPastTheDecodeLimitAreRefusedUnread) {
    // A plain 24-bit bitmap of 6000 x 6000 (a sparse file of 108 MB) and a deflated
    // TIFF of the same size: 36 million pixels, past the limit.
    const std::string bmp = path("big.bmp");
    {
        // The 14-byte file header is "BM" with the size and reserved fields left zero and the bit
        // offset 54 at byte 10.
        std::string header = "BM" + std::string(12, '\0');
        header[10] = 54;
        std::string info(40, '\0');
        // The information header has size 40, width at 4 and height at 8 (two low bytes each,
        // since 6000 fits in 16 bits), planes 1 at 12 and bit count 24 at 14; the image size stays
        // 0.
        info[0] = 40;
        info[4] = static_cast<char>(6000 & 0xFF);
        info[5] = static_cast<char>(6000 >> 8);
        info[8] = static_cast<char>(6000 & 0xFF);
        info[9] = static_cast<char>(6000 >> 8);
        info[12] = 1;
        info[14] = 24;
        test::WriteBytes(bmp, header + info);
        // 6000 x 3 = 18000 bytes per row, a multiple of 4; resizing extends the file with zero
        // bits without writing them.
        std::filesystem::resize_file(bmp, 54 + 6000ull * 18000);
    }
    const std::string tif = path("big.tif");
    // A flat colour deflates to a small file, so the size on disk says nothing about the pixel
    // count.
    test::Flat(6000, 6000, {1, 2, 3})
        .tiffsave(tif.c_str(), vips::VImage::option()->set("compression",
                                                           VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE));
    struct Case {
        std::string file;
        Reader reader;
    };
    // Width and height start at 7 so that the reset to 0 shows.
    for (const Case &c : {Case{bmp, kReadBmp}, Case{tif, kReadTiff}}) {
        ImageSource source = ImagingLibrary::OpenFileSource(c.file);
        ASSERT_TRUE(source) << c.file;
        int width = 7, height = 7;
        EXPECT_FALSE(c.reader(source, width, height)) << c.file;
        EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingPictureTooLarge) << c.file;
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
}

TEST_F(ImagingLibraryTest, FifosAndDevicesAreNeverOpenedAsSources) {
    const std::string fifo = path("pipe.bmp");
    // Opening a FIFO for reading blocks until a writer opens it, so if the source open stalls,
    // FinishesWithoutBlocking opens writers and the test fails instead of hanging.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string device = path("zero.tga");
    // A link with a picture's name pointing at /dev/zero, a device whose reads never end.
    ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
    for (const std::string &file : {fifo, device}) {
        // Only the FIFO needs unblocking writers; the same list is passed for both files.
        EXPECT_TRUE(test::FinishesWithoutBlocking({fifo}, [&] {
            ImageSource source = ImagingLibrary::OpenFileSource(file);
            EXPECT_FALSE(source);
            EXPECT_EQ(ImagingLibrary::GetLastError(), kImagingSourceOpenFailed);
        })) << file;
    }
}

} // namespace
} // namespace varave
