/*
 * Runs the command-line front end through CliRunner and checks the exit status, standard output
 * and standard error of the index, dirmap and badimages commands. Each test writes files into its
 * own temporary tree, and Read returns a file from that tree. The statuses seen are 0 for success,
 * 2 for usage errors, 3 for a directory that is missing or not a directory, or a path that is
 * refused, and 4 when the output cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/ImagingFixtures.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using test::CliRunner;

struct ToolCommandsTest : ::testing::Test {
    CliRunner cli;
    test::TempDir tree;
    std::string Read(const std::string &rel) const {
        return test::ReadFileBytes(tree.path() / rel);
    }
};

TEST_F(ToolCommandsTest, IndexFlagsMapToTheWizardFields) {
    tree.write("a/th_1.jpg", "x");
    tree.write("b/th_2.jpg", "x");
    // --set Endname changes the extension of both the pages and the pages they link to.
    auto r = cli.Run({"index", tree.str(), "--set", "Endname=.php"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Finished Creating Index Files\n");
    EXPECT_NE(Read("indexpage1.php").find("<A HREF=\"a/index.php\">"), std::string::npos);
    EXPECT_NE(Read("indexpage1.php").find("Please Choose a Series"), std::string::npos);

    // One link per page gives idx1.htm and idx2.htm. An empty title removes the heading,
    // --no-table leaves no cells, and --link-page names the page each directory links to. The
    // index command never writes dirs.txt.
    r = cli.Run({"index", tree.str(), "--per-page", "1", "--no-nav", "--title", "", "--prefix",
                 "idx", "--suffix", ".htm", "--no-table", "--link-page", "start.htm"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string first = Read("idx1.htm");
    EXPECT_NE(first.find("<A HREF=\"a/start.htm\">"), std::string::npos) << first;
    EXPECT_EQ(first.find("Currently on Page"), std::string::npos);
    EXPECT_EQ(first.find("Please Choose"), std::string::npos);
    EXPECT_EQ(first.find("<TD"), std::string::npos);
    EXPECT_TRUE(fs::exists(tree.path() / "idx2.htm"));
    EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/dirs.txt"));
}

TEST_F(ToolCommandsTest, IndexNeverOverwritesWithoutAnAnswer) {
    tree.write("a/th_1.jpg", "x");
    tree.write("indexpage1.html", "mine");
    // Without an --overwrite answer the existing page is kept and the run still exits 0; "all"
    // lets it be rewritten.
    auto r = cli.Run({"index", tree.str()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read("indexpage1.html"), "mine");
    r = cli.Run({"index", tree.str(), "--overwrite", "all"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Read("indexpage1.html").find("a/th_1.jpg"), std::string::npos);
}

TEST_F(ToolCommandsTest, DirmapWritesTheNamedFileAndReportsARefusal) {
    tree.write("img/a.jpg", "x");
    const std::string output = tree.str() + "/site-map.html";
    auto r = cli.Run({"dirmap", tree.str(), "-o", output});
    ASSERT_EQ(r.status, 0) << r.err;
    // Success prints the output path alone on standard output, and the default dirmap.html is not
    // created.
    EXPECT_EQ(r.out, output + "\n");
    EXPECT_NE(Read("site-map.html").find("<A HREF=\"img/a.jpg\">img/a.jpg</A><BR>"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(tree.path() / "dirmap.html"));

    tree.write("dirmap.html", "old");
    r = cli.Run({"dirmap", tree.str(), "--overwrite", "none"});
    // A refusal still exits 0, but with nothing on standard output and a note on standard error.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("dirmap.html exists and was not overwritten."), std::string::npos);
    EXPECT_EQ(Read("dirmap.html"), "old");

    r = cli.Run({"dirmap", tree.str(), "-o", tree.str() + "/no/such/dir/map.html"});
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("could not write"), std::string::npos);
}

TEST_F(ToolCommandsTest, BadimagesReportsOnBothChannels) {
    test::StartVipsForFixtures();
    vips::VImage noise = vips::VImage::gaussnoise(64, 48).cast(VIPS_FORMAT_UCHAR);
    noise.jpegsave((tree.path() / "good.jpg").c_str());
    tree.write("bad.jpg", "garbage");
    tree.write("sub/bad.gif", "garbage");
    fs::create_symlink(tree.path() / "gone", tree.path() / "link.jpg");
    auto r = cli.Run({"badimages", tree.str()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The last 19 characters are exactly the count line. Each bad file appears on standard output
    // as "path - RENAMED", while the dangling link goes to standard error and stays a link.
    EXPECT_EQ(r.out.substr(r.out.size() - 19), "2 Bad files found.\n") << r.out;
    EXPECT_NE(r.out.find(tree.str() + "/bad.jpg - RENAMED\n"), std::string::npos);
    EXPECT_NE(r.err.find("1 file could not be read.\n" + tree.str() + "/link.jpg\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(tree.path() / "bad.jpg.bad"));
    EXPECT_TRUE(fs::is_symlink(tree.path() / "link.jpg"));

    tree.write("again.jpg", "garbage");
    // Files renamed by the first run now end in .bad and are skipped, so only again.jpg counts and
    // is deleted.
    r = cli.Run({"badimages", tree.str(), "--delete"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 Bad files found.\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(tree.path() / "again.jpg"));
    EXPECT_TRUE(fs::exists(tree.path() / "good.jpg"));
}

TEST_F(ToolCommandsTest, UsageErrorsAndMissingDirectories) {
    tree.write("bad.jpg", "garbage");
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"index"}, 2},
        {{"index", tree.str(), "--per-page", "many"}, 2},
        {{"index", tree.str(), "--delete"}, 2},
        {{"dirmap", tree.str(), "--title", "x"}, 2},
        {{"dirmap", tree.str(), "-o"}, 2},
        {{"badimages", tree.str(), "--overwrite", "all"}, 2},
        {{"badimages", tree.str(), tree.str()}, 2},
        {{"badimages", tree.str() + "/nowhere"}, 3},
        {{"dirmap", tree.str() + "/bad.jpg"}, 3},
    };
    // Status 2 covers a missing directory argument, a non-numeric value, an option from another
    // command, a flag with no value and an extra directory. Status 3 covers a missing directory or
    // a file given in place of one. Every case prints only to standard error and leaves bad.jpg
    // alone.
    for (const auto &c : cases) {
        const auto r = cli.Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_TRUE(fs::exists(tree.path() / "bad.jpg"));
}

} // namespace
} // namespace varave
