/*
 * Tests editor windows end to end: one window per template kind with a second request refused,
 * exact bytes through open and save, placeholder inserts, close questions, failed saves, the open
 * and new actions, the toolbars and help, and closing every editor at once. Actions are found by
 * object name and triggered, and every answer comes from the FakeEditorHost fields, so no dialog
 * ever appears. TearDown closes all windows with Discard and then checks that all four open flags
 * are clear, so any window a test fails to account for shows up there. The last test checks that
 * WidgetEditorHost maps template kinds onto GalleryOptions fields.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include "EditorTestHost.h"
#include "app/EditorSettings.h"
#include "app/GalleryOptions.h"
#include "editor/EditingArea.h"
#include "editor/TemplateEditor.h"
#include "editor/WidgetEditorHost.h"
#include "editor/frmEdit.h"
#include "support/TempDir.h"

namespace varave {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

struct EditorWindowTest : ::testing::Test {
    test::TempDir dir;
    test::FakeEditorHost host;

    void SetUp() override {
        // Names are listed in TemplateKind order, and each file contains its own name so the
        // contents of the four files can be told apart.
        const char *names[] = {"header.html", "footer.html", "pagelinks.html", "tablecode.html"};
        for (int kind = 0; kind < kTemplateKindCount; ++kind)
            host.paths[kind] =
                dir.write(names[kind], std::string("<P>") + names[kind] + "</P>\r\n").string();
    }
    void TearDown() override {
        test::CloseAllEditors(host);
        EXPECT_EQ(EditorOpenFlags(), (std::array<bool, 4>{}));
    }
    frmEdit &Open(TemplateKind kind) {
        frmEdit *window = OpenTemplateEditor(kind, host);
        if (!window)
            throw std::runtime_error("the editor did not open");
        return *window;
    }
    // A failed ASSERT_NE only returns from this helper, so the calling test carries on and records
    // a second failure.
    static void Trigger(frmEdit &window, const char *key) {
        QAction *action = window.findChild<QAction *>(key);
        ASSERT_NE(action, nullptr) << key;
        action->trigger();
    }
    // Only visible frmEdit windows count; windows that were closed but not yet deleted are hidden.
    static std::vector<frmEdit *> OpenWindows() {
        std::vector<frmEdit *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *editor = qobject_cast<frmEdit *>(widget); editor && editor->isVisible())
                windows.push_back(editor);
        return windows;
    }
};

TEST_F(EditorWindowTest, OneEditorPerTemplateSeveralTemplatesSideBySide) {
    const char *titles[] = {"Editing - Header", "Editing - Footer", "Editing - Image Page Links",
                            "Editing - Table Header Code"};
    const char *messages[] = {"Page Header file already open!", "Page Footer file already open!",
                              "Image Page Links already open!", "Table Header Code already open!"};
    std::vector<frmEdit *> first;
    // Opening out of order shows that titles depend on the kind, not on the order; first holds
    // kinds 2, 3, 0, 1, so first[2] is the header window.
    for (int kind : {2, 3, 0, 1}) {
        frmEdit &window = Open(TemplateKind(kind));
        EXPECT_EQ(window.windowTitle().toStdString(), titles[kind]);
        EXPECT_EQ(window.editingArea()->bytes(), ReadFileBytes(host.paths[kind]));
        EXPECT_TRUE(EditorOpenFlags()[kind]);
        first.push_back(&window);
    }
    // The edit shows that a refused second open neither reloads nor replaces the first window's
    // buffer.
    first[2]->editingArea()->insert("typed ");
    // Each refused request returns null and adds one info message, so the messages come out in
    // kind order.
    for (int kind = 0; kind < kTemplateKindCount; ++kind)
        EXPECT_EQ(OpenTemplateEditor(TemplateKind(kind), host), nullptr);
    EXPECT_EQ(host.infos, std::vector<std::string>(std::begin(messages), std::end(messages)));
    EXPECT_EQ(OpenWindows().size(), 4u);
    EXPECT_EQ(first[2]->editingArea()->bytes(), "typed <P>header.html</P>\r\n");
    EXPECT_TRUE(first[2]->editingArea()->isModified());
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(EditorWindowTest, TemplateOpensAgainAfterItsEditorClosed) {
    frmEdit &window = Open(TemplateKind::Footer);
    // close returns true because an unmodified window asks no question.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(EditorOpenFlags()[1]);
    Open(TemplateKind::Footer);
    EXPECT_TRUE(host.infos.empty());
}

TEST_F(EditorWindowTest, FileThatCannotBeOpenedShowsTheErrorBoxAndNoWindow) {
    // Kind 3 is TableCode, whose path is pointed at a file that does not exist.
    host.paths[3] = (dir.path() / "missing.html").string();
    EXPECT_EQ(OpenTemplateEditor(TemplateKind::TableCode, host), nullptr);
    // The read error 53 reaches the user through showError, and neither a window nor an open flag
    // is left behind.
    EXPECT_EQ(host.errors, (std::vector<std::pair<int, std::string>>{{53, "File not found"}}));
    EXPECT_FALSE(EditorOpenFlags()[3]);
    EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(EditorWindowTest, SaveWritesToThePathTheFieldHoldsNow) {
    frmEdit &window = Open(TemplateKind::Header);
    const std::string opened = host.paths[0];
    const std::string moved = (dir.path() / "sub" / "other.html").string();
    dir.mkdir("sub");
    // The path is read from the host at the moment of saving, not remembered from when the file
    // was opened.
    host.paths[0] = moved;
    window.editingArea()->insert("<!-- new -->");
    Trigger(window, "Save");
    EXPECT_EQ(ReadFileBytes(moved), "<!-- new --><P>header.html</P>\r\n");
    EXPECT_EQ(ReadFileBytes(opened), "<P>header.html</P>\r\n");
    EXPECT_FALSE(window.editingArea()->isModified());
}

TEST_F(EditorWindowTest, PlaceholdersGoToTheCaretOrReplaceTheSelection) {
    frmEdit &window = Open(TemplateKind::PageLinks);
    EditingArea &area = *window.editingArea();
    // openBytes replaces the whole buffer, here with two links to fill.
    area.openBytes("<A HREF=\"\">Back</A> <A HREF=\"x\">Next</A>");
    // Column 9 lies between the empty quotes of the first HREF.
    area.setCursorPosition(0, 9);
    Trigger(window, "Go Back Link");
    EXPECT_EQ(area.bytes(), "<A HREF=\"#BACKPAGE#\">Back</A> <A HREF=\"x\">Next</A>");
    area.setSelection(0, 39, 0, 40); // the "x"
    Trigger(window, "Go Next Link");
    EXPECT_EQ(area.bytes(), "<A HREF=\"#BACKPAGE#\">Back</A> <A HREF=\"#NEXTPAGE#\">Next</A>");
    area.setCursorPosition(0, 0);
    // With no selection the placeholder goes in at the caret, here the very start.
    Trigger(window, "Main Page Link");
    EXPECT_EQ(area.bytes().substr(0, 10), "#MAINPAGE#");
}

TEST_F(EditorWindowTest, BytesSurviveOpenAndSave) {
    struct Case {
        std::string bytes;
        bool utf8;           // shown as UTF-8, else one character per byte
        std::string newLine; // what a line typed by the user ends with
    };
    // In these cases UTF-8 is chosen exactly when the bytes are valid UTF-8: the cut sequence
    // falls back to one character per byte, while plain ASCII and the NUL case stay UTF-8. A typed
    // line end follows the file's own line ending, and CR LF when the file has none.
    const Case cases[] = {
        {"<P>caf\xE9 cr\xE8me</P>\r\n<B>\xA9 2004</B>\r\n", false, "\r\n"}, // Latin-1, CR LF
        {"<P>caf\xC3\xA9</P>\n<B>x</B>\n", true, "\n"},                     // UTF-8, LF
        {"<P>\xFF\xFE odd</P>\r<I>mac</I>", false, "\r"},                   // CR only
        {"<P>no line end</P>", true, "\r\n"},
        {"<P>cut \xC3</P>", false, "\r\n"},                 // a UTF-8 sequence cut short
        {std::string("<P>a\0b</P>\r\n", 12), true, "\r\n"}, // a NUL byte
    };
    for (const Case &c : cases) {
        const auto path = dir.write("roundtrip.html", c.bytes);
        host.paths[0] = path.string();
        frmEdit &window = Open(TemplateKind::Header);
        EditingArea &area = *window.editingArea();
        EXPECT_EQ(area.bytes(), c.bytes);
        EXPECT_EQ(area.holdsUtf8(), c.utf8);
        const QByteArray raw(c.bytes.data(), qsizetype(c.bytes.size()));
        if (!raw.contains('\0')) { // what the user sees
            EXPECT_EQ(area.text(), c.utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw));
        }
        Trigger(window, "Save");
        EXPECT_EQ(ReadFileBytes(path), c.bytes);

        area.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        // The é typed next is stored as two UTF-8 bytes or as the single byte 0xE9, matching how
        // the file was shown.
        area.SendScintilla(QsciScintilla::SCI_NEWLINE); // the Enter key
        area.insert(QString::fromUtf8("<BR>\xC3\xA9")); // typed text keeps the file's form
        Trigger(window, "Save");
        EXPECT_EQ(ReadFileBytes(path),
                  c.bytes + c.newLine + "<BR>" + (c.utf8 ? "\xC3\xA9" : "\xE9"));
        // Close succeeds because the last save cleared the modified flag, and it frees the Header
        // kind for the next case.
        EXPECT_TRUE(window.close());
    }
}

TEST_F(EditorWindowTest, ClosingAsksOnlyAboutUnsavedChanges) {
    {
        frmEdit &window = Open(TemplateKind::Header);
        window.editingArea()->setCursorPosition(0, 3);
        // Moving the caret and selecting leave the modified flag clear, so closing asks nothing.
        window.editingArea()->setSelection(0, 0, 0, 3); // moving around changes nothing
        EXPECT_TRUE(window.close());
        EXPECT_TRUE(host.questions.empty());
    }
    const std::string original = ReadFileBytes(host.paths[0]);
    frmEdit &window = Open(TemplateKind::Header);
    window.editingArea()->insert("changed ");

    host.answer = SaveAnswer::Cancel;
    // Cancel refuses the close, keeps the window and its open flag, and the question names only
    // the file name, not the full path.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(host.questions, std::vector<std::string>{"header.html"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(EditorOpenFlags()[0]);

    host.answer = SaveAnswer::Discard;
    frmEdit &again = window;
    EXPECT_TRUE(again.close());
    // Discard closes without writing, so the file still holds its original bytes.
    EXPECT_EQ(ReadFileBytes(host.paths[0]), original);
    EXPECT_FALSE(EditorOpenFlags()[0]);

    frmEdit &third = Open(TemplateKind::Header);
    third.editingArea()->insert("kept ");
    // Save writes the buffer before the window closes.
    host.answer = SaveAnswer::Save;
    EXPECT_TRUE(third.close());
    EXPECT_EQ(ReadFileBytes(host.paths[0]), "kept " + original);
}

TEST_F(EditorWindowTest, FailedSaveShowsTheErrorAndKeepsTheChanges) {
    frmEdit &window = Open(TemplateKind::Footer);
    const std::string original = ReadFileBytes(host.paths[1]);
    // Permissions 0444 make the file read-only, so saving fails with error 70 and the buffer stays
    // modified.
    fs::permissions(host.paths[1], fs::perms(0444));
    window.editingArea()->insert("lost? ");
    Trigger(window, "Save");
    EXPECT_EQ(host.errors, (std::vector<std::pair<int, std::string>>{{70, "Permission denied"}}));
    EXPECT_EQ(ReadFileBytes(host.paths[1]), original);
    EXPECT_TRUE(window.editingArea()->isModified());

    // Saving on close fails the same way and keeps the window open.
    host.answer = SaveAnswer::Save;
    // A failed save during close also refuses the close.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    // A missing folder in the path gives error 76 instead.
    host.paths[1] = (dir.path() / "gone" / "footer.html").string();
    Trigger(window, "Save");
    EXPECT_EQ(host.errors.back(), (std::pair<int, std::string>{76, "Path not found"}));
    EXPECT_TRUE(window.editingArea()->isModified());
}

TEST_F(EditorWindowTest, OpenAFileAndNewFileAskFirst) {
    const auto other = dir.write("other.html", "<P>other</P>\r\n");
    frmEdit &window = Open(TemplateKind::Header);
    EditingArea &area = *window.editingArea();
    area.insert("unsaved ");

    host.answer = SaveAnswer::Cancel;
    // With Cancel both actions stop at the save question, before the chooser is ever called, each
    // action asking once.
    Trigger(window, "Open a File");
    Trigger(window, "New File");
    EXPECT_EQ(host.chooserCalls, 0);
    EXPECT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(area.bytes(), "unsaved <P>header.html</P>\r\n");

    // A file that cannot be read changes neither the buffer nor the field.
    host.answer = SaveAnswer::Discard;
    host.chosenFile = (dir.path() / "missing.html").string();
    const std::string headerPath = host.paths[0];
    Trigger(window, "Open a File");
    // The read error is shown, and neither the path field nor the buffer changes.
    EXPECT_EQ(host.errors.back().first, 53);
    EXPECT_EQ(host.paths[0], headerPath);
    EXPECT_EQ(area.bytes(), "unsaved <P>header.html</P>\r\n");

    host.chosenFile = other.string();
    Trigger(window, "Open a File");
    // A successful open stores the chosen path in the host field and leaves the buffer unmodified.
    EXPECT_EQ(host.paths[0], other.string());
    EXPECT_EQ(area.bytes(), "<P>other</P>\r\n");
    EXPECT_FALSE(area.isModified());

    const auto questions = host.questions.size();
    Trigger(window, "New File"); // unmodified: no question
    EXPECT_EQ(host.questions.size(), questions);
    EXPECT_EQ(area.bytes(), "");
    area.SendScintilla(QsciScintilla::SCI_NEWLINE);
    // A new buffer uses CR LF line ends.
    EXPECT_EQ(area.bytes(), "\r\n");
    // New File never writes to the file that was open before.
    EXPECT_EQ(ReadFileBytes(other), "<P>other</P>\r\n");
}

TEST_F(EditorWindowTest, ToolbarsAndHelp) {
    frmEdit &window = Open(TemplateKind::Header);
    const std::vector<std::pair<const char *, const char *>> expected1 = {
        {"New File", "New File"},   {"Open a File", "Open a File"},
        {"Save", "Save this File"}, {"", ""},
        {"Copy", "Copy"},           {"Cut", "Cut"},
        {"Paste", "Paste"},         {"", ""},
        {"Delete", "Delete"},       {"", ""},
        {"Help", "Help Me"}};
    // Toolbar1 must hold exactly these entries in order; an empty pair stands for a separator, and
    // every other entry needs a name, a tooltip and an icon.
    const QList<QAction *> actions = window.findChild<QToolBar *>("Toolbar1")->actions();
    ASSERT_EQ(actions.size(), qsizetype(expected1.size()));
    for (std::size_t i = 0; i < expected1.size(); ++i) {
        EXPECT_EQ(actions[i]->isSeparator(), *expected1[i].first == 0) << i;
        if (!actions[i]->isSeparator()) {
            EXPECT_EQ(actions[i]->objectName().toStdString(), expected1[i].first);
            EXPECT_EQ(actions[i]->toolTip().toStdString(), expected1[i].second);
            EXPECT_FALSE(actions[i]->icon().isNull()) << i;
        }
    }
    QStringList tips;
    for (QAction *action : window.findChild<QToolBar *>("Toolbar2")->actions())
        tips << action->toolTip();
    EXPECT_EQ(tips,
              QStringList({"Add a Main Page Link", "Add a Go Back Link", "Add a Go Next Link"}));

    Trigger(window, "Help");
    // Help passes topic 110 to the host.
    EXPECT_EQ(host.helpTopics, std::vector<int>{110});

    EditingArea &area = *window.editingArea();
    area.setSelection(0, 0, 0, 3); // "<P>"
    // Cut and Paste go through the clipboard; the paste at column 11, the end of "header.html",
    // puts "<P>" back there.
    Trigger(window, "Cut");
    EXPECT_EQ(area.bytes(), "header.html</P>\r\n");
    area.setCursorPosition(0, 11);
    Trigger(window, "Paste");
    EXPECT_EQ(area.bytes(), "header.html<P></P>\r\n");
    // Delete removes the selected "header" without touching the rest.
    area.setSelection(0, 0, 0, 6);
    Trigger(window, "Delete");
    EXPECT_EQ(area.bytes(), ".html<P></P>\r\n");
}

TEST_F(EditorWindowTest, EditorsOwnedByTheMainWindowAskBeforeItCloses) {
    QMainWindow mainWindow;
    // Even with the main window as parent, the editor is still a separate top-level window.
    frmEdit *header = OpenTemplateEditor(TemplateKind::Header, host, &mainWindow);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isWindow());
    Open(TemplateKind::Footer);
    header->editingArea()->insert("changed ");

    host.answer = SaveAnswer::Cancel;
    // CloseTemplateEditors returns false when any window refuses; only the modified header asks
    // its question.
    EXPECT_FALSE(CloseTemplateEditors());
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(host.questions, std::vector<std::string>{"header.html"});

    host.answer = SaveAnswer::Discard;
    EXPECT_TRUE(CloseTemplateEditors());
    EXPECT_EQ(EditorOpenFlags(), (std::array<bool, 4>{}));
}

TEST(WidgetEditorHost, ReadsAndWritesThePathFieldsOfTheOptions) {
    // Default template paths sit under the program folder given first.
    GalleryOptions options("/prog", "/home/user");
    test::MemoryStore store;
    options.Load(store, "varave");
    WidgetEditorHost host(store, options);
    EXPECT_EQ(host.templatePath(TemplateKind::PageLinks), "/prog/pagelinks.html");
    // setTemplatePath writes straight into the matching GalleryOptions text field without touching
    // the others, and settings returns the very store passed in.
    host.setTemplatePath(TemplateKind::TableCode, "/site/table.html");
    EXPECT_EQ(options.text(TextField::TableCode), "/site/table.html");
    EXPECT_EQ(options.text(TextField::Header), "/prog/header.html");
    EXPECT_EQ(&host.settings(), &store);
}

} // namespace
} // namespace varave
