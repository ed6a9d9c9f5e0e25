/*
 * Drives the three tool windows (index wizard, directory map and bad-picture finder) through their
 * child widgets, found by object name, under one shared QApplication. Each test builds a window on
 * the engine fixture's engine, acts on it, then checks the files in the fixture's temporary tree
 * and what the fixture's host recorded as infos, messages or errors. Every window gets the same
 * help callback, which stores topic numbers, so each help button is checked by the topic it
 * records. Text goes in by simulated key clicks, so a field's own input handling and correction
 * run just as they would for a user.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "support/EngineFixture.h"
#include "tools/windows/CreateIndexWindow.h"
#include "tools/windows/DirMapWindow.h"
#include "tools/windows/FindBadPicsWindow.h"

namespace varave {
namespace {

namespace fs = std::filesystem;

// Built once, on the first call. The static argc and argv must outlive the application because
// QApplication keeps a reference to argc.
QApplication &Application() {
    static int argc = 1;
    static char name[] = "toolwindows_tests";
    static char *argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it among the other statics at exit
    // would run Qt's clean-up after the libraries it needs are gone.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// EngineFixture provides the tree, host, engine and programDir that the tests below use.
struct ToolWindowsTest : ::testing::Test, test::EngineFixture {
    std::vector<int> helpTopics;
    // Records each topic in click order, so a single help click is checked as a one-element vector
    // such as {80}.
    std::function<void(int)> help = [this](int topic) { helpTopics.push_back(topic); };

    // Every test constructs widgets, and Qt needs a QApplication to exist before any QWidget is
    // created.
    ToolWindowsTest() { Application(); }

    // A missing name is a non-fatal failure that names the widget, and null is returned in that
    // case.
    template <typename W> static W *Child(QWidget &window, const char *name) {
        W *child = window.findChild<W *>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Type(QLineEdit *field, const QString &text) {
        // Selecting first makes the typed keys replace the current text rather than add to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void TypeAndLeave(QLineEdit *field, const QString &text) {
        Type(field, text);
        // Return ends the edit, and that is when the corrections checked below take place.
        QTest::keyClick(field, Qt::Key_Return);
    }
};

// Pages run from 0 to 3. Back is off on page 0 and Next is off on page 3, so three Next clicks go
// from 0 to 3 and two Back clicks return to 1.
TEST_F(ToolWindowsTest, WizardStepsWithinItsFourPagesAndBrowses) {
    tree.mkdir("photos/2001");
    CreateIndexWindow window(nullptr, engine, help);
    window.show();
    auto *back = Child<QPushButton>(window, "cmdBack");
    auto *next = Child<QPushButton>(window, "cmdNext");
    EXPECT_EQ(window.page(), 0);
    EXPECT_FALSE(back->isEnabled());
    for (int i = 0; i < 3; ++i)
        next->click();
    EXPECT_EQ(window.page(), 3);
    EXPECT_FALSE(next->isEnabled());
    back->click();
    back->click();
    EXPECT_EQ(window.page(), 1);
    EXPECT_TRUE(back->isEnabled() && next->isEnabled());

    auto *root = Child<QLineEdit>(window, "Text1");
    EXPECT_EQ(root->text().toStdString(), tree.str() + "/");
    // Command3 opens the browse frame and turns off both navigation buttons. Command1 closes the
    // frame and keeps the old root. Command2 takes the folder selected in the tree.
    Child<QPushButton>(window, "Command3")->click();
    auto *frame = Child<QGroupBox>(window, "frmBrowse");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(back->isEnabled() || next->isEnabled());
    Child<QPushButton>(window, "Command1")->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(back->isEnabled() && next->isEnabled());
    EXPECT_EQ(root->text().toStdString(), tree.str() + "/");

    Child<QPushButton>(window, "Command3")->click();
    auto *folders = Child<QTreeView>(window, "dirBrowse");
    // A folder can only be chosen by path if the tree's model is a QFileSystemModel.
    auto *model = qobject_cast<QFileSystemModel *>(folders->model());
    ASSERT_NE(model, nullptr);
    folders->setCurrentIndex(model->index(QString::fromStdString(tree.str() + "/photos/2001")));
    Child<QPushButton>(window, "Command2")->click();
    // The chosen folder comes back with a trailing slash, as the default root does.
    EXPECT_EQ(root->text().toStdString(), tree.str() + "/photos/2001/");
    EXPECT_TRUE(next->isEnabled());

    Child<QPushButton>(window, "imgHelpMe")->click();
    EXPECT_EQ(helpTopics, std::vector<int>{80});
}

TEST_F(ToolWindowsTest, WizardNumberFieldsAreCorrected) {
    CreateIndexWindow window(nullptr, engine, help);
    window.show();
    auto *rows = Child<QLineEdit>(window, "Text12");
    auto *columns = Child<QLineEdit>(window, "Text13");
    auto *perPage = Child<QLineEdit>(window, "Text2");
    EXPECT_EQ(perPage->text(), "20");
    EXPECT_EQ(Child<QLineEdit>(window, "Text10")->text(), "indexpage");
    EXPECT_EQ(Child<QLineEdit>(window, "Text3")->text(), "index.html");
    EXPECT_EQ(Child<QLineEdit>(window, "Text5")->text(), "Please Choose a Series");
    EXPECT_TRUE(Child<QCheckBox>(window, "Check1")->isChecked());

    // No Return is pressed, yet rows and columns change at once: 5 rows × 6 columns = 30.
    Type(perPage, "30");
    EXPECT_EQ(rows->text(), "5");
    EXPECT_EQ(columns->text(), "6");
    // A column count that is not a number becomes 4 on Return. A bad row count leaves rows at
    // their last value, 5.
    TypeAndLeave(columns, "three");
    EXPECT_EQ(columns->text(), "4");
    TypeAndLeave(rows, "x");
    EXPECT_EQ(rows->text(), "5");
    TypeAndLeave(columns, "3");
    EXPECT_EQ(columns->text(), "3");
    // A bad per-page count falls back to 20 and resets columns to 4, which gives 5 × 4 = 20.
    // Settings returns the field as text.
    TypeAndLeave(perPage, "many");
    EXPECT_EQ(perPage->text(), "20");
    EXPECT_EQ(columns->text(), "4");
    EXPECT_EQ(window.Settings().perPage, "20");
}

TEST_F(ToolWindowsTest, WizardFinishWritesTheIndexAndCloses) {
    tree.write("a/th_1.jpg", "x");
    CreateIndexWindow window(nullptr, engine, help);
    window.show();
    // With Check2 off, the written page leaves out the "Currently on Page" text checked below.
    Child<QCheckBox>(window, "Check2")->setChecked(false);
    Child<QPushButton>(window, "cmdFinish")->click();
    const std::string page = test::ReadFileBytes(tree.path() / "indexpage1.html");
    EXPECT_NE(page.find("<IMG SRC=\"a/th_1.jpg\""), std::string::npos);
    EXPECT_EQ(page.find("Currently on Page"), std::string::npos);
    EXPECT_EQ(host.infos, std::vector<std::string>{"Finished Creating Index Files"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// Answering No to the overwrite question keeps the old map and leaves no files.txt in the program
// folder. Go stays off, the window stays open and the view question is never asked, until Cancel
// hides the window and turns Go back on.
TEST_F(ToolWindowsTest, MapRefusedOverwriteWritesNothingAndKeepsGoDisabled) {
    tree.write("a.txt", "x");
    tree.write("dirmap.html", "old map");
    host.overwriteAnswers = {OverwriteButton::No};
    DirMapWindow window(nullptr, engine, help);
    bool asked = false;
    // The assignment both records that the question was asked and returns true.
    window.askViewMap = [&] { return asked = true; };
    window.show();
    EXPECT_EQ(Child<QLineEdit>(window, "Text2")->text().toStdString(), tree.str() + "/dirmap.html");
    auto *go = Child<QPushButton>(window, "OKButton");
    go->click();
    EXPECT_EQ(test::ReadFileBytes(tree.path() / "dirmap.html"), "old map");
    EXPECT_FALSE(fs::exists(programDir.path() / "files.txt"));
    EXPECT_FALSE(go->isEnabled());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(asked);
    Child<QPushButton>(window, "CancelButton")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(go->isEnabled());
    EXPECT_TRUE(engine.run.CancelRequested); // the Cancel reaches the run-wide flag
}

TEST_F(ToolWindowsTest, MapOffersToOpenTheFinishedMap) {
    tree.write("img/a.jpg", "x");
    DirMapWindow window(nullptr, engine, help);
    QUrl opened;
    // A yes answer passes the map's local file URL to openMap, and then the window hides.
    window.askViewMap = [] { return true; };
    window.openMap = [&](const QUrl &url) { opened = url; };
    window.show();
    const std::string output = tree.str() + "/map.html";
    Child<QLineEdit>(window, "Text2")->setText(QString::fromStdString(output));
    Child<QPushButton>(window, "OKButton")->click();
    EXPECT_NE(test::ReadFileBytes(output).find("img/a.jpg"), std::string::npos);
    EXPECT_EQ(opened, QUrl::fromLocalFile(QString::fromStdString(output)));
    EXPECT_FALSE(window.isVisible());
    Child<QPushButton>(window, "imgHelpMe")->click();
    EXPECT_EQ(helpTopics, std::vector<int>{90});
}

// One pass with the default rename option, one with delete. Both garbage files are counted each
// time, and renamed files get a .bad suffix.
TEST_F(ToolWindowsTest, FinderShowsItsSummaryForEitherChoice) {
    for (bool remove : {false, true}) {
        host.infos.clear();
        tree.write("sub/bad.jpg", "garbage");
        tree.write("worse.gif", "garbage");
        FindBadPicsWindow window(nullptr, engine, help);
        window.show();
        EXPECT_TRUE(Child<QRadioButton>(window, "optRename")->isChecked());
        if (remove)
            Child<QRadioButton>(window, "optDelete")->setChecked(true);
        Child<QPushButton>(window, "cmdGo")->click();
        EXPECT_EQ(host.infos, std::vector<std::string>{"2 Bad files found."});
        EXPECT_EQ(Child<QLabel>(window, "lblPercent")->text(), "100% Done");
        EXPECT_FALSE(fs::exists(tree.path() / "sub/bad.jpg"));
        EXPECT_EQ(fs::exists(tree.path() / "sub/bad.jpg.bad"), !remove);
        EXPECT_FALSE(window.isVisible());
        // Removing the .bad leftovers lets the next pass start from the same tree once tree.write
        // recreates the originals.
        fs::remove(tree.path() / "sub/bad.jpg.bad");
        fs::remove(tree.path() / "worse.gif.bad");
    }
    // Never shown, so this checks that the help button works on a hidden window too.
    FindBadPicsWindow window(nullptr, engine, help);
    Child<QPushButton>(window, "imgHelpMe")->click();
    EXPECT_EQ(helpTopics, std::vector<int>{100});
}

TEST_F(ToolWindowsTest, FinderSearchesTheFolderTypedIntoItsField) {
    tree.write("other/bad.jpg", "garbage");
    tree.write("chosen/bad.jpg", "garbage");
    FindBadPicsWindow window(nullptr, engine, help);
    window.show();
    auto *directory = Child<QLineEdit>(window, "txtDirectory");
    EXPECT_EQ(directory->text().toStdString(), tree.str() + "/");
    // On Go, the typed folder gains a trailing slash, and only that folder is searched:
    // other/bad.jpg stays as it is.
    directory->setText(QString::fromStdString(tree.str() + "/chosen"));
    Child<QPushButton>(window, "cmdGo")->click();
    EXPECT_EQ(directory->text().toStdString(), tree.str() + "/chosen/");
    EXPECT_TRUE(fs::exists(tree.path() / "chosen/bad.jpg.bad"));
    EXPECT_TRUE(fs::exists(tree.path() / "other/bad.jpg"));
    EXPECT_EQ(host.infos, std::vector<std::string>{"1 Bad files found."});
}

TEST_F(ToolWindowsTest, FinderCancelStopsTheSearchAndStillReports) {
    tree.write("a/bad.jpg", "garbage");
    // A named pipe called pipe.gif cannot be read as a picture. It goes into the separate "could
    // not be read" message rather than into the bad-file count.
    ASSERT_EQ(::mkfifo((tree.path() / "pipe.gif").c_str(), 0644), 0);
    FindBadPicsWindow window(nullptr, engine, help);
    window.show();
    Child<QPushButton>(window, "cmdGo")->click();
    EXPECT_EQ(host.infos, std::vector<std::string>{"1 Bad files found."});
    ASSERT_EQ(host.messages.size(), 1u); // the pipe could not be read and is left alone
    EXPECT_NE(host.messages[0].find("1 file could not be read."), std::string::npos);
    EXPECT_TRUE(fs::exists(tree.path() / "pipe.gif"));

    host.infos.clear();
    tree.write("b/bad.jpg", "garbage");
    FindBadPicsWindow second(nullptr, engine, help);
    second.show();
    auto *cancel = Child<QPushButton>(second, "cmdCancel");
    // A zero-delay timer fires only when the search hands control back to the event loop, so the
    // click lands inside cmdGo's handler. The result is 0 found, b/bad.jpg untouched, the dialog
    // rejected and the run-wide flag set.
    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); }); // runs in the first yield
    Child<QPushButton>(second, "cmdGo")->click();
    EXPECT_EQ(host.infos, std::vector<std::string>{"0 Bad files found."});
    EXPECT_TRUE(fs::exists(tree.path() / "b/bad.jpg"));
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.result(), QDialog::Rejected);
    EXPECT_TRUE(engine.run.CancelRequested);
}

} // namespace
} // namespace varave
