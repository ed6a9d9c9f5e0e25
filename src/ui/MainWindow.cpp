/*
 * Builds and drives the program's main window. A left bar of entries selects pages of a tab widget
 * whose own tab bar is hidden; the pages hold the option fields, folder tree, run controls, tools
 * and about text. Widgets and options_ are kept in step both ways: edits and check changes write
 * into options_, and ShowFieldText and ShowAllOptions copy options_ back into the widgets. Runs
 * and the removal tool go through GalleryEngine, whose WidgetHost is handed the run widgets, and a
 * disabled start_ counts as a run in progress. Closing during work cancels that work and closes
 * again once the engine call returns; otherwise closing saves options and geometry and deletes the
 * work files.
 */
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/EditorSettings.h"
#include "core/Error.h"
#include "core/Paths.h"
#include "editor/TemplateEditor.h"
#include "tools/windows/CreateIndexWindow.h"
#include "tools/windows/DirMapWindow.h"
#include "tools/windows/FindBadPicsWindow.h"
#include "ui/Artwork.h"
#include "ui/EditorBridge.h"
#include "ui/GalleryEngine.h"
#include "ui/ProcessingDialog.h"
#include "ui/QtText.h"
#include "ui/RunPanel.h"
#include "ui/SizePreview.h"
#include "ui/TitleStrip.h"
#include "ui/ToolIcon.h"
#include "ui/UserDialogs.h"
#include "ui/WarnRemovalDialog.h"
#include "ui/WidgetHost.h"

#ifndef VARAVE_VERSION_MAJOR
// Used only when the build does not define the version; the About page shows it as vMAJOR.MINOR,
// e.g. v1.2.
#define VARAVE_VERSION_MAJOR 1
#define VARAVE_VERSION_MINOR 2
#endif

