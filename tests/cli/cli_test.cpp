/*
 * Runs varave-cli end to end. CliRunner runs it with output captured, and PtySession runs it on a
 * pseudo-terminal of a chosen width. The tests check the exit statuses: 0 when done, 1 when
 * cancelled, 2 for a usage error and 3 when the target is not a directory. They also check which
 * messages go to standard output or standard error and that the list files in the program folder
 * are removed. Further tests cover the removal confirmation, loading of stored options, stopping
 * on SIGINT, the help text, warnings for non-numeric sizes, escaping of names on a terminal, and
 * the width of the progress line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PtySession.h"
#include "app/GalleryOptions.h"
#include "core/Options.h"
#include "support/CliRunner.h"
#include "support/Images.h"
#include "support/TempDir.h"

#include <algorithm>
#include <sys/wait.h>

namespace varave {
namespace {

namespace fs = std::filesystem;
using test::CliRunner;

// Each test gets its own runner and a fresh folder tree to work on.
struct CliTest : ::testing::Test {
    CliRunner cli;
    test::TempDir tree;
};

// Phase messages go to standard error, and only the closing line goes to standard output.
TEST_F(CliTest, RunPrintsPhasesOnStandardErrorAndTheEndOnStandardOutput) {
    tree.write("sub/a.txt", "x");
    tree.write("sub/deeper/b.txt", "x");
    const auto r = cli.Run({"run", tree.str(), "--set", "RemoveOld=0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Done making thumbnails.\n");
    for (const char *line :
         {"Loading Directory List - Please Wait...\n", "2 Directories Found\n",
          "Loading File List - Please Wait...\n", "Counting Thumbnails to Make...\n",
          "Making Thumbnails...\n", "0% Done\n", "Finished\n"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << " missing in\n" << r.err;
    EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/dirs.txt"));
    EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/files.txt"));
    EXPECT_FALSE(fs::exists(cli.config.path() / "varave" / "varave.ini")); // never writes the store
    // When standard error is a file, no carriage return or escape sequence is written to it.
    EXPECT_EQ(r.err.find_first_of("\r\033"), std::string::npos); // no progress line in a file
}

// Each bad command line must exit with status 2, print to standard error only, delete nothing and
// create no list file. The cases are an unknown key, a bad box value, --set without a value,
// --quality for both run and remove, an unknown --overwrite answer, a missing directory, an
// unknown command and no arguments.
TEST_F(CliTest, UsageErrorsChangeNothing) {
    tree.write("th_keep.jpg", "x");
    const std::vector<std::vector<std::string>> bad = {
        {"run", tree.str(), "--set", "NoSuchKey=1", "--yes"},
        {"run", tree.str(), "--set", "opt3=yes", "--yes"},
        {"run", tree.str(), "--set", "RemoveOld", "--yes"},
        {"run", tree.str(), "--quality", "80", "--yes"},
        {"run", tree.str(), "--overwrite", "sometimes"},
        {"remove", tree.str(), "--quality", "75", "--yes"},
        {"run"},
        {"frobnicate", tree.str()},
        {},
    };
    for (const auto &args : bad) {
        const auto r = cli.Run(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]) << ": " << r.err;
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
        EXPECT_TRUE(fs::exists(tree.path() / "th_keep.jpg"));
        EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/dirs.txt"));
    }
}

// A missing folder or a plain file as the target gives status 3 for both commands.
TEST_F(CliTest, MissingDirectoryExitsWithThree) {
    for (const char *command : {"run", "remove"}) {
        const auto r = cli.Run({command, tree.str() + "/missing"});
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find("is not a directory"), std::string::npos);
    }
    const auto file = cli.Run({"run", tree.write("plain.txt").string()});
    EXPECT_EQ(file.status, 3);
}

// Without a terminal and without --yes, removal is declined with status 0 and nothing deleted.
TEST_F(CliTest, RemoveNeedsYesWithoutATerminalAndEndsWithASummary) {
    tree.write("a/th_x.jpg", "x");
    tree.write("a/img_x.html", "x");
    tree.write("b/index.html", "x");
    tree.write("a/x.jpg", "x");
    tree.write("c/notes.txt", "x");
    auto r = cli.Run({"remove", tree.str()});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("declined"), std::string::npos);
    EXPECT_EQ(r.err.find("Removed"), std::string::npos);
    EXPECT_TRUE(fs::exists(tree.path() / "a/th_x.jpg"));

    // th_x.jpg, img_x.html and index.html are removed: 3 files in the 2 folders a and b. The
    // picture and notes.txt stay.
    r = cli.Run({"remove", tree.str(), "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.ends_with("\nRemoved 3 files in 2 folders.\n")) << r.err;
    EXPECT_FALSE(fs::exists(tree.path() / "a/th_x.jpg"));
    EXPECT_FALSE(fs::exists(tree.path() / "b/index.html"));
    EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/dirs.txt")); // deleted when the command ends
    EXPECT_TRUE(fs::exists(tree.path() / "a/x.jpg"));

    // A second pass finds nothing, and the summary then names no folders.
    r = cli.Run({"remove", tree.str(), "--yes"});
    EXPECT_TRUE(r.err.ends_with("\nRemoved 0 files.\n")) << r.err;
}

TEST_F(CliTest, RemoveWithRemoveOldUntickedDeletesNothing) {
    tree.write("th_x.jpg", "x");
    const auto r = cli.Run({"remove", tree.str(), "--yes", "--set", "RemoveOld=0"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(tree.path() / "th_x.jpg"));
    EXPECT_NE(r.err.find("Removed 0 files: the option RemoveOld is not ticked"), std::string::npos);
}

// opt2=maybe is reported as error 13 but does not stop the command. Startname, read before it,
// decides which file is removed.
TEST_F(CliTest, StoredOptionsAreReadAndLoadingErrorsReported) {
    fs::create_directories(cli.config.path() / "varave");
    test::TempDir unused;
    {
        std::ofstream ini(cli.config.path() / "varave" / "varave.ini");
        ini << "[Main]\nStartname=pic_\nopt2=maybe\n";
    }
    tree.write("pic_old.jpg", "x");
    const auto r = cli.Run({"remove", tree.str(), "--yes"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("Error: 13\nType mismatch"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(tree.path() / "pic_old.jpg")); // Startname came from the store
}

// The shell runs the program in the background with output in files. It checks up to 400 times,
// 0.02 seconds apart, for the first " - OK" line, then sends SIGINT and exits with the program's
// status.
TEST_F(CliTest, CtrlCCancelsAfterTheFileInHandAndCleansUp) {
    for (int i = 0; i < 400; ++i)
        test::WritePicture(tree.str() + "/p" + std::to_string(i) + ".jpg", 64, 48);
    const std::string out = cli.scratch.str() + "/out", err = cli.scratch.str() + "/err";
    const std::string script = cli.CommandLine({"run", tree.str(), "--set", "RemoveOld=0"}) +
                               " </dev/null >" + out + " 2>" + err +
                               " & pid=$!; for i in $(seq 400); do grep -q ' - OK' " + out +
                               " && break; sleep 0.02; done; kill -INT $pid; wait $pid; exit $?";
    const int raw = std::system(("bash -c " + test::ShellQuote(script)).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string printed = test::ReadFileBytes(out);
    EXPECT_NE(printed.find(" - OK\n"), std::string::npos);
    EXPECT_EQ(printed.find("Done making thumbnails."), std::string::npos);
    EXPECT_TRUE(test::ReadFileBytes(err).ends_with("\nCancelled.\n"));
    // Fewer than 400 lines means the run stopped before all 400 pictures were done.
    EXPECT_LT(std::count(printed.begin(), printed.end(), '\n'), 400);
    EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/dirs.txt"));
    EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/files.txt"));
}

TEST_F(CliTest, HelpAndVersion) {
    auto r = cli.Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("varave-cli run DIR"), std::string::npos);
    r = cli.Run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("varave-cli"), std::string::npos);
}

// Every key that --set accepts has its own line of explanation; the image-type boxes
// are named by the type they stand for.
TEST_F(CliTest, HelpExplainsEverySetKey) {
    const std::string help = cli.Run({"--help"}).out;
    std::vector<std::string> keys = {"RemoveOld", "DirNames"};
    // Every text field before LastDir that has a settings key can be set, along with RemoveOld,
    // DirNames and the boxes from kImageTypeCount on.
    for (int f = 0; f < static_cast<int>(TextField::LastDir); ++f)
        if (const std::string key = SettingsKey(static_cast<TextField>(f)); !key.empty())
            keys.push_back(key);
    for (int i = kImageTypeCount; i < kOptionBoxCount; ++i)
        keys.push_back("opt" + std::to_string(i));
    for (const auto &key : keys) {
        const auto at = help.find("\n  " + key + " ");
        ASSERT_NE(at, std::string::npos) << key;
        // The text after "\n  KEY " on that key's line must hold at least three spaces.
        const auto words = help.substr(at + 3 + key.size(), help.find('\n', at + 1) - at);
        EXPECT_GE(std::count(words.begin(), words.end(), ' '), 3) << key << ": " << words;
    }
    // Each image-type box is followed in the help by its caption.
    for (int i = 0; i < kImageTypeCount; ++i)
        EXPECT_NE(help.find("opt" + std::to_string(i) + " " + kImageTypeCaptions[i]),
                  std::string::npos)
            << i;
}

// The warning names the value that stays: Width keeps the last number set (90). The last case
// shows that padding around a number and "1e2" are accepted without a warning.
TEST_F(CliTest, NonNumericSizesWarnWithTheValueChosen) {
    struct Case {
        std::vector<std::string> sets;
        std::string warning; // empty: no warning at all
    };
    const std::vector<Case> cases = {
        {{"TPerpage=abc"}, "--set TPerpage=abc is not a number; TPerpage is 20 (Row 5, Col 4)"},
        {{"Row="}, "--set Row= is not a number; Row is 5"},
        {{"Col=x"}, "--set Col=x is not a number; Col is 4"},
        {{"Width=90", "Width=wide"},
         "--set Width=wide is not a number; thumbnails stay at most "
         "90 pixels wide"},
        {{"Height=tall"}, "thumbnails stay at most 160 pixels high"},
        {{"TPerpage=30", "Col= 3 ", "Width=1e2"}, ""},
    };
    for (const auto &c : cases) {
        // Removal with RemoveOld unticked deletes nothing, so only the handling of the --set
        // options is checked.
        std::vector<std::string> args = {"remove", tree.str(), "--yes", "--set", "RemoveOld=0"};
        for (const auto &set : c.sets)
            args.insert(args.end(), {"--set", set});
        const auto r = cli.Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        if (c.warning.empty()) {
            EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
        } else {
            EXPECT_NE(r.err.find("varave-cli: warning: "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.warning + "\n"), std::string::npos) << r.err;
        }
    }
}

// Names from the file system reach a terminal only as printable text; a file or a
// pipe gets them byte for byte.
TEST_F(CliTest, ControlBytesInNamesAreEscapedOnATerminalOnly) {
    struct Name {
        std::string raw, onTerminal;
    };
    const std::vector<Name> names = {
        {"red\x1b[31m\x07", R"(red\x1B[31m\x07)"},             // escape sequence and bell
        {"tab\there\x7f", R"(tab\x09here\x7F)"},               // tab and DEL
        {std::string("c1\xc2\x9b") + "2j", R"(c1\xC2\x9B2j)"}, // C1 control (CSI) in UTF-8
        {std::string("lone\xff") + "x", R"(lone\xFFx)"},       // not UTF-8 at all
        {"caf\xc3\xa9", "caf\xc3\xa9"},                        // printable UTF-8 stays
    };
    test::TempDir piped, shown;
    for (const auto &name : names) {
        test::WritePicture(piped.str() + "/" + name.raw + ".jpg", 32, 24);
        test::WritePicture(shown.str() + "/" + name.raw + ".jpg", 32, 24);
    }
    // The same options are used for both runs, so only where the output goes differs.
    const std::vector<std::string> options = {"--set", "RemoveOld=0", "--set", "opt12=0"};
    auto args = [&](const test::TempDir &dir) {
        std::vector<std::string> all = {"run", dir.str()};
        all.insert(all.end(), options.begin(), options.end());
        return all;
    };

    // One copy of the folder is run with output to a pipe, the other on an 80-column terminal.
    const auto toFile = cli.Run(args(piped));
    test::PtySession tty(cli, args(shown), 80);
    EXPECT_EQ(tty.Finish(), 0) << tty.output;
    for (const auto &name : names) {
        EXPECT_NE(toFile.out.find(name.raw + ".jpg - OK\n"), std::string::npos) << name.onTerminal;
        EXPECT_NE(tty.output.find(name.onTerminal + ".jpg - OK\n"), std::string::npos)
            << name.onTerminal << "\n"
            << tty.output;
    }
    // None of the raw control or non-UTF-8 bytes may reach the terminal anywhere.
    for (const std::string raw : {"\x1b[31m", "\x07", "\t", "\x7f", "\xc2\x9b", "\xff"})
        EXPECT_EQ(tty.output.find(raw), std::string::npos);
}

// Widths of the in-place lines drawn before and after the terminal was resized
// during the overwrite question.
TEST_F(CliTest, ProgressLineFitsTheTerminalAndFollowsAResize) {
    // Twelve pictures p10 to p21. The existing img_p16.html makes the run stop at the overwrite
    // question partway through.
    for (int i = 0; i < 12; ++i)
        test::WritePicture(tree.str() + "/p" + std::to_string(10 + i) + ".jpg", 64, 48);
    tree.write("img_p16.html", "mine");
    test::PtySession tty(cli, {"run", tree.str(), "--set", "RemoveOld=0"}, 100);
    // The terminal is narrowed to 38 columns while the question waits, and the answer "n" keeps
    // the file.
    ASSERT_TRUE(tty.WaitFor("[c]ancel")) << tty.output;
    const std::string beforeResize = tty.output;
    tty.Resize(38);
    tty.Type("n\n");
    EXPECT_EQ(tty.Finish(), 0) << tty.output;
    EXPECT_EQ(test::ReadFileBytes(tree.path() / "img_p16.html"), "mine");

    auto widest = [](const std::vector<std::string> &lines) {
        std::size_t widest = 0;
        for (const auto &line : lines)
            widest = std::max(widest, line.size());
        return widest;
    };
    // Progress bars are told apart from other in-place lines by their opening bracket, the "/12"
    // count, a percentage and the closing " left".
    auto bars = [](const std::vector<std::string> &lines) {
        std::vector<std::string> found;
        for (const auto &line : lines)
            if (line.starts_with("[") && line.find("/12  ") != std::string::npos &&
                line.find("% ") != std::string::npos && line.ends_with(" left"))
                found.push_back(line);
        return found;
    };
    const auto before = test::ProgressLines(beforeResize);
    const auto after = test::ProgressLines(tty.output.substr(beforeResize.size()));
    ASSERT_FALSE(bars(before).empty()) << beforeResize;
    ASSERT_FALSE(bars(after).empty()) << tty.output;
    EXPECT_GT(widest(bars(before)), 38u); // the bar grows with the terminal
    EXPECT_LE(widest(after), 37u);        // and never reaches the last column
    // The last bar drawn after the resize shows the run complete.
    EXPECT_NE(bars(after).back().find("12/12  100%"), std::string::npos) << bars(after).back();
}

// On a 12-column terminal, every in-place line is at most 11 characters, so the bar shrinks to
// just the count and percentage.
TEST_F(CliTest, ProgressLineFitsAVeryNarrowTerminal) {
    for (int i = 0; i < 3; ++i)
        test::WritePicture(tree.str() + "/p" + std::to_string(i) + ".jpg", 64, 48);
    test::PtySession tty(cli, {"run", tree.str(), "--set", "RemoveOld=0"}, 12);
    EXPECT_EQ(tty.Finish(), 0) << tty.output;
    const auto lines = test::ProgressLines(tty.output);
    ASSERT_FALSE(lines.empty());
    for (const auto &line : lines)
        EXPECT_LE(line.size(), 11u) << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3/3  100%"), lines.end());
}

// The overwrite question at a terminal: Enter is No, upper case counts, Cancel ends
// the run as cancelled.
TEST_F(CliTest, OverwriteAnswersAtATerminal) {
    struct Case {
        std::string typed;
        bool overwritten;
        int status;
    };
    // Each answer is typed at the first prompt. "maybe" is not an accepted answer, so the question
    // is asked again and "Y" then overwrites. "C" cancels with status 1, and the output then ends
    // with "Cancelled." and has no closing line.
    const std::vector<Case> cases = {
        {"\n", false, 0}, {"N\n", false, 0}, {"Y\n", true, 0},        {" yes \n", true, 0},
        {"A\n", true, 0}, {"O\n", false, 0}, {"maybe\nY\n", true, 0}, {"C\n", false, 1},
    };
    for (const auto &c : cases) {
        test::TempDir folder;
        test::WritePicture(folder.str() + "/p.jpg", 64, 48);
        folder.write("img_p.html", "mine");
        test::PtySession tty(cli, {"run", folder.str(), "--set", "RemoveOld=0"}, 80);
        ASSERT_TRUE(tty.WaitFor("[c]ancel")) << tty.output;
        tty.Type(c.typed);
        EXPECT_EQ(tty.Finish(), c.status) << c.typed << tty.output;
        EXPECT_EQ(test::ReadFileBytes(folder.path() / "img_p.html") != "mine", c.overwritten)
            << c.typed;
        const bool cancelled = c.status == 1;
        EXPECT_EQ(tty.output.ends_with("Cancelled.\n"), cancelled) << c.typed << tty.output;
        EXPECT_EQ(tty.output.find("Done making thumbnails.") == std::string::npos, cancelled)
            << c.typed;
    }
}

// Enter or "no" declines and keeps the file; "Y" or "YES" removes it. The summary then uses the
// singular "1 file in 1 folder".
TEST_F(CliTest, RemovalConfirmationAtATerminal) {
    for (const std::string typed : {"\n", "no\n", "Y\n", "YES\n"}) {
        test::TempDir folder;
        folder.write("th_old.jpg", "x");
        test::PtySession tty(cli, {"remove", folder.str()}, 80);
        ASSERT_TRUE(tty.WaitFor("[y/N]: ")) << tty.output;
        tty.Type(typed);
        EXPECT_EQ(tty.Finish(), 0) << tty.output;
        const bool removed = typed[0] == 'Y';
        EXPECT_EQ(fs::exists(folder.path() / "th_old.jpg"), !removed) << typed;
        EXPECT_EQ(tty.output.ends_with("Removed 1 file in 1 folder.\n"), removed) << tty.output;
    }
}

} // namespace
} // namespace varave
