/*
 * Runs the directory map tool in a modal dialog: the user gives a directory to scan and a file to
 * create, and Go passes both to CreateDirectoryMap through a ToolEngine. That engine's host writes
 * progress into the dialog's own group box and labels, while error boxes and questions go through
 * the program's host. The fields start from InitialDirectoryMapSettings over the program's
 * options. Cancel sets the cancel flag on both the tool and the program, and closes the dialog.
 * When a map is written, askViewMap and openMap decide whether to open it; both are public so they
 * can be replaced.
 */
#include "tools/windows/DirMapWindow.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Error.h"
#include "core/Paths.h"
#include "tools/DirectoryMap.h"
#include "tools/windows/ToolWindowHost.h"

namespace varave {

namespace {

constexpr int kHelpTopic = 90;

// Converts bytes in the local 8-bit encoding. The explicit size means an embedded zero byte does
// not cut the text short.
QString Text(const std::string &text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// The reverse of Text: the field's text as local 8-bit bytes, which is the form the settings hold.
std::string Bytes(const QString &text) {
    return text.toLocal8Bit().toStdString();
}

// The label is a child of parent, so Qt deletes it along with the parent.
QLabel *NamedLabel(const char *name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Each widget gets an object name, so findChild can find it by that name.
DirMapWindow::DirMapWindow(QWidget *parent, Engine &engine, std::function<void(int)> showHelp)
    : QDialog(parent), showHelp_(std::move(showHelp)) {
    setObjectName("frmDirMap");
    setWindowTitle("Directory Map");
    root_ = new QLineEdit(this);
    root_->setObjectName("Text1");
    output_ = new QLineEdit(this);
    output_->setObjectName("Text2");
    ok_ = new QPushButton("Go", this);
    ok_->setObjectName("OKButton");
    auto *cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelButton");
    auto *help = new QPushButton("Help Me", this);
    help->setObjectName("imgHelpMe");

    // The panel stays hidden until the tool's host shows it through showProgressPanel.
    progress_ = new QGroupBox("Creating Directory Map...", this);
    progress_->setObjectName("Frame1");
    // The map names each file by its whole relative link, so the directory line
    // has nothing to add.
    auto *directory = NamedLabel("lblDir", progress_);
    directory->setText("none");
    auto *file = NamedLabel("lblFile", progress_);
    auto *panel = new QFormLayout(progress_);
    panel->addRow(new QLabel("Please wait while we create the directory map file.", progress_));
    panel->addRow("Current Directory:", directory);
    panel->addRow("Current File:", file);
    progress_->hide();

    auto *fields = new QFormLayout;
    fields->addRow("Directory to Scan:", root_);
    fields->addRow("File to Create:", output_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, [this] { Go(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (showHelp_)
            showHelp_(kHelpTopic);
    });
    // The default asks with a Yes/No box and returns true only for Yes.
    askViewMap = [this] {
        return QMessageBox::question(this, "View Map?",
                                     "Finished creating the Directory Map, would you like to "
                                     "view it?",
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    openMap = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    // The map window has no progress bar, so bar and percentLine are null. The host checks for
    // null and skips them, so percent updates are dropped.
    tool_ = std::make_unique<ToolEngine>(
        engine, ToolProgressWidgets{progress_, directory, file, nullptr, nullptr});
    const DirectoryMapSettings initial = InitialDirectoryMapSettings(engine.options);
    root_->setText(Text(initial.root));
    output_->setText(Text(initial.output));
}

DirMapWindow::~DirMapWindow() = default;

// Go is disabled first, because the host's yield processes events during the work, and a second
// click could otherwise start a nested run.
void DirMapWindow::Go() {
    ok_->setEnabled(false);
    const DirectoryMapSettings settings{Bytes(root_->text()), Bytes(output_->text())};
    Engine &engine = tool_->engine();
    const MapOutcome outcome = CreateDirectoryMap(engine, settings);
    // The button stays disabled here. reject enables it again when Cancel closes the window.
    if (outcome == MapOutcome::Refused)
        return; // nothing written; Cancel closes the window
    if (outcome == MapOutcome::BadRoot) {
        ok_->setEnabled(true); // the error box said why; the field can be corrected
        return;
    }
    if (outcome == MapOutcome::Failed) {
        engine.host.showError(kPathFileAccessError, ErrorDescription(kPathFileAccessError));
        ok_->setEnabled(true);
        return;
    }
    // Only a written map leads to the question. The window closes only after the question has been
    // answered and the map opened if the user asked for it. Any outcome not tested above enables
    // Go again and leaves the window open.
    if (outcome == MapOutcome::Written && askViewMap())
        openMap(QUrl::fromLocalFile(Text(settings.output)));
    ok_->setEnabled(true);
    if (outcome == MapOutcome::Written)
        accept();
}

// Go is enabled again before the window closes, so a window that was closed during a run never
// stays with a dead button. The cancel flag is set before QDialog::reject ends exec.
void DirMapWindow::reject() {
    ok_->setEnabled(true);
    tool_->Cancel();
    QDialog::reject();
}

// The window lives on the stack, and exec blocks until it closes. When this function returns,
// ~ToolEngine hands the cancel flag and the overwrite answer back to the program's engine.
void ShowDirectoryMap(QWidget *parent, Engine &engine, std::function<void(int)> showHelp) {
    DirMapWindow window(parent, engine, std::move(showHelp));
    window.exec();
}

} // namespace varave