namespace varave::ui {

namespace {

// One left-bar entry: its caption, which is also the title strip text, and its picture.
struct Entry {
    const char *caption;
    Picture icon;
};

// Indexed by entry number. With the eight entries listed, 0 to 5 match the tab order built in the
// constructor, 6 opens help and 7 opens the site (see SelectSection).
constexpr Entry kEntries[kEntryCount] = {
    {"Page Options", Picture::Page},
    {"Thumbnail Size", Picture::Size},
    {"Choose Directory", Picture::Folder},
    {"Create Thumbnails", Picture::Gallery},
    {"Other Tools", Picture::Gear},
    {"About", Picture::Info},
    {"Help", Picture::Help},
    {"Our Site", Picture::Globe},
};

struct Tool {
    const char *title;
    const char *description;
    Picture icon;
};

// In the order LaunchTool's cases expect: 0 removes files, 1 opens the index wizard, 2 the
// directory map, 3 the corrupt-image finder.
constexpr Tool kTools[4] = {
    {"Remove Files",
     "Remove previously generated files from the directories. Use with caution as it will "
     "permanently remove files.",
     Picture::Trash},
    {"Create Index Files",
     "Create files that link to your thumbnail directories. This feature makes creating a site "
     "with a lot of thumbnail directories a snap.",
     Picture::Index},
    {"Create Directory Map",
     "Scan a directory and all sub directories, and create a map of all files. This file is "
     "created in HTML format.",
     Picture::Map},
    {"Remove Corrupt JPG and GIF files.", "Look for corrupt image files and remove them.",
     Picture::Broken},
};

struct FieldCaption {
    TextField field;
    const char *caption;
};

// CaptionOf searches this table in order, so a field missing here gets an empty caption.
constexpr FieldCaption kCaptions[] = {
    {TextField::Header, "Page Header File:"},
    {TextField::Footer, "Page Footer File:"},
    {TextField::PageLinks, "Page Navigation File:"},
    {TextField::TableCode, "Table Header Code File:"},
    {TextField::Width, "Max Width:"},
    {TextField::Height, "Max Height:"},
    {TextField::Startname, "Start thumbnail names with:"},
    {TextField::Endname, "End web page names with:"},
    {TextField::TPerpage, "Thumbnails per web page:"},
    {TextField::MainName, "Main page in each directory:"},
    {TextField::ImagePage, "Start Image pages with:"},
    {TextField::VaravePage, "Start Thumbnail pages with:"},
    {TextField::Row, "Number of Rows:"},
    {TextField::Col, "Number of Columns:"},
};

// Captions for the Extra Options boxes, indexed by box number minus kUseTable.
constexpr const char *kPageOptionCaptions[7] = {
    "CreateThumbnails  in a Table.",
    "Create Web Pages for the Thumbnails.",
    "Create Web Pages for the Images.",
    "Create Links on Thumbnail pages.",
    "Create Links on Image pages.",
    "Include Image names on the web pages",
    "Include Image file sizes on the web pages",
};

// Template fields by kind number 0 to 3, the index used by the page's toolbars, ChooseTemplateFile
// and OpenTemplateEditor.
constexpr TextField kTemplateFields[4] = {TextField::Header, TextField::Footer,
                                          TextField::PageLinks, TextField::TableCode};

// The template chooser's filters, as the file dialog takes them.
constexpr const char *kTemplateFilter =
    "HTML Files (*.html);;HTM Files (*.htm);;Active Server Page (*.asp);;"
    "Secure Page (*.shtml);;Java Script Files (*.js);;Text Files (*.txt);;"
    "Code Sniplet (*.cod);;Active Channel (*.cdf);;All Files (*)";

// Window geometry is kept under its own section, apart from kMainSection where LastDir is written.
constexpr const char *kWindowSection = "Window";
constexpr const char *kGeometryKey = "Geometry";

const char *CaptionOf(TextField field) {
    for (const auto &c : kCaptions)
        if (c.field == field)
            return c.caption;
    return "";
}

// Section heading: bold and a quarter larger than the label's default font, e.g. 10 pt becomes
// 12.5 pt.
QLabel *Caption(const QString &text) {
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    label->setFont(font);
    return label;
}

// Stored states use 1 for checked and 2 for greyed, while Qt numbers PartiallyChecked 1 and
// Checked 2, so the two middle values swap; any other stored number shows unchecked.
Qt::CheckState ToCheckState(int state) {
    return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// Inverse of ToCheckState: Qt::Checked (2) is stored as 1 and PartiallyChecked (1) as 2.
int FromCheckState(int state) {
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

// A check box that shows a stored check state (0, 1, or 2 for greyed).
void ShowCheckState(QCheckBox *box, int state) {
    // Only a greyed state makes the box tri-state, so a box stored as 0 or 1 toggles between
    // checked and unchecked when clicked.
    box->setTristate(state == 2);
    box->setCheckState(ToCheckState(state));
}

} // namespace

// messages_ gets ownDialogs_ when no dialogs were passed in, which needs ownDialogs_ constructed
// first, that is, declared before messages_.
MainWindow::MainWindow(MainWindowSetup setup, QWidget *parent)
    : QMainWindow(parent), store_(setup.store), programDir_(std::move(setup.programDir)),
      homeDir_(std::move(setup.homeDir)), application_(std::move(setup.application)),
      ownDialogs_(setup.dialogs ? nullptr : std::make_unique<UserDialogs>()),
      messages_(store_, setup.dialogs ? *setup.dialogs : *ownDialogs_, programDir_),
      options_(programDir_, homeDir_) {
    setObjectName("Form1");
    auto *central = new QWidget;
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    title_ = new TitleStrip;
    rows->addWidget(title_);
    tabs_ = new QTabWidget;
    tabs_->setObjectName("SSTab1");
    // Sections are switched only through the left bar's entries via SelectSection.
    tabs_->tabBar()->hide();
    tabs_->setDocumentMode(true);
    // Tab order must match kEntries, because SelectSection uses the entry number as the tab index.
    tabs_->addTab(BuildPageOptions(), "Page Options");
    tabs_->addTab(BuildSizePage(), "Varave Size");
    tabs_->addTab(BuildDirectoryPage(), "Directory");
    tabs_->addTab(BuildRunPage(), "Create Varave");
    tabs_->addTab(BuildToolsPage(), "Tools");
    tabs_->addTab(BuildAboutPage(), "About");
    rows->addWidget(tabs_, 1);
    auto *columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(BuildLeftBar());
    columns->addLayout(rows, 1);
    setCentralWidget(central);

    // Taken only after the pages are built, because the run page creates these widgets.
    RunWidgets widgets{this, runPanel_, start_, cancel_, removeOld_, thumbnail_};
    host_ = std::make_unique<WidgetHost>(widgets, messages_);
    // The host asks for the examples when it needs them, so they reflect the name options of that
    // moment.
    host_->removalExamples = [this] { return RemovalExamples(); };
    // The engine is given *host_ and options_, so host_ must exist first.
    engine_ = std::make_unique<GalleryEngine>(*host_, options_, programDir_);
    // Connected only after the pages exist, because ConnectOptions uses quality_, boxes_ and the
    // check boxes.
    ConnectOptions();
    // Default size, replaced by RestoreGeometry when a stored geometry exists.
    resize(860, 620);
    RestoreGeometry();
    OpenWindow();
}

MainWindow::~MainWindow() = default;

// ---- Building -------------------------------------------------------------------

QWidget *MainWindow::BuildLeftBar() {
    auto *bar = new QFrame;
    bar->setObjectName("picLeft");
    bar->setStyleSheet("#picLeft { background: #26313c; }"
                       "#picLeft QToolButton { color: white; border: none; padding: 4px; }"
                       "#picLeft QToolButton:hover { background: #3a4a5a; }"
                       "#picLeft QToolButton[current=\"true\"] { background: #44586c;"
                       " border-radius: 4px; }"
                       "#picLeft QToolButton:pressed { background: #15202a; }");
    bar->setMouseTracking(true);
    // Mouse moves over the bar reach eventFilter, which hides the tools page highlight.
    bar->installEventFilter(this);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(2);
    for (int i = 0; i < kEntryCount; ++i) {
        auto *entry = new QToolButton;
        entry->setObjectName(QString("imgBar%1").arg(i));
        entry->setText(kEntries[i].caption);
        entry->setIcon(PictureIcon(kEntries[i].icon));
        entry->setIconSize(QSize(32, 32));
        entry->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        entry->setCursor(Qt::PointingHandCursor);
        connect(entry, &QToolButton::clicked, this, [this, i] { SelectSection(i); });
        entries_[i] = entry;
        layout->addWidget(entry);
        // A gap after About separates the section entries from Help and Our Site.
        if (i == kAbout)
            layout->addSpacing(14);
    }
    layout->addStretch(1);
    bar->setFixedWidth(148);
    return bar;
}

QLineEdit *MainWindow::AddField(TextField field) {
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromStdString(SettingsKey(field)));
    // textEdited fires only for the user's typing, not for setText, so ShowFieldText filling the
    // field never writes back into options_.
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString &text) { OnFieldEdited(field, text); });
    // ShowFieldText and ShowAllOptions reach the edits only through fields_, so a field never
    // added here is never shown.
    fields_[field] = edit;
    return edit;
}

