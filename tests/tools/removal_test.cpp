#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include "core/Paths.h"
#include "run/Scanning.h"
#include "support/EngineFixture.h"
#include "tools/Removal.h"

namespace varave {
namespace {

using Lines = std::vector<std::string>;

struct RemovalTest : ::testing::Test, test::EngineFixture {
    bool Exists(const std::string &rel) const {
        struct stat st {};
        return ::lstat((tree.str() + "/" + rel).c_str(), &st) == 0;
    }
};

TEST_F(RemovalTest, RemovesNamesWithAGeneratedPrefixIgnoringCase) {
    const struct {
        const char *name;
        bool removed;
    } cases[] = {{"th_cat.jpg", true},     {"img_cat.html", true},  {"varave_1.html", true},
                 {"index.html", true},     {"index.php", true},     {"indexes.txt", true},
                 {"TH_Dog.JPG", true},     {"Index.HTM", true},     {"cat.jpg", false},
                 {"notes", false},         {"myindex.html", false}, {"th_", false},
                 {".th_hidden.jpg", false}};
    for (const auto &c : cases)
        tree.write(c.name, "x");
    tree.mkdir("th_folder.d/inner");
    RemoveInDirectory(engine, tree.str() + "/");
    for (const auto &c : cases)
        EXPECT_EQ(Exists(c.name), !c.removed) << c.name;
    EXPECT_TRUE(Exists("th_folder.d/inner")); // sub-directories are never deleted
    EXPECT_NE(std::find(host.runLog.begin(), host.runLog.end(), tree.str() + "/Index.HTM"),
              host.runLog.end());
}

TEST_F(RemovalTest, AnEmptyPrefixNeverDeletes) {
    tree.write("cat.jpg", "x");
    tree.write("th_cat.jpg", "x");
    options.SetText(TextField::MainName, "");
    options.SetText(TextField::ImagePage, "");
    RemoveInDirectory(engine, tree.str() + "/");
    EXPECT_TRUE(Exists("cat.jpg"));
    EXPECT_FALSE(Exists("th_cat.jpg"));
}

TEST_F(RemovalTest, ReadOnlyFilesSurviveAndTheListingGoesOn) {
    tree.write("locked/th_a.jpg", "x");
    tree.write("locked/sub/th_b.jpg", "x");
    ::chmod((tree.str() + "/locked").c_str(), 0555); // no deletion inside
    tree.write("open/th_c.jpg", "x");
    WriteDirectoryList(engine, tree.str(), true);
    RemoveGeneratedFiles(engine);
    EXPECT_TRUE(Exists("locked/th_a.jpg"));
    EXPECT_FALSE(Exists("open/th_c.jpg"));
    EXPECT_EQ(host.line1, "Removing old files...");
    EXPECT_EQ(host.line2, "Please Wait");
}

TEST_F(RemovalTest, ToolNeedsConfirmationAndTheTickedOption) {
    tree.write("a/b/th_x.jpg", "x");
    host.removalAnswer = false;
    EXPECT_FALSE(RemoveFilesTool(engine, tree.str()));
    EXPECT_FALSE(FileExists(programDir.str() + "/dirs.txt"));
    EXPECT_TRUE(Exists("a/b/th_x.jpg"));

    host.removalAnswer = true;
    options.SetCheckState(CheckField::RemoveOld, 0);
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
    host.onYield = [&](int n) {
        if (n == 1)
            engine.run.CancelRequested = true;
    };
    RemoveInDirectory(engine, tree.str() + "/");
    EXPECT_FALSE(Exists("th_1.jpg"));
    EXPECT_TRUE(Exists("th_2.jpg"));
    EXPECT_TRUE(Exists("th_3.jpg"));
}

} // namespace
} // namespace varave
