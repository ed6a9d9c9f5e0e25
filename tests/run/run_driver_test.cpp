/*
 * Tests of the run driver, each driving StartRun on the fixture's engine and reading back what the
 * recording host was asked to show. Most tests untick RemoveOld so that no removal question comes
 * between the phases. A test cancels a run by setting host.onYield, which receives the yield's
 * number and calls CancelRun at a chosen moment. The fixture keeps the same engine and host across
 * the loop cases inside one test, so the loops clear the host's records before each run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/Paths.h"
#include "core/WorkList.h"
#include "run/RunDriver.h"
#include "support/CliRunner.h"
#include "support/EngineFixture.h"
#include "support/Images.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Halves round to even: 1/40 is 2.5 and gives 2, while 7/200 is 3.5 and gives 4; 2/3 is 66.7 and
// gives 67. The cases 5/0, 0/0 and 400/1 must each give 0.
TEST(PercentDone, RoundsHalfToEvenAndGivesZeroOnArithmeticErrors) {
    const struct {
        int done, total, percent;
    } cases[] = {{1, 40, 2}, {7, 200, 4}, {1, 3, 33}, {2, 3, 67}, {3, 3, 100},
                 {0, 5, 0},  {5, 0, 0},   {0, 0, 0},  {400, 1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(PercentDone(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

struct RunDriverTest : ::testing::Test, test::EngineFixture {
    // Presses Cancel at the second yield of the phase that shows `phase` on line one.
    void CancelDuring(const std::string &phase) {
        // The mutable `seen` is captured by value, so each CancelDuring starts counting from zero,
        // and it counts only the yields that come while line one shows the phase.
        host.onYield = [this, phase, seen = 0](int) mutable {
            if (host.line1 == phase && ++seen == 2)
                CancelRun(engine);
        };
    }
};

// Four pictures but five files: e.txt is not a known type, so the count stops at "4 Files Found".
// The directory count shows only sub, and the percents step by 25 for four thumbnails.
TEST_F(RunDriverTest, RunGoesThroughEveryPhaseAndCleansUp) {
    for (const char *f : {"a.jpg", "b.jpg", "sub/c.gif", "sub/d.jpg", "sub/e.txt"})
        tree.write(f);
    options.SetCheckState(CheckField::RemoveOld, 0);
    EXPECT_EQ(StartRun(engine), RunOutcome::Completed);

    EXPECT_EQ(host.callsStartingWith("status1:"),
              (Lines{"status1:Loading Directory List - Please Wait...",
                     "status1:Loading File List - Please Wait...",
                     "status1:Counting Thumbnails to Make...", "status1:Making Thumbnails...",
                     "status1:Finished"}));
    EXPECT_EQ(
        host.callsStartingWith("status2:"),
        (Lines{"status2:1 Directories Found", "status2:1 Files Found", "status2:2 Files Found",
               "status2:3 Files Found", "status2:4 Files Found", "status2:0% Done",
               "status2:25% Done", "status2:50% Done", "status2:75% Done", "status2:100% Done"}));
    EXPECT_EQ(host.infos, (Lines{"Done making thumbnails."}));
    EXPECT_EQ(host.drawn, 100); // the clean-up leaves the drawn bar; the next Start clears it
    EXPECT_FALSE(FileExists(programDir.str() + "/dirs.txt"));
    EXPECT_FALSE(FileExists(programDir.str() + "/files.txt"));
    EXPECT_TRUE(host.startEnabled);
    EXPECT_FALSE(host.panelVisible);
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(engine.run.CancelRequested); // stays set until the next Start
    EXPECT_EQ(engine.run.TotalCount, 0);
}

// With nothing to make, the bar never passes 0%, yet the run still reaches Finished and its one
// information box.
TEST_F(RunDriverTest, EmptyTreeStillFinishesWithTheInformationBox) {
    options.SetCheckState(CheckField::RemoveOld, 0);
    EXPECT_EQ(StartRun(engine), RunOutcome::Completed);
    EXPECT_EQ(host.line2, "0% Done");
    EXPECT_EQ(host.line1, "Finished");
    EXPECT_EQ(host.infos.size(), 1u);
}

TEST_F(RunDriverTest, CancelInAnyPhaseSkipsTheRestAndEndsNormally) {
    for (const char *f : {"a.jpg", "A/b.jpg", "B/c.jpg"})
        tree.write(f);
    options.SetCheckState(CheckField::RemoveOld, 0);
    const char *phasesCancelled[] = {"Loading Directory List - Please Wait...",
                                     "Loading File List - Please Wait...",
                                     "Counting Thumbnails to Make...", "Making Thumbnails..."};
    // Because host.calls is cleared on each pass, the line before "Finished" is the phase that was
    // cancelled. This shows that the driver jumps from there straight to the end.
    for (const std::string phase : phasesCancelled) {
        SCOPED_TRACE(phase);
        host.calls.clear();
        host.infos.clear();
        CancelDuring(phase);
        EXPECT_EQ(StartRun(engine), RunOutcome::Cancelled);
        const Lines phases = host.callsStartingWith("status1:");
        ASSERT_GE(phases.size(), 2u);
        EXPECT_EQ(phases[phases.size() - 2], "status1:" + phase);
        EXPECT_EQ(phases.back(), "status1:Finished");
        EXPECT_EQ(host.infos, (Lines{"Done making thumbnails."}));
        EXPECT_FALSE(FileExists(programDir.str() + "/dirs.txt"));
        EXPECT_FALSE(FileExists(programDir.str() + "/files.txt"));
    }
}

TEST_F(RunDriverTest, CountDirectoryImagesCountsKnownTypesOfOneDirectoryAsSpelled) {
    {
        // The inner block closes the writer, so files.txt is complete before CountDirectoryImages
        // reads it.
        WorkListWriter files(programDir.str() + "/files.txt");
        for (const char *line : {"/g/A/1.jpg", "/g/a/2.MPG", "/g/A/3.txt", "/g/A/sub/4.jpg", "",
                                 "/g/A/5.AVI", "/g/B/6.jpg"})
            files.WriteLine(line);
    }
    options.SetText(TextField::TPerpage, "1");
    // Matching is case-sensitive and covers one directory only. "/g/A" counts 1.jpg and 5.AVI but
    // not 3.txt or sub/4.jpg, and "/g/b" finds nothing. With one per page, pages equal the count,
    // but never fall below 1.
    const struct {
        const char *dir, *withSlash;
        int count, pages;
    } cases[] = {{"/g/A", "/g/A/", 2, 2},
                 {"/g/a/", "/g/a/", 1, 1},
                 {"/g/B/", "/g/B/", 1, 1},
                 {"/g/b", "/g/b/", 0, 1},
                 {"/nowhere", "/nowhere/", 0, 1}};
    for (const auto &c : cases) {
        std::string dir = c.dir;
        // The directory is passed by reference and comes back with a trailing slash added.
        EXPECT_EQ(CountDirectoryImages(engine, dir), c.count) << c.dir;
        EXPECT_EQ(dir, c.withSlash);
        EXPECT_EQ(engine.page.PageCount, c.pages) << c.dir;
    }
}

TEST_F(RunDriverTest, WorkListsThatCannotBeWrittenEndTheRunAsCancelled) {
    test::WritePicture(tree.str() + "/a.jpg", 8, 6);
    options.SetCheckState(CheckField::RemoveOld, 0);
    for (const char *list : {"dirs.txt", "files.txt"}) {
        SCOPED_TRACE(list);
        host.errors.clear();
        host.infos.clear();
        const fs::path blocker = programDir.mkdir(list); // a folder where the list goes
        EXPECT_EQ(StartRun(engine), RunOutcome::Cancelled);
        EXPECT_EQ(host.errors,
                  (std::vector<std::pair<int, std::string>>{{75, "Path/File access error"}}));
        EXPECT_TRUE(host.infos.empty()); // no "Done making thumbnails."
        EXPECT_FALSE(fs::exists(tree.path() / "th_a.jpg"));
        EXPECT_EQ(host.line1, "Finished");
        EXPECT_TRUE(host.startEnabled);
        fs::remove(blocker);
    }
    // Once the blocker is gone, the same engine completes a run, so a failed list leaves nothing
    // behind that stops the next Start.
    EXPECT_EQ(StartRun(engine), RunOutcome::Completed);
    EXPECT_TRUE(fs::exists(tree.path() / "th_a.jpg"));
}

// The CLI maps the cancelled outcome to exit status 1 and prints the error number and message on
// stderr.
TEST(RunDriverCli, AFailedWorkListMakesTheCommandExitAsCancelled) {
    test::CliRunner cli;
    test::TempDir tree;
    test::WritePicture(tree.str() + "/a.jpg", 8, 6);
    cli.data.mkdir("varave/files.txt");
    const test::CliResult result = cli.Run({"run", tree.str()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("75"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Path/File access error"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("Done making thumbnails."), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(tree.path() / "th_a.jpg"));
}

TEST_F(RunDriverTest, ACancelDuringAVideoCaptureAddsNoCell) {
    const std::string video = tree.str() + "/clip.avi";
    ASSERT_EQ(std::system(("ffmpeg -y -loglevel quiet -f lavfi -i testsrc=size=64x48:rate=25 "
                           "-t 1 " +
                           test::ShellQuote(video) + " >/dev/null 2>&1")
                              .c_str()),
              0);
    options.SetCheckState(CheckField::RemoveOld, 0);
    bool cancelled = false;
    // The flag keeps CancelRun to a single call, at the first yield after a "Converting" line,
    // while the video frame is being captured.
    host.onYield = [&](int) {
        if (!cancelled && !host.runLog.empty() && host.runLog.back().starts_with("Converting")) {
            cancelled = true;
            CancelRun(engine);
        }
    };
    EXPECT_EQ(StartRun(engine), RunOutcome::Cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(fs::exists(tree.path() / "index.html"));
    EXPECT_FALSE(fs::exists(tree.path() / "clip.jpg")); // the frame JPG is gone too
}

TEST_F(RunDriverTest, RemovalRunsOnlyWhenTickedAndConfirmed) {
    const struct {
        bool ticked, confirmed, removed;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    // The old thumbnail is written again on each pass, so each case starts with it in place.
    // Removal needs both the tick and the confirmation, and the question is only asked when the
    // box is ticked.
    for (const auto &c : cases) {
        tree.write("sub/th_old.jpg", "x");
        options.SetCheckState(CheckField::RemoveOld, c.ticked ? 1 : 0);
        host.removalAnswer = c.confirmed;
        host.calls.clear();
        StartRun(engine);
        EXPECT_EQ(!FileExists(tree.str() + "/sub/th_old.jpg"), c.removed);
        EXPECT_EQ(host.callsStartingWith("confirmRemoval").size(), c.ticked ? 1u : 0u);
    }
}

TEST_F(RunDriverTest, EachRunStartsWithoutAnEarlierOverwriteAnswer) {
    engine.run.OverwriteMode = kOverwriteYesToAll;
    options.SetCheckState(CheckField::RemoveOld, 0);
    int seen = -1;
    // Yield 1 is the first of the run, so the answer left over from earlier is already cleared
    // before any work starts.
    host.onYield = [&](int n) {
        if (n == 1)
            seen = engine.run.OverwriteMode;
    };
    StartRun(engine);
    EXPECT_EQ(seen, kOverwriteUnanswered);
    EXPECT_EQ(engine.run.OverwriteMode, kOverwriteUnanswered);
}

} // namespace
} // namespace varave
