#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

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

TEST_F(ThumbnailTest, EmptyPrefixAsksAboutTheImageItself) {
    options.SetText(TextField::Startname, "");
    const std::string path = Picture("self.jpg");
    const std::string before = test::ReadFileBytes(path);
    Make(path); // the answer No keeps the original
    EXPECT_EQ(host.overwriteAsked, (Lines{path}));
    EXPECT_EQ(host.runLog.back(), "self.jpg - SKIPPED");
    EXPECT_EQ(test::ReadFileBytes(path), before);
}

TEST_F(ThumbnailTest, ASecondRunMakesThumbnailsOfThumbnails) {
    Picture("beach.jpg");
    StartRun(engine);
    StartRun(engine);
    EXPECT_TRUE(fs::exists(tree.path() / "th_th_beach.jpg"));
}

} // namespace
} // namespace varave
