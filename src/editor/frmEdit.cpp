/*
 * Runs one editor window for one template kind: the constructor builds the editing area, two tool
 * bars and a status bar and wires the area's signals to the labels and highlighting. Load applies
 * the stored appearance, then OpenTemplate reads the file named by the host's path field and
 * claims the kind's slot in the shared EditorOpenFlags table. Save, Open and New all go through
 * the host for paths, dialogs and errors. Before the buffer is replaced or the window closes,
 * mayDropBuffer asks whether to save changes, and the open flag is released on close or
 * destruction, but only by the window that set it.
 */
#include "editor/frmEdit.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "app/EditorSettings.h"
#include "core/Error.h"
#include "editor/EditingArea.h"
#include "editor/EditorAppearance.h"
#include "editor/TemplateFile.h"
#include "editor/ToolbarIcons.h"

namespace varave {

namespace {

constexpr int kEditorHelpTopic = 110;

QString Q(const std::string &text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// A parent makes this a separate top-level window, not a widget embedded in the parent; the child
// widgets are owned through Qt parenting.
frmEdit::frmEdit(TemplateKind kind, TemplateEditorHost &host, QWidget *parent)
    : QMainWindow(parent, parent ? Qt::Window : Qt::WindowFlags()), kind_(kind), host_(host),
      RT(new EditingArea(this)), Toolbar1(new QToolBar("Toolbar1", this)),
      Toolbar2(new QToolBar("Toolbar2", this)), pathLabel_(new QLabel(this)),
      modifiedLabel_(new QLabel(this)) {
    // The window deletes itself once a close is accepted, so callers must not keep its pointer
    // past closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(EditorTitle(kind)));
    RT->setObjectName("RT");
    setCentralWidget(RT);
    buildToolbar1();
    buildToolbar2();
    statusBar()->addWidget(pathLabel_, 1);
    statusBar()->addPermanentWidget(modifiedLabel_);
    // The label shows "Modified" only while the editing area reports unsaved changes, and clears
    // again after Save calls setModified(false).
    connect(RT, &QsciScintilla::modificationChanged, this,
            [this](bool modified) { modifiedLabel_->setText(modified ? "Modified" : ""); });
    connect(RT, &QsciScintilla::cursorPositionChanged, this, [this] { DoHighLight(); });
    connect(RT, &QsciScintilla::selectionChanged, this, [this] { DoHighLight(); });
    resize(760, 520);
}

// Covers destruction without an accepted close; releaseOpenFlag does nothing the second time, so
// running after closeEvent is harmless.
frmEdit::~frmEdit() {
    releaseOpenFlag();
}

QAction *frmEdit::addCommand(QToolBar *bar, const QString &key, const QString &toolTip,
                             const QString &iconName) {
    // With an empty key the tool tip becomes the text and object name, e.g. "New File".
    QAction *action = bar->addAction(ToolbarIcon(iconName), key.isEmpty() ? toolTip : key);
    action->setObjectName(key.isEmpty() ? toolTip : key);
    action->setToolTip(toolTip);
    return action;
}

void frmEdit::buildToolbar1() {
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    QToolBar *bar = Toolbar1;
    QAction *newFile = addCommand(bar, "", "New File", "document-new");
    QAction *open = addCommand(bar, "", "Open a File", "document-open");
    QAction *save = addCommand(bar, "Save", "Save this File", "document-save");
    bar->addSeparator();
    QAction *copy = addCommand(bar, "Copy", "Copy", "edit-copy");
    QAction *cut = addCommand(bar, "Cut", "Cut", "edit-cut");
    QAction *paste = addCommand(bar, "Paste", "Paste", "edit-paste");
    bar->addSeparator();
    QAction *remove = addCommand(bar, "Delete", "Delete", "edit-delete");
    bar->addSeparator();
    QAction *help = addCommand(bar, "Help", "Help Me", "help-contents");
    save->setShortcut(QKeySequence::Save);
    help->setShortcut(QKeySequence::HelpContents);
    connect(newFile, &QAction::triggered, this, &frmEdit::NewFile);
    connect(open, &QAction::triggered, this, &frmEdit::OpenFile);
    connect(save, &QAction::triggered, this, &frmEdit::Save);
    connect(copy, &QAction::triggered, RT, &QsciScintilla::copy);
    connect(cut, &QAction::triggered, RT, &QsciScintilla::cut);
    connect(paste, &QAction::triggered, RT, &QsciScintilla::paste);
    connect(remove, &QAction::triggered, RT, &QsciScintilla::removeSelectedText);
    connect(help, &QAction::triggered, this, [this] { host_.showHelp(kEditorHelpTopic); });
}

void frmEdit::buildToolbar2() {
    Toolbar2->setObjectName("Toolbar2");
    Toolbar2->setMovable(false);
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, Toolbar2);
    const struct {
        const char *key, *toolTip, *icon, *placeholder;
    } placeholders[] = {
        {"Main Page Link", "Add a Main Page Link", "go-home", "#MAINPAGE#"},
        {"Go Back Link", "Add a Go Back Link", "go-previous", "#BACKPAGE#"},
        {"Go Next Link", "Add a Go Next Link", "go-next", "#NEXTPAGE#"},
    };
    for (const auto &p : placeholders) {
        QAction *action = addCommand(Toolbar2, p.key, p.toolTip, p.icon);
        const QString text = p.placeholder;
        // The placeholder is captured by value, so each button's lambda keeps its own text after
        // the loop's table goes out of scope.
        connect(action, &QAction::triggered, this, [this, text] { InsertPlaceholder(text); });
    }
}

void frmEdit::Load() {
    SetDefaultColors(host_.settings());
    EditorSetVals(*RT, host_.settings());
}

// ReadTemplateFile throws before any state changes, so a failed read leaves the flag unset and the
// label untouched.
void frmEdit::OpenTemplate() {
    const std::string path = host_.templatePath(kind_);
    RT->openBytes(ReadTemplateFile(path));
    showPath(path);
    EditorOpenFlags()[static_cast<int>(kind_)] = true;
    holdsOpenFlag_ = true;
}

// Always writes to the path in the host's field at call time, which OpenFile updates after a
// successful read.
bool frmEdit::Save() {
    const std::string path = host_.templatePath(kind_);
    try {
        SaveTemplateFile(path, RT->bytes());
    } catch (const Error &error) {
        // On failure the buffer stays marked modified, so a later close or replace asks again.
        host_.showError(error.number(), error.description());
        return false;
    }
    RT->setModified(false);
    showPath(path);
    return true;
}

// Only the buffer is cleared; the path field keeps its value, so a later Save writes to that same
// file.
void frmEdit::NewFile() {
    if (!mayDropBuffer())
        return;
    RT->clearBuffer();
    DoHighLight();
}

void frmEdit::OpenFile() {
    if (!mayDropBuffer())
        return;
    const auto chosen = host_.chooseTemplateFile(kind_, this);
    if (!chosen)
        return;
    // The field changes only once the file has been read, so that a later Save can
    // never write this buffer over a file it was not read from.
    try {
        RT->openBytes(ReadTemplateFile(*chosen));
    } catch (const Error &error) {
        host_.showError(error.number(), error.description());
        return;
    }
    host_.setTemplatePath(kind_, *chosen);
    showPath(*chosen);
    DoHighLight();
}

void frmEdit::InsertPlaceholder(const QString &placeholder) {
    RT->replaceSelectedText(placeholder);
}

void frmEdit::DoHighLight() {
    varave::DoHighLight(*RT, host_.settings());
}

bool frmEdit::mayDropBuffer() {
    if (!RT->isModified())
        return true;
    switch (host_.askSaveChanges(fileNameForQuestion(), this)) {
    case SaveAnswer::Save:
        // Returns the save's outcome, so a failed save keeps the buffer and cancels the pending
        // action.
        return Save();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

// "/site/page.html" gives "page.html"; an empty path gives the kind's title without its first 10
// characters.
std::string frmEdit::fileNameForQuestion() const {
    const std::string path = host_.templatePath(kind_);
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? EditorTitle(kind_).substr(std::string("Editing - ").size()) : name;
}

void frmEdit::showPath(const std::string &path) {
    pathLabel_->setText(Q(path));
}

void frmEdit::closeEvent(QCloseEvent *event) {
    if (!mayDropBuffer()) {
        // Ignoring the event keeps the window open with its buffer.
        event->ignore();
        return;
    }
    releaseOpenFlag();
    event->accept();
}

void frmEdit::releaseOpenFlag() {
    // Only the window that set the kind's flag may clear it, so a window that never opened its
    // template cannot mark another window's kind as closed.
    if (!holdsOpenFlag_)
        return;
    EditorOpenFlags()[static_cast<int>(kind_)] = false;
    holdsOpenFlag_ = false;
}

} // namespace varave
