/*
 * Checks the picture loader: `FitToBox` sizing rules, thumbnails and whole loads of JPG and GIF
 * files, upright EXIF orientation, colour conversion to packed sRGB, and the error numbers thrown
 * for damaged, hostile, oversized or non-regular files. Each `PictureLoaderTest` starts libvips,
 * writes its inputs into its own temporary directory and loads them back through `LoadThumbnail`,
 * `LoadPicture` and `ReadUprightSize`. `ErrorNumberOf` turns a thrown `Error` into its number, so
 * each failure case checks the exact code and not just that a throw happened. Most failure cases
 * run through both loaders to show they refuse the same input the same way.
 */
#include "imaging/PictureLoader.h"

#include <chrono>
#include <functional>
#include <future>
#include <malloc.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/Error.h"
#include "imaging/ImagingFixtures.h"
#include "support/TempDir.h"

namespace varave {
namespace {

using test::PixelAt;
using test::Rgb;

// One input picture size, the box it must fit, and the size `FitToBox` is expected to give.
struct FitCase {
    int width, height, boxWidth, boxHeight;
    PictureSize expected;
};

class FitToBoxTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToBoxTest, FitsTheBoxWithoutEnlarging) {
    const FitCase &c = GetParam();
    EXPECT_EQ(FitToBox(c.width, c.height, c.boxWidth, c.boxHeight), c.expected)
        << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight;
}

// Worked numbers: 1000x900 in 160x100 is narrowed to 160x144 and then lowered to 100 high, giving
// 111 wide. 200x300 in 160x160 gives 160*200/300 = 106.67, which rounds to 107. 5000x3 would
// shrink to 0.096 high but is held at one pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitToBoxTest,
    ::testing::Values(FitCase{320, 240, 160, 160, {160, 120}},  // wide: narrowed to the box
                      FitCase{240, 320, 160, 160, {120, 160}},  // tall: lowered to the box
                      FitCase{100, 50, 160, 160, {100, 50}},    // fits: never enlarged
                      FitCase{160, 400, 160, 160, {64, 160}},   // exactly box-wide: height only
                      FitCase{160, 160, 160, 160, {160, 160}},  // equal: untouched (strict)
                      FitCase{1000, 900, 160, 100, {111, 100}}, // both tests run, in order
                      FitCase{200, 300, 160, 160, {107, 160}},  // 106.67 rounds to nearest
                      FitCase{5000, 3, 160, 160, {160, 1}},     // never below one pixel
                      FitCase{300, 200, 0, -5, {1, 1}}));       // box below 1 counts as 1

// Fixture that gives each test a fresh temporary directory and a running libvips.
class PictureLoaderTest : public ::testing::Test {
  protected:
    // libvips must be started before any fixture image is built or saved.
    void SetUp() override { test::StartVipsForFixtures(); }
    std::string path(const std::string &name) const { return (dir.path() / name).string(); }
    // Saves `image` as a JPG in the test directory and returns its full path. `options` carries
    // encoder settings such as interlacing; null keeps libvips' defaults.
    std::string saveJpg(const vips::VImage &image, const std::string &name,
                        vips::VOption *options = nullptr) const {
        std::string file = path(name);
        image.jpegsave(file.c_str(), options);
        return file;
    }
    // Runs `load` and returns the number of the `Error` it throws, or 0 when it throws nothing. A
    // load that wrongly succeeds therefore shows up as 0 in the failure message, and any other
    // exception type escapes and fails the test.
    static int ErrorNumberOf(const std::function<void()> &load) {
        try {
            load();
        } catch (const Error &error) {
            return error.number();
        }
        return 0;
    }
    // Removed with the fixture, so files never carry over from one test to the next.
    test::TempDir dir;
};

TEST_F(PictureLoaderTest, JpgThumbnailHasTheFittedSizeAndColours) {
    // From the colour checks below, the left half is red and the right half is blue.
    std::string file = saveJpg(test::Halves(320, 240, {255, 0, 0}, {0, 0, 255}), "beach.jpg");
    // The size is reported for the stored picture, without fitting it to any box.
    EXPECT_EQ(ReadUprightSize(file), (PictureSize{320, 240}));
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    ASSERT_EQ(thumb.width, 160);
    ASSERT_EQ(thumb.height, 120);
    // Three bytes per pixel with no row padding, so the buffer is exactly width * height * 3.
    ASSERT_EQ(thumb.pixels.size(), 160u * 120 * 3);
    // The tolerance absorbs both JPEG loss and the resampling done by the shrink.
    EXPECT_NEAR_RGB(PixelAt(thumb, 10, 60), (Rgb{255, 0, 0}), 30);
    EXPECT_NEAR_RGB(PixelAt(thumb, 150, 60), (Rgb{0, 0, 255}), 30);
}

