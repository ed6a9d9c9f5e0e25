// Gallery runs and the removal tool started from the window.
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

#include "support/CliRunner.h"
#include "support/Images.h"
#include "ui/ProcessingDialog.h"
#include "ui/UiFixture.h"
#include "ui/WidgetHost.h"

namespace varave::test {
namespace {

namespace fs = std::filesystem;

// A small gallery: pictures at the top, in a sub-folder and in a nested one.
void MakeGallery(const fs::path &root) {
    // Six pictures with mixed extensions and letter case (JPG, jpeg, gif), spread over three
    // levels, one of them a folder name with a space.
    fs::create_directories(root / "beach" / "day 2");
    WritePicture((root / "cat.jpg").string(), 320, 240);
    WritePicture((root / "dog.gif").string(), 90, 200);
    WritePicture((root / "Zebra.JPG").string(), 640, 480);
    WritePicture((root / "beach" / "sand.jpg").string(), 500, 100);
    WritePicture((root / "beach" / "waves.jpeg").string(), 150, 150);
    WritePicture((root / "beach" / "day 2" / "sun.jpg").string(), 200, 300);
}

// Maps each regular file's path, relative to root, to its bytes. std::map keeps the names sorted,
// which the ordered list in the removal test relies on.
std::map<std::string, std::string> Snapshot(const fs::path &root) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadFileBytes(entry.path());
    return files;
}

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline, so a final newline adds no empty last element.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct RunFixture : WindowFixture {
    // The window opens as the fixture is built and reads the store at that point.
    std::unique_ptr<ui::MainWindow> window = Open();
    std::vector<std::string> runLog; // non-empty current-file lines, in order

    RunFixture() {
        window->host().onRunLog = [this](const std::string &line) {
            if (!line.empty())
                runLog.push_back(line);
        };
    }
    QPushButton *Button(const char *name) { return window->findChild<QPushButton *>(name); }
    void Start(const fs::path &folder) {
        window->SelectFolder(QString::fromStdString(folder.string()));
        // The run has ended by the time StartRun returns, so the tests check results straight
        // after.
        window->StartRun();
    }
    // dirs.txt and files.txt in the program folder are the run's work lists. They must be gone
    // after both finished and cancelled runs.
    bool WorkListsGone() const {
        return !fs::exists(programDir.path() / "dirs.txt") &&
               !fs::exists(programDir.path() / "files.txt");
    }
};

// The gallery is rebuilt at the same path so that the command-line run sees the same tree. Its
// standard output must equal the window's run-log lines followed by the texts of its message
// boxes, and every file must match byte for byte.
TEST(WindowRun, MakesTheSameFilesAndRunLogAsTheCommandLine) {
    TempDir place;
    const fs::path gallery = place.path() / "gallery";
    MakeGallery(gallery);
    RunFixture f;
    f.Start(gallery);
    const auto windowFiles = Snapshot(gallery);
    std::vector<std::string> windowOutput = f.runLog;
    for (const Box &box : f.dialogs.boxes)
        windowOutput.push_back(box.text.toStdString());
    EXPECT_TRUE(f.WorkListsGone());
    EXPECT_TRUE(f.Button("Command1")->isEnabled());
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].text, "Done making thumbnails.");
    // One log line for each of the six pictures.
    EXPECT_EQ(f.runLog.size(), 6u);
    EXPECT_TRUE(windowFiles.count("th_cat.jpg"));
    EXPECT_TRUE(windowFiles.count("beach/day 2/th_sun.jpg"));

    // The same tree, at the same place, made again by varave-cli.
    fs::remove_all(gallery);
    MakeGallery(gallery);
    CliRunner cli;
    const CliResult result = cli.Run({"run", gallery.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out), windowOutput);
    const auto cliFiles = Snapshot(gallery);
    ASSERT_EQ(windowFiles.size(), cliFiles.size());
    for (const auto &[name, bytes] : cliFiles) {
        ASSERT_TRUE(windowFiles.count(name)) << name;
        EXPECT_TRUE(windowFiles.at(name) == bytes) << name << " differs";
    }
}