QToolButton *MainWindow::HelpIcon(int topic) {
    auto *help = new QToolButton;
    help->setObjectName(QString("imgHelpMe%1").arg(topic));
    help->setIcon(PictureIcon(Picture::Help));
    help->setIconSize(QSize(24, 24));
    help->setAutoRaise(true);
    help->setToolTip("Help");
    // Each help icon opens its own topic over the main window.
    connect(help, &QToolButton::clicked, this,
            [this, topic] { messages_.ShowHelpTopic(this, topic); });
    return help;
}

QWidget *MainWindow::BuildPageOptions() {
    auto *page = new QWidget;
    auto *source = new QGroupBox("Page Source Code");
    auto *grid = new QGridLayout(source);
    // Each kind takes two grid rows, e.g. kind 2 puts its caption on row 4 and its field and
    // toolbar on row 5.
    for (int kind = 0; kind < 4; ++kind) {
        const TextField field = kTemplateFields[kind];
        auto *tools = new QToolBar;
        tools->setObjectName(QString("Toolbar%1").arg(kind + 1));
        tools->setIconSize(QSize(20, 20));
        QAction *edit = tools->addAction(PictureIcon(Picture::Pencil), "Edit Selected File");
        QAction *choose = tools->addAction(PictureIcon(Picture::OpenFolder), "Choose a File");
        connect(edit, &QAction::triggered, this, [this, kind] { OpenTemplateEditor(kind); });
        connect(choose, &QAction::triggered, this, [this, kind] { ChooseTemplateFile(kind); });
        grid->addWidget(new QLabel(CaptionOf(field)), kind * 2, 0, 1, 2);
        grid->addWidget(AddField(field), kind * 2 + 1, 0);
        grid->addWidget(tools, kind * 2 + 1, 1);
    }
    grid->setColumnStretch(0, 1);
    // Row 8 is the first after the four kinds and takes the spare height, which keeps the fields
    // at the top.
    grid->setRowStretch(8, 1);

    sourceStack_ = new QStackedWidget;
    sourceStack_->addWidget(source);
    advancedPanel_ = BuildAdvancedPanel();
    sourceStack_->addWidget(advancedPanel_);
    // The stack shows its first page, the source box, until ToggleAdvanced switches it.
    advancedPanel_->hide();

    advanced_ = new QPushButton("Advanced");
    advanced_->setObjectName("cmdAdvanced");
    connect(advanced_, &QPushButton::clicked, this, &MainWindow::ToggleAdvanced);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpIcon(kHelpPageOptions));
    buttons->addStretch(1);
    buttons->addWidget(advanced_);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(sourceStack_, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *MainWindow::BuildAdvancedPanel() {
    auto *panel = new QGroupBox("Advanced Options");
    panel->setObjectName("picAdvanced");
    auto *grid = new QGridLayout(panel);
    auto hint = [](const char *text) {
        auto *label = new QLabel(text);
        label->setStyleSheet("color: palette(mid);");
        return label;
    };
    int row = 0;
    // row is captured by reference, so each addRow and each manual row++ appends one grid row; the
    // quality combo goes in by hand as row 1, between Startname (row 0) and Endname (row 2).
    auto addRow = [&](TextField field, QWidget *editor, const char *hintText) {
        grid->addWidget(new QLabel(CaptionOf(field)), row, 0);
        grid->addWidget(editor, row, 1);
        if (hintText)
            grid->addWidget(hint(hintText), row, 2);
        ++row;
    };
    addRow(TextField::Startname, AddField(TextField::Startname), "(if creating thumbnails)");
    quality_ = new QComboBox;
    quality_->setObjectName("cboQuality");
    grid->addWidget(new QLabel("Image Compression Rato:"), row, 0);
    grid->addWidget(quality_, row++, 1);
    addRow(TextField::Endname, AddField(TextField::Endname), "(if creating webpages)");
    addRow(TextField::MainName, AddField(TextField::MainName), nullptr);
    addRow(TextField::ImagePage, AddField(TextField::ImagePage), nullptr);
    addRow(TextField::VaravePage, AddField(TextField::VaravePage), nullptr);
    addRow(TextField::TPerpage, AddField(TextField::TPerpage), "(if creating pages & tables)");
    addRow(TextField::Row, AddField(TextField::Row), nullptr);
    addRow(TextField::Col, AddField(TextField::Col), nullptr);
    dirNames_ = new QCheckBox("Put directory name on each web page");
    dirNames_->setObjectName("chkDirNames");
    grid->addWidget(dirNames_, row++, 0, 1, 3);
    auto *close = new QLabel("<a href=\"close\">Close Advanced Options</a>");
    close->setObjectName("lblCloseAdvanced");
    connect(close, &QLabel::linkActivated, this, &MainWindow::CloseAdvancedOptions);
    grid->addWidget(close, row++, 0, 1, 3, Qt::AlignRight);
    // The row after the last one takes the spare height, which keeps the rows at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return panel;
}

QWidget *MainWindow::BuildSizePage() {
    auto *page = new QWidget;
    auto *form = new QFormLayout;
    form->addRow(CaptionOf(TextField::Width), AddField(TextField::Width));
    form->addRow(CaptionOf(TextField::Height), AddField(TextField::Height));
    // These lookups find the edits because AddField has just inserted both fields.
    fields_[TextField::Width]->setMaximumWidth(90);
    fields_[TextField::Height]->setMaximumWidth(90);
    sizePreview_ = new SizePreview;
    auto *top = new QHBoxLayout;
    top->addWidget(Caption("Thumbnail Size"));
    top->addStretch(1);
    top->addWidget(HelpIcon(kHelpThumbnailSize));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addWidget(sizePreview_, 1);
    return page;
}

QWidget *MainWindow::BuildDirectoryPage() {
    auto *page = new QWidget;
    folders_ = new QFileSystemModel(this);
    // Only folders and drives are listed, without the . and .. entries.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath("/");
    tree_ = new QTreeView;
    tree_->setObjectName("FTreeview1");
    tree_->setModel(folders_);
    // Columns from 1 on (size, type, date) are hidden, leaving just the name.
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each change of current folder is stored at once through OnFolderSelected.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { OnFolderSelected(current); });
    // The tree fills in as folders are read: keep the selected folder in view meanwhile.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        // The model reads folders lazily, so rows can shift while the tree fills; when the
        // selected folder's parent finishes loading, the selection is centred again.
        const QModelIndex current = tree_->currentIndex();
        if (current.isValid() && folders_->filePath(current.parent()) == path)
            CentreSelectedFolder();
    });
    includeSubdirs_ = new QCheckBox("Create thumbnails from all sub directories also.");
    includeSubdirs_->setObjectName("chkSubdirs");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel("Please Choose a directory."));
    top->addStretch(1);
    top->addWidget(HelpIcon(kHelpDirectory));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(tree_, 1);
    layout->addWidget(includeSubdirs_);
    return page;
}