TEST_F(PictureLoaderTest, SmallPictureKeepsItsSize) {
    std::string file = saveJpg(test::Flat(100, 50, {0, 200, 0}), "small.jpg");
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    // 100x50 already fits a 160x160 box, so it is kept at its own size and not enlarged.
    EXPECT_EQ(thumb.width, 100);
    EXPECT_EQ(thumb.height, 50);
    EXPECT_NEAR_RGB(PixelAt(thumb, 50, 25), (Rgb{0, 200, 0}), 20);
}

TEST_F(PictureLoaderTest, ExifRotatedPortraitComesOutUpright) {
    // Stored 300x200 with a red left edge; orientation 6 turns it a quarter clockwise,
    // so upright it is 200x300 with the red edge at the top.
    vips::VImage stored = test::Halves(300, 200, {255, 0, 0}, {255, 255, 255}).copy();
    // Orientation 6 is set on a private copy, so the shared fixture image stays untouched. The JPG
    // saver writes this value into the file's EXIF data.
    stored.set("orientation", 6);
    std::string file = saveJpg(stored, "portrait.jpg");
    // The reported size is already swapped to the upright 200x300.
    EXPECT_EQ(ReadUprightSize(file), (PictureSize{200, 300}));
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    // Fitting the upright 200x300 into 160x160 gives 160*200/300 = 106.67 wide, rounded to 107.
    ASSERT_EQ(thumb.width, 107);
    ASSERT_EQ(thumb.height, 160);
    // Column 53 is the middle of the 107-pixel thumbnail. Rows 5 and 150 lie in the top and bottom
    // halves, which shows that the rotation was applied.
    EXPECT_NEAR_RGB(PixelAt(thumb, 53, 5), (Rgb{255, 0, 0}), 40);
    EXPECT_NEAR_RGB(PixelAt(thumb, 53, 150), (Rgb{255, 255, 255}), 40);
    // The whole picture is turned upright too, and it is not fitted to any box.
    RgbImage whole = LoadPicture(file);
    EXPECT_EQ(whole.width, 200);
    EXPECT_EQ(whole.height, 300);
}

TEST_F(PictureLoaderTest, GifTransparencyIsFlattenedOntoWhite) {
    // Four bands: the left half is red with alpha 0, and the right half is opaque blue.
    vips::VImage rgba = test::Halves(40, 30, {255, 0, 0, 0}, {0, 0, 255, 255});
    std::string file = path("clear.gif");
    rgba.gifsave(file.c_str());
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    ASSERT_EQ(thumb.width, 40);
    ASSERT_EQ(thumb.height, 30);
    // A fully clear pixel comes out white, not as its hidden red, so the alpha is flattened onto a
    // white background.
    EXPECT_NEAR_RGB(PixelAt(thumb, 5, 15), (Rgb{255, 255, 255}), 10);
    EXPECT_NEAR_RGB(PixelAt(thumb, 35, 15), (Rgb{0, 0, 255}), 30);
}

TEST_F(PictureLoaderTest, AnimatedGifGivesItsFirstFrame) {
    // Two 40x30 frames are stacked into one 40x60 image; `page-height` 30 splits it into two pages
    // when the GIF is saved.
    vips::VImage frames = test::Flat(40, 30, {0, 255, 0})
                              .join(test::Flat(40, 30, {255, 0, 0}), VIPS_DIRECTION_VERTICAL)
                              .copy();
    frames.set("page-height", 30);
    frames.set("delay", std::vector<int>{100, 100});
    std::string file = path("anim.gif");
    frames.gifsave(file.c_str());
    // Only one page's size is reported, not the 40x60 of the stacked frames.
    EXPECT_EQ(ReadUprightSize(file), (PictureSize{40, 30}));
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    ASSERT_EQ(thumb.width, 40);
    ASSERT_EQ(thumb.height, 30);
    // Green belongs to the first frame; red would mean the second frame was shown.
    EXPECT_NEAR_RGB(PixelAt(thumb, 20, 15), (Rgb{0, 255, 0}), 30);
}