TEST(WindowRun, CancelStopsAfterTheFileInHand) {
    TempDir place;
    MakeGallery(place.path());
    RunFixture f;
    f.window->host().onRunLog = [&f](const std::string &line) {
        if (!line.empty()) {
            f.runLog.push_back(line);
            if (f.runLog.size() == 1)
                f.Button("Command2")->click(); // pressed while the first file is shown
        }
    };
    f.Start(place.path());
    ASSERT_EQ(f.runLog.size(), 1u);
    int thumbnails = 0;
    for (const auto &[name, bytes] : Snapshot(place.path()))
        thumbnails += name.find("th_") != std::string::npos;
    EXPECT_EQ(thumbnails, 1);
    EXPECT_TRUE(f.WorkListsGone());
    EXPECT_TRUE(f.Button("Command1")->isEnabled());
    EXPECT_FALSE(f.Button("Command2")->isEnabled());
}

TEST(WindowRun, ClosingDuringARunCancelsItThenCloses) {
    TempDir place;
    MakeGallery(place.path());
    RunFixture f;
    f.window->show();
    bool refused = false;
    f.window->host().onRunLog = [&](const std::string &line) {
        if (!line.empty() && f.runLog.empty()) {
            f.runLog.push_back(line);
            // close() returns false during the run, and the run then ends as cancelled. The window
            // closes only once events are processed afterwards, and it still saves options and
            // removes the temporary files.
            refused = !f.window->close(); // the window's close button during the run
        }
    };
    f.Start(place.path());
    EXPECT_TRUE(refused) << "the window stays until the run has ended";
    EXPECT_TRUE(f.dialogs.boxes.empty()) << "no \"Done\" box for a window that is closing";
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(f.runLog.size(), 1u);
    EXPECT_EQ(f.Stored("Width"), "160") << "options saved as at every close";
    EXPECT_TRUE(f.WorkListsGone());
    EXPECT_FALSE(fs::exists(f.programDir.path() / "tmpthumb.bmp"));
}

TEST(WindowRun, SectionsAreLockedWhileTheRunIsOn) {
    TempDir place;
    WritePicture((place.path() / "a.jpg").string(), 50, 50);
    RunFixture f;
    f.window->SelectSection(ui::kCreateThumbnails);
    // The timer fires during the run, and each of the three section changes is refused with the
    // same message. The entry that would open a web address opens nothing.
    QTimer::singleShot(0, f.window.get(), [&f] {
        // Runs inside the run's first yield, as a click would.
        for (int entry : {ui::kPageOptions, ui::kHelpEntry, ui::kOurSite})
            f.window->SelectSection(entry);
    });
    f.Start(place.path());
    EXPECT_EQ(f.window->currentSection(), ui::kCreateThumbnails);
    EXPECT_TRUE(f.dialogs.opened.empty());
    const std::vector<QString> expected(3,
                                        "You can not switch sections while creating thumbnails!");
    std::vector<QString> texts = f.dialogs.Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(std::vector<QString>(texts.begin(), texts.begin() + 3), expected);
    EXPECT_EQ(texts[3], "Done making thumbnails.");
    f.window->SelectSection(ui::kPageOptions);
    EXPECT_EQ(f.window->currentSection(), ui::kPageOptions) << "free again after the run";
}

