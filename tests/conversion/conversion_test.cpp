// Conversion of BMP, TIF, PCX and TGA images to JPG copies and capture of a video's
// middle frame, alone and inside a gallery run.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <vips/vips8>

#include "core/Paths.h"
#include "imaging/ImagingFixtures.h"
#include "imaging/ImagingLibrary.h"
#include "run/FileActions.h"
#include "run/RunDriver.h"
#include "support/EngineFixture.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The size of most test pictures. Converted JPGs are checked against these sizes.
constexpr int kWidth = 40, kHeight = 30;

// A picture whose colour changes across it, so that compressed formats hold real data;
// its three channels have clearly different means (about 125, 60 and 200).
vips::VImage Gradient(int width, int height) {
    // Band 0 of xyz is the x coordinate and band 1 is y. For 40x30, red ramps in steps of 6.375 to
    // a mean of about 124, green in steps of 4 to a mean of 58, and blue stays at 200.
    vips::VImage xy = vips::VImage::xyz(width, height);
    return (xy[0] * (255.0 / width))
        .bandjoin(xy[1] * (120.0 / height))
        .bandjoin(vips::VImage::black(width, height) + 200)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Writes the picture in the format named by the path's suffix (any letter case).
void WriteImage(const vips::VImage &image, const std::string &path) {
    // A suffix such as ".TIF" is lowercased and loses its dot, giving "tif". TIF and JPG are saved
    // by libvips from the suffix; other formats go through the ImageMagick saver with the format
    // named explicitly.
    std::string format = ToLower(SplitPath(path, kExtension)).substr(1);
    if (format == "tif" || format == "jpg")
        image.write_to_file(path.c_str());
    else
        image.magicksave(path.c_str(), vips::VImage::option()->set("format", format.c_str()));
}

void RunTool(const std::string &command) {
    // The tool's output is discarded, and a nonzero exit status fails the test. Being an ASSERT
    // inside a helper, it returns only from RunTool, so the caller carries on.
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// A 64x48 video of one second at 25 frames a second (a rate MPEG-1 allows).
void WriteVideo(const std::string &path) {
    // The path is wrapped in single quotes for the shell; the generated test pattern lasts one
    // second, or 25 frames.
    RunTool("ffmpeg -y -loglevel quiet -f lavfi -i testsrc=size=64x48:rate=25 -t 1 '" + path + "'");
}

std::string Bytes(const std::string &path) {
    return test::ReadFileBytes(path);
}

// Size and mean colour of a JPG, read with libvips.
struct JpgFacts {
    int width, height;
    double red, green, blue;
};

JpgFacts ReadJpg(const std::string &path) {
    vips::VImage image = vips::VImage::new_from_file(path.c_str());
    // The loader's name proves the file really is a JPEG, whatever its suffix says.
    EXPECT_EQ(image.get_string("vips-loader"), std::string("jpegload")) << path;
    return {image.width(), image.height(), image[0].avg(), image[1].avg(), image[2].avg()};
}

bool IsLibraryErrorMessage(const std::string &message) {
    // The whole message must match, as in "varave|Error: 3|none", with nothing before or after.
    return std::regex_match(message, std::regex(R"(varave\|Error: [0-9]+\|none)"));
}

struct ConversionTest : ::testing::Test, test::EngineFixture {
    void SetUp() override {
        // Every test here needs the imaging library started, and every test runs with RemoveOld
        // set to 0.
        ASSERT_TRUE(ImagingLibrary::Initialize("varave"));
        options.SetCheckState(CheckField::RemoveOld, 0);
    }
    // Turns a name relative to the fixture's tree into a full path.
    std::string In(const std::string &relative) const { return tree.str() + "/" + relative; }
    bool Exists(const std::string &relative) const { return fs::exists(In(relative)); }
};

TEST_F(ConversionTest, RunConvertsEveryImageFormatAndThumbnailsEveryVideo) {
    const Lines images = {"a.bmp", "b.tif", "c.pcx", "d.tga"};
    const Lines videos = {"movie.avi", "clip.mpg", "film.mpeg"};
    const vips::VImage picture = Gradient(kWidth, kHeight);
    for (const auto &name : images)
        WriteImage(picture, In(name));
    for (const auto &name : videos)
        WriteVideo(In(name));
    // Source bytes are taken before the run, so the checks after it can prove the sources were
    // left untouched.
    std::vector<std::string> sourceBytes;
    for (const auto &name : images)
        sourceBytes.push_back(Bytes(In(name)));

    EXPECT_EQ(StartRun(engine), RunOutcome::Completed);

    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(images[i]);
        const std::string base = SplitPath(images[i], kBaseName);
        ASSERT_TRUE(Exists(base + ".jpg"));
        const JpgFacts jpg = ReadJpg(In(base + ".jpg"));
        EXPECT_EQ(jpg.width, kWidth);
        EXPECT_EQ(jpg.height, kHeight);
        // The gradient's mean colour: channels kept in their order.
        EXPECT_NEAR(jpg.red, picture[0].avg(), 8);
        EXPECT_NEAR(jpg.green, picture[1].avg(), 8);
        EXPECT_NEAR(jpg.blue, picture[2].avg(), 8);
        EXPECT_TRUE(Exists("th_" + base + ".jpg"));
        EXPECT_EQ(Bytes(In(images[i])), sourceBytes[i]) << "the source must stay unchanged";
    }
    for (const auto &name : videos) {
        SCOPED_TRACE(name);
        const std::string base = SplitPath(name, kBaseName);
        // A video's captured frame is written as a JPG, used for the thumbnail and then removed,
        // so only the th_ file remains.
        EXPECT_FALSE(Exists(base + ".jpg")) << "the frame's JPG must be deleted";
        ASSERT_TRUE(Exists("th_" + base + ".jpg"));
        // A width of 64 equals the video's frame width.
        EXPECT_EQ(ReadJpg(In("th_" + base + ".jpg")).width, 64);
        EXPECT_TRUE(Exists(name));
    }
    const std::string page = Bytes(In("index.html"));
    // The index page links to the video files themselves, not to their frame JPGs.
    for (const char *link : {"HREF=\"movie.avi\"", "HREF=\"clip.mpg\"", "HREF=\"film.mpeg\""})
        EXPECT_NE(page.find(link), std::string::npos) << link;
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.line2, "100% Done");
}