TEST_F(PictureLoaderTest, CmykGreyscaleAndProgressiveJpgsGiveSrgb) {
    // A CMYK image with full cyan ink and no other ink.
    std::string cmyk =
        saveJpg(test::Flat(64, 48, {255, 0, 0, 0}, VIPS_INTERPRETATION_CMYK), "cmyk.jpg");
    std::string grey = saveJpg(test::Flat(64, 48, {128}, VIPS_INTERPRETATION_B_W), "grey.jpg");
    std::string progressive = saveJpg(test::Flat(64, 48, {200, 100, 50}), "prog.jpg",
                                      vips::VImage::option()->set("interlace", true));

    RgbImage cyan = LoadThumbnail(cmyk, 160, 160);
    ASSERT_EQ(cyan.width, 64);
    Rgb c = PixelAt(cyan, 30, 20);
    // Cyan has full green and blue but almost no red once converted to sRGB.
    EXPECT_LT(c[0], 100) << "cyan has little red";
    EXPECT_GT(c[1], 120);
    EXPECT_GT(c[2], 180);

    RgbImage g = LoadThumbnail(grey, 160, 160);
    // A one-band grey source still comes out with three bytes per pixel.
    ASSERT_EQ(g.pixels.size(), 64u * 48 * 3);
    EXPECT_NEAR_RGB(PixelAt(g, 30, 20), (Rgb{128, 128, 128}), 6);

    // 64x48 fitted into 32x32 gives 32x24.
    RgbImage p = LoadThumbnail(progressive, 32, 32);
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 24);
    EXPECT_NEAR_RGB(PixelAt(p, 16, 12), (Rgb{200, 100, 50}), 12);
}

TEST_F(PictureLoaderTest, HugeJpgLoadsThroughShrinkOnLoad) {
    // 300 million pixels, far past the decode limit, but shrink-on-load decodes only an
    // eighth of each side for the thumbnail. The whole picture is refused.
    std::string file = saveJpg(test::Flat(20000, 15000, {10, 20, 200}), "huge.jpg");
    // The size comes from the header without decoding, so even this picture reports it.
    EXPECT_EQ(ReadUprightSize(file), (PictureSize{20000, 15000}));
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    EXPECT_EQ(thumb.width, 160);
    EXPECT_EQ(thumb.height, 120);
    EXPECT_NEAR_RGB(PixelAt(thumb, 80, 60), (Rgb{10, 20, 200}), 12);
    // The whole picture has no shrink-on-load, and it is refused as out of memory.
    EXPECT_EQ(ErrorNumberOf([&] { LoadPicture(file); }), kOutOfMemory);
}

