/*
 * Exercises writing a file through a hidden temporary file beside the target, which is then moved
 * over whatever stands at the name. Symbolic links, dangling links and FIFOs at the name are
 * replaced, never written through or opened. A read-only file is refused, and a replaced file
 * keeps its permission bits. Dropping a writer without committing, or failing to commit, leaves
 * the old file and no temporary behind. The work-list writer follows the same rule: its file
 * replaces a link at the name only once it is closed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "core/ReplacingFile.h"
#include "core/WorkList.h"
#include "support/TempDir.h"

namespace varave {
namespace {

namespace fs = std::filesystem;

struct ReplacingFileTest : ::testing::Test {
    test::TempDir tree, outside;

    std::string In(const std::string &name) const { return tree.str() + "/" + name; }
    // symlink_status does not follow links, so the checks see what sits at the name itself.
    fs::file_status Own(const std::string &name) const { return fs::symlink_status(In(name)); }
    // Names in the tree other than the expected ones: leftovers of temporary files.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(tree.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReplacingFileTest, ReplacesWhateverStandsAtTheNameWithoutWritingThroughIt) {
    const std::string target = outside.write("target.html", "the user's page").string();
    ASSERT_EQ(::symlink(target.c_str(), In("link.html").c_str()), 0);
    ASSERT_EQ(::symlink((outside.str() + "/ghost.html").c_str(), In("dangling.html").c_str()), 0);
    ASSERT_EQ(::mkfifo(In("pipe.html").c_str(), 0644), 0); // opening it would block
    tree.write("plain.html", "old");

    // Each name must end up as a regular file of its own holding "generated", whatever stood there
    // before.
    for (const char *name : {"link.html", "dangling.html", "pipe.html", "plain.html", "new.html"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WriteFileReplacing(In(name), "generated"), 0);
        EXPECT_TRUE(fs::is_regular_file(Own(name)));
        EXPECT_EQ(test::ReadFileBytes(In(name)), "generated");
    }
    // The link's target is untouched and the dangling link's target was never created, so nothing
    // was written through a link.
    EXPECT_EQ(test::ReadFileBytes(target), "the user's page");
    EXPECT_FALSE(fs::exists(outside.path() / "ghost.html"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.html", "link.html", "new.html",
                                                 "pipe.html", "plain.html"}));
}

TEST_F(ReplacingFileTest, KeepsReadOnlyFilesAndThePermissionsOfReplacedOnes) {
    tree.write("locked.jpg", "keep me");
    ::chmod(In("locked.jpg").c_str(), 0444);
    // The old file stays and the errno is returned, here EACCES for a file at mode 0444.
    EXPECT_EQ(WriteFileReplacing(In("locked.jpg"), "new"), EACCES);
    EXPECT_EQ(test::ReadFileBytes(In("locked.jpg")), "keep me");

    tree.write("shared.html", "old");
    ::chmod(In("shared.html").c_str(), 0640);
    EXPECT_EQ(WriteFileReplacing(In("shared.html"), "new"), 0);
    struct stat st {};
    ASSERT_EQ(::stat(In("shared.html").c_str(), &st), 0);
    // Masking with 07777 compares the permission, setuid, setgid and sticky bits; the replacement
    // must still be 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"locked.jpg", "shared.html"}));
}

TEST_F(ReplacingFileTest, AFailureOrAnAbandonedWriteLeavesTheOldFileAndNoTemporary) {
    tree.write("page.html", "old");
    {
        ReplacingFile file(In("page.html"));
        ASSERT_TRUE(file.ok());
        EXPECT_TRUE(file.Write("half a pa"));
        EXPECT_EQ(file.path().rfind(tree.str() + "/.", 0), 0u); // hidden, beside the target
        // destroyed without Commit: as if the run was cancelled here
    }
    EXPECT_EQ(test::ReadFileBytes(In("page.html")), "old");

    tree.mkdir("folder.html"); // a directory at the name is never replaced
    ReplacingFile onFolder(In("folder.html"));
    EXPECT_TRUE(onFolder.Write("x"));
    // A directory at the name is never replaced: Commit fails and sets a nonzero error, and the
    // directory survives.
    EXPECT_FALSE(onFolder.Commit());
    EXPECT_NE(onFolder.error(), 0);
    EXPECT_TRUE(fs::is_directory(In("folder.html")));

    ReplacingFile nowhere(tree.str() + "/no/such/folder/page.html");
    // When the folder is missing, the temporary cannot be created: ok() is false, the error is
    // ENOENT, and the path is empty.
    EXPECT_FALSE(nowhere.ok());
    EXPECT_EQ(nowhere.error(), ENOENT);
    EXPECT_EQ(nowhere.path(), ""); // a writer given this path fails instead of writing
    EXPECT_EQ(WriteFileReplacing("", "x"), ENOENT);
    // Only the expected names remain, so neither the abandoned write nor the failed commit left a
    // temporary behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.html", "page.html"}));
}

TEST_F(ReplacingFileTest, WorkListReplacesALinkAtItsNameOnlyWhenComplete) {
    const std::string target = outside.write("elsewhere.txt", "not a list").string();
    ASSERT_EQ(::symlink(target.c_str(), In("dirs.txt").c_str()), 0);
    {
        WorkListWriter list(In("dirs.txt"));
        ASSERT_TRUE(list.ok());
        list.WriteLine("/photos");
        list.WriteLine("/photos/2001");
        EXPECT_TRUE(fs::is_symlink(Own("dirs.txt"))); // not in place before it is complete
        EXPECT_TRUE(list.Close());
    }
    // Each line ends in CR LF.
    EXPECT_EQ(test::ReadFileBytes(In("dirs.txt")), "/photos\r\n/photos/2001\r\n");
    EXPECT_TRUE(fs::is_regular_file(Own("dirs.txt")));
    EXPECT_EQ(test::ReadFileBytes(target), "not a list");

    WorkListWriter failing(tree.str() + "/missing/files.txt");
    failing.WriteLine("x");
    // Close reports the failure to create the file, with ENOENT as its error.
    EXPECT_FALSE(failing.Close());
    EXPECT_EQ(failing.error(), ENOENT);
}

} // namespace
} // namespace varave
