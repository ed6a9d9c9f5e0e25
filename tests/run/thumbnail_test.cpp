#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "imaging/BmpWriter.h"
#include "run/FileActions.h"
#include "run/Overwrite.h"
#include "run/RunDriver.h"
#include "run/ThumbnailMaker.h"
#include "support/EngineFixture.h"
#include "support/Images.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using B = OverwriteButton;

RgbImage Pixels(int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 90);
    return image;
}

struct ThumbnailTest : ::testing::Test, test::EngineFixture {
    ThumbnailTest() {
        options.SetCheckState(CheckField::RemoveOld, 0);
        options.SetBoxState(kMakeThumbPages, 0);
        options.SetBoxState(kMakeImagePages, 0);
    }
    std::string Picture(const std::string &name, int w = 32, int h = 24) {
        const std::string path = tree.str() + "/" + name;
        test::WritePicture(path, w, h);
        return path;
    }
    void Make(std::string path) { MakeThumbnail(engine, path, false, ""); }
};

TEST_F(ThumbnailTest, FitsTheBoxAndWritesBesideTheImage) {
    const struct {
        int w, h, tw, th;
    } cases[] = {
        {320, 240, 160, 120}, {240, 320, 120, 160}, {100, 50, 100, 50}, {160, 400, 64, 160}};
    for (const auto &c : cases) {
        const std::string name = "Pic" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".JPG";
        Make(Picture(name, c.w, c.h));
        ASSERT_FALSE(host.thumbnails.empty());
        EXPECT_EQ(host.thumbnails.back().width, c.tw) << name;
        EXPECT_EQ(host.thumbnails.back().height, c.th) << name;
        EXPECT_TRUE(fs::exists(
            tree.path() / ("th_Pic" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".jpg")));
    }
    EXPECT_EQ(host.runLog.back(), "pic160x400.jpg - OK");
    EXPECT_TRUE(fs::exists(programDir.path() / "tmpthumb.bmp"));
}

TEST_F(ThumbnailTest, OverwriteAnswersHoldAsDesignedAcrossFiles) {
    const struct {
        std::vector<B> answers;
        Lines log; // for a.jpg, b.jpg, c.jpg whose thumbnails all exist
        std::size_t asked;
        bool cancelled;
    } cases[] = {
        {{B::Yes, B::No, B::Yes}, {"a.jpg - OK", "b.jpg - SKIPPED", "c.jpg - OK"}, 3, false},
        {{B::YesToAll}, {"a.jpg - OK", "b.jpg - OK", "c.jpg - OK"}, 1, false},
        {{B::No, B::NoToAll}, {"a.jpg - SKIPPED", "b.jpg - SKIPPED", "c.jpg - SKIPPED"}, 2, false},
        {{B::Cancel}, {"a.jpg - SKIPPED", "b.jpg - SKIPPED", "c.jpg - SKIPPED"}, 1, true},
        {{B::Yes, B::Closed, B::Yes}, {"a.jpg - OK", "b.jpg - SKIPPED", "c.jpg - OK"}, 3, false},
    };
    for (const auto &c : cases) {
        for (const char *n : {"a", "b", "c"}) {
            Picture(std::string(n) + ".jpg");
            tree.write(std::string("th_") + n + ".jpg", "old");
        }
        host.runLog.clear();
        host.overwriteAsked.clear();
        host.overwriteAnswers.assign(c.answers.begin(), c.answers.end());
        engine.run.OverwriteMode = kOverwriteUnanswered;
        engine.run.CancelRequested = false;
        for (const char *n : {"a", "b", "c"})
            Make(tree.str() + "/" + n + ".jpg");
        EXPECT_EQ(host.runLog, c.log);
        EXPECT_EQ(host.overwriteAsked.size(), c.asked);
        EXPECT_EQ(engine.run.CancelRequested, c.cancelled);
        const bool bKept = test::ReadFileBytes(tree.path() / "th_b.jpg") == "old";
        EXPECT_EQ(bKept, c.log[1] == "b.jpg - SKIPPED");
    }
}

