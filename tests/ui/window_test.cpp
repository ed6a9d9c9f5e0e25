// The main window: sections, the Advanced panel, the size preview, the folder tree's
// remembered folder, the template chooser, the tool icons, opening and closing.
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>

#include "editor/frmEdit.h"
#include "ui/SizePreview.h"
#include "ui/TitleStrip.h"
#include "ui/ToolIcon.h"
#include "ui/UiFixture.h"

namespace varave::test {
namespace {

namespace fs = std::filesystem;
using ui::MainWindow;

// Uses EXPECT rather than ASSERT: a missing child is reported under its name, the test goes on,
// and the caller gets nullptr.
template <typename T> T *Find(QWidget *window, const char *name) {
    T *widget = window->findChild<T *>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Selecting everything first makes the typed text replace the old value instead of adding to it,
// and real key events run the field's edit handlers. keyClicks with an empty string sends no keys,
// so a single Backspace clears the selection instead.
void Type(QLineEdit *edit, const QString &text) {
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// sendEvent delivers a buttonless move at local (2, 2) at once, without the real cursor or any
// event loop.
void MoveMouseOver(QWidget *widget) {
    const QPointF at(2, 2);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST(MainWindow, EntriesShowTheirSectionsHelpAndSite) {
    WindowFixture f;
    auto window = f.Open();
    const char *captions[] = {"Page Options",      "Thumbnail Size", "Choose Directory",
                              "Create Thumbnails", "Other Tools",    "About"};
    auto *title = window->findChild<ui::TitleStrip *>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(window->currentSection(), 0);
    EXPECT_EQ(title->caption(), "Page Options");
    // Walking from section 5 down to 0 makes every click a change of section, ending back at the
    // first one.
    for (int i = 5; i >= 0; --i) {
        Find<QToolButton>(window.get(), qPrintable(QString("imgBar%1").arg(i)))->click();
        EXPECT_EQ(window->currentSection(), i);
        EXPECT_EQ(title->caption(), captions[i]);
    }

    // Help opens the help file at topic 10; Our Site, without an address, its About part.
    window->SelectSection(ui::kHelpEntry);
    window->SelectSection(ui::kOurSite);
    // opened holds the URLs the window asked to open, so no browser starts.
    ASSERT_EQ(f.dialogs.opened.size(), 2u);
    EXPECT_EQ(f.dialogs.opened[0].toLocalFile(),
              QString::fromStdString(f.programDir.str()) + "/varave.html");
    EXPECT_EQ(f.dialogs.opened[0].fragment(), "topic-10");
    EXPECT_EQ(f.dialogs.opened[1].fragment(), "about");
    EXPECT_EQ(window->currentSection(), 0) << "Help and Our Site keep the section";

    // Once a site address is stored, Our Site opens it as it is, with no box.
    f.store.Set("SiteAddress", "https://gallery.example.org/");
    window->SelectSection(ui::kOurSite);
    EXPECT_EQ(f.dialogs.opened.back(), QUrl("https://gallery.example.org/"));
    EXPECT_TRUE(f.dialogs.boxes.empty());

    // Without the help file, Help shows a Critical box instead of opening a URL.
    fs::remove(f.programDir.path() / "varave.html");
    window->SelectSection(ui::kHelpEntry);
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].text, "Could not locate Help File.");
    EXPECT_EQ(f.dialogs.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(f.dialogs.boxes[0].title, "Pictorell");
}

// Each channel is end × column / (width − 1): with width 101, column 50 gives half of each channel
// and column 100 gives the end colour; column 25 gives 12.5 for blue, shown as 13.
TEST(TitleStrip, GradientRunsFromBlackToTheSectionColourChannelByChannel) {
    const QColor end(200, 100, 50);
    EXPECT_EQ(ui::TitleStrip::ColumnColor(0, 101, end), QColor(0, 0, 0));
    EXPECT_EQ(ui::TitleStrip::ColumnColor(50, 101, end), QColor(100, 50, 25));
    EXPECT_EQ(ui::TitleStrip::ColumnColor(25, 101, end), QColor(50, 25, 13)); // 12.5 -> 13
    EXPECT_EQ(ui::TitleStrip::ColumnColor(100, 101, end), end);
}

TEST(MainWindow, BusyWindowRefusesEverySection) {
    WindowFixture f;
    auto window = f.Open();
    window->SelectSection(ui::kCreateThumbnails);
    Find<QPushButton>(window.get(), "Command1")->setEnabled(false); // the run's busy state
    // Help and Our Site are refused too: one Information box per entry, no URL opened, and the
    // section stays put.
    for (int entry = 0; entry < ui::kEntryCount; ++entry)
        window->SelectSection(entry);
    EXPECT_EQ(window->currentSection(), ui::kCreateThumbnails);
    EXPECT_TRUE(f.dialogs.opened.empty());
    ASSERT_EQ(f.dialogs.boxes.size(), std::size_t(ui::kEntryCount));
    for (const Box &box : f.dialogs.boxes) {
        EXPECT_EQ(box.text, "You can not switch sections while creating thumbnails!");
        EXPECT_EQ(box.icon, QMessageBox::Information);
    }
}

TEST(MainWindow, AdvancedButtonAndCloseTextToggleThePanel) {
    WindowFixture f;
    auto window = f.Open();
    // isVisible is false for every widget of a hidden window, so the panel checks need the window
    // shown.
    window->show();
    auto *button = Find<QPushButton>(window.get(), "cmdAdvanced");
    auto *panel = Find<QWidget>(window.get(), "picAdvanced");
    EXPECT_EQ(button->text(), "Advanced");
    EXPECT_FALSE(panel->isVisible());

    button->click();
    EXPECT_EQ(button->text(), "Back");
    EXPECT_TRUE(panel->isVisible());
    button->click();
    EXPECT_EQ(button->text(), "Advanced");
    EXPECT_FALSE(panel->isVisible());

    button->click();
    // Emitting the label's signal with "close" acts like clicking its link: the panel hides and
    // the button text goes back to "Advanced".
    emit Find<QLabel>(window.get(), "lblCloseAdvanced")->linkActivated("close");
    EXPECT_EQ(button->text(), "Advanced");
    EXPECT_FALSE(panel->isVisible());
}

TEST(MainWindow, SizePreviewIsCentredAndFollowsNumericSizes) {
    WindowFixture f;
    auto window = f.Open();
    auto *preview = window->findChild<ui::SizePreview *>();
    ASSERT_NE(preview, nullptr);
    // Odd sizes give halves: 301 / 2 = 150.5 and 201 / 2 = 100.5.
    preview->resize(301, 201);
    auto *width = Find<QLineEdit>(window.get(), "Width");
    auto *height = Find<QLineEdit>(window.get(), "Height");

    struct Case {
        QString width, height;
        QRect expected; // left = 301/2 - w/2, top = 201/2 - h/2, halves to even
    };
    // The cases run in order on one window, so "abc" depends on the 300 × 50 size before it. The
    // last case gives negative offsets: nothing is clamped.
    const Case cases[] = {
        {"160", "160", QRect(70, 20, 160, 160)},  // 70.5 -> 70, 20.5 -> 20
        {"81", "121", QRect(110, 40, 81, 121)},   // 110.0, 40.0
        {"80", "120", QRect(110, 40, 80, 120)},   // 110.5 -> 110, 40.5 -> 40
        {"300", "50", QRect(0, 76, 300, 50)},     // 0.5 -> 0, 75.5 -> 76
        {"abc", "", QRect(0, 76, 300, 50)},       // not numeric: the last size stays
        {"400", "260", QRect(-50, -30, 400, 260)} // larger than the area
    };
    for (const Case &c : cases) {
        Type(width, c.width);
        Type(height, c.height);
        EXPECT_EQ(preview->rectangle(), c.expected) << qPrintable(c.width + "x" + c.height);
        EXPECT_EQ(width->text(), c.width) << "Width and Height are never corrected";
    }
}

TEST(MainWindow, TypingRunsTheFieldsChangeHandling) {
    WindowFixture f;
    auto window = f.Open();
    auto *perPage = Find<QLineEdit>(window.get(), "TPerpage");
    auto *rows = Find<QLineEdit>(window.get(), "Row");
    auto *cols = Find<QLineEdit>(window.get(), "Col");
    // The expected values fit Col = TPerpage / Row with Row 5: 30 gives 6; a non-numeric value is
    // replaced by 20, giving 4.
    Type(perPage, "30");
    EXPECT_EQ(rows->text(), "5");
    EXPECT_EQ(cols->text(), "6");
    Type(perPage, "abc");
    EXPECT_EQ(perPage->text(), "20");
    EXPECT_EQ(cols->text(), "4");
    // An empty Row is put back to 5, and the options hold the corrected value too.
    Type(rows, "");
    EXPECT_EQ(rows->text(), "5");
    EXPECT_EQ(window->options().text(TextField::Row), "5");

    auto *quality = Find<QComboBox>(window.get(), "cboQuality");
    quality->setCurrentText("25");
    EXPECT_EQ(window->options().text(TextField::JpegQuality), "25");
    // The boxes start checked, so this click turns option box 3 off.
    Find<QCheckBox>(window.get(), "chkImage3")->click();
    EXPECT_FALSE(window->options().box(3));
}

TEST(MainWindow, SelectedFolderIsStoredAtOnceAndRestoredAtNextStart) {
    WindowFixture f;
    const fs::path folder = f.home.mkdir("photos/2024");
    {
        auto window = f.Open();
        // The tree's selection is written to the store at once; the window below is destroyed
        // without close(), so only this immediate write can carry the folder over.
        window->SelectFolder(QString::fromStdString(folder.string()));
        EXPECT_EQ(f.Stored("LastDir"), folder.string());
        // The window is dropped without closing, as when the program ends abnormally.
    }
    auto window = f.Open();
    EXPECT_EQ(window->options().text(TextField::LastDir), folder.string());
    // The new window also selects the remembered folder in the tree.
    auto *tree = window->findChild<QTreeView *>("FTreeview1");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString().toStdString(),
              folder.string());

    fs::remove_all(f.home.path() / "photos");
    auto reopened = f.Open();
    EXPECT_EQ(reopened->options().text(TextField::LastDir), f.home.str())
        << "a folder that no longer exists falls back to the home folder";
}

TEST(MainWindow, TemplateChooserStartsInTheFootersFolderAndCancelsSilently) {
    WindowFixture f;
    auto window = f.Open();
    const fs::path footer = f.home.write("site/parts/foot.html", "</BODY>");
    // chosenFile is what the fake file dialog returns: a path, reset() for Cancel, or an empty
    // string for a dialog accepted without a name.
    f.dialogs.chosenFile = QString::fromStdString(footer.string());
    window->ChooseTemplateFile(int(TemplateKind::Footer));
    EXPECT_EQ(Find<QLineEdit>(window.get(), "Footer")->text().toStdString(), footer.string());

    const fs::path header = f.home.write("elsewhere/head.html", "<HTML>");
    f.dialogs.chosenFile = QString::fromStdString(header.string());
    window->ChooseTemplateFile(int(TemplateKind::Header));
    ASSERT_EQ(f.dialogs.startFolders.size(), 2u);
    // The second chooser starts in the folder of the file chosen last, the footer's, with a
    // trailing slash.
    EXPECT_EQ(f.dialogs.startFolders[1].toStdString(), footer.parent_path().string() + "/");
    EXPECT_EQ(window->options().text(TextField::Header), header.string());

    f.dialogs.chosenFile.reset(); // cancelled
    window->ChooseTemplateFile(int(TemplateKind::TableCode));
    // Cancelling leaves TableCode at its default in the program folder.
    EXPECT_EQ(window->options().text(TextField::TableCode), f.programDir.str() + "/tablecode.html");
    EXPECT_TRUE(f.dialogs.boxes.empty());

    // An empty name, unlike a cancel, shows an Information box.
    f.dialogs.chosenFile = QString();
    window->ChooseTemplateFile(int(TemplateKind::PageLinks));
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].text, "Please choose a filename!");
    EXPECT_EQ(f.dialogs.boxes[0].title, "Please choose a file.");
    EXPECT_EQ(f.dialogs.boxes[0].icon, QMessageBox::Information);
}

TEST(MainWindow, ToolIconsSinkWhilePressedAndStartTheirToolOnRelease) {
    WindowFixture f;
    auto window = f.Open();
    window->show();
    window->SelectSection(ui::kOtherTools);
    // Each icon opens its tool's modal window on release, never on press.
    const char *windows[] = {"frmCreateIndex", "frmDirMap", "frmFindBadPics"};
    for (int i = 1; i <= 3; ++i) {
        auto *icon = Find<ui::ToolIcon>(window.get(), qPrintable(QString("imgTool%1").arg(i)));
        QTest::mousePress(icon, Qt::LeftButton);
        EXPECT_TRUE(icon->isSunken());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing starts on press";
        QString opened;
        // The tool window is modal and the test relies on it running its own event loop inside
        // mouseRelease. The zero timer, queued first, fires inside that loop, records the window's
        // object name and closes it so the release returns; if nothing modal opens, opened stays
        // empty.
        QTimer::singleShot(0, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        QTest::mouseRelease(icon, Qt::LeftButton);
        EXPECT_FALSE(icon->isSunken());
        EXPECT_EQ(opened, windows[i - 1]);
        EXPECT_TRUE(f.dialogs.boxes.empty());
    }
    // Moving over an icon shows the highlight around it; over the tool frame, hides it.
    auto *highlight = Find<QFrame>(window.get(), "shpHighlight");
    auto *icon = Find<ui::ToolIcon>(window.get(), "imgTool2");
    MoveMouseOver(icon);
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_TRUE(highlight->geometry().contains(icon->geometry()));
    // The highlight's parent is the tool frame, so moving over it hides the highlight.
    MoveMouseOver(highlight->parentWidget());
    EXPECT_FALSE(highlight->isVisible());

    auto *bar = Find<QToolBar>(window.get(), "Toolbar2");
    bar->actions().at(0)->trigger(); // "Edit Selected File" of the footer template
    frmEdit *editor = nullptr;
    // The editor opens as its own top-level window, not as a child of the main window, so it is
    // found among the visible top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<frmEdit *>(top); found && found->isVisible())
            editor = found;
    ASSERT_NE(editor, nullptr) << "the footer's editor opens";
    EXPECT_EQ(editor->windowTitle(), "Editing - Footer");
    EXPECT_TRUE(f.dialogs.boxes.empty());
    // Closed so it does not stay open into later tests.
    editor->close();
}

TEST(MainWindow, OpeningShowsDisplayNameVersionAndFirstStartValues) {
    WindowFixture f;
    // PPName gives both the window title and the version label, followed by " v1.2".
    f.store.Set("PPName", "Holiday Pictures");
    auto window = f.Open();
    EXPECT_EQ(window->windowTitle(), "Holiday Pictures");
    EXPECT_EQ(Find<QLabel>(window.get(), "lblVersion")->text(), "Holiday Pictures v1.2");
    // On first start every option box is checked, quality is 75, and header.html and the help file
    // are written to the program folder.
    for (int i = 0; i < kOptionBoxCount; ++i)
        EXPECT_TRUE(
            Find<QCheckBox>(window.get(), qPrintable(QString("chkImage%1").arg(i)))->isChecked());
    EXPECT_EQ(Find<QComboBox>(window.get(), "cboQuality")->currentText(), "75");
    EXPECT_EQ(Find<QLineEdit>(window.get(), "Header")->text().toStdString(),
              f.programDir.str() + "/header.html");
    EXPECT_TRUE(fs::exists(f.programDir.path() / "header.html"));
    EXPECT_TRUE(fs::exists(f.programDir.path() / "varave.html"));
    EXPECT_TRUE(f.dialogs.boxes.empty());
}

TEST(MainWindow, LoadingErrorShowsTheErrorBoxAndTheWindowStillOpens) {
    WindowFixture f;
    f.store.Set("Width", "90");
    f.store.Set("opt0", "1");
    f.store.Set("opt1", "0");
    // Loading reads values in order: Width, opt0 and opt1 are applied, and everything after opt2
    // keeps the form's design value.
    f.store.Set("opt2", "yes"); // not a whole number: loading ends here
    auto window = f.Open();
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(f.dialogs.boxes[0].title, "Pictorell");
    // The box text starts with an error number and a CRLF.
    EXPECT_TRUE(f.dialogs.boxes[0].text.startsWith("Error: 13\r\n"))
        << qPrintable(f.dialogs.boxes[0].text);
    window->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Find<QLineEdit>(window.get(), "Width")->text(), "90") << "loaded before the error";
    auto box = [&](int i) {
        return Find<QCheckBox>(window.get(), qPrintable(QString("chkImage%1").arg(i)))->isChecked();
    };
    EXPECT_TRUE(box(0));
    EXPECT_FALSE(box(1));
    EXPECT_FALSE(box(2)) << "boxes not loaded keep the unchecked design value";
    EXPECT_FALSE(box(16));
    // Check2 keeps its design value, which is checked.
    EXPECT_TRUE(Find<QCheckBox>(window.get(), "Check2")->isChecked());

    // No folder was selected: Start says so instead of running over nothing.
    window->StartRun();
    EXPECT_EQ(f.dialogs.boxes.back().text, "Please Choose a directory.");
    // Start stays enabled, so the window never went into its busy state.
    EXPECT_TRUE(Find<QPushButton>(window.get(), "Command1")->isEnabled());
}

TEST(MainWindow, ClosingSavesOptionsAndDeletesOnlyTheWorkFiles) {
    WindowFixture f;
    // Only dirs.txt, files.txt and tmpthumb.bmp are removed on closing; avicap.bmp and notes.txt
    // stand for other files that must stay.
    for (const char *name : {"dirs.txt", "files.txt", "tmpthumb.bmp", "avicap.bmp", "notes.txt"})
        f.programDir.write(name, "x");
    auto window = f.Open();
    window->show();
    Type(Find<QLineEdit>(window.get(), "Width"), "120");
    Find<QComboBox>(window.get(), "cboQuality")->setCurrentText("50");
    Find<QCheckBox>(window.get(), "chkImage16")->click();
    window->resize(777, 555);
    EXPECT_TRUE(window->close());

    for (const char *gone : {"dirs.txt", "files.txt", "tmpthumb.bmp"})
        EXPECT_FALSE(fs::exists(f.programDir.path() / gone)) << gone;
    for (const char *kept : {"avicap.bmp", "notes.txt", "header.html", "varave.html"})
        EXPECT_TRUE(fs::exists(f.programDir.path() / kept)) << kept;
    EXPECT_EQ(f.Stored("Width"), "120");
    EXPECT_EQ(f.Stored("opt16"), "0");
    // Stored gives "<absent>" for a missing key: the quality changed to 50 is never saved, so the
    // next start shows 75 again.
    EXPECT_EQ(f.Stored("JpegQuality"), "<absent>");

    auto reopened = f.Open();
    EXPECT_EQ(reopened->options().text(TextField::JpegQuality), "75");
    EXPECT_EQ(reopened->options().text(TextField::Width), "120");
    // Width, unchecked box 16 and the window size carry over to the next start.
    EXPECT_EQ(reopened->size(), QSize(777, 555)) << "the window's geometry is remembered";
}

} // namespace
} // namespace varave::test