QWidget *MainWindow::BuildRunPage() {
    auto *page = new QWidget;
    auto *types = new QGroupBox("Image Types (Convert to JPG as Needed)");
    auto *typeGrid = new QGridLayout(types);
    // Image type boxes fill a grid five to a row, e.g. box 7 goes to row 1, column 2.
    for (int i = 0; i < kImageTypeCount; ++i) {
        boxes_[i] = new QCheckBox(kImageTypeCaptions[i]);
        typeGrid->addWidget(boxes_[i], i / 5, i % 5);
    }
    auto *extra = new QGroupBox("Extra Options");
    auto *extraLayout = new QVBoxLayout(extra);
    // The remaining boxes, from kUseTable up to kOptionBoxCount, take their captions from
    // kPageOptionCaptions at index i - kUseTable.
    for (int i = kUseTable; i < kOptionBoxCount; ++i) {
        boxes_[i] = new QCheckBox(kPageOptionCaptions[i - kUseTable]);
        extraLayout->addWidget(boxes_[i]);
    }
    // Named by box index across both groups.
    for (int i = 0; i < kOptionBoxCount; ++i)
        boxes_[i]->setObjectName(QString("chkImage%1").arg(i));
    removeOld_ = new QCheckBox("Remove previously generated files from the directories.");
    removeOld_->setObjectName("Check2");

    start_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), "Start");
    start_->setObjectName("Command1");
    cancel_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), "Cancel");
    cancel_->setObjectName("Command2");
    // Cancel starts out disabled; IsBusy reads start_'s enabled state, not this one.
    cancel_->setEnabled(false);
    connect(start_, &QPushButton::clicked, this, &MainWindow::StartRun);
    connect(cancel_, &QPushButton::clicked, this, &MainWindow::CancelRun);

    runPanel_ = new RunPanel;
    runPanel_->hide();
    auto *thumbArea = new QFrame;
    thumbArea->setObjectName("picThumbArea");
    thumbArea->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // A fixed 184-pixel square, with the thumbnail label centred inside 2-pixel margins.
    thumbArea->setFixedSize(184, 184);
    thumbnail_ = new QLabel;
    thumbnail_->setObjectName("picThumb");
    auto *thumbLayout = new QGridLayout(thumbArea);
    thumbLayout->setContentsMargins(2, 2, 2, 2);
    thumbLayout->addWidget(thumbnail_, 0, 0, Qt::AlignCenter);

    auto *top = new QHBoxLayout;
    top->addWidget(Caption("Create Thumbnails"));
    top->addStretch(1);
    top->addWidget(HelpIcon(kHelpCreateThumbnails));
    auto *left = new QVBoxLayout;
    left->addWidget(types);
    left->addWidget(extra);
    left->addWidget(removeOld_);
    left->addStretch(1);
    auto *commands = new QHBoxLayout;
    commands->addWidget(start_);
    commands->addWidget(cancel_);
    auto *right = new QVBoxLayout;
    right->addLayout(commands);
    right->addWidget(runPanel_);
    right->addWidget(thumbArea, 0, Qt::AlignHCenter);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(columns, 1);
    return page;
}

