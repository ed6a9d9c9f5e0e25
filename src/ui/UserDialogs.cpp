/*
 * Puts each dialog of the interface behind a virtual method, so a subclass can give the answers in
 * place of a window. Each method builds its dialog on the stack, runs it modally with exec() and
 * returns what the user chose. The overwrite and removal dialogs report that choice through
 * answer() after exec() returns, and the file chooser turns a cancelled dialog into an empty
 * optional.
 */
#include "ui/UserDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>

#include "ui/OverwriteDialog.h"
#include "ui/WarnRemovalDialog.h"

namespace varave::ui {

void UserDialogs::message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                          const QString &text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

OverwriteButton UserDialogs::askOverwrite(QWidget *parent, const QString &path) {
    OverwriteDialog dialog(path, parent);
    dialog.exec();
    return dialog.answer();
}

bool UserDialogs::confirmRemoval(QWidget *parent, const QString &examples,
                                 const std::function<void()> &showHelp) {
    WarnRemovalDialog dialog(examples, parent);
    // The lambda holds showHelp by reference. The connection belongs to the dialog, which is
    // destroyed before this method returns, so the reference is never used after the call.
    QObject::connect(&dialog, &WarnRemovalDialog::helpRequested, &dialog,
                     [&showHelp] { showHelp(); });
    dialog.exec();
    return dialog.answer();
}

std::optional<QString> UserDialogs::chooseFile(QWidget *parent, const QString &startFolder,
                                               const QString &filter) {
    QFileDialog dialog(parent, QObject::tr("Choose a File"), startFolder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix("html");
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // value(0) gives an empty string if an accepted dialog reports no file.
    return dialog.selectedFiles().value(0);
}

bool UserDialogs::openUrl(const QUrl &url) {
    return QDesktopServices::openUrl(url);
}

} // namespace varave::ui
