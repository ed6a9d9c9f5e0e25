/*
 * Tests CheckGifStructure, which reads an open file descriptor and returns a GifVerdict such as
 * Sound, FirstImageCut, FrameOutsideScreen or NotAGif. GIFs saved by libvips, both still and
 * animated, must all be sound. Hand-built GIFs from GifBytes probe each verdict with frames off
 * the screen and image data that ends early. A last test loads the hand-built files with libvips
 * to show that they really decode as declared.
 */
#include "imaging/GifStructure.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "imaging/ImagingFixtures.h"
#include "support/TempDir.h"

namespace varave {
namespace {

using test::GifBytes;
using test::GifFrame;

class GifStructureTest : public ::testing::Test {
  protected:
    void SetUp() override { test::StartVipsForFixtures(); }

    // Writes the bytes to the same file in the temporary folder, replacing the previous case's
    // file, and then checks it.
    GifVerdict Check(const std::string &bytes) {
        const auto file = dir.write("picture.gif", bytes);
        return CheckFile(file.string());
    }
    // CheckGifStructure takes a descriptor, not a path, so the file is opened read-only here and
    // closed afterwards.
    static GifVerdict CheckFile(const std::string &path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << path;
        const GifVerdict verdict = CheckGifStructure(fd);
        ::close(fd);
        return verdict;
    }
    test::TempDir dir;
};

TEST_F(GifStructureTest, GifsWrittenByAnEncoderAreSound) {
    // Noise fills the LZW table to its 12-bit limit; a flat picture makes long runs.
    auto noise = [] { return vips::VImage::gaussnoise(200, 200).cast(VIPS_FORMAT_UCHAR); };
    vips::VImage colour =
        vips::VImage::bandjoin({noise(), noise(), noise()})
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    // A flat green 200x200 picture stacked on top of the noise; page-height 200 splits the 400
    // rows into two pages and delay gives each page its time, so gifsave writes a two-frame
    // animation.
    vips::VImage frames =
        test::Flat(200, 200, {0, 255, 0}).join(colour, VIPS_DIRECTION_VERTICAL).copy();
    frames.set("page-height", 200);
    frames.set("delay", std::vector<int>{100, 100});
    struct Case {
        const char *name;
        vips::VImage image;
        bool interlace;
    };
    for (const Case &c :
         {Case{"noise.gif", colour, false},
          Case{"flat.gif", test::Flat(500, 300, {9, 9, 9}), false},
          Case{"interlaced.gif", colour, true}, Case{"animated.gif", frames, false}}) {
        const std::string path = (dir.path() / c.name).string();
        // Interlacing stores the rows out of order, and the check must accept that as well.
        c.image.gifsave(path.c_str(), vips::VImage::option()->set("interlace", c.interlace));
        EXPECT_EQ(CheckFile(path), GifVerdict::Sound) << c.name;
    }
}

TEST_F(GifStructureTest, EachShapeGetsItsVerdict) {
    struct Case {
        const char *what;
        std::string bytes;
        GifVerdict expected;
    };
    // 40 x 30 = 1200 pixels. A sixth value in a frame codes only that many pixels, and a false
    // seventh value leaves out the zero block that closes the sub-blocks.
    const GifFrame whole{0, 0, 40, 30};
    // 3000 x 3000 = 9000000 pixels, so 8999999 is one short, as 1199 is of 1200. The 65535x65535
    // frame also has its data cut after one pixel, yet it must be FrameOutsideScreen, so the frame
    // check takes precedence. Keeping 60 bytes keeps the 25 bytes of header and colour table and
    // the 10-byte descriptor but cuts the coded data.
    const Case cases[] = {
        {"whole frame on the screen", GifBytes(40, 30, {whole}), GifVerdict::Sound},
        {"smaller frame inside the screen", GifBytes(40, 30, {{10, 5, 30, 25}}), GifVerdict::Sound},
        {"no trailer after a whole image", GifBytes(40, 30, {whole}, false), GifVerdict::Sound},
        {"declares 20000x20000, data ends after one pixel",
         GifBytes(20000, 20000, {{0, 0, 20000, 20000, 0, 1}}), GifVerdict::FirstImageCut},
        {"large image whose codes fill the table", GifBytes(3000, 3000, {{0, 0, 3000, 3000}}),
         GifVerdict::Sound},
        {"large image, data one pixel short",
         GifBytes(3000, 3000, {{0, 0, 3000, 3000, 0, 8999999}}), GifVerdict::FirstImageCut},
        {"small image, data one pixel short", GifBytes(40, 30, {{0, 0, 40, 30, 0, 1199}}),
         GifVerdict::FirstImageCut},
        {"sub-blocks without their end", GifBytes(40, 30, {{0, 0, 40, 30, 0, 600, false}}, false),
         GifVerdict::FirstImageCut},
        {"file cut inside the image data", GifBytes(40, 30, {whole}).substr(0, 60),
         GifVerdict::FirstImageCut},
        {"no image at all", GifBytes(40, 30, {}), GifVerdict::FirstImageCut},
        {"frame of 65535x65535 on a 10x10 screen", GifBytes(10, 10, {{0, 0, 65535, 65535, 0, 1}}),
         GifVerdict::FrameOutsideScreen},
        {"frame wider than the screen", GifBytes(40, 30, {{0, 0, 41, 30}}),
         GifVerdict::FrameOutsideScreen},
        {"frame reaching past the bottom", GifBytes(40, 30, {{0, 20, 40, 11}}),
         GifVerdict::FrameOutsideScreen},
        {"frame placed far off the screen", GifBytes(10, 10, {{65000, 65000, 10, 10}}),
         GifVerdict::FrameOutsideScreen},
        {"second frame off the screen", GifBytes(40, 30, {whole, {30, 0, 20, 10}}),
         GifVerdict::FrameOutsideScreen},
        {"not a GIF", "GIF? no, just some words\n", GifVerdict::NotAGif},
        {"empty file", "", GifVerdict::NotAGif},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Check(c.bytes), c.expected) << c.what;
}

TEST_F(GifStructureTest, HandMadeGifsDecodeAsTheyDeclare) {
    // The fixture's own GIFs must be real: libvips decodes them whole, to their colour,
    // also past the point where the code table is full.
    for (int side : {40, 3000}) {
        // Palette index 1 is blue in the fixture's table. A 3000-pixel side needs runs past the
        // point where the LZW table is full; a 40-pixel side (1600 pixels) never gets there.
        const std::string path = dir.write("blue" + std::to_string(side) + ".gif",
                                           GifBytes(side, side, {{0, 0, side, side, 1}}))
                                     .string();
        // Setting fail_on to warning turns any decoder warning into a load failure, so a file that
        // decodes only with complaints fails here.
        vips::VImage image = vips::VImage::new_from_file(
            path.c_str(), vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_WARNING));
        ASSERT_EQ(image.width(), side);
        ASSERT_EQ(image.height(), side);
        // Band 2 is at least 255 everywhere and band 0 at most 0 everywhere, so every pixel is
        // full blue with no red.
        EXPECT_EQ(image[2].min(), 255) << side;
        EXPECT_EQ(image[0].max(), 0) << side;
    }
}

} // namespace
} // namespace varave