QWidget *MainWindow::BuildToolsPage() {
    auto *page = new QWidget;
    auto *frame = new QGroupBox("Choose an Option (by clicking it's icon)");
    toolFrame_ = frame;
    frame->setMouseTracking(true);
    // Mouse moves over the frame and leaving it reach eventFilter, which hides the highlight.
    frame->installEventFilter(this);
    // A child of the frame that is outside its layout, so HighlightTool places it by hand.
    highlight_ = new QFrame(frame);
    highlight_->setObjectName("shpHighlight");
    highlight_->setStyleSheet("#shpHighlight { border: 2px solid #2d6cb5; border-radius: 4px;"
                              " background: #dbe8f7; }");
    highlight_->hide();
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    for (int i = 0; i < 4; ++i) {
        const QPixmap pixmap = PicturePixmap(kTools[i].icon, 44);
        toolIcons_[i] = new ToolIcon(i, pixmap);
        connect(toolIcons_[i], &ToolIcon::released, this, &MainWindow::LaunchTool);
        connect(toolIcons_[i], &ToolIcon::hovered, this, &MainWindow::HighlightTool);
        auto *title = new QLabel(kTools[i].title);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto *description = new QLabel(kTools[i].description);
        description->setWordWrap(true);
        // Hovering a tool's title or description also hides the highlight.
        for (QLabel *label : {title, description}) {
            label->setMouseTracking(true);
            label->installEventFilter(this);
        }
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(title);
        text->addWidget(description);
        grid->addWidget(toolIcons_[i], i, 0, Qt::AlignTop);
        grid->addLayout(text, i, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    auto *help = new QHBoxLayout;
    help->addStretch(1);
    help->addWidget(HelpIcon(kHelpTools));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(frame, 1);
    layout->addLayout(help);
    return page;
}

QWidget *MainWindow::BuildAboutPage() {
    auto *page = new QWidget;
    auto *icon = new QLabel;
    // Falls back to the painted Gallery picture when the application has no window icon.
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? PicturePixmap(Picture::Gallery, 64)
                        : QApplication::windowIcon().pixmap(64, 64));
    version_ = new QLabel;
    version_->setObjectName("lblVersion");
    QFont big = version_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    version_->setFont(big);
    auto *site = new QLabel("<a href=\"site\">Our Site</a>");
    site->setObjectName("lblSite");
    connect(site, &QLabel::linkActivated, this, [this] { messages_.OpenSite(this); });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Caption("About This Program"));
    layout->addSpacing(10);
    auto *head = new QHBoxLayout;
    head->addWidget(icon);
    head->addWidget(version_, 1);
    layout->addLayout(head);
    layout->addWidget(new QLabel("Made by Web Masters for Web Masters."));
    layout->addWidget(new QLabel(""));
    layout->addWidget(new QLabel("For more free programs please visit our web site."));
    layout->addWidget(site);
    layout->addStretch(1);
    return page;
}

// ---- Options and their widgets --------------------------------------------------

