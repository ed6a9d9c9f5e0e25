/*
 * Checks the directory map tool, which writes an HTML page linking every file with an extension
 * under a directory, grouped under one heading per directory, between optional header and footer
 * files. The fixture takes its settings from the engine options; Map reads back the written
 * output. Lines end in CRLF, and files in the top directory come under the heading "Root". MapLink
 * and MapDirectoryText are also tested on their own, along with escaping, refusal to overwrite,
 * and cancellation.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/EngineFixture.h"
#include "tools/DirectoryMap.h"

namespace varave {
namespace {

namespace fs = std::filesystem;

struct DirectoryMapTest : ::testing::Test, test::EngineFixture {
    DirectoryMapSettings settings = InitialDirectoryMapSettings(options);
    // Reads the map from settings.output, which by default is dirmap.html in the tree.
    std::string Map() const { return test::ReadFileBytes(settings.output); }
};

TEST_F(DirectoryMapTest, RootFilesComeUnderRootAndFilesWithoutExtensionAreLeftOut) {
    tree.write("b.txt", "x");
    tree.write("A.jpg", "x");
    tree.write("README", "x");
    EXPECT_EQ(settings.output, tree.str() + "/dirmap.html");
    ASSERT_EQ(CreateDirectoryMap(engine, settings), MapOutcome::Written);
    // With no header or footer files, only a bare CRLF stands where each would go, at the start
    // and at the end. README has no extension and is left out.
    EXPECT_EQ(Map(), "\r\n<BR><BR><B>Root</B><BR>\r\n"
                     "<A HREF=\"A.jpg\">A.jpg</A><BR>\r\n"
                     "<A HREF=\"b.txt\">b.txt</A><BR>\r\n\r\n");
}

TEST_F(DirectoryMapTest, EachDirectoryGetsOneHeadingBetweenHeaderAndFooter) {
    tree.write("a.txt", "x");
    tree.write("img/one.jpg", "x");
    tree.write("img/two.jpg", "x");
    tree.write("img/sub/three.gif", "x");
    tree.write("web/page.html", "x");
    programDir.write("header.html", "<HTML>");
    programDir.write("footer.html", "</HTML>");
    options.SetText(TextField::Header, programDir.str() + "/header.html");
    options.SetText(TextField::Footer, programDir.str() + "/footer.html");
    ASSERT_EQ(CreateDirectoryMap(engine, settings), MapOutcome::Written);
    // The expected order puts the top level first, then img/ and web/, then img/sub/, so a nested
    // directory comes after every directory of the level above it.
    EXPECT_EQ(Map(),
              "<HTML>\r\n"
              "<BR><BR><B>Root</B><BR>\r\n<A HREF=\"a.txt\">a.txt</A><BR>\r\n"
              "<BR><BR><B>img/</B><BR>\r\n<A HREF=\"img/one.jpg\">img/one.jpg</A><BR>\r\n"
              "<A HREF=\"img/two.jpg\">img/two.jpg</A><BR>\r\n"
              "<BR><BR><B>web/</B><BR>\r\n<A HREF=\"web/page.html\">web/page.html</A><BR>\r\n"
              "<BR><BR><B>img/sub/</B><BR>\r\n"
              "<A HREF=\"img/sub/three.gif\">img/sub/three.gif</A><BR>\r\n"
              "</HTML>\r\n");
}

// The root is stripped only from the start of the path. A root typed without its trailing
// separator leaves a leading "/", and a path outside the root stays whole. A link with no
// directory part gets the text "Root".
TEST_F(DirectoryMapTest, LinksAndDirectoryTexts) {
    const struct {
        const char *path, *root, *link, *directory;
    } cases[] = {
        {"/site/img/a.jpg", "/site/", "img/a.jpg", "img/"},
        {"/site/a.jpg", "/site/", "a.jpg", "Root"},
        {"/site/a.jpg", "/site", "/a.jpg", "/"}, // root typed without its separator
        {"/photos/old/photos/a.jpg", "/photos/", "old/photos/a.jpg", "old/photos/"},
        {"/elsewhere/a.jpg", "/site/", "/elsewhere/a.jpg", "/elsewhere/"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MapLink(c.path, c.root), c.link) << c.path;
        EXPECT_EQ(MapDirectoryText(MapLink(c.path, c.root)), c.directory) << c.path;
    }
}

TEST_F(DirectoryMapTest, NamesAreEscapedInLinksAndText) {
    tree.write("a&b/<x>#1.txt", "x");
    ASSERT_EQ(CreateDirectoryMap(engine, settings), MapOutcome::Written);
    // The link percent-encodes &, <, > and #, while the visible text HTML-escapes &, < and > but
    // leaves # as it is.
    EXPECT_NE(Map().find("<BR><BR><B>a&amp;b/</B><BR>\r\n"
                         "<A HREF=\"a%26b/%3Cx%3E%231.txt\">a&amp;b/&lt;x&gt;#1.txt</A><BR>"),
              std::string::npos)
        << Map();
}

TEST_F(DirectoryMapTest, RefusedOverwriteWritesNothing) {
    tree.write("a.txt", "x");
    tree.write("dirmap.html", "old map");
    host.overwriteAnswers = {OverwriteButton::No};
    // Answering No leaves the old map, writes no files.txt in the program directory and never
    // shows the panel.
    EXPECT_EQ(CreateDirectoryMap(engine, settings), MapOutcome::Refused);
    EXPECT_EQ(Map(), "old map");
    EXPECT_FALSE(fs::exists(programDir.path() / "files.txt"));
    EXPECT_FALSE(host.panelVisible);
}

TEST_F(DirectoryMapTest, CancelKeepsTheEarlierMapAndALinkIsNeverWrittenThrough) {
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        tree.write(name, "x");
    test::TempDir outside;
    const fs::path target = outside.write("map.html", "outside");
    // The output name is a symlink to a file outside the tree; neither run may write through it.
    fs::create_symlink(target, settings.output);
    host.overwriteAnswers = {OverwriteButton::Yes, OverwriteButton::Yes};
    host.onYield = [&](int) {
        // The second status line shows the current file name, so the first run cancels on reaching
        // b.txt, before the map is finished.
        if (host.statusLine2() == "b.txt")
            engine.run.CancelRequested = true;
    };
    EXPECT_EQ(CreateDirectoryMap(engine, settings), MapOutcome::Cancelled);
    EXPECT_TRUE(fs::is_symlink(settings.output));
    host.onYield = nullptr;
    // The second run asks again and replaces the link with a regular file holding the full map, so
    // the outside target keeps its text.
    EXPECT_EQ(CreateDirectoryMap(engine, settings), MapOutcome::Written);
    EXPECT_EQ(test::ReadFileBytes(target), "outside");
    EXPECT_FALSE(fs::is_symlink(settings.output));
    EXPECT_NE(Map().find("c.txt"), std::string::npos);
    EXPECT_EQ(host.overwriteAsked.size(), 2u);
}

} // namespace
} // namespace varave
