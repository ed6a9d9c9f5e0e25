/*
 * Shows a four-step wizard that gathers IndexSettings and runs CreateIndexFiles. The fields start
 * from InitialIndexSettings, are read back by Settings and written by ShowFields, so each
 * correction of a numeric field goes through the same Set functions the engine side uses. Back and
 * Next move through a stacked widget; the browse frame shows a folder tree above the pages and
 * disables stepping until it closes. Finish runs the creation synchronously, with progress shown
 * in the wait frame through the ToolEngine, and accepts the dialog when the creation ran to the
 * end.
 */
#include "tools/windows/CreateIndexWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/Numbers.h"
#include "core/Paths.h"
#include "tools/windows/ToolWindowHost.h"

namespace varave {

namespace {

// Must match the four pages added in the constructor; ShowPage clamps to it and enables Back and
// Next from it.
constexpr int kPageCount = 4;
constexpr int kHelpTopic = 80;

// Paths and field texts pass between Qt and the engine as local 8-bit bytes; Bytes is the inverse
// of Text.
QString Text(const std::string &text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Bytes(const QString &text) {
    return text.toLocal8Bit().toStdString();
}

bool IsNumericText(const QString &text) {
    return IsNumeric(Bytes(text));
}

QLineEdit *Field(const char *name, QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

QCheckBox *Check(const char *name, const char *caption, QWidget *parent) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton *Button(const char *name, const char *caption, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The page has no parent here; adding it to the stacked widget gives it one, and the content
// layout and its widgets go with it.
QWidget *TitledPage(const char *title, QLayout *content) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *heading = new QLabel(QString("<b>%1</b>").arg(title), page);
    layout->addWidget(heading);
    layout->addLayout(content);
    layout->addStretch();
    return page;
}

QLabel *Wrapped(const char *text) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

CreateIndexWindow::CreateIndexWindow(QWidget *parent, Engine &engine,
                                     std::function<void(int)> showHelp)
    : QDialog(parent), showHelp_(std::move(showHelp)) {
    setObjectName("frmCreateIndex");
    setWindowTitle("Create Index Files");
    pages_ = new QStackedWidget(this);
    pages_->addWidget(BuildIntroPage());
    pages_->addWidget(BuildRootPage());
    pages_->addWidget(BuildOptionsPage());
    pages_->addWidget(BuildFinishPage());
    browseFrame_ = BuildBrowseFrame();
    // The wait frame must exist before the ToolEngine below, which receives it and its status
    // label.
    waitFrame_ = BuildWaitFrame();

    back_ = Button("cmdBack", "<- Back", this);
    next_ = Button("cmdNext", "Next ->", this);
    auto *cancel = Button("cmdCancel", "Cancel", this);
    auto *help = Button("imgHelpMe", "Help Me", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(waitFrame_);
    layout->addWidget(browseFrame_);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    connect(back_, &QPushButton::clicked, this, [this] { ShowPage(page() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { ShowPage(page() + 1); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (showHelp_)
            showHelp_(kHelpTopic);
    });

    // The progress widgets handed over are the wait frame and the status label; the other three
    // slots are left empty.
    tool_ = std::make_unique<ToolEngine>(
        engine, ToolProgressWidgets{waitFrame_, nullptr, status_, nullptr, nullptr});
    // Filled only after all pages are built, since ShowFields touches every field.
    ShowFields(InitialIndexSettings(engine.options));
    ShowPage(0);
}

CreateIndexWindow::~CreateIndexWindow() = default;

QWidget *CreateIndexWindow::BuildIntroPage() {
    auto *content = new QVBoxLayout;
    content->addWidget(Wrapped("An index file is a HTML file that links all your thumbnail "
                               "directoies by grabbing the first thumbnail in each directory and "
                               "linking to it."));
    content->addWidget(Wrapped("Index Files can make life easy..."));
    return TitledPage("What are Index Files?", content);
}

QWidget *CreateIndexWindow::BuildRootPage() {
    auto *content = new QVBoxLayout;
    content->addWidget(
        Wrapped("What Directory do you want us to scan? (This includes sub directories)"));
    // Widgets made without a parent are taken over by the page once its layout is installed.
    root_ = Field("Text1", nullptr);
    auto *browse = Button("Command3", "Browse", nullptr);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    auto *row = new QHBoxLayout;
    row->addWidget(root_);
    row->addWidget(browse);
    content->addLayout(row);
    return TitledPage("Where Should We Look?", content);
}

QWidget *CreateIndexWindow::BuildOptionsPage() {
    auto *form = new QFormLayout;
    table_ = Check("Check1", "Create Links in a Table", nullptr);
    suffix_ = Field("Text4", nullptr);
    prefix_ = Field("Text10", nullptr);
    rows_ = Field("Text12", nullptr);
    columns_ = Field("Text13", nullptr);
    perPage_ = Field("Text2", nullptr);
    form->addRow(table_);
    form->addRow("End web page names with:", suffix_);
    form->addRow("Start Image pages with:", prefix_);
    form->addRow("Number of Rows:", rows_);
    form->addRow("Number of Columns:", columns_);
    form->addRow("Links Per page:", perPage_);
    // editingFinished fires when the field is left or Return is pressed; a non-numeric text is
    // then replaced with the field's default.
    connect(rows_, &QLineEdit::editingFinished, this,
            [this] { CorrectNumber(rows_, &SetIndexRows); });
    connect(columns_, &QLineEdit::editingFinished, this,
            [this] { CorrectNumber(columns_, &SetIndexColumns); });
    connect(perPage_, &QLineEdit::editingFinished, this,
            [this] { CorrectNumber(perPage_, &SetIndexPerPage); });
    // textEdited fires only for typing, not for the setText calls ShowFields makes, so this update
    // cannot trigger itself again.
    connect(perPage_, &QLineEdit::textEdited, this, [this] { PerPageEdited(); });
    return TitledPage("Additional Options", form);
}

QWidget *CreateIndexWindow::BuildFinishPage() {
    auto *form = new QFormLayout;
    form->addRow(Wrapped("If you are ready..."));
    dirNames_ = Check("Check3", "Include directory names.", nullptr);
    title_ = Field("Text5", nullptr);
    navigation_ = Check("Check2", "Include links to all Index Pages.", nullptr);
    linkPage_ = Field("Text3", nullptr);
    finish_ = Button("cmdFinish", "Finish", nullptr);
    form->addRow(dirNames_);
    form->addRow("Title of each Page:", title_);
    form->addRow(navigation_);
    form->addRow(Wrapped("Page name to link all images to (in each directory)"));
    form->addRow(linkPage_);
    form->addRow(finish_);
    connect(finish_, &QPushButton::clicked, this, [this] { Finish(); });
    return TitledPage("Create Index Files Now", form);
}

QGroupBox *CreateIndexWindow::BuildBrowseFrame() {
    auto *frame = new QGroupBox("Choose a Directory", this);
    frame->setObjectName("frmBrowse");
    folderModel_ = new QFileSystemModel(frame);
    // Only directories are listed, without the . and .. entries, and the model watches from the
    // file-system root.
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folderModel_->setRootPath("/");
    folders_ = new QTreeView(frame);
    folders_->setObjectName("dirBrowse");
    folders_->setModel(folderModel_);
    // Column 0 holds the names; the size, type and date columns are hidden.
    for (int column = 1; column < folderModel_->columnCount(); ++column)
        folders_->hideColumn(column);
    folders_->header()->hide();
    auto *accept = Button("Command2", "OK", frame);
    auto *cancel = Button("Command1", "Cancel", frame);
    connect(accept, &QPushButton::clicked, this, [this] { CloseBrowse(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseBrowse(false); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(folders_);
    layout->addLayout(buttons);
    frame->hide();
    return frame;
}

QGroupBox *CreateIndexWindow::BuildWaitFrame() {
    auto *frame = new QGroupBox("Please Wait...", this);
    frame->setObjectName("frmWait");
    status_ = new QLabel(frame);
    status_->setObjectName("lblStatus");
    auto *layout = new QFormLayout(frame);
    layout->addRow(new QLabel("Please wait while we create the index files.", frame));
    layout->addRow("Looking in:", status_);
    frame->hide();
    return frame;
}

int CreateIndexWindow::page() const {
    return pages_->currentIndex();
}

void CreateIndexWindow::ShowPage(int page) {
    // Out-of-range steps are pulled back, so Back on the first page stays on page 0.
    page = std::clamp(page, 0, kPageCount - 1);
    pages_->setCurrentIndex(page);
    back_->setEnabled(page > 0);
    next_->setEnabled(page < kPageCount - 1);
}

void CreateIndexWindow::EnableSteps(bool enabled) {
    if (enabled) {
        // Re-enabling goes through ShowPage so Back and Next again match the current page.
        ShowPage(page());
    } else {
        back_->setEnabled(false);
        next_->setEnabled(false);
    }
}

void CreateIndexWindow::Browse() {
    // A root that does not name a known folder gives an invalid index, and the tree keeps its
    // current selection.
    const QModelIndex at = folderModel_->index(root_->text());
    if (at.isValid()) {
        folders_->setCurrentIndex(at);
        folders_->scrollTo(at);
    }
    browseFrame_->show();
    EnableSteps(false);
}

void CreateIndexWindow::CloseBrowse(bool accept) {
    // OK takes the selected folder with a trailing slash; Cancel, or OK with nothing selected,
    // leaves the root field unchanged.
    const QModelIndex at = folders_->currentIndex();
    if (accept && at.isValid())
        root_->setText(Text(WithTrailingSlash(Bytes(folderModel_->filePath(at)))));
    browseFrame_->hide();
    EnableSteps(true);
}

// A field left with a non-numeric text takes its default (and the links per page
// their rows and columns).
void CreateIndexWindow::CorrectNumber(QLineEdit *field,
                                      void (*set)(IndexSettings &, const std::string &)) {
    // A numeric text stays as typed; otherwise the whole form is read, the setter puts in the
    // default, and the form is shown again, so a non-numeric links-per-page also resets rows to 5
    // and columns to 4.
    if (IsNumericText(field->text()))
        return;
    IndexSettings settings = Settings();
    set(settings, Bytes(field->text()));
    ShowFields(settings);
}

// Every numeric change of the links per page sets the rows and columns at once.
void CreateIndexWindow::PerPageEdited() {
    // Typing "30" shows rows 5 and columns 6 at once; on the way there, "3" briefly gives columns
    // 0.
    if (!IsNumericText(perPage_->text()))
        return; // corrected when the field is left
    IndexSettings settings = Settings();
    SetIndexPerPage(settings, Bytes(perPage_->text()));
    ShowFields(settings);
}

IndexSettings CreateIndexWindow::Settings() const {
    IndexSettings settings;
    settings.root = Bytes(root_->text());
    settings.table = table_->isChecked();
    settings.suffix = Bytes(suffix_->text());
    settings.prefix = Bytes(prefix_->text());
    settings.rows = Bytes(rows_->text());
    settings.columns = Bytes(columns_->text());
    settings.perPage = Bytes(perPage_->text());
    settings.directoryNames = dirNames_->isChecked();
    settings.title = Bytes(title_->text());
    settings.navigation = navigation_->isChecked();
    settings.linkPage = Bytes(linkPage_->text());
    return settings;
}

void CreateIndexWindow::ShowFields(const IndexSettings &settings) {
    auto show = [](QLineEdit *field, const std::string &value) {
        // Only changed fields are set, since setText moves the cursor and clears the undo history
        // of the field being typed in.
        if (field->text() != Text(value))
            field->setText(Text(value));
    };
    show(root_, settings.root);
    table_->setChecked(settings.table);
    show(suffix_, settings.suffix);
    show(prefix_, settings.prefix);
    show(rows_, settings.rows);
    show(columns_, settings.columns);
    show(perPage_, settings.perPage);
    dirNames_->setChecked(settings.directoryNames);
    show(title_, settings.title);
    navigation_->setChecked(settings.navigation);
    show(linkPage_, settings.linkPage);
}

void CreateIndexWindow::Finish() {
    IndexSettings settings = Settings();
    // Back, Next and Finish stay disabled while the creation runs.
    EnableSteps(false);
    finish_->setEnabled(false);
    const IndexBuild build = CreateIndexFiles(tool_->engine(), settings);
    // CreateIndexFiles may add a trailing slash to the root, and that form is shown back in the
    // field.
    root_->setText(Text(settings.root));
    finish_->setEnabled(true);
    EnableSteps(true);
    if (!build.badRoot && !tool_->engine().run.CancelRequested)
        accept(); // a Cancel during the creation has closed the window already
}

void CreateIndexWindow::reject() {
    // The tool is told to cancel before the dialog closes, for the Cancel button and for any other
    // reject.
    tool_->Cancel();
    QDialog::reject();
}

void ShowCreateIndex(QWidget *parent, Engine &engine, std::function<void(int)> showHelp) {
    // The window lives on the stack for the modal exec and is destroyed when it returns.
    CreateIndexWindow window(parent, engine, std::move(showHelp));
    window.exec();
}

} // namespace varave