void MainWindow::ConnectOptions() {
    // Options report changed text fields here, which refreshes the matching edit.
    options_.onTextChanged = [this](TextField field) { ShowFieldText(field); };
    // Items are added before the connection below, so filling the list does not write a quality
    // into options_.
    for (const char *quality : {"100", "75", "50", "25"})
        quality_->addItem(quality);
    connect(quality_, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { options_.SetText(TextField::JpegQuality, FromQ(text)); });
    // Each box writes its state as the stored number through FromCheckState, including changes
    // made by ShowAllOptions.
    for (int i = 0; i < kOptionBoxCount; ++i)
        connect(boxes_[i], &QCheckBox::stateChanged, this,
                [this, i](int state) { options_.SetBoxState(i, FromCheckState(state)); });
    const std::pair<QCheckBox *, CheckField> checks[] = {
        {removeOld_, CheckField::RemoveOld},
        {dirNames_, CheckField::DirNames},
        {includeSubdirs_, CheckField::IncludeSubdirs}};
    for (const auto &[box, field] : checks)
        connect(box, &QCheckBox::stateChanged, this,
                [this, field](int state) { options_.SetCheckState(field, FromCheckState(state)); });
}

void MainWindow::OnFieldEdited(TextField field, const QString &text) {
    options_.SetText(field, FromQ(text));
    // Runs for every field, not just Width and Height.
    UpdateSizePreview();
}

void MainWindow::ShowFieldText(TextField field) {
    const auto found = fields_.find(field);
    // Fields without an edit, such as LastDir and JpegQuality, are skipped.
    if (found == fields_.end())
        return;
    const QString text = ToQ(options_.text(field));
    // Setting the text only when it differs leaves the cursor where it is in a field the user is
    // typing in, since setText moves it to the end.
    if (found->second->text() != text)
        found->second->setText(text);
}

void MainWindow::ShowAllOptions() {
    for (const auto &[field, edit] : fields_)
        ShowFieldText(field);
    for (int i = 0; i < kOptionBoxCount; ++i)
        ShowCheckState(boxes_[i], options_.boxState(i));
    ShowCheckState(removeOld_, options_.checkState(CheckField::RemoveOld));
    ShowCheckState(dirNames_, options_.checkState(CheckField::DirNames));
    ShowCheckState(includeSubdirs_, options_.checkState(CheckField::IncludeSubdirs));
    // Selects the matching combo item; a value other than 100, 75, 50 or 25 leaves the selection
    // unchanged.
    quality_->setCurrentText(ToQ(options_.text(TextField::JpegQuality)));
}

void MainWindow::UpdateSizePreview() {
    sizePreview_->setBoxSize(options_.boxWidth(), options_.boxHeight());
}

// ---- Opening and closing --------------------------------------------------------

void MainWindow::OpenWindow() {
    // Options are shown once before the engine starts, so the fields hold their defaults even if
    // opening stops on an error.
    InstallHelpFile(programDir_);
    ShowAllOptions();
    // A non-zero value is the imaging library's error; the window then stays without a title, a
    // selected section or loaded options.
    if (const int error = GalleryEngine::PrepareProgram(programDir_)) {
        messages_.ShowErrorBox(this, error, "The imaging library could not be started.");
        return;
    }
    setWindowTitle(messages_.DisplayName());
    SelectSection(kPageOptions);
    // Set before Load, so 75 goes into options_ as the default quality for Load to override.
    quality_->setCurrentText("75");
    title_->setEndColor(tabs_->palette().window().color());
    // Load's error is reported after the loaded values are shown, and it ends the opening there.
    const std::optional<Error> error = options_.Load(store_, application_);
    ShowAllOptions();
    UpdateSizePreview();
    if (error) {
        messages_.ShowErrorBox(this, error->number(), ToQ(error->description()));
        return;
    }
    // Colour setup reports failure by throwing Error; a throw stops the rest of the opening.
    try {
        SetDefaultColors(store_);
        LoadEditorColors(store_);
    } catch (const Error &e) {
        messages_.ShowErrorBox(this, e.number(), ToQ(e.description()));
        return;
    }
    version_->setText(messages_.DisplayName() +
                      QString(" v%1.%2").arg(VARAVE_VERSION_MAJOR).arg(VARAVE_VERSION_MINOR));
    // Selecting the stored folder also fires OnFolderSelected, which writes the same LastDir back
    // to the store.
    tree_->expand(folders_->index(ToQ(homeDir_)));
    SelectFolder(ToQ(options_.text(TextField::LastDir)));
}

void MainWindow::RestoreGeometry() {
    // Geometry is kept as base64 text; an empty value keeps the 860 by 620 default.
    const std::string stored = ReadSetting(store_, application_, kWindowSection, kGeometryKey, "");
    if (!stored.empty())
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(stored)));
}

void MainWindow::SaveGeometry() {
    WriteSetting(store_, application_, kWindowSection, kGeometryKey,
                 saveGeometry().toBase64().toStdString());
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A run is cancelled with Cancel, while a tool only gets the cancel flag; StartRun or
    // RunRemovalTool posts the close again once the engine call returns.
    if (IsBusy() || toolRunning_) {
        // Closing during a run or a tool: cancel it and close once it has ended.
        closeAfterWork_ = true;
        host_->quiet = true;
        if (IsBusy())
            engine_->Cancel();
        else
            engine_->RequestCancel();
        event->ignore();
        return;
    }
    // An editor with unsaved changes asks first; Cancel there keeps the program open.
    if (!CloseTemplateEditors()) {
        event->ignore();
        return;
    }
    // Saving happens only on an accepted close, after the template editors have agreed to close.
    options_.Save(store_, application_);
    SaveGeometry();
    engine_->DeleteWorkFiles();
    // Every other visible top-level window is closed along with the main one.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
    event->accept();
}

