/*
 * Runs the bad image search in a modal dialog: the user gives a directory to search and chooses
 * whether bad files are renamed or deleted. Go passes these to FindBadImages through a ToolEngine.
 * That engine's host drives the dialog's progress bar, percent line and directory and file labels.
 * Questions and messages go through the program's host. Cancel hides the progress panel and sets
 * the cancel flag on both the tool and the program. The window closes by itself only after a
 * search that neither hit a bad root nor was cancelled.
 */
#include "tools/windows/FindBadPicsWindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "tools/BadImageFinder.h"
#include "tools/windows/ToolWindowHost.h"

namespace varave {

namespace {

constexpr int kHelpTopic = 100;

QString Text(const std::string &text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Bytes(const QString &text) {
    return text.toLocal8Bit().toStdString();
}

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <typename W> W *Named(W *widget, const char *name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

FindBadPicsWindow::FindBadPicsWindow(QWidget *parent, Engine &engine,
                                     std::function<void(int)> showHelp)
    : QDialog(parent), showHelp_(std::move(showHelp)) {
    setObjectName("frmFindBadPics");
    setWindowTitle("Remove Corrupt JPG and GIF files");
    directory_ = Named(new QLineEdit(this), "txtDirectory");
    rename_ = Named(new QRadioButton("Rename bad files to *.bad.", this), "optRename");
    remove_ = Named(new QRadioButton("Permanently delete bad files.", this), "optDelete");
    // Renaming is selected at the start, so Delete happens only if the user picks it.
    rename_->setChecked(true);
    go_ = Named(new QPushButton("Go", this), "cmdGo");
    auto *cancel = Named(new QPushButton("Cancel", this), "cmdCancel");
    auto *help = Named(new QPushButton("Help Me", this), "imgHelpMe");

    progress_ = Named(new QGroupBox("Looking for Bad Images...", this), "fraProgress");
    auto *bar = Named(new QProgressBar(progress_), "prgSearch");
    // The range matches the host's setProgressBar, which passes a percent straight to the bar. For
    // example, 42 fills the bar 42 of 100 steps and shows "42% Done".
    bar->setRange(0, 100);
    bar->setValue(0);
    auto *percent = Named(new QLabel("0% Done", progress_), "lblPercent");
    auto *directory = Named(new QLabel(progress_), "lblDirectory");
    auto *file = Named(new QLabel(progress_), "lblFile");
    auto *panel = new QFormLayout(progress_);
    panel->addRow(bar);
    panel->addRow(percent);
    panel->addRow(new QLabel("Please wait while search...", progress_));
    panel->addRow("Current Directory:", directory);
    panel->addRow("Current File:", file);
    progress_->hide();

    auto *heading = new QLabel("<b>Find and Remove Bad Images</b>", this);
    auto *fields = new QFormLayout;
    fields->addRow("Directory to Scan:", directory_);
    fields->addRow(rename_);
    fields->addRow(remove_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(go_);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    connect(go_, &QPushButton::clicked, this, [this] { Go(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (showHelp_)
            showHelp_(kHelpTopic);
    });

    // All five widgets are passed, unlike the map window, so every progress call reaches the
    // screen.
    tool_ = std::make_unique<ToolEngine>(
        engine, ToolProgressWidgets{progress_, directory, file, bar, percent});
    directory_->setText(Text(InitialBadImageSettings(engine.options).directory));
}

FindBadPicsWindow::~FindBadPicsWindow() = default;

// Disabling Go stops a second search from starting while yield lets events through during this
// one.
void FindBadPicsWindow::Go() {
    go_->setEnabled(false);
    BadImageSettings settings;
    settings.directory = Bytes(directory_->text());
    // Exactly one radio button is checked, so an unchecked Rename means Delete.
    settings.action = rename_->isChecked() ? BadImageAction::Rename : BadImageAction::Delete;
    const BadImageSearch search = FindBadImages(tool_->engine(), settings);
    // The field is reloaded from settings.directory once the search returns.
    directory_->setText(Text(settings.directory));
    go_->setEnabled(true);
    // With a bad root the window stays open with Go enabled, so the directory can be corrected and
    // tried again.
    if (!search.badRoot && !search.cancelled)
        accept(); // a Cancel during the search has closed the window already
}

// The progress panel is hidden here as well as closed. A Cancel pressed mid-search would otherwise
// leave the panel showing.
void FindBadPicsWindow::reject() {
    go_->setEnabled(true);
    progress_->hide();
    tool_->Cancel();
    QDialog::reject();
}

void ShowFindBadPictures(QWidget *parent, Engine &engine, std::function<void(int)> showHelp) {
    FindBadPicsWindow window(parent, engine, std::move(showHelp));
    window.exec();
}

} // namespace varave