TEST_F(ConversionTest, UpperCaseTifConvertsBesideItselfAndStaysUnchanged) {
    WriteImage(Gradient(kWidth, kHeight), In("scan.TIF"));
    const std::string before = Bytes(In("scan.TIF"));

    StartRun(engine);

    // The JPG's name is built from the lower-case suffix even though the source's suffix is upper
    // case.
    ASSERT_TRUE(Exists("scan.jpg"));
    EXPECT_EQ(ReadJpg(In("scan.jpg")).width, kWidth);
    EXPECT_TRUE(Exists("th_scan.jpg"));
    EXPECT_EQ(Bytes(In("scan.TIF")), before);
    EXPECT_NE(std::find(host.runLog.begin(), host.runLog.end(), "scan.jpg - OK"),
              host.runLog.end());
}

TEST_F(ConversionTest, ExistingJpgPreventsConversionAndGivesTheThumbnail) {
    // The TIF is wide, the JPG tall: the thumbnail shows which one was used.
    WriteImage(Gradient(48, 12), In("scan.tif"));
    WriteImage(Gradient(20, 30), In("scan.jpg"));
    const std::string before = Bytes(In("scan.jpg"));
    options.SetBoxState(kBoxJpg, 0); // scan.jpg is then not listed as an image of its own

    StartRun(engine);

    EXPECT_EQ(Bytes(In("scan.jpg")), before);
    // No overwrite prompt appears, because the conversion is skipped rather than asked about.
    EXPECT_TRUE(host.overwriteAsked.empty());
    ASSERT_EQ(host.thumbnails.size(), 1u);
    // 20 by 30 are the existing JPG's dimensions; the TIF would have given 48 by 12.
    EXPECT_EQ(host.thumbnails[0].width, 20);
    EXPECT_EQ(host.thumbnails[0].height, 30);
    EXPECT_TRUE(Exists("th_scan.jpg"));
}

