#include "imaging/PictureLoader.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/Error.h"
#include "imaging/ImagingFixtures.h"
#include "support/TempDir.h"

namespace varave {
namespace {

using test::PixelAt;
using test::Rgb;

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

class PictureLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { test::StartVipsForFixtures(); }
    std::string path(const std::string &name) const { return (dir.path() / name).string(); }
    std::string saveJpg(const vips::VImage &image, const std::string &name,
                        vips::VOption *options = nullptr) const {
        std::string file = path(name);
        image.jpegsave(file.c_str(), options);
        return file;
    }
    static int ErrorNumberOf(const std::function<void()> &load) {
        try {
            load();
        } catch (const Error &error) {
            return error.number();
        }
        return 0;
    }
    test::TempDir dir;
};

TEST_F(PictureLoaderTest, JpgThumbnailHasTheFittedSizeAndColours) {
    std::string file = saveJpg(test::Halves(320, 240, {255, 0, 0}, {0, 0, 255}), "beach.jpg");
    EXPECT_EQ(ReadUprightSize(file), (PictureSize{320, 240}));
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    ASSERT_EQ(thumb.width, 160);
    ASSERT_EQ(thumb.height, 120);
    ASSERT_EQ(thumb.pixels.size(), 160u * 120 * 3);
    EXPECT_NEAR_RGB(PixelAt(thumb, 10, 60), (Rgb{255, 0, 0}), 30);
    EXPECT_NEAR_RGB(PixelAt(thumb, 150, 60), (Rgb{0, 0, 255}), 30);
}

TEST_F(PictureLoaderTest, SmallPictureKeepsItsSize) {
    std::string file = saveJpg(test::Flat(100, 50, {0, 200, 0}), "small.jpg");
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    EXPECT_EQ(thumb.width, 100);
    EXPECT_EQ(thumb.height, 50);
    EXPECT_NEAR_RGB(PixelAt(thumb, 50, 25), (Rgb{0, 200, 0}), 20);
}

TEST_F(PictureLoaderTest, ExifRotatedPortraitComesOutUpright) {
    // Stored 300x200 with a red left edge; orientation 6 turns it a quarter clockwise,
    // so upright it is 200x300 with the red edge at the top.
    vips::VImage stored = test::Halves(300, 200, {255, 0, 0}, {255, 255, 255}).copy();
    stored.set("orientation", 6);
    std::string file = saveJpg(stored, "portrait.jpg");
    EXPECT_EQ(ReadUprightSize(file), (PictureSize{200, 300}));
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    ASSERT_EQ(thumb.width, 107);
    ASSERT_EQ(thumb.height, 160);
    EXPECT_NEAR_RGB(PixelAt(thumb, 53, 5), (Rgb{255, 0, 0}), 40);
    EXPECT_NEAR_RGB(PixelAt(thumb, 53, 150), (Rgb{255, 255, 255}), 40);
    RgbImage whole = LoadPicture(file);
    EXPECT_EQ(whole.width, 200);
    EXPECT_EQ(whole.height, 300);
}

TEST_F(PictureLoaderTest, GifTransparencyIsFlattenedOntoWhite) {
    vips::VImage rgba = test::Halves(40, 30, {255, 0, 0, 0}, {0, 0, 255, 255});
    std::string file = path("clear.gif");
    rgba.gifsave(file.c_str());
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    ASSERT_EQ(thumb.width, 40);
    ASSERT_EQ(thumb.height, 30);
    EXPECT_NEAR_RGB(PixelAt(thumb, 5, 15), (Rgb{255, 255, 255}), 10);
    EXPECT_NEAR_RGB(PixelAt(thumb, 35, 15), (Rgb{0, 0, 255}), 30);
}

TEST_F(PictureLoaderTest, AnimatedGifGivesItsFirstFrame) {
    vips::VImage frames = test::Flat(40, 30, {0, 255, 0})
                              .join(test::Flat(40, 30, {255, 0, 0}), VIPS_DIRECTION_VERTICAL)
                              .copy();
    frames.set("page-height", 30);
    frames.set("delay", std::vector<int>{100, 100});
    std::string file = path("anim.gif");
    frames.gifsave(file.c_str());
    EXPECT_EQ(ReadUprightSize(file), (PictureSize{40, 30}));
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    ASSERT_EQ(thumb.width, 40);
    ASSERT_EQ(thumb.height, 30);
    EXPECT_NEAR_RGB(PixelAt(thumb, 20, 15), (Rgb{0, 255, 0}), 30);
}

TEST_F(PictureLoaderTest, CmykGreyscaleAndProgressiveJpgsGiveSrgb) {
    std::string cmyk =
        saveJpg(test::Flat(64, 48, {255, 0, 0, 0}, VIPS_INTERPRETATION_CMYK), "cmyk.jpg");
    std::string grey = saveJpg(test::Flat(64, 48, {128}, VIPS_INTERPRETATION_B_W), "grey.jpg");
    std::string progressive = saveJpg(test::Flat(64, 48, {200, 100, 50}), "prog.jpg",
                                      vips::VImage::option()->set("interlace", true));

    RgbImage cyan = LoadThumbnail(cmyk, 160, 160);
    ASSERT_EQ(cyan.width, 64);
    Rgb c = PixelAt(cyan, 30, 20);
    EXPECT_LT(c[0], 100) << "cyan has little red";
    EXPECT_GT(c[1], 120);
    EXPECT_GT(c[2], 180);

    RgbImage g = LoadThumbnail(grey, 160, 160);
    ASSERT_EQ(g.pixels.size(), 64u * 48 * 3);
    EXPECT_NEAR_RGB(PixelAt(g, 30, 20), (Rgb{128, 128, 128}), 6);

    RgbImage p = LoadThumbnail(progressive, 32, 32);
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 24);
    EXPECT_NEAR_RGB(PixelAt(p, 16, 12), (Rgb{200, 100, 50}), 12);
}