TEST_F(ThumbnailTest, FailuresEndAsDesigned) {
    options.SetBoxState(kMakeThumbPages, 1);
    // A damaged picture: error box, no log line, no page entry.
    tree.write("bad.jpg", "not a picture");
    Make(tree.str() + "/bad.jpg");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], std::make_pair(481, std::string("Invalid picture")));
    EXPECT_TRUE(host.runLog.empty());
    EXPECT_TRUE(engine.page.PageBody.empty());

    // A missing picture (a conversion that wrote nothing).
    Make(tree.str() + "/gone.jpg");
    EXPECT_EQ(host.errors.back().first, 53);

    // The thumbnail cannot be written (a folder stands in its place): ERROR, but the
    // page entry is still made.
    Picture("x.jpg");
    tree.mkdir("th_x.jpg");
    Make(tree.str() + "/x.jpg");
    EXPECT_EQ(host.runLog.back(), "x.jpg - ERROR");
    EXPECT_NE(engine.page.PageBody.find("th_x.jpg"), std::string::npos);

    // The work file cannot be saved: ERROR and no page entry.
    engine.page.PageBody.clear();
    Picture("y.jpg");
    engine.programDir = tree.str() + "/no/such/dir";
    Make(tree.str() + "/y.jpg");
    EXPECT_EQ(host.runLog.back(), "y.jpg - ERROR");
    EXPECT_TRUE(engine.page.PageBody.empty());
}

// With an empty prefix a JPG's thumbnail would have the JPG's own name: the picture is
// never replaced by its thumbnail, whatever the answer, and nobody is asked.
TEST_F(ThumbnailTest, EmptyPrefixNeverReplacesThePictureItself) {
    options.SetText(TextField::Startname, "");
    options.SetBoxState(kMakeThumbPages, 1);
    const std::string path = Picture("self.jpg", 400, 300);
    const std::string before = test::ReadFileBytes(path);
    for (std::int32_t mode : {kOverwriteUnanswered, kOverwriteYes, kOverwriteYesToAll}) {
        engine.run.OverwriteMode = mode;
        Make(path);
        EXPECT_TRUE(host.overwriteAsked.empty());
        EXPECT_EQ(host.runLog.back(), "self.jpg - SKIPPED");
        EXPECT_EQ(test::ReadFileBytes(path), before);
        EXPECT_TRUE(engine.page.PageBody.empty());
    }
    // A hard link at the thumbnail's name is the same picture too.
    options.SetText(TextField::Startname, "t");
    Picture("a.jpg");
    ASSERT_EQ(::link((tree.str() + "/a.jpg").c_str(), (tree.str() + "/ta.jpg").c_str()), 0);
    engine.run.OverwriteMode = kOverwriteYesToAll;
    Make(tree.str() + "/ta.jpg"); // the thumbnail of ta.jpg would be tta.jpg: made
    Make(tree.str() + "/a.jpg");  // the thumbnail of a.jpg would be ta.jpg, its own file
    EXPECT_EQ(host.runLog, (Lines{"self.jpg - SKIPPED", "self.jpg - SKIPPED", "self.jpg - SKIPPED",
                                  "ta.jpg - OK", "a.jpg - SKIPPED"}));
    EXPECT_EQ(fs::hard_link_count(tree.path() / "a.jpg"), 2u);
}

// Thumbnails of an earlier run are not pictures of the next one.
TEST_F(ThumbnailTest, ASecondRunMakesNoThumbnailsOfThumbnails) {
    options.SetBoxState(kMakeThumbPages, 1);
    options.SetBoxState(kMakeImagePages, 1);
    Picture("beach.jpg");
    StartRun(engine);
    host.runLog.clear();
    StartRun(engine); // every question answered No
    EXPECT_FALSE(fs::exists(tree.path() / "th_th_beach.jpg"));
    EXPECT_FALSE(fs::exists(tree.path() / "img_th_beach.html"));
    EXPECT_EQ(host.runLog, (Lines{"", "beach.jpg - SKIPPED", ""}));
}

// Names are literal: "p?.bmp" beside "pa.jpg" has no JPG yet, so it is converted.
TEST_F(ThumbnailTest, WildcardCharactersInNamesAreOrdinaryCharacters) {
    Picture("pa.jpg");
    Picture("pb.jpg");
    SaveBmp24(Pixels(24, 16), tree.str() + "/p?.bmp");
    SaveBmp24(Pixels(24, 16), tree.str() + "/p*.bmp");
    StartRun(engine);
    for (const char *name : {"p?.jpg", "th_p?.jpg", "p*.jpg", "th_p*.jpg", "th_pa.jpg"})
        EXPECT_TRUE(fs::is_regular_file(tree.path() / name)) << name;
}

