// The overwrite prompt, the removal confirmation and the processing window.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/OverwriteDialog.h"
#include "ui/ProcessingDialog.h"
#include "ui/UiFixture.h"
#include "ui/WarnRemovalDialog.h"

namespace varave::test {
namespace {

using ui::OverwriteDialog;
using ui::WarnRemovalDialog;

// Each of the five buttons hides the dialog and records itself as the answer. A plain close()
// records Closed instead, so a dismissed prompt is never read as any button.
TEST(OverwritePrompt, EachButtonAnswersAndClosesAndClosingAnswersNothing) {
    App();
    const OverwriteButton buttons[] = {OverwriteButton::Yes, OverwriteButton::YesToAll,
                                       OverwriteButton::No, OverwriteButton::NoToAll,
                                       OverwriteButton::Cancel};
    const char *captions[] = {"Yes", "Yes to All", "No", "No to All", "Cancel"};
    for (int i = 0; i < 5; ++i) {
        OverwriteDialog dialog("/pics/th_a.jpg");
        dialog.open();
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.button(buttons[i])->text(), captions[i]);
        dialog.button(buttons[i])->click();
        EXPECT_FALSE(dialog.isVisible()) << captions[i];
        EXPECT_EQ(dialog.answer(), buttons[i]) << captions[i];
    }

    OverwriteDialog closed("/pics/th_a.jpg");
    closed.open();
    closed.close();
    EXPECT_FALSE(closed.isVisible());
    EXPECT_EQ(closed.answer(), OverwriteButton::Closed);
    EXPECT_EQ(closed.windowTitle(), "Confirm File Overwrite...");
    auto *file = closed.findChild<QLabel *>("lblFile");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text(), "/pics/th_a.jpg");
    bool asks = false;
    for (QLabel *label : closed.findChildren<QLabel *>())
        asks |= label->text() == "The follwing file already exists, do you want to overwrite it?";
    EXPECT_TRUE(asks);
}

// Lines are joined with CRLF, in this order: index name plus extension, thumbnail prefix plus
// "name.jpg", image-page prefix plus "name" plus extension, last prefix plus "name" plus
// extension. The thumbnail line stays .jpg whatever the extension is, and an empty prefix leaves
// just "name.htm".
TEST(RemovalConfirmation, ExampleListComesFromTheNamingOptions) {
    EXPECT_EQ(ui::RemovalExampleList("index", ".html", "th_", "img_", "varave_"),
              "index.html\r\nth_name.jpg\r\nimg_name.html\r\nvarave_name.html");
    EXPECT_EQ(ui::RemovalExampleList("main", ".htm", "t-", "", "p"),
              "main.htm\r\nt-name.jpg\r\nname.htm\r\npname.htm");
}

// Yes gives true. No and closing the window both give false.
TEST(RemovalConfirmation, OnlyYesConfirmsOfTheThreeWaysToClose) {
    App();
    auto answer = [](const std::function<void(WarnRemovalDialog &)> &close) {
        WarnRemovalDialog dialog("index.html\r\nth_name.jpg");
        dialog.open();
        close(dialog);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.answer();
    };
    EXPECT_TRUE(answer([](WarnRemovalDialog &d) { d.yesButton()->click(); }));
    EXPECT_FALSE(answer([](WarnRemovalDialog &d) { d.noButton()->click(); }));
    EXPECT_FALSE(answer([](WarnRemovalDialog &d) { d.close(); }));

    WarnRemovalDialog dialog("index.html\r\nth_name.jpg");
    EXPECT_EQ(dialog.windowTitle(), "Are You Sure?");
    auto *list = dialog.findChild<QLabel *>("lblExamples");
    ASSERT_NE(list, nullptr);
    // The label shows the CRLF pairs as single line breaks.
    EXPECT_EQ(list->text(), "index.html\nth_name.jpg");
    int helps = 0;
    QObject::connect(&dialog, &WarnRemovalDialog::helpRequested, [&] { ++helps; });
    auto *help = dialog.findChild<QAbstractButton *>("imgHelpMe");
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(helps, 1);
}

// Runs once the next modal window is open: finds it among the top-level windows.
template <typename Dialog> void WhenOpen(const std::function<void(Dialog &)> &act) {
    // Must be queued before the blocking call. The zero-delay timer then runs inside the modal
    // dialog's own event loop and acts on the first visible top-level window of the given type.
    // The test fails if none is open.
    QTimer::singleShot(0, [act] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Dialog *>(window); dialog && dialog->isVisible())
                return act(*dialog);
        ADD_FAILURE() << "no dialog open";
    });
}

// The real UserDialogs blocks in modal windows. WhenOpen answers each one, and the help button of
// the removal window reaches the callback while the window is still open.
TEST(ProgramDialogs, QuestionsReturnWhatWasClickedInTheModalWindows) {
    App();
    ui::UserDialogs dialogs;
    WhenOpen<OverwriteDialog>(
        [](OverwriteDialog &d) { d.button(OverwriteButton::NoToAll)->click(); });
    EXPECT_EQ(dialogs.askOverwrite(nullptr, "/pics/th_a.jpg"), OverwriteButton::NoToAll);
    WhenOpen<OverwriteDialog>([](OverwriteDialog &d) { d.close(); });
    EXPECT_EQ(dialogs.askOverwrite(nullptr, "/pics/th_a.jpg"), OverwriteButton::Closed);

    int helps = 0;
    WhenOpen<WarnRemovalDialog>([](WarnRemovalDialog &d) {
        d.findChild<QAbstractButton *>("imgHelpMe")->click();
        d.yesButton()->click();
    });
    EXPECT_TRUE(dialogs.confirmRemoval(nullptr, "index.html", [&] { ++helps; }));
    EXPECT_EQ(helps, 1);
    WhenOpen<WarnRemovalDialog>([](WarnRemovalDialog &d) { d.close(); });
    EXPECT_FALSE(dialogs.confirmRemoval(nullptr, "index.html", [] {}));
}

// The window is not modal, so the work behind it keeps going. Cancel calls the callback exactly
// once and hides the window.
TEST(ProcessingWindow, CancelSetsTheFlagAndCloses) {
    App();
    int cancels = 0;
    ui::ProcessingDialog dialog([&] { ++cancels; });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Processing...");
    EXPECT_FALSE(dialog.isModal());
    dialog.cancelButton()->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace varave::test