TEST_F(PictureLoaderTest, HugeJpgLoadsThroughShrinkOnLoad) {
    std::string file = saveJpg(test::Flat(20000, 20000, {10, 20, 200}), "huge.jpg");
    EXPECT_EQ(ReadUprightSize(file), (PictureSize{20000, 20000}));
    RgbImage thumb = LoadThumbnail(file, 160, 160);
    EXPECT_EQ(thumb.width, 160);
    EXPECT_EQ(thumb.height, 160);
    EXPECT_NEAR_RGB(PixelAt(thumb, 80, 80), (Rgb{10, 20, 200}), 12);
}

TEST_F(PictureLoaderTest, ReplacedFileIsReadAfresh) {
    // Pictures of the same name are rewritten during a run; no stale decode may be reused.
    std::string file = saveJpg(test::Flat(20, 20, {255, 0, 0}), "again.jpg");
    EXPECT_NEAR_RGB(PixelAt(LoadThumbnail(file, 160, 160), 10, 10), (Rgb{255, 0, 0}), 30);
    saveJpg(test::Flat(30, 20, {0, 0, 255}), "again.jpg");
    RgbImage second = LoadThumbnail(file, 160, 160);
    EXPECT_EQ(second.width, 30);
    EXPECT_NEAR_RGB(PixelAt(second, 10, 10), (Rgb{0, 0, 255}), 30);
}

TEST_F(PictureLoaderTest, BadFilesFailWithTheirErrorNumbers) {
    vips::VImage noise = vips::VImage::gaussnoise(200, 150).cast(VIPS_FORMAT_UCHAR);
    std::string truncated = saveJpg(noise.bandjoin({noise, noise}), "cut.jpg");
    test::Truncate(truncated, 0.6);
    std::string text = dir.write("text.gif", "GIF? no, just some words\n").string();
    std::string empty = dir.write("empty.jpg", "").string();
    std::string png = path("really.png.jpg");
    test::Flat(10, 10, {1, 2, 3}).pngsave(png.c_str());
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
    EXPECT_EQ(ErrorNumberOf([&] { ReadUprightSize(path("missing.jpg")); }), kFileNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { ReadUprightSize(text); }), kInvalidPicture);
}

TEST_F(PictureLoaderTest, ErrorsCarryTheStandardDescription) {
    std::string empty = dir.write("empty.gif", "").string();
    try {
        LoadThumbnail(empty, 160, 160);
        FAIL() << "an empty file must not load";
    } catch (const Error &error) {
        EXPECT_EQ(error.description(), "Invalid picture");
    }
}

} // namespace
} // namespace varave
