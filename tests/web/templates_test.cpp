/*
 * Checks how a template path is read: ReadTemplate gives the file's text for any regular file,
 * hidden or oddly named, and the empty text for a named pipe, a folder, a missing file or an empty
 * path. A full run with hidden templates then puts header, footer and links into the index and
 * image pages. TemplatesTest turns off RemoveOld and DirNames; its Template writes a file into
 * programDir and returns the path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "run/RunDriver.h"
#include "support/EngineFixture.h"
#include "support/Images.h"
#include "web/Templates.h"

namespace varave {
namespace {

namespace fs = std::filesystem;

struct TemplatesTest : ::testing::Test, test::EngineFixture {
    TemplatesTest() {
        options.SetCheckState(CheckField::RemoveOld, 0);
        options.SetCheckState(CheckField::DirNames, 0);
    }
    std::string Template(const std::string &name, const std::string &text) {
        return programDir.write(name, text).string();
    }
};

// A template is the file the user chose: a hidden name is read like any other; what
// is not a regular file is the empty text, without waiting on a pipe.
TEST_F(TemplatesTest, TheChosenFileIsReadWhateverItsName) {
    const std::string pipe = programDir.str() + "/pipe.html";
    // Opening a FIFO for reading blocks until a writer appears, so this case shows that the pipe
    // is never opened.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const struct {
        std::string path, text;
    } cases[] = {
        {Template(".header.html", "<!-- hidden -->"), "<!-- hidden -->"},
        {Template(".site/header.html", "<!-- in a hidden folder -->"),
         "<!-- in a hidden folder -->"},
        {Template("head[1]*?.html", "<!-- odd name -->"), "<!-- odd name -->"},
        {pipe, ""},
        {programDir.str(), ""},
        {programDir.str() + "/missing.html", ""},
        {"", ""},
    };
    ::alarm(60); // reading a pipe would block: end the test instead
    // Each case replaces the Header option before it is read.
    for (const auto &c : cases) {
        options.SetText(TextField::Header, c.path);
        EXPECT_EQ(ReadTemplate(engine, TextField::Header), c.text) << c.path;
    }
    // ReadWholeFile gives the empty text for the pipe too.
    EXPECT_EQ(ReadWholeFile(pipe), "");
    ::alarm(0);
}

TEST_F(TemplatesTest, HiddenTemplatesFrameTheGeneratedPages) {
    options.SetText(TextField::Header, Template(".header.html", "<HTML><!-- top -->"));
    options.SetText(TextField::Footer, Template(".footer.html", "<!-- bottom --></HTML>"));
    options.SetText(TextField::PageLinks, Template(".links.html", "<A HREF=\"#MAINPAGE#\">Up</A>"));
    test::WritePicture(tree.str() + "/a.jpg", 8, 6);
    StartRun(engine);
    const std::string index = test::ReadFileBytes(tree.path() / "index.html");
    const std::string image = test::ReadFileBytes(tree.path() / "img_a.html");
    // rfind with position 0 tests that the page starts with the header.
    EXPECT_EQ(index.rfind("<HTML><!-- top -->", 0), 0u);
    EXPECT_NE(index.find("<!-- bottom --></HTML>\r\n"), std::string::npos);
    EXPECT_EQ(image.rfind("<HTML><!-- top -->", 0), 0u);
    // #MAINPAGE# in the hidden links template became index.html.
    EXPECT_NE(image.find("<A HREF=\"index.html\">Up</A>"), std::string::npos);
}

} // namespace
} // namespace varave
