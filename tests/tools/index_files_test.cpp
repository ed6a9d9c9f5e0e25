/*
 * Checks index page creation: each subdirectory holding a thumbnail (a th_ name, in any case) gets
 * one linked image, and the links are spread over numbered pages with optional navigation, a
 * table, a title and header and footer files. The tests also cover how the numeric settings are
 * corrected and how the page count is worked out. Create runs the build with the fixture's
 * settings, Page reads indexpageN.html from the tree, and Count tallies occurrences of a string.
 * Later tests cover escaping, overwrite answers, links placed at page names, and cancellation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/EngineFixture.h"
#include "tools/IndexFiles.h"

namespace varave {
namespace {

namespace fs = std::filesystem;

struct IndexFilesTest : ::testing::Test, test::EngineFixture {
    IndexSettings settings = InitialIndexSettings(options);

    IndexBuild Create() { return CreateIndexFiles(engine, settings); }
    std::string Page(int n) const {
        return test::ReadFileBytes(tree.path() / ("indexpage" + std::to_string(n) + ".html"));
    }
    static int Count(const std::string &text, const std::string &what) {
        int n = 0;
        // Each search restarts past the whole match, so the occurrences counted do not overlap.
        for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
            ++n;
        return n;
    }
};

TEST_F(IndexFilesTest, FortyFiveDirectoriesGiveThreePagesWithNavigation) {
    for (int i = 1; i <= 45; ++i) {
        char name[16];
        // Zero-padded numbers, so the directory names d01 to d45 sort in number order.
        std::snprintf(name, sizeof name, "d%02d/th_a.jpg", i);
        tree.write(name, "x");
    }
    // Rebuilt from the options so the test can check the default of 20 links per page.
    settings = InitialIndexSettings(options);
    ASSERT_EQ(settings.perPage, "20");
    const IndexBuild build = Create();
    EXPECT_EQ(build.linkCount, 45);
    // 45 links at 20 per page round up to 3 pages, holding 20, 20 and 5 links.
    EXPECT_EQ(build.pageCount, 3);
    const int links[] = {20, 20, 5};
    for (int n = 1; n <= 3; ++n) {
        const std::string page = Page(n);
        EXPECT_EQ(Count(page, "<IMG SRC="), links[n - 1]) << n;
        EXPECT_NE(page.find("Currently on Page " + std::to_string(n) + "<BR>"), std::string::npos);
        // Every page links to all three pages. The current page's label is bold and in
        // parentheses, "( Page n )", while the others read "Page i" in bold.
        EXPECT_EQ(Count(page, "<A HREF=\"indexpage"), 3);
        for (int i = 1; i <= 3; ++i) {
            const std::string label = i == n ? "( Page " + std::to_string(i) + " )"
                                             : "<B>Page " + std::to_string(i) + "</B>";
            EXPECT_NE(page.find("<A HREF=\"indexpage" + std::to_string(i) + ".html\">&nbsp;<B>" +
                                (i == n ? label + "</B>" : label.substr(3))),
                      std::string::npos)
                << "page " << n << " link " << i;
        }
        // Each page ends by closing the last row and the table.
        EXPECT_EQ(page.substr(page.size() - 15), "</TR></TABLE>\r\n");
    }
    EXPECT_FALSE(fs::exists(tree.path() / "indexpage4.html"));
    EXPECT_EQ(host.infos, std::vector<std::string>{"Finished Creating Index Files"});
}

TEST_F(IndexFilesTest, NumbersOnlyFieldsAreCorrected) {
    // The expected columns match the per-page value divided by the five rows, rounded down: 30
    // gives 6, 20 gives 4, and 7 gives 1. A value that is not a number falls back (columns to 4,
    // rows to 5, per page to 20).
    SetIndexPerPage(settings, "30");
    EXPECT_EQ(settings.rows, "5");
    EXPECT_EQ(settings.columns, "6");
    SetIndexColumns(settings, "3");
    EXPECT_EQ(settings.columns, "3");
    SetIndexColumns(settings, "three");
    EXPECT_EQ(settings.columns, "4");
    SetIndexRows(settings, "");
    EXPECT_EQ(settings.rows, "5");
    SetIndexPerPage(settings, "lots");
    EXPECT_EQ(settings.perPage, "20");
    EXPECT_EQ(settings.columns, "4");
    SetIndexPerPage(settings, "7");
    EXPECT_EQ(settings.columns, "1");

    const struct {
        int links, perPage, pages;
    } cases[] = {{0, 20, 1},  {20, 20, 1}, {21, 20, 2}, {45, 20, 3},
                 {60, 20, 3}, {5, 0, 5},   {3, -2, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(GetTotalIndexPages(c.links, c.perPage), c.pages) << c.links << "/" << c.perPage;
}

TEST_F(IndexFilesTest, OnlyDirectoriesWithAThumbnailAreLinked) {
    tree.write("both/photo.jpg", "x");
    tree.write("both/th_photo.jpg", "x");
    tree.write("only/photo.jpg", "x");
    tree.write("upper/TH_B.JPG", "x");
    tree.mkdir("folder/th_dir.jpg");
    tree.write("dotted/th_x.2001.jpg", "x");
    tree.write("order/th_b.jpg", "x");
    // Only both/, upper/ and order/ are linked. only/ has no thumbnail, folder/ holds a directory
    // named like one, and dotted/'s name has an extra dot. Of order/'s two thumbnails, the first
    // in case-insensitive order is used.
    tree.write("order/TH_a.jpg", "x"); // names in order ignoring case: TH_a before th_b
    const IndexBuild build = Create();
    EXPECT_EQ(build.linkCount, 3);
    const std::string page = Page(1);
    EXPECT_NE(page.find("<IMG SRC=\"both/th_photo.jpg\""), std::string::npos) << page;
    EXPECT_NE(page.find("<IMG SRC=\"upper/TH_B.JPG\""), std::string::npos);
    EXPECT_NE(page.find("<IMG SRC=\"order/TH_a.jpg\""), std::string::npos);
    EXPECT_EQ(page.find("order/th_b.jpg"), std::string::npos);
    EXPECT_EQ(page.find("only/"), std::string::npos);
    EXPECT_EQ(page.find("folder/"), std::string::npos);
}

TEST_F(IndexFilesTest, PageLayoutsAreExact) {
    tree.write("2001/th_a.jpg", "x");
    tree.write("2002/th_b.jpg", "x");
    programDir.write("header.html", "<HTML>");
    programDir.write("footer.html", "</HTML>");
    options.SetText(TextField::Header, programDir.str() + "/header.html");
    options.SetText(TextField::Footer, programDir.str() + "/footer.html");
    // TableCode names a file that is never created, and the expected page has nothing between the
    // title and the first row.
    options.SetText(TextField::TableCode, programDir.str() + "/none.html");
    settings = InitialIndexSettings(options);
    settings.directoryNames = false;
    settings.navigation = false;
    Create();
    const std::string cellA =
        "<A HREF=\"2001/index.html\"><IMG SRC=\"2001/th_a.jpg\" Border=\"0\"></A>";
    const std::string cellB =
        "<A HREF=\"2002/index.html\"><IMG SRC=\"2002/th_b.jpg\" Border=\"0\"></A>";
    EXPECT_EQ(Page(1), "<HTML><CENTER><FONT FACE=\"Arial\" SIZE=\"4\"><B>Please Choose a Series"
                       "</B></FONT></CENTER><BR><BR><TR>\r\n<TD ALIGN=\"Center\">" +
                           cellA + "</TD>\r\n<TD ALIGN=\"Center\">" + cellB +
                           "</TD>\r\n</TR></TABLE></HTML>\r\n");

    settings.table = false;
    settings.title = "";
    settings.directoryNames = true;
    // The second build needs a Yes to overwrite page 1.
    host.overwriteAnswers = {OverwriteButton::Yes};
    Create();
    const std::string dirA =
        "<FONT SIZE=\"1\" Face=\"Arial\"><BR><CENTER><FONT FACE=\"Arial\" SIZE=\"2\"><B>2001"
        "</B></FONT></CENTER><BR><BR></FONT>";
    // Without a table, the directory name sits inside the link after the image, and each cell ends
    // with two line breaks instead of a TD. An empty title drops the heading.
    EXPECT_EQ(Page(1).substr(0, 6 + cellA.size() + dirA.size()),
              "<HTML>" + cellA.substr(0, cellA.size() - 4) + dirA + "</A>");
    EXPECT_NE(Page(1).find("<BR><BR>\r\n</TR></TABLE></HTML>\r\n"), std::string::npos);
    EXPECT_EQ(Page(1).find("Please Choose"), std::string::npos);
}

TEST_F(IndexFilesTest, RootIsRemovedOnceFromTheStartAndNamesAreEscaped) {
    // This directory's path repeats the root's own path inside it; only the leading copy of the
    // root may be removed from links.
    const std::string inner = "photos/old" + tree.str() + "/photos";
    tree.write(inner + "/th_a.jpg", "x");
    tree.write("photos/a&b \"c\"/th_#1.jpg", "x");
    options.SetText(TextField::LastDir, tree.str() + "/photos");
    settings = InitialIndexSettings(options);
    settings.title = "<I>Best</I>";
    Create();
    const std::string page = test::ReadFileBytes(tree.path() / "photos" / "indexpage1.html");
    EXPECT_NE(page.find("<IMG SRC=\"old" + tree.str() + "/photos/th_a.jpg\""), std::string::npos)
        << page;
    EXPECT_NE(page.find("<A HREF=\"old" + tree.str() + "/photos/index.html\">"), std::string::npos);
    // Links percent-encode &, " and # but keep the space. The displayed name is HTML-escaped and
    // starts with a capital letter, while the title is written as given.
    EXPECT_NE(page.find("<IMG SRC=\"a%26b %22c%22/th_%231.jpg\""), std::string::npos);
    EXPECT_NE(page.find("<B>A&amp;b &quot;c&quot;</B>"), std::string::npos);
    EXPECT_NE(page.find("<B><I>Best</I></B>"), std::string::npos); // the title stays raw
}

TEST_F(IndexFilesTest, ValuesBelowOneCountAsOne) {
    tree.write("a/th_1.jpg", "x");
    tree.write("b/th_2.jpg", "x");
    settings.perPage = "0";
    settings.columns = "-3";
    // A per-page value of 0 and columns of -3 both act as 1, so two links give two pages of one
    // image and one row each.
    const IndexBuild build = Create();
    EXPECT_EQ(build.pageCount, 2);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(Count(Page(n), "<IMG SRC="), 1);
        EXPECT_EQ(Count(Page(n), "<TR>"), 1);
    }
}

TEST_F(IndexFilesTest, RefusedPageStaysAndALinkAtTheNameIsReplaced) {
    tree.write("a/th_1.jpg", "x");
    tree.write("b/th_2.jpg", "x");
    tree.write("indexpage1.html", "mine");
    test::TempDir outside;
    const fs::path target = outside.write("target.html", "outside");
    fs::create_symlink(target, tree.path() / "indexpage2.html");
    settings.perPage = "1";
    // Page 1 is refused and page 2, a link to an outside file, is accepted. The link is replaced
    // by a regular file, so the target keeps its text and only one page counts as written.
    host.overwriteAnswers = {OverwriteButton::No, OverwriteButton::Yes};
    const IndexBuild build = Create();
    EXPECT_EQ(host.overwriteAsked.size(), 2u);
    EXPECT_EQ(Page(1), "mine");
    EXPECT_EQ(test::ReadFileBytes(target), "outside");
    EXPECT_FALSE(fs::is_symlink(tree.path() / "indexpage2.html"));
    EXPECT_NE(Page(2).find("b/th_2.jpg"), std::string::npos);
    EXPECT_EQ(build.written.size(), 1u);
}

TEST_F(IndexFilesTest, CancelEndsTheCreationWithoutAPartialPage) {
    for (const char *name : {"a/th_1.jpg", "b/th_2.jpg", "c/th_3.jpg"})
        tree.write(name, "x");
    engine.run.CancelRequested = true; // left over from an earlier cancel: cleared at the start
    host.onYield = [&](int) {
        // Cancels once the status line reaches the second directory. The counting pass has already
        // found two links by then, yet no page has been written and no info is reported.
        if (host.statusLine2() == tree.str() + "/b/")
            engine.run.CancelRequested = true;
    };
    const IndexBuild build = Create();
    EXPECT_EQ(build.linkCount, 2) << "the counting pass ran until the cancel";
    EXPECT_FALSE(fs::exists(tree.path() / "indexpage1.html"));
    EXPECT_TRUE(host.infos.empty());
}

} // namespace
} // namespace varave
