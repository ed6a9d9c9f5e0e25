/*
 * Checks the removal of generated files: within one directory, through a directory list written
 * beforehand, and through RemoveFilesTool, which asks for confirmation, writes dirs.txt and
 * removes only when RemoveOld is set. A name goes only when it starts with a generated prefix and
 * carries the extension for its kind, compared without regard to case. Symlinked folders,
 * read-only files, unwritable directories and sub-directories survive. Exists uses lstat so that
 * links are seen as they stand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Paths.h"
#include "core/WorkList.h"
#include "run/Scanning.h"
#include "support/CliRunner.h"
#include "support/EngineFixture.h"
#include "tools/Removal.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::CliResult;

struct RemovalTest : ::testing::Test, test::EngineFixture {
    bool Exists(const std::string &rel) const {
        struct stat st {};
        return ::lstat((tree.str() + "/" + rel).c_str(), &st) == 0;
    }
};

TEST_F(RemovalTest, RemovesOnlyNamesWithAGeneratedPrefixAndTheExtensionOfTheirKind) {
    const struct {
        const char *name;
        bool removed;
    } cases[] = {
        {"th_cat.jpg", true},    {"img_cat.html", true}, {"varave_1.html", true},
        {"index.html", true},    {"TH_Dog.JPG", true},   {"Index.HTML", true},
        {"IMG_0001.JPG", false}, {"index.php", false},   {"indexes.txt", false},
        {"Index.HTM", false},    {"cat.jpg", false},     {"notes", false},
        {"myindex.html", false}, {"th_", false},         {".th_hidden.jpg", false},
    };
    // th_ goes with .jpg, while img_, varave_ and index go with .html. IMG_0001.JPG stays because
    // an img_ name must end in .html. Exact-extension, whole-prefix and leading-dot cases stay
    // too.
    for (const auto &c : cases)
        tree.write(c.name, "x");
    tree.mkdir("th_folder.jpg/inner");
    RemoveInDirectory(engine, tree.str() + "/");
    for (const auto &c : cases)
        EXPECT_EQ(Exists(c.name), !c.removed) << c.name;
    EXPECT_TRUE(Exists("th_folder.jpg/inner")); // sub-directories are never deleted
    EXPECT_NE(std::find(host.runLog.begin(), host.runLog.end(), tree.str() + "/Index.HTML"),
              host.runLog.end());
    // Six names are deleted, and each appears once in the run log.
    EXPECT_EQ(host.runLog.size(), 6u); // only what is deleted shows in the current-file line
}

TEST_F(RemovalTest, AnEmptyPrefixOrPageExtensionNeverDeletes) {
    for (const char *name : {"cat.jpg", "th_cat.jpg", "index.html", "img_a.html"})
        tree.write(name, "x");
    // An empty main-page name keeps index.html and an empty image-page name keeps img_ pages,
    // while thumbnails still go. Below, an empty page extension keeps index.html again.
    options.SetText(TextField::MainName, "");
    options.SetText(TextField::ImagePage, "");
    RemoveInDirectory(engine, tree.str() + "/");
    EXPECT_TRUE(Exists("cat.jpg"));
    EXPECT_FALSE(Exists("th_cat.jpg"));
    EXPECT_TRUE(Exists("index.html"));
    EXPECT_TRUE(Exists("img_a.html"));

    options.SetText(TextField::MainName, "index");
    options.SetText(TextField::Endname, "");
    RemoveInDirectory(engine, tree.str() + "/");
    EXPECT_TRUE(Exists("index.html"));
}

TEST_F(RemovalTest, ReadOnlyFilesAndDirectoriesSurviveAndTheListingGoesOn) {
    tree.write("open/th_a.jpg", "x");
    tree.write("open/th_b.jpg", "x");
    tree.write("open/index.html", "x");
    ::chmod((tree.str() + "/open/th_a.jpg").c_str(), 0444);
    ::chmod((tree.str() + "/open/index.html").c_str(), 0500); // owner may not write
    tree.write("locked/th_c.jpg", "x");
    tree.write("locked/sub/th_d.jpg", "x");
    ::chmod((tree.str() + "/locked").c_str(), 0555); // not scanned at all
    // Lists the tree's directories first; RemoveGeneratedFiles then works from that list and shows
    // the two status lines while it runs.
    ASSERT_TRUE(WriteDirectoryList(engine, tree.str(), true));
    RemoveGeneratedFiles(engine);
    EXPECT_TRUE(Exists("open/th_a.jpg"));
    EXPECT_TRUE(Exists("open/index.html"));
    EXPECT_FALSE(Exists("open/th_b.jpg"));
    EXPECT_TRUE(Exists("locked/th_c.jpg"));
    EXPECT_TRUE(Exists("locked/sub/th_d.jpg"));
    EXPECT_EQ(host.line1, "Removing old files...");
    EXPECT_EQ(host.line2, "Please Wait");
}

TEST_F(RemovalTest, FilesInFoldersReachedThroughLinksAreKept) {
    test::TempDir elsewhere;
    elsewhere.write("th_theirs.jpg", "x");
    elsewhere.write("index.html", "x");
    // The linked folder is not listed; dirs.txt holds only ".", the chosen folder itself, so
    // nothing behind the link is removed.
    ASSERT_EQ(::symlink(elsewhere.str().c_str(), (tree.str() + "/linked").c_str()), 0);
    tree.write("th_ours.jpg", "x");
    EXPECT_TRUE(RemoveFilesTool(engine, tree.str()));
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{"."}));
    EXPECT_FALSE(Exists("th_ours.jpg"));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "th_theirs.jpg"));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "index.html"));
}

TEST_F(RemovalTest, ToolNeedsConfirmationAndTheTickedOption) {
    tree.write("a/b/th_x.jpg", "x");
    host.removalAnswer = false;
    // A refused confirmation returns an empty result before dirs.txt is written.
    EXPECT_FALSE(RemoveFilesTool(engine, tree.str()));
    EXPECT_FALSE(FileExists(programDir.str() + "/dirs.txt"));
    EXPECT_TRUE(Exists("a/b/th_x.jpg"));

    host.removalAnswer = true;
    options.SetCheckState(CheckField::RemoveOld, 0);
    // With RemoveOld off, the tool still succeeds and writes the list, with paths relative to the
    // folder, but deletes nothing.
    EXPECT_TRUE(RemoveFilesTool(engine, tree.str()));
    EXPECT_EQ(ListLines("dirs.txt"), (Lines{".", "a", "a/b"}));
    EXPECT_TRUE(Exists("a/b/th_x.jpg"));

    options.SetCheckState(CheckField::RemoveOld, 1);
    EXPECT_TRUE(RemoveFilesTool(engine, tree.str()));
    EXPECT_FALSE(Exists("a/b/th_x.jpg"));
}

TEST_F(RemovalTest, CancelStopsWithinOneDirectory) {
    for (const char *f : {"th_1.jpg", "th_2.jpg", "th_3.jpg"})
        tree.write(f, "x");
    // Yields are numbered; cancelling at the first one stops the loop after th_1.jpg, inside the
    // same directory.
    host.onYield = [&](int n) {
        if (n == 1)
            engine.run.CancelRequested = true;
    };
    RemoveInDirectory(engine, tree.str() + "/");
    EXPECT_FALSE(Exists("th_1.jpg"));
    EXPECT_TRUE(Exists("th_2.jpg"));
    EXPECT_TRUE(Exists("th_3.jpg"));
}

// A folder that cannot stand on one line of dirs.txt, or no folder at all, is refused
// before the confirmation is asked and before anything is written.
TEST_F(RemovalTest, ToolRefusesAnEmptyFolderAndLineBreaksInThePath) {
    tree.write("th_keep.jpg", "x");
    tree.write("a\nb/th_x.jpg", "x");
    tree.write("a/th_y.jpg", "x");
    tree.write("b/th_z.jpg", "x");
    tree.write("cr\r/sub/th_w.jpg", "x");
    const struct {
        std::string folder;
        int error;
    } cases[] = {{"", 76}, {tree.str() + "/a\nb", 52}, {tree.str() + "/cr\r/sub", 52}};
    for (const auto &c : cases) {
        host.errors.clear();
        host.calls.clear();
        EXPECT_FALSE(RemoveFilesTool(engine, c.folder));
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_EQ(host.errors[0].first, c.error);
        EXPECT_TRUE(host.callsStartingWith("confirmRemoval").empty());
    }
    EXPECT_FALSE(fs::exists(programDir.path() / "dirs.txt"));
    for (const char *name :
         {"th_keep.jpg", "a\nb/th_x.jpg", "a/th_y.jpg", "b/th_z.jpg", "cr\r/sub/th_w.jpg"})
        EXPECT_TRUE(Exists(name)) << name;
}

TEST_F(RemovalTest, CommandLineRefusesALineBreakInThePathWithExitThree) {
    test::CliRunner cli;
    cli.scratch.write("new\nyear/th_x.jpg", "x");
    cli.scratch.write("new/th_y.jpg", "x");
    // Even with --yes and RemoveOld set, the path is refused with exit 3. Neither it nor the
    // folder "new", which shares the start of its name, is touched.
    const CliResult result =
        cli.Run({"remove", cli.scratch.str() + "/new\nyear", "--set", "RemoveOld=1", "--yes"});
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("line break"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(cli.scratch.path() / "new\nyear/th_x.jpg"));
    EXPECT_TRUE(fs::exists(cli.scratch.path() / "new/th_y.jpg"));
    EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/dirs.txt"));
}

// The tool removes only what the dirs.txt written in this call lists: when the new
// list cannot be written, an older one is never used and the failure is reported.
TEST_F(RemovalTest, ToolNeverWorksFromAStaleListAndReportsTheFailure) {
    // dirs.txt is first filled with a stale list naming victim, so any use of that old list would
    // show up as th_old.jpg being deleted.
    tree.write("victim/th_old.jpg", "x");
    tree.write("chosen/th_new.jpg", "x");
    {
        WorkListWriter stale(programDir.str() + "/dirs.txt");
        stale.WriteLine(tree.str() + "/victim");
    }
    // Every file write fails (EFBIG), even for root.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the size limit raises SIGXFSZ, whose default action ends the process; ignoring it
    // turns the breach into a failed write.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool done = RemoveFilesTool(engine, tree.str() + "/chosen").has_value();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(done);
    EXPECT_TRUE(engine.run.CancelRequested); // the front ends report it as cancelled
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(Exists("victim/th_old.jpg"));
    EXPECT_TRUE(Exists("chosen/th_new.jpg"));
}

} // namespace
} // namespace varave
