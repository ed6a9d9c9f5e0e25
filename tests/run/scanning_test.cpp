/*
 * Tests of the three scanning steps a run takes in order. WriteDirectoryList walks the tree into
 * dirs.txt, and BuildFileList reads that list to write files.txt; without dirs.txt it fails with
 * error 53. CountThumbnailsToMake then counts the listed files of known types into TotalCount. The
 * fixture helpers run these steps on the folder named by the LastDir option. In image mode,
 * ImageTypePattern must be built from the ticked type boxes before the file list is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "core/Paths.h"
#include "run/RunDriver.h"
#include "run/Scanning.h"
#include "support/EngineFixture.h"
#include "support/Images.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

struct ScanningTest : ::testing::Test, test::EngineFixture {
    void WriteDirs(bool subdirs = true) {
        ASSERT_TRUE(WriteDirectoryList(engine, options.text(TextField::LastDir), subdirs));
    }
    // Passing false selects image mode; true lists every entry, as
    // AllEntriesModeListsEveryFileAndDirectory shows.
    void ListImages() {
        engine.run.ImageTypePattern = BuildImageTypePattern(options);
        BuildFileList(engine, false);
    }
    // Every box is cleared first, so only the given types stay ticked.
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
    // The walk is breadth-first: the root, then every child, then the grandchildren in their
    // parents' order. The status line counts the six found directories but never the root.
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
    // A root that stands alone gives no status updates. With subdirs false, only the root is
    // listed even though A exists.
    EXPECT_EQ(host.callsStartingWith("status2:").size(), 0u);
    tree.mkdir("A");
    WriteDirs(false);
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{"."}));
}

TEST_F(ScanningTest, LinksToDirectoriesAreNeitherListedNorEntered) {
    test::TempDir elsewhere;
    elsewhere.mkdir("deep");
    tree.mkdir("A");
    // One link leads up to the root, one to a sibling and one outside the tree; none of them is
    // listed, so the walk cannot loop or leave the tree.
    ASSERT_EQ(::symlink(tree.str().c_str(), (tree.str() + "/A/up").c_str()), 0);
    ASSERT_EQ(::symlink((tree.str() + "/A").c_str(), (tree.str() + "/alias").c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.str().c_str(), (tree.str() + "/outside").c_str()), 0);
    WriteDirs();
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{".", "A"}));
}

// A run over a tree holding a link to a folder elsewhere writes nothing in that folder.
TEST_F(ScanningTest, ARunWritesNothingThroughADirectoryLink) {
    test::TempDir elsewhere;
    test::WritePicture(elsewhere.str() + "/theirs.jpg", 16, 16);
    test::WritePicture(tree.str() + "/ours.jpg", 16, 16);
    ASSERT_EQ(::symlink(elsewhere.str().c_str(), (tree.str() + "/linked").c_str()), 0);
    options.SetCheckState(CheckField::RemoveOld, 0);
    EXPECT_EQ(StartRun(engine), RunOutcome::Completed);
    EXPECT_TRUE(fs::exists(tree.path() / "th_ours.jpg"));
    EXPECT_TRUE(fs::exists(tree.path() / "index.html"));
    std::vector<std::string> theirs;
    for (const auto &entry : fs::directory_iterator(elsewhere.path()))
        theirs.push_back(entry.path().filename().string());
    EXPECT_EQ(theirs, Lines{"theirs.jpg"});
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

    // Only b.JPG, d.jpg and old.jpg are counted. Counting also shows the progress bar.
    CountThumbnailsToMake(engine);
    EXPECT_EQ(engine.run.TotalCount, 3); // a.jp is listed but not a known type
    EXPECT_TRUE(host.barVisible);
}

// Thumbnails of earlier runs (Startname prefix and ".jpg", ignoring case) are never
// listed as pictures, so a second run makes no thumbnails of thumbnails.
TEST_F(ScanningTest, ImageModeLeavesOutTheThumbnailsOfEarlierRuns) {
    // The prefix must start the name and the extension must be .jpg. That is why th_anim.gif,
    // th_scan.bmp and myth_x.jpg stay listed while th_beach.jpg and TH_Dog.JPG drop out.
    OnlyTypes({kBoxJpg, kBoxGif, kBoxBmp});
    for (const char *name :
         {"beach.jpg", "th_beach.jpg", "TH_Dog.JPG", "th_anim.gif", "th_scan.bmp", "myth_x.jpg"})
        tree.write(name);
    WriteDirs(false);
    ListImages();
    EXPECT_EQ(ListLines("files.txt"),
              (Lines{"beach.jpg", "myth_x.jpg", "th_anim.gif", "th_scan.bmp"}));

    options.SetText(TextField::Startname, ""); // nothing is a thumbnail by its name then
    ListImages();
    EXPECT_EQ(ListLines("files.txt").size(), 6u);

    // "Small-" matches small-beach.jpg regardless of case, and th_beach.jpg counts as a picture
    // again.
    options.SetText(TextField::Startname, "Small-");
    tree.write("small-beach.jpg");
    ListImages();
    const Lines listed = ListLines("files.txt");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "small-beach.jpg"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "th_beach.jpg"), 1);
}

// No folder, or a folder whose path holds a line break (which cannot stand on one line
// of dirs.txt), is refused before anything is written: by the scan, and by a run with
// an error box instead of a walk over other folders.
TEST_F(ScanningTest, EmptyFoldersAndLineBreaksInTheRootAreRefused) {
    tree.write("a\nb/pic.jpg", "x");
    tree.write("a/th_keep.jpg", "x");
    tree.write("parent\r/child/pic.jpg", "x");
    // An empty folder gives 76. A line break, either "\n" or "\r", anywhere in the path gives 52,
    // whether it sits in the last component or in a parent.
    const struct {
        std::string folder;
        int error;
    } cases[] = {{"", 76},
                 {tree.str() + "/a\nb", 52},
                 {tree.str() + "/parent\r/child", 52},
                 {tree.str() + "/parent\r", 52}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        std::optional<Error> failure;
        EXPECT_FALSE(WriteDirectoryList(engine, c.folder, true, &failure));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->number(), c.error);
        EXPECT_FALSE(fs::exists(programDir.path() / "dirs.txt"));

        host.errors.clear();
        options.SetText(TextField::LastDir, c.folder);
        StartRun(engine);
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_EQ(host.errors[0].first, c.error);
        EXPECT_TRUE(host.infos.empty()); // no "Done making thumbnails."
        EXPECT_TRUE(host.callsStartingWith("confirmRemoval").empty());
    }
    // The program directory is still empty after every case, and a/th_keep.jpg survives. So no
    // case walked the folder "a" and no removal ran.
    EXPECT_EQ(fs::directory_iterator(programDir.path()), fs::directory_iterator());
    for (const char *name : {"a\nb/th_pic.jpg", "a\nb/index.html", "parent\r/child/th_pic.jpg"})
        EXPECT_FALSE(fs::exists(tree.path() / name)) << name;
    EXPECT_TRUE(fs::exists(tree.path() / "a/th_keep.jpg"));
}

// A missing dirs.txt gives 53, while a folder standing where either list must be written gives 75.
TEST_F(ScanningTest, ListsThatCannotBeWrittenOrReadAreReported) {
    tree.write("a.jpg");
    std::optional<Error> failure;
    EXPECT_FALSE(BuildFileList(engine, false, &failure)); // no dirs.txt yet
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), 53);

    WriteDirs();
    programDir.mkdir("files.txt"); // a folder stands where the list goes
    failure.reset();
    EXPECT_FALSE(BuildFileList(engine, false, &failure));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), 75);

    fs::remove(programDir.path() / "dirs.txt");
    programDir.mkdir("dirs.txt");
    failure.reset();
    EXPECT_FALSE(WriteDirectoryList(engine, tree.str(), true, &failure));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), 75);
}

TEST_F(ScanningTest, AllEntriesModeListsEveryFileAndDirectory) {
    tree.write("a.txt");
    tree.write("sub/b.jpg");
    tree.write(".hidden");
    WriteDirs();
    BuildFileList(engine, true);
    // All-entries mode lists plain files and directories alike but skips .hidden, and FoundCount
    // counts the three.
    EXPECT_EQ(ListLines("files.txt"), (Lines{"a.txt", "sub", "sub/b.jpg"}));
    EXPECT_EQ(engine.run.FoundCount, 3);
}

TEST_F(ScanningTest, CountsTheTenKnownTypesOnly) {
    // Twelve files but ten known types: k.png and l.tiff are not counted.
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
    // Each step starts with the cancel flag and the yield counter cleared, and it cancels at its
    // k-th yield. A k of -1 never matches, so that call runs to the end.
    auto cancelAtYield = [&](int k) {
        engine.run.CancelRequested = false;
        host.yields = 0;
        host.onYield = [this, k](int n) {
            if (n == k)
                engine.run.CancelRequested = true;
        };
    };

    // The cancel comes at the first yield, after A was found, so only the root and A are listed.
    cancelAtYield(1);
    WriteDirs();
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{".", "A"})); // stopped after the first directory

    cancelAtYield(-1);
    WriteDirs();
    // WriteDirs runs with -1, so dirs.txt is complete before the file scan is stopped at its
    // second yield.
    cancelAtYield(2);
    ListImages();
    EXPECT_EQ(ListLines("files.txt"), (Lines{"a.jpg", "A/b.jpg"}));

    cancelAtYield(1);
    CountThumbnailsToMake(engine);
    EXPECT_EQ(engine.run.TotalCount, 1);
}

} // namespace
} // namespace varave
