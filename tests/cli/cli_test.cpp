#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/CliRunner.h"
#include "support/Images.h"
#include "support/TempDir.h"

#include <algorithm>
#include <sys/wait.h>

namespace varave {
namespace {

namespace fs = std::filesystem;
using test::CliRunner;

struct CliTest : ::testing::Test {
    CliRunner cli;
    test::TempDir tree;
};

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
}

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

TEST_F(CliTest, MissingDirectoryExitsWithThree) {
    for (const char *command : {"run", "remove"}) {
        const auto r = cli.Run({command, tree.str() + "/missing"});
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find("is not a directory"), std::string::npos);
    }
    const auto file = cli.Run({"run", tree.write("plain.txt").string()});
    EXPECT_EQ(file.status, 3);
}

TEST_F(CliTest, RemoveNeedsYesWithoutATerminal) {
    tree.write("a/th_x.jpg", "x");
    tree.write("a/x.jpg", "x");
    auto r = cli.Run({"remove", tree.str()});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("declined"), std::string::npos);
    EXPECT_TRUE(fs::exists(tree.path() / "a/th_x.jpg"));

    r = cli.Run({"remove", tree.str(), "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(tree.path() / "a/th_x.jpg"));
    EXPECT_FALSE(fs::exists(cli.ProgramDir() + "/dirs.txt")); // deleted when the command ends
    EXPECT_TRUE(fs::exists(tree.path() / "a/x.jpg"));
}

TEST_F(CliTest, RemoveWithRemoveOldUntickedDeletesNothing) {
    tree.write("th_x.jpg", "x");
    const auto r = cli.Run({"remove", tree.str(), "--yes", "--set", "RemoveOld=0"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(tree.path() / "th_x.jpg"));
}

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
    EXPECT_TRUE(printed.ends_with("Done making thumbnails.\n"));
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

} // namespace
} // namespace varave