TEST_F(ConversionTest, RunLogNamesEachVideoThenItsFrameJpg) {
    for (const char *name : {"Movie.AVI", "clip.mpg", "Film.MPEG"})
        WriteVideo(In(name));

    StartRun(engine);

    // Returns the position of an exact log line, or -1 when it is absent.
    auto logged = [&](const std::string &line) {
        const auto at = std::find(host.runLog.begin(), host.runLog.end(), line);
        return at == host.runLog.end() ? -1 : static_cast<int>(at - host.runLog.begin());
    };
    // The capture line keeps the base name's case with a lower-case extension ("Movie.avi"). The
    // thumbnail line is all lower case ("movie.jpg"), and the thumbnail file keeps the base name's
    // case ("th_Movie.jpg").
    const struct {
        const char *capture, *thumbnail, *thumbFile;
    } cases[] = {{"Converting AVI: Movie.avi", "movie.jpg - OK", "th_Movie.jpg"},
                 {"Converting MPG: clip.mpg", "clip.jpg - OK", "th_clip.jpg"},
                 {"Converting MPEG: Film.mpeg", "film.jpg - OK", "th_Film.jpg"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.capture);
        const int capture = logged(c.capture);
        ASSERT_GE(capture, 0);
        // The thumbnail line directly follows its capture line.
        EXPECT_EQ(logged(c.thumbnail), capture + 1) << "the thumbnail line follows the capture";
        EXPECT_TRUE(Exists(c.thumbFile));
    }
}

