/*
 * Runs the thumbnail engine over picture trees made in a temporary folder and checks the HTML it
 * writes: how pictures split into pages, the table and list layouts, each cell's caption and size
 * text, image pages with back and next links, folder headings, how names are encoded, and when
 * overwriting is asked about. PagesTest joins the gtest fixture with EngineFixture, which supplies
 * options, engine, host, tree and programDir. Its constructor turns off RemoveOld and DirNames and
 * clears all four template paths, so pages hold only generated markup unless a test sets a
 * template. Tests set options first, then call StartRun(engine), then read pages back with Page.
 * host records each path it is asked to overwrite and answers from overwriteAnswers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "core/Paths.h"
#include "run/RunDriver.h"
#include "support/EngineFixture.h"
#include "support/Images.h"
#include "web/ImagePages.h"
#include "web/Templates.h"
#include "web/ThumbnailPages.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Counts non-overlapping matches: the search resumes after the whole match, so "aaaa" holds "aa"
// twice, not three times.
std::size_t Count(const std::string &text, const std::string &what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
        ++n;
    return n;
}

struct PagesTest : ::testing::Test, test::EngineFixture {
    PagesTest() {
        options.SetCheckState(CheckField::RemoveOld, 0);
        options.SetCheckState(CheckField::DirNames, 0);
        options.SetText(TextField::Header, "");
        options.SetText(TextField::Footer, "");
        options.SetText(TextField::PageLinks, "");
        options.SetText(TextField::TableCode, "");
    }
    // Zero-padded names (p01 … p45) sort in the order they are made, which the page splits and
    // neighbour links below rely on; each picture is 8 by 6 pixels.
    void Pictures(const std::string &dir, int count) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%02d.jpg", i + 1);
            test::WritePicture(tree.mkdir(dir).string() + "/" + name, 8, 6);
        }
    }
    // Each field gets its own file, named after the field's number, so setting the same field
    // again rewrites that file; the option then holds the file's full path.
    void Template(TextField field, const std::string &text) {
        const std::string name = "t" + std::to_string(static_cast<int>(field)) + ".html";
        options.SetText(field, programDir.write(name, text).string());
    }
    // Reads raw bytes, so the CRLF line ends are compared exactly.
    std::string Page(const std::string &rel) const { return ReadFileBytes(tree.path() / rel); }
    // Deletes the thumbnails a run made, so that the next run lists only the pictures.
    void RemoveThumbnails(const std::string &prefix = "th_") {
        // Matches on the file name alone, in every subfolder of the tree.
        for (const auto &entry : fs::recursive_directory_iterator(tree.path()))
            if (entry.path().filename().string().starts_with(prefix))
                fs::remove(entry.path());
    }
};

// With the default of 20 per page, 45 pictures give 20 + 20 + 5: the first page is index.html,
// later ones varave_1 and varave_2, and no varave_3 is made.
TEST_F(PagesTest, FortyFiveImagesMakeThreePagesOfTwentyTwentyAndFive) {
    Pictures("g", 45);
    StartRun(engine);
    const char *pages[] = {"g/index.html", "g/varave_1.html", "g/varave_2.html"};
    const std::size_t cells[] = {20, 20, 5};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(pages[p]);
        const std::string page = Page(pages[p]);
        EXPECT_EQ(Count(page, "<TD ALIGN=\"Center\">"), cells[p]);
        EXPECT_NE(page.find("Currently on Page " + std::to_string(p + 1) + "<BR>"),
                  std::string::npos);
        // Every page links exactly once to every page of its folder, its own included.
        EXPECT_EQ(Count(page, "<A HREF=\"index.html\">"), 1u);
        EXPECT_EQ(Count(page, "<A HREF=\"varave_1.html\">"), 1u);
        EXPECT_EQ(Count(page, "<A HREF=\"varave_2.html\">"), 1u);
        EXPECT_NE(page.find("&nbsp;<B>( Page " + std::to_string(p + 1) + " )</B>&nbsp;"),
                  std::string::npos);
    }
    EXPECT_FALSE(fs::exists(tree.path() / "g/varave_3.html"));
    // A fresh tree has no earlier pages, so no overwrite is asked about.
    EXPECT_TRUE(host.overwriteAsked.empty());
}

// Exactly 20 pictures fill the one page, which ends with an extra blank line after the table; a
// page cut short ends differently (see the 13-picture test).
TEST_F(PagesTest, AFullSinglePageIsWrittenOnceEndingWithTable) {
    Pictures("g", 20);
    StartRun(engine);
    const std::string page = Page("g/index.html");
    EXPECT_EQ(Count(page, "<TD ALIGN"), 20u);
    EXPECT_TRUE(page.ends_with("</TR>\r\n</TABLE>\r\n\r\n"));
    // An empty list shows the full page was not written again when the run ended, which would have
    // asked about overwriting it.
    EXPECT_TRUE(host.overwriteAsked.empty()); // not written a second time
}

// DirNames on adds the folder heading "G"; with sizes off the caption is the bare name. Four
// columns put p01–p04 in the first row and p05–p06 in a second, partial row that is closed by the
// run's end, and the table-code template stands right before the first <TR>.
TEST_F(PagesTest, SixImagesInFourColumnsAreByteExact) {
    Pictures("g", 6);
    Template(TextField::Header, "<HTML><BODY>\r\n");
    Template(TextField::Footer, "</BODY></HTML>");
    Template(TextField::TableCode, "<TABLE>\r\n");
    options.SetText(TextField::TPerpage, "20");
    options.SetCheckState(CheckField::DirNames, 1);
    options.SetBoxState(kShowFileSizes, 0);
    StartRun(engine);

    auto cell = [](const std::string &base) {
        return "<TD ALIGN=\"Center\"><A HREF=\"img_" + base + ".html\"><IMG SRC=\"th_" + base +
               ".jpg\" Border=\"0\"><BR><FONT FACE=\"Arial\" Size=\"1\">" + base +
               ".jpg</FONT></A></TD>\r\n";
    };
    const std::string expected =
        "<HTML><BODY>\r\n<CENTER><FONT FACE=\"Arial\" SIZE=\"4\"><B>G</B></FONT></CENTER><BR><BR>"
        "<FONT SIZE=\"1\">Currently on Page 1<BR><A HREF=\"index.html\">&nbsp;<B>( Page 1 )"
        "</B>&nbsp;</A></FONT><BR><BR>\r\n<TABLE>\r\n<TR>\r\n" +
        cell("p01") + cell("p02") + cell("p03") + cell("p04") + "</TR>\r\n<TR>\r\n" + cell("p05") +
        cell("p06") + "</TR></TABLE>\r\n</BODY></HTML>\r\n";
    EXPECT_EQ(Page("g/index.html"), expected);
}

// 13 pictures at 5 per page in 5 columns give 5, 5 and 3 cells; the last page's row stays open
// until the run ends.
TEST_F(PagesTest, ThirteenAtFiveMakeThreePagesWithPartialLastPage) {
    Pictures("g", 13);
    options.SetText(TextField::TPerpage, "5");
    options.SetText(TextField::Col, "5");
    StartRun(engine);
    EXPECT_EQ(Count(Page("g/index.html"), "<TD"), 5u);
    EXPECT_EQ(Count(Page("g/varave_1.html"), "<TD"), 5u);
    const std::string last = Page("g/varave_2.html");
    EXPECT_EQ(Count(last, "<TD"), 3u);
    EXPECT_TRUE(last.ends_with("</TD>\r\n</TR></TABLE>\r\n")); // flushed by the run's end
}

// With kUseTable and kLinksOnThumbPages off, each picture is its link plus two <BR>, with no
// "Currently on Page" line; the closing row and table tags are still written at the end.
TEST_F(PagesTest, ListLayoutWithoutTableOrNavigation) {
    Pictures("g", 2);
    options.SetBoxState(kUseTable, 0);
    options.SetBoxState(kLinksOnThumbPages, 0);
    StartRun(engine);
    const std::string page = Page("g/index.html");
    EXPECT_TRUE(page.starts_with("<!-- Start Thumbnails -->\r\n<A HREF=\"img_p01.html\">"));
    EXPECT_EQ(Count(page, "</A><BR><BR>\r\n"), 2u);
    EXPECT_TRUE(page.ends_with("<BR><BR>\r\n</TR></TABLE>\r\n"));
    EXPECT_EQ(page.find("Currently on Page"), std::string::npos);
}

// Calls ThumbnailCell directly for a 500-byte picture and a 3000-byte video. With image pages off
// the link goes to the picture itself and the size follows a lowercase </font> after the name. The
// thumbnail source always comes from the picture's base name, even in a video's cell. The video's
// 3000 bytes show as "2 KB", since 3000 / 1024 = 2.93 is cut down.
TEST_F(PagesTest, CellsForEveryCaptionCombination) {
    const std::string image = tree.write("Photo.JPG", std::string(500, 'x')).string();
    const std::string video = tree.write("Clip.AVI", std::string(3000, 'v')).string();
    const struct {
        bool names, sizes, imagePages, isVideo;
        const char *cell;
    } cases[] = {
        {true, true, true, false,
         "<A HREF=\"img_Photo.html\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"><BR><FONT "
         "FACE=\"Arial\" "
         "Size=\"1\">Photo.JPG (500 Bytes)</FONT></A>"},
        {true, false, true, false,
         "<A HREF=\"img_Photo.html\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"><BR><FONT "
         "FACE=\"Arial\" "
         "Size=\"1\">Photo.JPG</FONT></A>"},
        {true, true, false, false,
         "<A HREF=\"Photo.JPG\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"><BR><FONT FACE=\"Arial\" "
         "Size=\"1\">Photo.JPG</font> (500 Bytes)</FONT></A>"},
        {false, true, true, false,
         "<A HREF=\"img_Photo.html\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"><BR><FONT "
         "FACE=\"Arial\" "
         "Size=\"1\">(500 Bytes)</FONT></A>"},
        {false, false, true, false,
         "<A HREF=\"img_Photo.html\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"></A>"},
        {false, false, true, true,
         "<A HREF=\"Clip.AVI\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"></A>"},
        // The frame JPG is deleted after the run: a video's cell links to, names and
        // sizes the video itself either way.
        {false, false, false, true,
         "<A HREF=\"Clip.AVI\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"></A>"},
        {true, true, true, true,
         "<A HREF=\"Clip.AVI\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"><BR><FONT FACE=\"Arial\" "
         "Size=\"1\">Clip.AVI (2 KB)</FONT></A>"},
        {true, true, false, true,
         "<A HREF=\"Clip.AVI\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"><BR><FONT FACE=\"Arial\" "
         "Size=\"1\">Clip.AVI</font> (2 KB)</FONT></A>"},
        {false, false, false, false,
         "<A HREF=\"Photo.JPG\"><IMG SRC=\"th_Photo.jpg\" Border=\"0\"></A>"},
    };
    // Cases run on the same engine, so each one sets all three boxes before comparing the whole
    // cell.
    for (const auto &c : cases) {
        options.SetBoxState(kShowImageNames, c.names);
        options.SetBoxState(kShowFileSizes, c.sizes);
        options.SetBoxState(kMakeImagePages, c.imagePages);
        EXPECT_EQ(ThumbnailCell(engine, image, c.isVideo, video), c.cell);
    }
}

// Below 1024 the size is in bytes; up to 1048575 it is whole KB cut down (2047 → 1, 1048575 →
// 1023.99 → 1023); from 1 MB it is MB rounded with halves to even: 1.5 → 2, 2.5 → 2, 3.5 → 4.
TEST_F(PagesTest, FileSizesInBytesKilobytesAndMegabytes) {
    options.SetBoxState(kShowImageNames, 0);
    const struct {
        long long size;
        const char *text;
    } cases[] = {{0, "(0 Bytes)"},        {1023, "(1023 Bytes)"}, {1024, "(1 KB)"},
                 {2047, "(1 KB)"},        {1048575, "(1023 KB)"}, {1536 * 1024, "(2 MB)"},
                 {2560 * 1024, "(2 MB)"}, {3584 * 1024, "(4 MB)"}};
    const fs::path file = tree.write("f.jpg");
    for (const auto &c : cases) {
        // One file is resized for each case, so only the length changes between calls.
        fs::resize_file(file, c.size);
        EXPECT_EQ(FileSizeText(engine, file.string()), c.text) << c.size;
    }
    // With names shown the size text gets a leading space to part it from the name; the file is
    // still 3584 KB from the last case.
    options.SetBoxState(kShowImageNames, 1);
    EXPECT_EQ(FileSizeText(engine, file.string()), " (4 MB)");
}

// Only the page-links template has its placeholders replaced: #MAINPAGE# in the header stays
// literal. Every upper-case occurrence is replaced, the lower-case #nextpage# is not, and the
// first picture's back and the last picture's next both go to index.html.
TEST_F(PagesTest, ImagePagesWithNeighboursAndPlaceholders) {
    Pictures("g", 3);
    Template(TextField::Header, "<TITLE>#MAINPAGE#</TITLE>");
    Template(TextField::PageLinks, "[#BACKPAGE#|#MAINPAGE#|#NEXTPAGE#|#NEXTPAGE#|#nextpage#]");
    StartRun(engine);
    // An image page is header, links, then the centred picture and two CRLFs; the footer is empty
    // here.
    EXPECT_EQ(Page("g/img_p01.html"), "<TITLE>#MAINPAGE#</TITLE>"
                                      "[index.html|index.html|img_p02.html|img_p02.html|#nextpage#]"
                                      "<CENTER><IMG SRC=\"p01.jpg\"></CENTER>\r\n\r\n");
    EXPECT_NE(Page("g/img_p02.html").find("[img_p01.html|index.html|img_p03.html|"),
              std::string::npos);
    EXPECT_NE(Page("g/img_p03.html").find("[img_p02.html|index.html|index.html|"),
              std::string::npos);
}

// First run: with kLinksOnImagePages off, the "LINKS" template is left out of the image page.
TEST_F(PagesTest, ImagePagesOffOrLinksOffOrNameEqualToEndname) {
    test::WritePicture(tree.str() + "/photo.JPG", 8, 6);
    Template(TextField::PageLinks, "LINKS");
    options.SetBoxState(kLinksOnImagePages, 0);
    StartRun(engine);
    EXPECT_EQ(Page("img_photo.html"), "<CENTER><IMG SRC=\"photo.JPG\"></CENTER>\r\n\r\n");

    fs::remove(tree.path() / "img_photo.html");
    // With Endname ".jpg" the index becomes index.jpg, and no image page is made for photo.JPG,
    // whose extension matches it; overwrite questions are answered with Yes to All.
    options.SetText(TextField::Endname, ".jpg");
    host.overwriteAnswers = {OverwriteButton::YesToAll};
    StartRun(engine);
    EXPECT_FALSE(fs::exists(tree.path() / "img_photo.jpg"));

    fs::remove(tree.path() / "index.jpg");
    options.SetText(TextField::Endname, ".html");
    // With image pages off, no image page is made and the cell links straight to the picture file.
    options.SetBoxState(kMakeImagePages, 0);
    host.overwriteAnswers = {OverwriteButton::YesToAll};
    StartRun(engine);
    EXPECT_FALSE(fs::exists(tree.path() / "img_photo.html"));
    EXPECT_NE(Page("index.html").find("<A HREF=\"photo.JPG\">"), std::string::npos);
}

// DirectoryHeading names the page's folder relative to LastDir, with separators dropped and the
// first letter upper-cased: "/photos/2001/summer" gives "2001summer" and "a" gives "A". The chosen
// folder itself gives its own name, "Photos", and with LastDir "/" a page at the root gives an
// empty name. The last argument becomes FONT SIZE.
TEST_F(PagesTest, DirectoryHeadingNamesTheFolderBelowTheChosenOne) {
    options.SetText(TextField::LastDir, "/photos");
    EXPECT_EQ(DirectoryHeading(engine, "/photos/2001/summer/index.html", 4),
              "<CENTER><FONT FACE=\"Arial\" SIZE=\"4\"><B>2001summer</B></FONT></CENTER><BR><BR>");
    EXPECT_EQ(DirectoryHeading(engine, "/photos/index.html", 2),
              "<CENTER><FONT FACE=\"Arial\" SIZE=\"2\"><B>Photos</B></FONT></CENTER><BR><BR>");
    EXPECT_NE(DirectoryHeading(engine, "/photos/a/x.html", 4).find("<B>A</B>"), std::string::npos);
    options.SetText(TextField::LastDir, "/");
    EXPECT_NE(DirectoryHeading(engine, "/index.html", 4).find("<B></B>"), std::string::npos);
}

// In links, the quote, "&", "#" and backslash are percent-encoded (%22, %26, %23, %5C); in caption
// text, the quote and "&" become entities while "#" and the backslash stay. A space is kept as it
// is.
TEST_F(PagesTest, NamesFromTheFileSystemCannotInjectMarkup) {
    test::WritePicture(tree.str() + "/a\"onerror=alert(1)&b#c.jpg", 8, 6);
    test::WritePicture(tree.str() + "/fine name.jpg", 8, 6);
    test::WritePicture(tree.str() + "/back\\slash.jpg", 8, 6);
    StartRun(engine);
    const std::string page = Page("index.html");
    EXPECT_NE(page.find("<A HREF=\"img_a%22onerror=alert(1)%26b%23c.html\">"), std::string::npos);
    EXPECT_NE(page.find("a&quot;onerror=alert(1)&amp;b#c.jpg"), std::string::npos);
    EXPECT_NE(page.find("<IMG SRC=\"th_fine name.jpg\""), std::string::npos);
    // No quote appears unencoded right before "onerror" anywhere on the page.
    EXPECT_EQ(page.find("\"onerror"), std::string::npos);
    // Browsers read a backslash in a link as "/": it is encoded in links, kept in text.
    EXPECT_NE(page.find("<A HREF=\"img_back%5Cslash.html\"><IMG SRC=\"th_back%5Cslash.jpg\""),
              std::string::npos);
    EXPECT_NE(page.find(">back\\slash.jpg ("), std::string::npos);
    // The image page's file name keeps the literal backslash; only the link inside it is encoded.
    EXPECT_EQ(Page("img_back\\slash.html"),
              "<CENTER><IMG SRC=\"back%5Cslash.jpg\"></CENTER>\r\n\r\n");
}

// "Trip" and "trip" are separate folders here, each with its own index, cell count and neighbour
// chain. No overwrite questions shows that neither set of pages lands on the other's files.
TEST_F(PagesTest, SiblingFoldersDifferingOnlyInCaseGetTwoPageSets) {
    Pictures("Trip", 2);
    Pictures("trip", 1);
    Template(TextField::PageLinks, "[#BACKPAGE#|#NEXTPAGE#]");
    StartRun(engine);
    const std::string upper = Page("Trip/index.html"), lower = Page("trip/index.html");
    EXPECT_EQ(Count(upper, "<TD"), 2u);
    EXPECT_EQ(Count(lower, "<TD"), 1u);
    EXPECT_TRUE(upper.ends_with("</TR></TABLE>\r\n\r\n"));
    EXPECT_TRUE(lower.ends_with("</TR></TABLE>\r\n\r\n"));
    EXPECT_TRUE(Page("Trip/img_p02.html").starts_with("[img_p01.html|index.html]"));
    EXPECT_TRUE(Page("trip/img_p01.html").starts_with("[index.html|index.html]"));
    EXPECT_TRUE(host.overwriteAsked.empty());
}

TEST_F(PagesTest, TheLastPartialPageIsAskedAboutLikeEveryOtherPage) {
    Pictures("g", 7); // pages of 5 and 2
    Pictures("h", 3); // one page, written when its last cell is added
    options.SetText(TextField::TPerpage, "5");
    options.SetText(TextField::Col, "5");
    StartRun(engine);
    // The partial page's 2 cells confirm the 7 pictures split 5 + 2.
    ASSERT_EQ(Count(Page("g/varave_1.html"), "<TD"), 2u);
    RemoveThumbnails();

    // A second run with another header and "Yes to All": every page is new.
    Template(TextField::Header, "NEW");
    host.overwriteAnswers = {OverwriteButton::YesToAll};
    StartRun(engine);
    RemoveThumbnails();
    // Yes to All made every page, partial ones included, take the new header.
    for (const char *page : {"g/index.html", "g/varave_1.html", "h/index.html"})
        EXPECT_TRUE(Page(page).starts_with("NEW")) << page;

    // A third run answering "No" each time (only pages exist): each page is asked
    // about once, not again when its directory ends, and stays as it was.
    Template(TextField::Header, "NEWER");
    host.overwriteAsked.clear();
    StartRun(engine);
    for (const char *page : {"g/index.html", "g/varave_1.html", "h/index.html"}) {
        const std::string path = tree.str() + "/" + page;
        // Each page path appears exactly once among the questions; "NEW<" below shows the second
        // run's text, not "NEWER", survived.
        EXPECT_EQ(std::count(host.overwriteAsked.begin(), host.overwriteAsked.end(), path), 1)
            << page;
        EXPECT_TRUE(Page(page).starts_with("NEW<")) << page;
    }
}

// Back and next links skip the video, the directory and the unknown file, none of which gets an
// image page, so p01 and p05 become neighbours.
TEST_F(PagesTest, BackAndNextSkipEntriesThatGetNoImagePage) {
    Pictures("g", 1);
    tree.write("g/p02.avi", "not a video"); // a video: its cell links to it, no page
    tree.write("g/p03.jp", "unknown type"); // listed, since ".jp" is within ".jpg"
    tree.mkdir("g/p04.jpg");                // a directory named like a picture
    test::WritePicture(tree.str() + "/g/p05.jpg", 8, 6);
    Template(TextField::PageLinks, "[#BACKPAGE#|#NEXTPAGE#]");
    StartRun(engine);
    EXPECT_TRUE(Page("g/img_p01.html").starts_with("[index.html|img_p05.html]"));
    EXPECT_TRUE(Page("g/img_p05.html").starts_with("[img_p01.html|index.html]"));
}

TEST_F(PagesTest, ConvertedPicturesTakeTheirNeighboursFromTheirSourceLine) {
    tree.mkdir("g");
    tree.mkdir("both");
    test::WritePicture(tree.str() + "/g/a.jpg", 8, 6);
    test::WritePicture(tree.str() + "/g/scan.tif", 8, 6);
    test::WritePicture(tree.str() + "/g/z.jpg", 8, 6);
    // A picture beside a JPG of its own name shares that JPG's image page: the page
    // never links to itself.
    test::WritePicture(tree.str() + "/both/scan.jpg", 8, 6);
    test::WritePicture(tree.str() + "/both/scan.tif", 8, 6);
    test::WritePicture(tree.str() + "/both/z.jpg", 8, 6);
    Template(TextField::PageLinks, "[#BACKPAGE#|#NEXTPAGE#]");
    host.overwriteAnswers = {OverwriteButton::YesToAll};
    // Any overwrite question in this run is answered with Yes to All.
    StartRun(engine);
    const struct {
        const char *page, *links;
    } cases[] = {{"g/img_a.html", "[index.html|img_scan.html]"},
                 {"g/img_scan.html", "[img_a.html|img_z.html]"},
                 {"g/img_z.html", "[img_scan.html|index.html]"},
                 {"both/img_scan.html", "[index.html|img_z.html]"},
                 {"both/img_z.html", "[img_scan.html|index.html]"}};
    for (const auto &c : cases)
        EXPECT_TRUE(Page(c.page).starts_with(c.links)) << c.page << ": " << Page(c.page);
}

// A second write replaces the file rather than adding to it, and a CRLF is always appended;
// reading a missing file gives the empty string.
TEST_F(PagesTest, WholeFileWritingEndsWithOneLineBreak) {
    const std::string path = tree.str() + "/w.html";
    WriteWholeFile(path, "abc");
    WriteWholeFile(path, "x");
    EXPECT_EQ(ReadFileBytes(path), "x\r\n");
    EXPECT_EQ(ReadWholeFile(tree.str() + "/missing"), "");
}

} // namespace
} // namespace varave