// ---- Sections -------------------------------------------------------------------

bool MainWindow::IsBusy() const {
    // A disabled start_ counts as a run in progress.
    return !start_->isEnabled();
}

int MainWindow::currentSection() const {
    return tabs_->currentIndex();
}

void MainWindow::SelectSection(int entry) {
    if (IsBusy()) {
        messages_.ShowInfoBox(this, "You can not switch sections while creating thumbnails!");
        return;
    }
    // With eight entries last is 7: entries 0 to 5 select the tab with the same number, 6 opens
    // the main help topic and 7 the site, neither of which changes the section.
    const int last = kEntryCount - 1;
    if (entry < last - 1) {
        title_->setTitle(entries_[entry]->icon(), kEntries[entry].caption);
        tabs_->setCurrentIndex(entry);
        MarkCurrentEntry(entry);
    } else if (entry == last - 1) {
        messages_.ShowHelpTopic(this, kHelpMainWindow);
    } else {
        messages_.OpenSite(this);
    }
}

// The left bar shows which section is on view.
void MainWindow::MarkCurrentEntry(int entry) {
    for (int i = 0; i < kEntryCount; ++i) {
        // The style sheet matches [current="true"], which Qt does not re-check when a property
        // changes, so each button is unpolished and polished again to repaint.
        entries_[i]->setProperty("current", i == entry);
        entries_[i]->style()->unpolish(entries_[i]);
        entries_[i]->style()->polish(entries_[i]);
    }
}

void MainWindow::ToggleAdvanced() {
    // The caption holds the panel's state: Advanced while the source box shows, Back while the
    // advanced panel shows.
    if (advanced_->text() == "Advanced") {
        advanced_->setText("Back");
        sourceStack_->setCurrentWidget(advancedPanel_);
    } else {
        CloseAdvancedOptions();
    }
}

void MainWindow::CloseAdvancedOptions() {
    advanced_->setText("Advanced");
    // Index 0 is the Page Source Code box.
    sourceStack_->setCurrentIndex(0);
}

// ---- Templates ------------------------------------------------------------------

void MainWindow::ChooseTemplateFile(int kind) {
    if (kind < 0 || kind > 3)
        return;
    // The dialog starts in the footer file's folder, whatever the kind.
    const QString start = ToQ(DirectoryOf(options_.text(TextField::Footer)));
    const std::optional<QString> chosen =
        messages_.dialogs().chooseFile(this, start, kTemplateFilter);
    // No value means the dialog was cancelled; an empty path means it closed without a file.
    if (!chosen)
        return;
    if (chosen->isEmpty()) {
        messages_.dialogs().message(this, QMessageBox::Information, "Please choose a file.",
                                    "Please choose a filename!");
        return;
    }
    options_.SetText(kTemplateFields[kind], FromQ(*chosen));
}

void MainWindow::OpenTemplateEditor(int kind) {
    if (kind < 0 || kind >= kTemplateKindCount)
        return;
    // Every editor is given the same shared EditorBridge.
    varave::OpenTemplateEditor(static_cast<TemplateKind>(kind), EditorHost(), this);
}

EditorBridge &MainWindow::EditorHost() {
    // Created on first use and kept for the window's life; its reader and writer map each template
    // kind to its path field, and the writer also refreshes that field's edit.
    if (!editorHost_)
        editorHost_ = std::make_unique<EditorBridge>(
            store_, [this](TemplateKind kind) { return options_.text(TemplateField(kind)); },
            [this](TemplateKind kind, const std::string &path) {
                options_.SetText(TemplateField(kind), path);
                ShowFieldText(TemplateField(kind));
            },
            messages_, this);
    return *editorHost_;
}

// ---- Folder tree ----------------------------------------------------------------

