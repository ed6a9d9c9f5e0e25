// Decoding ahead on worker threads: a run with several decoding threads shows, asks,
// logs and writes exactly what a run on the run thread alone does.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <vips/vips8>

#include "imaging/ImagingLibrary.h"
#include "run/DecodeAhead.h"
#include "run/RunDriver.h"
#include "support/CliRunner.h"
#include "support/EngineFixture.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Button = OverwriteButton;

// A picture whose colours follow `seed`, so that every file of a tree has content of
// its own (a thumbnail made from the wrong file shows in the bytes).
vips::VImage Pattern(int width, int height, int seed) {
    vips::VImage xy = vips::VImage::xyz(width, height);
    return (xy[0] * (200.0 / width) + seed * 17 % 55)
        .bandjoin(xy[1] * (150.0 / height) + seed * 29 % 100)
        .bandjoin((xy[0] + xy[1]) * (60.0 / (width + height)) + seed * 41 % 190)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

void WritePattern(const fs::path &path, int width, int height, int seed) {
    fs::create_directories(path.parent_path());
    const std::string format = path.extension().string();
    const vips::VImage image = Pattern(width, height, seed);
    if (format == ".jpg" || format == ".tif")
        image.write_to_file(path.c_str());
    else
        image.magicksave(path.c_str(),
                         vips::VImage::option()->set("format", format.substr(1).c_str()));
}

std::string Bytes(const fs::path &path) {
    return test::ReadFileBytes(path);
}

// Every kind of file a run meets: good JPG and GIF pictures, a damaged one, a file that
// is no picture, a BMP to convert, a TIF beside its JPG, a video, thumbnails of an
// earlier run, two folders. With an empty prefix the GIF's thumbnail replaces b.jpg,
// a picture the run reaches later.
void MakeMixedTree(const fs::path &root) {
    int seed = 0;
    for (const char *name :
         {"a.jpg", "b.gif", "b.jpg", "e.jpg", "e.tif", "sub/g0.jpg", "sub/g1.jpg", "sub/g2.jpg",
          "sub/g3.jpg", "sub/g4.gif", "sub/g5.jpg", "sub/g6.jpg"})
        WritePattern(root / name, 300 + 7 * seed, 200 + 5 * seed, seed), ++seed;
    WritePattern(root / "d.bmp", 180, 240, ++seed);
    for (const char *name : {"th_a.jpg", "th_b.jpg", "th_e.jpg", "sub/th_g0.jpg", "sub/th_g3.jpg"})
        WritePattern(root / name, 40, 30, ++seed);
    const std::string good = Bytes(root / "a.jpg");
    std::ofstream(root / "c.jpg", std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(root / "sub/g2x.jpg", std::ios::binary) << "not a picture";
    const std::string video = (root / "f.avi").string();
    ASSERT_EQ(std::system(("ffmpeg -y -loglevel quiet -f lavfi -i testsrc=size=64x48:rate=25 "
                           "-t 1 " +
                           test::ShellQuote(video) + " >/dev/null 2>&1")
                              .c_str()),
              0);
}

// What a run left behind and showed: every file of the tree and the program directory
// with its bytes, every host call (paths relative to the tree) and every thumbnail.
struct RunRecord {
    RunOutcome outcome{};
    std::map<std::string, std::string> files;
    Lines calls;
    std::vector<std::vector<std::uint8_t>> thumbnails;
};

std::map<std::string, std::string> FilesUnder(const fs::path &root, const std::string &label) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[label + fs::relative(entry.path(), root).string()] = Bytes(entry.path());
    return files;
}

struct RunScript {
    std::vector<Button> answers;
    int jobs = 1;
    std::string prefix = "th_";
    // Presses Cancel at the yield after this run-log line, when given.
    std::string cancelAfterLog = "";
};

// Copies the tree into a fresh engine's folder and runs it.
RunRecord RunCopy(const fs::path &master, const RunScript &script) {
    test::EngineFixture f;
    // Under the same name each time: page headings show the folder's name.
    fs::copy(master, f.tree.path() / "gallery", fs::copy_options::recursive);
    // A pipe named like a picture: no thread may block opening it.
    EXPECT_EQ(::mkfifo((f.tree.path() / "gallery/sub/g5x.jpg").c_str(), 0644), 0);
    f.Select("gallery");
    f.options.SetCheckState(CheckField::RemoveOld, 0);
    f.engine.decodeJobs = script.jobs;
    f.options.SetText(TextField::Startname, script.prefix);
    f.host.overwriteAnswers.assign(script.answers.begin(), script.answers.end());
    if (!script.cancelAfterLog.empty())
        f.host.onYield = [&](int) {
            if (!f.engine.run.CancelRequested && !f.host.runLog.empty() &&
                f.host.runLog.back() == script.cancelAfterLog)
                CancelRun(f.engine);
        };
    RunRecord record;
    record.outcome = StartRun(f.engine);
    // The tree's own path (in prompts and page headings) differs from copy to copy.
    const auto relative = [root = f.tree.str()](std::string text) {
        for (auto at = text.find(root); at != std::string::npos; at = text.find(root, at))
            text.replace(at, root.size(), "<tree>");
        return text;
    };
    for (auto [name, bytes] : FilesUnder(f.tree.path(), "tree/"))
        record.files[name] = relative(bytes);
    record.files.merge(FilesUnder(f.programDir.path(), "program/"));
    for (const std::string &call : f.host.calls)
        record.calls.push_back(relative(call));
    for (const RgbImage &thumbnail : f.host.thumbnails)
        record.thumbnails.push_back(thumbnail.pixels);
    return record;
}

void ExpectSameRun(const RunRecord &serial, const RunRecord &parallel) {
    EXPECT_EQ(serial.outcome, parallel.outcome);
    EXPECT_EQ(serial.calls, parallel.calls);
    EXPECT_TRUE(serial.thumbnails == parallel.thumbnails);
    EXPECT_EQ(serial.files.size(), parallel.files.size());
    for (const auto &[name, bytes] : serial.files) {
        const auto found = parallel.files.find(name);
        ASSERT_NE(found, parallel.files.end()) << name << " is missing";
        EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
}

// The decode-ahead workers among this process's threads, by their status files.
std::vector<fs::path> DecodeThreads() {
    std::vector<fs::path> threads;
    for (const auto &task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::ifstream(task.path() / "comm") >> name;
        if (name == kDecodeThreadName)
            threads.push_back(task.path() / "status");
    }
    return threads;
}

int RunningDecodeThreads() {
    return static_cast<int>(DecodeThreads().size());
}

// True when the thread blocks SIGINT (its "SigBlk:" mask has the signal's bit).
bool BlocksInterrupt(const fs::path &status) {
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("SigBlk:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
    return false;
}

struct DecodeAheadTest : ::testing::Test {
    test::TempDir master;
    void SetUp() override {
        ASSERT_TRUE(ImagingLibrary::Initialize("varave"));
        MakeMixedTree(master.path());
    }
};

TEST_F(DecodeAheadTest, ManyThreadsShowAskLogAndWriteWhatTheRunThreadAloneDoes) {
    const struct {
        const char *name;
        std::vector<Button> answers;
        const char *prefix = "th_";
    } scripts[] = {
        {"yes and no by turns",
         {Button::Yes, Button::No, Button::Yes, Button::No, Button::Yes, Button::Closed,
          Button::Yes, Button::Yes, Button::No}},
        {"yes to all", {Button::YesToAll}},
        {"no to all", {Button::No, Button::NoToAll}},
        {"cancel in the prompt", {Button::Yes, Button::Yes, Button::Cancel}},
        {"empty prefix, pictures replaced", {Button::YesToAll}, ""},
    };
    for (const auto &script : scripts) {
        SCOPED_TRACE(script.name);
        const RunRecord serial = RunCopy(master.path(), {script.answers, 1, script.prefix});
        const RunRecord parallel = RunCopy(master.path(), {script.answers, 4, script.prefix});
        ExpectSameRun(serial, parallel);
        EXPECT_GT(serial.thumbnails.size(), 2u); // the run made thumbnails at all
    }
}

TEST_F(DecodeAheadTest, ADamagedPicturesErrorBoxComesBetweenTheRightLogLines) {
    const RunRecord parallel = RunCopy(master.path(), {{Button::YesToAll}, 4});
    const auto &calls = parallel.calls;
    const auto error = std::find(calls.begin(), calls.end(), "error:481:Invalid picture");
    ASSERT_NE(error, calls.end());
    const auto before = std::find(calls.begin(), calls.end(), "log:b.jpg - OK");
    const auto after = std::find(calls.begin(), calls.end(), "log:d.jpg - OK");
    EXPECT_LT(before, error);
    EXPECT_LT(error, after);
    // Nothing was logged for the damaged picture itself, and nothing else in between.
    EXPECT_EQ(std::count_if(before + 1, after,
                            [](const std::string &c) {
                                return c.starts_with("log:") || c.starts_with("error:");
                            }),
              1);
    // The file that is not a picture at all gets its box between its neighbours too.
    const auto second = std::find(error + 1, calls.end(), "error:481:Invalid picture");
    EXPECT_LT(std::find(calls.begin(), calls.end(), "log:g2.jpg - OK"), second);
    EXPECT_LT(second, std::find(calls.begin(), calls.end(), "log:g3.jpg - OK"));
    // So does the pipe, which no thread opened (the run would hang otherwise).
    const auto boxes = std::count_if(calls.begin(), calls.end(),
                                     [](const std::string &c) { return c.starts_with("error:"); });
    EXPECT_EQ(boxes, 3);
}

TEST_F(DecodeAheadTest, CancelAtALineLeavesTheFilesASerialRunLeaves) {
    for (const char *line : {"a.jpg - OK", "e.jpg - OK", "g1.jpg - OK", "g5.jpg - OK"}) {
        SCOPED_TRACE(line);
        const RunRecord serial = RunCopy(master.path(), {{Button::YesToAll}, 1, "th_", line});
        const RunRecord parallel = RunCopy(master.path(), {{Button::YesToAll}, 4, "th_", line});
        EXPECT_EQ(serial.outcome, RunOutcome::Cancelled);
        ExpectSameRun(serial, parallel);
    }
}

TEST_F(DecodeAheadTest, WorkersRunDuringThePhaseAndNoneIsLeftAfterTheRun) {
    test::EngineFixture f;
    fs::copy(master.path(), f.tree.path(), fs::copy_options::recursive);
    f.options.SetCheckState(CheckField::RemoveOld, 0);
    f.engine.decodeJobs = 3;
    int mostSeen = 0;
    bool interruptBlocked = true;
    f.host.onYield = [&](int) {
        const auto threads = DecodeThreads();
        mostSeen = std::max(mostSeen, static_cast<int>(threads.size()));
        // Ctrl-C must reach the run thread, where it interrupts a terminal question.
        for (const auto &status : threads)
            interruptBlocked = interruptBlocked && BlocksInterrupt(status);
    };
    StartRun(f.engine);
    EXPECT_EQ(mostSeen, 3);
    EXPECT_TRUE(interruptBlocked);
    EXPECT_EQ(RunningDecodeThreads(), 0);
    EXPECT_EQ(f.engine.decodeAhead, nullptr);

    // The same after a cancel in the middle of the phase.
    f.host.runLog.clear();
    f.host.onYield = [&](int) {
        mostSeen = std::max(mostSeen, RunningDecodeThreads());
        if (f.host.runLog.size() == 3 && !f.engine.run.CancelRequested)
            CancelRun(f.engine);
    };
    mostSeen = 0;
    EXPECT_EQ(StartRun(f.engine), RunOutcome::Cancelled);
    EXPECT_EQ(mostSeen, 3);
    EXPECT_EQ(RunningDecodeThreads(), 0);
}

TEST_F(DecodeAheadTest, APictureChangedAfterItsDecodeOrANewBoxIsDecodedAgain) {
    test::EngineFixture f;
    const std::string a = f.tree.str() + "/a.jpg", b = f.tree.str() + "/b.jpg";
    WritePattern(a, 320, 240, 1);
    WritePattern(b, 320, 240, 2);
    const Lines lines = {a, b};
    for (int round = 0; round < 5; ++round) {
        DecodeAhead ahead(f.engine, lines, 2);
        ahead.MoveTo(0);
        EXPECT_EQ(ahead.Take(a).width, 160);
        // Replaced as the run replaces files: a new file renamed over the old name.
        WritePattern(f.tree.str() + "/new.jpg", 100, 300, 3);
        fs::rename(f.tree.str() + "/new.jpg", b);
        ahead.MoveTo(1);
        const RgbImage picture = ahead.Take(b);
        EXPECT_EQ(picture.width, 53);
        EXPECT_EQ(picture.height, 160);
        WritePattern(b, 320, 240, 2);
    }
    // The box changed while the pictures were decoded ahead.
    DecodeAhead ahead(f.engine, lines, 2);
    ahead.MoveTo(0);
    f.options.SetText(TextField::Width, "80");
    EXPECT_EQ(ahead.Take(a).width, 80);
    ahead.MoveTo(1);
    EXPECT_EQ(ahead.Take(b).width, 80);
}

TEST(DecodeThreadCount, OnePerCoreThisProcessMayUseUnlessAsked) {
    EXPECT_EQ(DecodeThreadCount(1), 1);
    EXPECT_EQ(DecodeThreadCount(5), 5);
    EXPECT_EQ(DecodeThreadCount(0), DecodeThreadCount(-1));
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(DecodeThreadCount(0), CPU_COUNT(&before));
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(DecodeThreadCount(0), 1); // as under "taskset -c 0"
    sched_setaffinity(0, sizeof before, &before);
}

} // namespace
} // namespace varave
