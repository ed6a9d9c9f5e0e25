// varave-cli run --jobs N: the number of decoding threads changes nothing a user sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/CliRunner.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using test::CliRunner;

// Maps each regular file under root, keyed by its path relative to root, to its bytes. Two trees
// in different places can then be compared as whole maps, and directories are skipped.
std::map<std::string, std::string> FilesUnder(const fs::path &root) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = test::ReadFileBytes(entry.path());
    return files;
}

TEST(CliJobs, OutputAndFilesAreTheSameForOneThreadAndMany) {
    test::TempDir master;
    for (const char *dir : {"dir0", "dir1", "dir2"})
        master.mkdir(dir);
    // Thirty pictures are spread over the three folders by i % 3, each with its own size. Picture
    // 3 goes to dir0 at 239x171 and picture 6 to dir0 at 278x192.
    for (int i = 0; i < 30; ++i)
        test::WritePicture(master.str() + "/dir" + std::to_string(i % 3) + "/p" +
                               std::to_string(i) + ".jpg",
                           200 + 13 * i, 150 + 7 * i);
    test::WritePicture(master.str() + "/dir0/th_p3.jpg", 20, 10); // an earlier thumbnail, replaced
    // The file begins like a JPEG but holds no picture, so both runs also have a failure to
    // report, and its text must match between them.
    master.write("dir1/broken.jpg", "\xff\xd8\xff\xe0 not a whole picture");

    // The tree's own path (in page headings) differs from copy to copy.
    const auto relative = [](std::string text, const std::string &root) {
        // Each occurrence of the temporary root becomes "<tree>", and the next search starts where
        // the last replacement began.
        for (auto at = text.find(root); at != std::string::npos; at = text.find(root, at))
            text.replace(at, root.size(), "<tree>");
        return text;
    };
    std::vector<test::CliResult> results;
    std::vector<std::map<std::string, std::string>> trees;
    // One run uses one thread and one uses four. Each gets a fresh runner and a fresh copy of the
    // tree, so nothing carries over between runs.
    for (const char *jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        CliRunner cli;
        test::TempDir tree;
        // Under the same name each time: page headings show the folder's name.
        fs::copy(master.path(), tree.path() / "gallery", fs::copy_options::recursive);
        // "--overwrite all" lets the run replace the earlier th_p3.jpg without asking.
        results.push_back(cli.Run({"run", tree.str() + "/gallery", "--set", "RemoveOld=0",
                                   "--overwrite", "all", "--jobs", jobs}));
        EXPECT_EQ(results.back().status, 0) << results.back().err;
        trees.emplace_back();
        // File contents are rewritten as well, because generated pages contain the tree's path.
        for (const auto &[name, bytes] : FilesUnder(tree.path()))
            trees.back()[name] = relative(bytes, tree.str());
    }
    // Output and error text must match byte for byte, so messages must come out in the same order
    // whatever the thread count.
    EXPECT_EQ(results[0].out, results[1].out);
    EXPECT_EQ(results[0].err, results[1].err);
    EXPECT_NE(results[0].err.find("Error: 481"), std::string::npos) << results[0].err;
    EXPECT_TRUE(trees[0] == trees[1]);
    EXPECT_NE(trees[0]["gallery/dir0/th_p3.jpg"], trees[0]["gallery/dir0/th_p6.jpg"]);
}

// Only 1 to 64 is accepted. 65 is one past the top, 99999999999 does not fit in a 32-bit int, and
// empty or fractional text is rejected too.
TEST(CliJobs, AJobCountThatIsNotAWholeNumberFromOneUpIsAUsageError) {
    CliRunner cli;
    test::TempDir tree;
    test::WritePicture(tree.str() + "/a.jpg", 64, 48);
    for (const char *bad : {"0", "-2", "x", "2.5", "", "65", "99999999999"}) {
        const auto r = cli.Run({"run", tree.str(), "--jobs", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--jobs takes a whole number from 1 to 64"), std::string::npos)
            << r.err;
    }
    // A missing value after --jobs is also a usage error with status 2.
    EXPECT_EQ(cli.Run({"run", tree.str(), "--jobs"}).status, 2);
    // No thumbnail was made, so bad values are rejected before any work starts.
    EXPECT_FALSE(fs::exists(tree.path() / "th_a.jpg"));
    EXPECT_EQ(cli.Run({"remove", tree.str(), "--jobs", "2"}).status, 2); // run only
}

} // namespace
} // namespace varave