struct GeneratedNamesTakenTest : ThumbnailTest {
    test::TempDir elsewhere;
    GeneratedNamesTakenTest() {
        options.SetBoxState(kMakeThumbPages, 1);
        options.SetBoxState(kMakeImagePages, 1);
        Picture("a.jpg");
        SaveBmp24(Pixels(24, 16), tree.str() + "/scan.bmp");
        elsewhere.write("site.html", "the user's own page");
        elsewhere.write("work.bmp", "not ours");
    }
    void Link(const std::string &target, const std::string &at) {
        ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
    }
    std::string In(const std::string &name) const { return tree.str() + "/" + name; }
    bool IsLink(const std::string &name) const {
        return fs::is_symlink(fs::symlink_status(In(name)));
    }
    Lines Elsewhere() const {
        Lines names;
        for (const auto &entry : fs::directory_iterator(elsewhere.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A symbolic link at a generated name, even a dangling one, is an existing file for the
// overwrite question, and writing replaces the link: nothing is written where it points.
TEST_F(GeneratedNamesTakenTest, LinksAreAskedAboutAndReplacedNeverWrittenThrough) {
    Link(elsewhere.str() + "/ghost.jpg", In("th_a.jpg"));
    Link(elsewhere.str() + "/site.html", In("index.html"));
    Link(elsewhere.str() + "/ghost.html", In("img_a.html"));
    Link(elsewhere.str() + "/ghost2.jpg", In("scan.jpg"));
    Link(elsewhere.str() + "/work.bmp", programDir.str() + "/tmpthumb.bmp");

    host.overwriteAnswers = {B::NoToAll};
    StartRun(engine);
    EXPECT_EQ(host.overwriteAsked.size(), 1u);
    for (const char *name : {"th_a.jpg", "index.html", "img_a.html", "scan.jpg"})
        EXPECT_TRUE(IsLink(name)) << name;
    EXPECT_EQ(Elsewhere(), (Lines{"site.html", "work.bmp"}));

    host.overwriteAsked.clear();
    host.overwriteAnswers = {B::YesToAll};
    StartRun(engine);
    EXPECT_EQ(host.overwriteAsked.size(), 1u);
    for (const char *name :
         {"th_a.jpg", "index.html", "img_a.html", "scan.jpg", "th_scan.jpg", "img_scan.html"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(In(name)))) << name;
        EXPECT_GT(fs::file_size(In(name)), 0u) << name;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(programDir.path() / "tmpthumb.bmp")));
    EXPECT_EQ(Elsewhere(), (Lines{"site.html", "work.bmp"}));
    EXPECT_EQ(test::ReadFileBytes(elsewhere.path() / "site.html"), "the user's own page");
    EXPECT_EQ(test::ReadFileBytes(elsewhere.path() / "work.bmp"), "not ours");
}

// A named pipe at a generated name is asked about like a file and replaced by the
// rename; it is never opened, so the run cannot hang on it.
TEST_F(GeneratedNamesTakenTest, PipesAreAskedAboutAndReplacedNeverOpened) {
    for (const char *name : {"th_a.jpg", "index.html", "img_a.html", "th_scan.jpg"})
        ASSERT_EQ(::mkfifo(In(name).c_str(), 0644), 0) << name;
    ::alarm(120); // a regression would block forever on opening a pipe: end it instead

    host.overwriteAnswers = {B::No, B::NoToAll};
    StartRun(engine);
    EXPECT_EQ(host.overwriteAsked.size(), 2u);
    for (const char *name : {"th_a.jpg", "index.html", "img_a.html", "th_scan.jpg"})
        EXPECT_TRUE(fs::is_fifo(In(name))) << name;

    host.overwriteAsked.clear();
    host.overwriteAnswers = {B::YesToAll};
    StartRun(engine);
    ::alarm(0);
    EXPECT_EQ(host.overwriteAsked.size(), 1u);
    for (const char *name : {"th_a.jpg", "index.html", "img_a.html", "th_scan.jpg"})
        EXPECT_TRUE(fs::is_regular_file(In(name))) << name;
}

} // namespace
} // namespace varave