TEST(WindowRun, OverwritePromptAnswersReachTheRun) {
    TempDir place;
    WritePicture((place.path() / "a.gif").string(), 50, 50);
    WritePicture((place.path() / "b.gif").string(), 50, 50);
    place.write("th_a.jpg", "mine");
    place.write("th_b.jpg", "mine too");
    RunFixture f;
    // These options only take effect when the window is opened again. Replacing the window also
    // loses the fixture's run-log hook, so the hook is set again.
    f.store.Set("opt2", "0");  // GIF pictures only, so the thumbnails are not listed
    f.store.Set("opt11", "0"); // no thumbnail pages
    f.store.Set("opt12", "0"); // no image pages
    f.window = f.Open();
    f.window->host().onRunLog = [&f](const std::string &line) {
        if (!line.empty())
            f.runLog.push_back(line);
    };
    // No for th_a.jpg keeps "mine" and logs SKIPPED. Yes for th_b.jpg writes a new thumbnail over
    // it.
    f.dialogs.overwriteAnswers = {OverwriteButton::No, OverwriteButton::Yes};
    f.Start(place.path());
    ASSERT_EQ(f.dialogs.overwriteAsked.size(), 2u);
    EXPECT_EQ(f.dialogs.overwriteAsked[0].toStdString(), (place.path() / "th_a.jpg").string());
    EXPECT_EQ(f.runLog, (std::vector<std::string>{"a.gif - SKIPPED", "b.gif - OK"}));
    EXPECT_EQ(ReadFileBytes(place.path() / "th_a.jpg"), "mine");
    EXPECT_NE(ReadFileBytes(place.path() / "th_b.jpg"), "mine too");
}

TEST(RemovalTool, ConfirmedRemovalClearsGeneratedFilesBehindTheProcessingWindow) {
    TempDir place;
    for (const char *name : {"th_cat.jpg", "img_cat.html", "index.html", "cat.jpg", "notes",
                             "sub/TH_Dog.JPG", "sub/dog.jpg", "sub/myindex.html"})
        place.write(name, "x");
    RunFixture f;
    f.window->SelectFolder(QString::fromStdString(place.str()));

    // A No answer removes nothing and writes no dirs.txt, but the example list is still shown,
    // built from the default names.
    f.dialogs.removalAnswer = false;
    f.window->RunRemovalTool();
    EXPECT_EQ(Snapshot(place.path()).size(), 8u) << "No leaves everything";
    EXPECT_FALSE(fs::exists(f.programDir.path() / "dirs.txt"));
    ASSERT_EQ(f.dialogs.removalExamples.size(), 1u);
    EXPECT_EQ(f.dialogs.removalExamples[0],
              "index.html\r\nth_name.jpg\r\nimg_name.html\r\nvarave_name.html");

    f.dialogs.removalAnswer = true;
    bool processingShown = false;
    // Runs during the removal, so it sees the processing window while it is open.
    QTimer::singleShot(0, f.window.get(), [&] {
        auto *processing = f.window->findChild<ui::ProcessingDialog *>();
        processingShown = processing && processing->isVisible();
    });
    f.window->RunRemovalTool();
    EXPECT_TRUE(processingShown);
    EXPECT_EQ(f.window->findChild<ui::ProcessingDialog *>(), nullptr) << "closed at the end";
    std::vector<std::string> left;
    for (const auto &[name, bytes] : Snapshot(place.path()))
        left.push_back(name);
    // The TH_ and .JPG name is removed even though its case differs. myindex.html stays, so the
    // index name must match the whole file name.
    EXPECT_EQ(left,
              (std::vector<std::string>{"cat.jpg", "notes", "sub/dog.jpg", "sub/myindex.html"}));
    EXPECT_TRUE(f.dialogs.boxes.empty()) << "the tool ends without a message";
}

TEST(RemovalTool, CancelInTheProcessingWindowStopsWithinOneEntry) {
    TempDir place;
    for (int i = 0; i < 6; ++i)
        place.write("th_" + std::to_string(i) + ".jpg", "x");
    RunFixture f;
    f.dialogs.removalAnswer = true;
    f.window->SelectFolder(QString::fromStdString(place.str()));
    f.window->host().onRunLog = [&f](const std::string &line) {
        // Clicking Cancel at the first line stops the tool after that one deletion, so 6 − 1 = 5
        // files remain.
        f.runLog.push_back(line); // the path of each file just before it is deleted
        if (auto *processing = f.window->findChild<ui::ProcessingDialog *>())
            processing->cancelButton()->click();
    };
    f.window->RunRemovalTool();
    EXPECT_EQ(f.runLog.size(), 1u);
    EXPECT_EQ(Snapshot(place.path()).size(), 5u);
}

} // namespace
} // namespace varave::test