// Rewrites the size in a JPG's frame header, leaving a file of a few hundred bytes
// that declares a picture of any size.
std::string WithDeclaredSize(const std::string &jpg, int width, int height) {
    // The frame header is patched in place: segments are walked from just after the two-byte start
    // marker, moving by 2 + the big-endian segment length each time.
    std::string bytes = jpg;
    // The `at + 9` bound keeps every byte read or written below, up to `at + 8`, inside the
    // string.
    for (std::size_t at = 2; at + 9 < bytes.size();) {
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        const std::size_t length = (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                                   static_cast<unsigned char>(bytes[at + 3]);
        // The baseline (0xC0) and progressive (0xC2) start-of-frame segments both hold the picture
        // size.
        if (marker == 0xC0 || marker == 0xC2) {
            // Height comes before width, each as a big-endian 16-bit number, so no size above
            // 65535 can be declared.
            bytes[at + 5] = static_cast<char>(height >> 8);
            bytes[at + 6] = static_cast<char>(height & 0xFF);
            bytes[at + 7] = static_cast<char>(width >> 8);
            bytes[at + 8] = static_cast<char>(width & 0xFF);
            return bytes;
        }
        at += 2 + length;
    }
    // Reaching this point means no frame header was found, and the bytes come back unchanged.
    ADD_FAILURE() << "no frame header";
    return bytes;
}

TEST_F(PictureLoaderTest, HostilePicturesAreRefusedBeforeTheirPixelsAreDecoded) {
    using test::GifBytes;
    using test::GifFrame;
    // Tiny 16x16 encodings, whose headers are then patched to declare huge sizes.
    const std::string baseline = test::ReadBytes(saveJpg(test::Flat(16, 16, {1, 2, 3}), "b.jpg"));
    const std::string progressive = test::ReadBytes(saveJpg(
        test::Flat(16, 16, {1, 2, 3}), "p.jpg", vips::VImage::option()->set("interlace", true)));
    struct Case {
        const char *name;
        std::string bytes;
        int expected;
    };
    // Each case must fail with the same error number from the thumbnail loader and from the
    // whole-picture loader.
    const Case cases[] = {
        // Data that ends after one pixel: the picture is damaged, whatever its size.
        {"cut20000.gif", GifBytes(20000, 20000, {{0, 0, 20000, 20000, 0, 1}}), kInvalidPicture},
        {"cut60000.gif", GifBytes(60000, 60000, {{0, 0, 60000, 60000, 0, 1}}), kInvalidPicture},
        {"cutsmall.gif", GifBytes(40, 30, {{0, 0, 40, 30, 0, 1}}), kInvalidPicture},
        // Frames the decoder would widen its screen for.
        {"bigframe.gif", GifBytes(10, 10, {{0, 0, 65535, 65535, 0, 1}}), kInvalidPicture},
        {"offscreen.gif", GifBytes(10, 10, {{65000, 65000, 10, 10}}), kInvalidPicture},
        // Sound files whose decoders would hold more pixels than the limit allows.
        {"big.gif", GifBytes(6000, 6000, {{0, 0, 6000, 6000}}), kOutOfMemory},
        {"progressive.jpg", WithDeclaredSize(progressive, 20000, 15000), kOutOfMemory},
        {"progressive65500.jpg", WithDeclaredSize(progressive, 65500, 65500), kOutOfMemory},
        {"baseline65500.jpg", WithDeclaredSize(baseline, 65500, 65500), kOutOfMemory},
    };
    for (const Case &c : cases) {
        const std::string file = dir.write(c.name, c.bytes).string();
        // The thumbnail path gets no shrink-on-load pass for these inputs; the refusal must come
        // from the header alone.
        EXPECT_EQ(ErrorNumberOf([&] { LoadThumbnail(file, 160, 160); }), c.expected) << c.name;
        EXPECT_EQ(ErrorNumberOf([&] { LoadPicture(file); }), c.expected) << c.name;
    }
    // The same shapes within bounds load.
    const std::string whole =
        dir.write("whole.gif", GifBytes(40, 30, {{5, 5, 30, 20, 1}})).string();
    RgbImage thumb = LoadThumbnail(whole, 160, 160);
    EXPECT_EQ(thumb.width, 40);
    EXPECT_NEAR_RGB(PixelAt(thumb, 20, 15), (Rgb{0, 0, 255}), 10);
}

// Opening a FIFO or a device could block or read forever, so the loaders must reject anything that
// is not a regular file.
TEST_F(PictureLoaderTest, FifosAndDevicesAreNeverOpenedAsPictures) {
    const std::string fifoJpg = path("pipe.jpg"), fifoGif = path("pipe.gif");
    ASSERT_EQ(::mkfifo(fifoJpg.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(fifoGif.c_str(), 0644), 0);
    const std::string device = path("zero.jpg");
    // A `.jpg` name that links to a device, so the extension alone cannot let it through.
    ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
    for (const std::string &file : {fifoJpg, fifoGif, device}) {
        // The device has no FIFO of its own, so the JPG FIFO is handed to
        // `FinishesWithoutBlocking` in its place.
        const std::string fifo = file == device ? fifoJpg : file;
        EXPECT_TRUE(test::FinishesWithoutBlocking({fifo}, [&] {
            EXPECT_EQ(ErrorNumberOf([&] { LoadThumbnail(file, 160, 160); }), kPathFileAccessError);
            EXPECT_EQ(ErrorNumberOf([&] { LoadPicture(file); }), kPathFileAccessError);
            EXPECT_EQ(ErrorNumberOf([&] { ReadUprightSize(file); }), kPathFileAccessError);
        })) << file;
    }
}

TEST_F(PictureLoaderTest, FailedLoadsLeaveNothingBehind) {
    // A long run meets many files that fail to load; none may leave memory behind.
    // (libvips' own pools still settle after successful loads, so those are left to
    // the leak checker of a sanitizer build, which also covers this test.)
    const std::string cut =
        dir.write("cut.gif", test::GifBytes(40, 30, {{0, 0, 40, 30, 0, 5}})).string();
    const std::string text = dir.write("text.jpg", "not a picture").string();
    const std::string huge =
        dir.write("huge.gif", test::GifBytes(6000, 6000, {{0, 0, 6000, 6000}})).string();
    const std::string missing = path("missing.jpg");
    const std::string folder = dir.mkdir("folder.jpg").string();
    auto loadAll = [&](int times) {
        for (int i = 0; i < times; ++i)
            for (const std::string &file : {cut, text, huge, missing, folder}) {
                ErrorNumberOf([&] { LoadThumbnail(file, 16, 16); });
                ErrorNumberOf([&] { LoadPicture(file); });
            }
    };
    // The warm-up rounds let one-time allocations in the libraries settle before the baseline is
    // taken.
    loadAll(50);
    // `uordblks` is glibc's count of bytes currently allocated from the heap.
    const std::size_t before = mallinfo2().uordblks;
    constexpr int kRounds = 400;
    loadAll(kRounds);
    const std::size_t after = mallinfo2().uordblks;
    // Libraries settle a few kilobytes on the way; a leak of one options object per
    // load (over 100 bytes) would be far above 8 bytes a load.
    const std::size_t loads = kRounds * 5 * 2;
    EXPECT_LT(after, before + loads * 8) << "heap grew by " << (after - before) << " bytes";
}

TEST_F(PictureLoaderTest, ReplacedFileIsReadAfresh) {
    // Pictures of the same name are rewritten during a run; no stale decode may be reused.
    std::string file = saveJpg(test::Flat(20, 20, {255, 0, 0}), "again.jpg");
    EXPECT_NEAR_RGB(PixelAt(LoadThumbnail(file, 160, 160), 10, 10), (Rgb{255, 0, 0}), 30);
    // The same path is rewritten with a 30x20 blue picture.
    saveJpg(test::Flat(30, 20, {0, 0, 255}), "again.jpg");
    RgbImage second = LoadThumbnail(file, 160, 160);
    // The new width of 30 shows the file was decoded again, not taken from an earlier result.
    EXPECT_EQ(second.width, 30);
    EXPECT_NEAR_RGB(PixelAt(second, 10, 10), (Rgb{0, 0, 255}), 30);
}

TEST_F(PictureLoaderTest, BadFilesFailWithTheirErrorNumbers) {
    vips::VImage noise = vips::VImage::gaussnoise(200, 150).cast(VIPS_FORMAT_UCHAR);
    std::string truncated = saveJpg(noise.bandjoin({noise, noise}), "cut.jpg");
    // The saved JPG is cut short, so its data stops partway.
    test::Truncate(truncated, 0.6);
    std::string text = dir.write("text.gif", "GIF? no, just some words\n").string();
    std::string empty = dir.write("empty.jpg", "").string();
    // A real PNG under a `.jpg` name is counted as invalid, so the file must hold the format its
    // extension names.
    std::string png = path("really.png.jpg");
    test::Flat(10, 10, {1, 2, 3}).pngsave(png.c_str());
    // A directory with a picture's name gives an access error, not a "not found" error.
    std::string folder = dir.mkdir("folder.jpg").string();

    struct Case {
        std::string file;
        int expected;
    };
    for (const Case &c :
         {Case{truncated, kInvalidPicture}, Case{text, kInvalidPicture},
          Case{empty, kInvalidPicture}, Case{png, kInvalidPicture},
          Case{path("missing.jpg"), kFileNotFound}, Case{folder, kPathFileAccessError}}) {
        EXPECT_EQ(ErrorNumberOf([&] { LoadThumbnail(c.file, 160, 160); }), c.expected) << c.file;
        EXPECT_EQ(ErrorNumberOf([&] { LoadPicture(c.file); }), c.expected) << c.file;
    }
    // `ReadUprightSize` reports a missing file and bad content with the same numbers as the
    // loaders.
    EXPECT_EQ(ErrorNumberOf([&] { ReadUprightSize(path("missing.jpg")); }), kFileNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { ReadUprightSize(text); }), kInvalidPicture);
}

TEST_F(PictureLoaderTest, ErrorsCarryTheStandardDescription) {
    std::string empty = dir.write("empty.gif", "").string();
    try {
        LoadThumbnail(empty, 160, 160);
        FAIL() << "an empty file must not load";
    } catch (const Error &error) {
        // The description is the fixed text for the error number, not a libvips message.
        EXPECT_EQ(error.description(), "Invalid picture");
    }
}

} // namespace
} // namespace varave