void MainWindow::SelectFolder(const QString &path) {
    // An empty or unknown path gives an invalid index, and nothing is selected.
    const QModelIndex index = folders_->index(path);
    if (!index.isValid())
        return;
    // Every ancestor is expanded first, so the folder is visible when it is selected and scrolled
    // to.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tree_->expand(parent);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void MainWindow::CentreSelectedFolder() {
    const QModelIndex current = tree_->currentIndex();
    if (current.isValid())
        tree_->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void MainWindow::showEvent(QShowEvent *event) {
    // The zero-delay timer defers the centring until the show has been processed.
    QMainWindow::showEvent(event);
    // Once the tree has its final size.
    QTimer::singleShot(0, this, &MainWindow::CentreSelectedFolder);
}

void MainWindow::OnFolderSelected(const QModelIndex &index) {
    if (!index.isValid())
        return;
    const std::string folder = FromQ(folders_->filePath(index));
    options_.SetText(TextField::LastDir, folder);
    // Written straight to the store, so the folder is kept even when the options are not saved.
    WriteSetting(store_, application_, kMainSection, "LastDir", folder);
}

QString MainWindow::SelectedFolder() const {
    return ToQ(options_.text(TextField::LastDir));
}

// ---- Run ------------------------------------------------------------------------

void MainWindow::StartRun() {
    // Ignored while a run or a tool is in progress.
    if (IsBusy() || toolRunning_)
        return;
    if (SelectedFolder().isEmpty()) {
        messages_.ShowInfoBox(this, "Please Choose a directory.");
        return;
    }
    // Run returns only when the run has ended; its cancelled result is not used here.
    engine_->Run();
    // Set by closeEvent during the run; the posted close runs after this call returns and goes
    // through closeEvent again, now with no work in progress.
    if (closeAfterWork_)
        QTimer::singleShot(0, this, &QWidget::close);
}

void MainWindow::CancelRun() {
    if (IsBusy())
        engine_->Cancel();
}

// ---- Tools ----------------------------------------------------------------------

void MainWindow::HighlightTool(int index) {
    // Three pixels of margin on every side, e.g. an icon at (10, 20) sized 50 by 50 gives a frame
    // at (7, 17) sized 56 by 56; lower() keeps the frame behind the icon.
    highlight_->setGeometry(toolIcons_[index]->geometry().adjusted(-3, -3, 3, 3));
    highlight_->lower();
    highlight_->show();
}

void MainWindow::HideHighlight() {
    highlight_->hide();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // Leaving counts only for the tool frame; a move or an enter on any watched widget hides the
    // highlight.
    const bool leftTools = watched == toolFrame_ && event->type() == QEvent::Leave;
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter || leftTools)
        HideHighlight();
    // No event is consumed; each goes on to the base filter.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::LaunchTool(int index) {
    // The cases follow kTools order; any other index does nothing.
    switch (index) {
    case 0:
        RunRemovalTool();
        break;
    case 1:
        OpenIndexWizard();
        break;
    case 2:
        OpenDirectoryMap();
        break;
    case 3:
        OpenBadImageFinder();
        break;
    default:
        break;
    }
}

// The five name options that mark generated files, formatted by RemovalExampleList for the host's
// removalExamples.
QString MainWindow::RemovalExamples() const {
    auto text = [this](TextField field) { return ToQ(options_.text(field)); };
    return RemovalExampleList(text(TextField::MainName), text(TextField::Endname),
                              text(TextField::Startname), text(TextField::ImagePage),
                              text(TextField::VaravePage));
}

void MainWindow::RunRemovalTool() {
    if (IsBusy() || toolRunning_)
        return;
    if (SelectedFolder().isEmpty()) {
        messages_.ShowInfoBox(this, "Please Choose a directory.");
        return;
    }
    // The tool flag and the disabled central widget, left bar included, block runs, other tools
    // and section changes until the engine returns.
    toolRunning_ = true;
    centralWidget()->setEnabled(false);
    std::unique_ptr<ProcessingDialog> processing;
    // Called only when the user confirms the removal; it fills the local processing by reference,
    // which works because RemoveFiles runs within this call and the callback is cleared before
    // processing goes out of scope.
    host_->onRemovalConfirmed = [this, &processing] {
        // The dialog's Cancel only raises the cancel flag, which the tool checks as it goes.
        processing = std::make_unique<ProcessingDialog>([this] { engine_->RequestCancel(); }, this);
        processing->show(); // the tool yields right after clearing the cancel flag
    };
    // Removes under the stored LastDir, the same folder that SelectedFolder checked above.
    engine_->RemoveFiles(options_.text(TextField::LastDir));
    host_->onRemovalConfirmed = nullptr;
    // Closes the processing window if the removal was confirmed and the window was opened.
    processing.reset();
    centralWidget()->setEnabled(true);
    toolRunning_ = false;
    if (closeAfterWork_)
        QTimer::singleShot(0, this, &QWidget::close);
}

std::function<void(int)> MainWindow::HelpOpener() {
    // Help opens over whichever window is active, so a tool window's help appears over that tool.
    return [this](int topic) { messages_.ShowHelpTopic(QApplication::activeWindow(), topic); };
}

void MainWindow::OpenIndexWizard() {
    // Each site tool gets the engine itself and the help opener.
    ShowCreateIndex(this, engine_->engine(), HelpOpener());
}

void MainWindow::OpenDirectoryMap() {
    ShowDirectoryMap(this, engine_->engine(), HelpOpener());
}

void MainWindow::OpenBadImageFinder() {
    ShowFindBadPictures(this, engine_->engine(), HelpOpener());
}

} // namespace varave::ui