TEST_F(ConversionTest, CaptureWritesTheMiddleFrameAtTheStreamSize) {
    // Frames 0-9 red, 10-19 blue: the middle of 20 frames is 9.5, which rounds to 10.
    const std::string video = In("two.avi");
    // Two one-second colour clips at 10 frames a second are joined into 20 frames. MPEG-4 at
    // quality 2 keeps the colours close to pure.
    RunTool("ffmpeg -y -loglevel quiet -f lavfi -i color=c=red:s=64x48:r=10:d=1 -f lavfi -i "
            "color=c=blue:s=64x48:r=10:d=1 -filter_complex '[0:v][1:v]concat=n=2:v=1' -c:v "
            "mpeg4 -q:v 2 '" +
            video + "'");

    CaptureVideoFrame(engine, video, In("two.jpg"));

    ASSERT_TRUE(Exists("two.jpg"));
    const JpgFacts frame = ReadJpg(In("two.jpg"));
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
    // Little red and strong blue mean frame 10 was taken, from the blue half, not frame 9.
    EXPECT_LT(frame.red, 60);
    EXPECT_GT(frame.blue, 180);
    // The capture leaves its intermediate bitmap in the program folder.
    EXPECT_TRUE(fs::exists(programDir.str() + "/avicap.bmp"));
    // A direct capture logs only its own line; a thumbnail line appears only inside a run.
    EXPECT_EQ(host.runLog, (Lines{"Converting AVI: two.avi"}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ConversionTest, ConvertToJpgReplacesAnExistingJpgOnlyWhenAllowed) {
    // Only Yes and YesToAll let the conversion replace the JPG; every other answer, including
    // closing the box, keeps it.
    const struct {
        OverwriteButton answer;
        bool replaced;
    } cases[] = {{OverwriteButton::No, false},     {OverwriteButton::NoToAll, false},
                 {OverwriteButton::Cancel, false}, {OverwriteButton::Closed, false},
                 {OverwriteButton::Yes, true},     {OverwriteButton::YesToAll, true}};
    WriteImage(Gradient(kWidth, kHeight), In("photo.tga"));
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The small JPG is rewritten on each pass because the Yes cases replace it.
        WriteImage(Gradient(10, 10), In("photo.jpg"));
        const std::string before = Bytes(In("photo.jpg"));
        // Each case starts with no remembered answer, so the prompt is shown once more.
        engine.run.OverwriteMode = kOverwriteUnanswered;
        host.overwriteAsked.clear();
        host.overwriteAnswers = {c.answer};

        ConvertToJpg(engine, In("photo.tga"), In("photo.jpg"));

        EXPECT_EQ(host.overwriteAsked, (Lines{In("photo.jpg")}));
        if (c.replaced) {
            // A width of 40 instead of 10 shows that the TGA's conversion replaced the file.
            EXPECT_EQ(ReadJpg(In("photo.jpg")).width, kWidth);
        } else {
            EXPECT_EQ(Bytes(In("photo.jpg")), before);
        }
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(ConversionTest, ConvertToJpgShowsOneBoxForEachFailingLibraryStep) {
    WriteImage(Gradient(kWidth, kHeight), In("good.pcx"));
    const struct {
        const char *what;
        std::string source, jpg;
        Lines messages;
    } cases[] = {
        // Opening fails (not found), reading then fails silently, writing an empty picture fails.
        {"missing source",
         In("missing.bmp"),
         In("missing.jpg"),
         {"varave|Error: 3|none", "varave|Error: 2|none"}},
        // Opening the JPG fails, and the write then attempted fails too.
        {"folder of the JPG missing",
         In("good.pcx"),
         In("no/such/good.jpg"),
         {"varave|Error: 8|none", "varave|Error: 2|none"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        ConvertToJpg(engine, c.source, c.jpg);
        EXPECT_EQ(host.messages, c.messages);
        // No JPG is left behind by either failure.
        EXPECT_FALSE(fs::exists(c.jpg));
    }
}

// Damaged copies of a valid file of each format, given the size of the format's header.
struct Damage {
    const char *name;
    std::string (*apply)(const std::string &valid, std::size_t header);
};
const Damage kDamages[] = {
    {"truncated", [](const std::string &v, std::size_t) { return v.substr(0, v.size() / 2); }},
    {"header then garbage",
     [](const std::string &v, std::size_t header) {
         // Keeps the header intact and follows it with 12 filler bytes instead of the picture
         // data.
         return v.substr(0, header) + std::string(12, '\xA5');
     }},
    {"not a picture",
     [](const std::string &, std::size_t) { return std::string("plain text, no picture\n"); }},
    {"empty", [](const std::string &, std::size_t) { return std::string(); }},
};

struct Format {
    const char *ext;
    std::size_t header;
};
// Each format's fixed header length: 54 for BMP (a 14-byte file header plus a 40-byte info
// header), 8 for TIF, 128 for PCX and 18 for TGA.
const Format kFormats[] = {{".bmp", 54}, {".tif", 8}, {".pcx", 128}, {".tga", 18}};

// Four formats times four damages gives 16 cases. Each must produce no JPG and exactly one box
// carrying a library error code.
TEST_F(ConversionTest, DamagedImagesGiveNoJpgAndOneErrorCodeBox) {
    const vips::VImage picture = Gradient(64, 48);
    for (const auto &[ext, header] : kFormats) {
        const std::string valid = In(std::string("valid") + ext);
        WriteImage(picture, valid);
        for (const Damage &damage : kDamages) {
            SCOPED_TRACE(std::string(ext) + " " + damage.name);
            const std::string source = In(std::string("broken") + ext);
            // The same broken file and JPG names are reused, so each case overwrites the previous
            // one.
            tree.write(std::string("broken") + ext, damage.apply(Bytes(valid), header));
            host.messages.clear();

            ConvertToJpg(engine, source, In("broken.jpg"));

            EXPECT_FALSE(Exists("broken.jpg"));
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_TRUE(IsLibraryErrorMessage(host.messages[0])) << host.messages[0];
        }
    }
}

TEST_F(ConversionTest, RunOverDamagedImagesReportsEachAndGoesOn) {
    const vips::VImage picture = Gradient(64, 48);
    for (const auto &[ext, header] : kFormats) {
        WriteImage(picture, In(std::string("valid") + ext));
        tree.write(std::string("bad") + ext,
                   kDamages[1].apply(Bytes(In(std::string("valid") + ext)), header));
        fs::remove(In(std::string("valid") + ext));
    }
    WriteImage(picture, In("good.tif"));

    EXPECT_EQ(StartRun(engine), RunOutcome::Completed);

    // For each damaged file: the conversion's box, then the thumbnail step's error box.
    Lines boxes;
    // Message calls that match the library pattern count as the conversion's box; any other
    // message is kept in full so it shows up in a failure. Error calls count as the thumbnail
    // step's box. substr(8) drops "message:".
    for (const auto &call : host.calls)
        if (call.rfind("message:", 0) == 0)
            boxes.push_back(IsLibraryErrorMessage(call.substr(8)) ? "conversion" : call);
        else if (call.rfind("error:", 0) == 0)
            boxes.push_back("thumbnail");
    // Four damaged files give four conversion and thumbnail pairs, each pair in that order.
    EXPECT_EQ(boxes, (Lines{"conversion", "thumbnail", "conversion", "thumbnail", "conversion",
                            "thumbnail", "conversion", "thumbnail"}));
    EXPECT_FALSE(Exists("bad.jpg"));
    EXPECT_FALSE(Exists("th_bad.jpg"));
    EXPECT_TRUE(Exists("good.jpg"));
    EXPECT_TRUE(Exists("th_good.jpg"));
    EXPECT_EQ(host.line2, "100% Done");
}

TEST_F(ConversionTest, DamagedVideosGiveNoFrameNoMessageAndAThumbnailError) {
    WriteVideo(In("real.avi"));
    const std::string real = Bytes(In("real.avi"));
    // The first 300 bytes of a real AVI: a start with no frames after it.
    tree.write("head.avi", real.substr(0, 300));
    tree.write("text.mpg", "not a video at all\n");
    tree.write("empty.mpeg", "");
    fs::remove(In("real.avi"));

    EXPECT_EQ(StartRun(engine), RunOutcome::Completed);

    for (const char *base : {"head", "text", "empty"}) {
        SCOPED_TRACE(base);
        EXPECT_FALSE(Exists(std::string(base) + ".jpg"));
        EXPECT_FALSE(Exists(std::string("th_") + base + ".jpg"));
    }
    // Unlike damaged pictures, damaged videos give no message boxes, only one error each from the
    // thumbnail step.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.errors.size(), 3u);
    EXPECT_EQ(host.line2, "100% Done");
}

TEST_F(ConversionTest, VideoWithAnExistingJpgIsLeftAlone) {
    options.SetBoxState(kBoxJpg, 0); // the JPGs are not listed as images of their own
    for (const char *base : {"movie.avi", "clip.mpg", "film.mpeg"}) {
        WriteVideo(In(base));
        // The text is not a JPEG, so any attempt to read or replace it would change the bytes or
        // raise an error.
        tree.write(SplitPath(base, kBaseName) + ".jpg", "kept as it is");
    }

    StartRun(engine);

    for (const char *base : {"movie", "clip", "film"}) {
        SCOPED_TRACE(base);
        EXPECT_EQ(Bytes(In(std::string(base) + ".jpg")), "kept as it is");
        EXPECT_FALSE(Exists(std::string("th_") + base + ".jpg"));
    }
    EXPECT_TRUE(host.thumbnails.empty());
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(host.overwriteAsked.empty());
    // No intermediate bitmap exists, so no capture was attempted.
    EXPECT_FALSE(fs::exists(programDir.str() + "/avicap.bmp"));
    for (const auto &line : host.runLog)
        EXPECT_EQ(line.find("Converting"), std::string::npos) << line;
    Lines progress;
    for (const auto &line : host.callsStartingWith("status2:"))
        if (line.ends_with("% Done"))
            progress.push_back(line);
    // Only the initial 0% status appears, so the skipped videos count as no progress steps.
    EXPECT_EQ(progress, (Lines{"status2:0% Done"})) << "no progress step";
}

} // namespace
} // namespace varave

namespace varave {
namespace {

// Opening a FIFO for reading blocks until a writer appears, so the run must not open these names
// the way it opens files.
TEST_F(ConversionTest, FifosNamedLikePicturesOrVideosNeverBlockTheRun) {
    Lines fifos;
    for (const char *name : {"pipe.bmp", "pipe.tif", "still.jpg", "loop.gif", "movie.avi"}) {
        fifos.push_back(In(name));
        ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0644), 0) << name;
    }
    WriteImage(Gradient(kWidth, kHeight), In("real.tga"));

    // The outcome starts as Cancelled, so a run that never finishes cannot pass the check below.
    RunOutcome outcome = RunOutcome::Cancelled;
    EXPECT_TRUE(test::FinishesWithoutBlocking(fifos, [&] { outcome = StartRun(engine); }));

    EXPECT_EQ(outcome, RunOutcome::Completed);
    EXPECT_TRUE(Exists("th_real.jpg"));
    // Each FIFO fails like a file that cannot be read: no JPG, and one error box each
    // from the thumbnail step, after the conversion's "Error: " boxes for the pictures.
    for (const char *base : {"pipe", "still", "loop", "movie"})
        EXPECT_FALSE(Exists(std::string("th_") + base + ".jpg")) << base;
    // Five FIFOs give five errors.
    EXPECT_EQ(host.errors.size(), fifos.size());
    EXPECT_FALSE(host.messages.empty());
    for (const std::string &message : host.messages)
        EXPECT_TRUE(IsLibraryErrorMessage(message)) << message;
    EXPECT_EQ(host.line2, "100% Done");
}

} // namespace
} // namespace varave
