#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/Paths.h"
#include "run/RunDriver.h"
#include "run/Scanning.h"
#include "support/EngineFixture.h"

namespace varave {
namespace {

using Lines = std::vector<std::string>;

struct ScanningTest : ::testing::Test, test::EngineFixture {
    void WriteDirs(bool subdirs = true) {
        ASSERT_TRUE(WriteDirectoryList(engine, options.text(TextField::LastDir), subdirs));
    }
    void ListImages() {
        engine.run.ImageTypePattern = BuildImageTypePattern(options);
        BuildFileList(engine, false);
    }
    void OnlyTypes(std::initializer_list<int> ticked) {
        for (int i = 0; i < kImageTypeCount; ++i)
            options.SetBoxState(i, 0);
        for (int i : ticked)
            options.SetBoxState(i, 1);
    }
};

TEST_F(ScanningTest, ListsChildrenBeforeGrandchildren) {
    tree.mkdir("B/B1");
    tree.mkdir("A/A1/A11");
    tree.mkdir("A/A2");
    WriteDirs();
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{".", "A", "B", "A/A1", "A/A2", "A/A1/A11", "B/B1"}));
    EXPECT_EQ(host.line2, "6 Directories Found");
    EXPECT_EQ(host.callsStartingWith("status2:").size(), 6u);
}

TEST_F(ScanningTest, SkipsReadOnlyAndDotDirectoriesWithEverythingBelow) {
    tree.mkdir("open/inner");
    tree.mkdir("locked/below");
    tree.mkdir(".git/objects");
    ::chmod((tree.str() + "/locked").c_str(), 0555);
    WriteDirs();
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{".", "open", "open/inner"}));
}

TEST_F(ScanningTest, RootWithoutSubdirectoriesAndUntickedSubdirs) {
    WriteDirs();
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{"."}));
    EXPECT_EQ(host.callsStartingWith("status2:").size(), 0u);
    tree.mkdir("A");
    WriteDirs(false);
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{"."}));
}

TEST_F(ScanningTest, SymbolicLinkLoopIsListedOnce) {
    tree.mkdir("A");
    ASSERT_EQ(::symlink(tree.str().c_str(), (tree.str() + "/A/up").c_str()), 0);
    ASSERT_EQ(::symlink((tree.str() + "/A").c_str(), (tree.str() + "/alias").c_str()), 0);
    WriteDirs();
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{".", "A"}));
}

TEST_F(ScanningTest, ImageModeMatchesExtensionsInsideThePattern) {
    OnlyTypes({kBoxJpg});
    for (const char *name :
         {"a.jp", "b.JPG", "beach.2001.jpg", "photo.", "c.gif", "notes", "d.jpg"})
        tree.write(name);
    tree.mkdir("old.jpg");
    WriteDirs(false);
    ListImages();
    EXPECT_EQ(ListLines("files.txt"), (Lines{"a.jp", "b.JPG", "d.jpg", "old.jpg"}));
    EXPECT_EQ(host.line2, "4 Files Found");

    CountThumbnailsToMake(engine);
    EXPECT_EQ(engine.run.TotalCount, 3); // a.jp is listed but not a known type
    EXPECT_TRUE(host.barVisible);
}

TEST_F(ScanningTest, AllEntriesModeListsEveryFileAndDirectory) {
    tree.write("a.txt");
    tree.write("sub/b.jpg");
    tree.write(".hidden");
    WriteDirs();
    BuildFileList(engine, true);
    EXPECT_EQ(ListLines("files.txt"), (Lines{"a.txt", "sub", "sub/b.jpg"}));
    EXPECT_EQ(engine.run.FoundCount, 3);
}

TEST_F(ScanningTest, CountsTheTenKnownTypesOnly) {
    for (const char *name : {"a.jpg", "b.gif", "c.jpeg", "d.bmp", "e.tif", "f.pcx", "g.tga",
                             "h.avi", "i.mpg", "j.mpeg", "k.png", "l.tiff"})
        tree.write(name);
    WriteDirs();
    ListImages();
    CountThumbnailsToMake(engine);
    EXPECT_EQ(engine.run.TotalCount, 10);
}

TEST_F(ScanningTest, CancelStopsEachScannerAtItsNextTest) {
    for (const char *d : {"A", "B", "C", "A/A1"})
        tree.mkdir(d);
    for (const char *f : {"a.jpg", "A/b.jpg", "B/c.jpg", "C/d.jpg"})
        tree.write(f);
    auto cancelAtYield = [&](int k) {
        engine.run.CancelRequested = false;
        host.yields = 0;
        host.onYield = [this, k](int n) {
            if (n == k)
                engine.run.CancelRequested = true;
        };
    };

    cancelAtYield(1);
    WriteDirs();
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{".", "A"})); // stopped after the first directory

    cancelAtYield(-1);
    WriteDirs();
    cancelAtYield(2);
    ListImages();
    EXPECT_EQ(ListLines("files.txt"), (Lines{"a.jpg", "A/b.jpg"}));

    cancelAtYield(1);
    CountThumbnailsToMake(engine);
    EXPECT_EQ(engine.run.TotalCount, 1);
}

} // namespace
} // namespace varave
