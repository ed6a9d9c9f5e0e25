// Every modal question and message box of the program goes through here, so an
// automated test can answer them without a window waiting for a click.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "core/Host.h"

class QWidget;

namespace varave::ui {

class UserDialogs {
  public:
    virtual ~UserDialogs() = default;

    // A message box with one OK button.
    virtual void message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                         const QString &text);
    // The overwrite prompt (frmOverWrite) for one existing file.
    virtual OverwriteButton askOverwrite(QWidget *parent, const QString &path);
    // The removal confirmation (frmWarnRemoval); true only for "Yes".
    virtual bool confirmRemoval(QWidget *parent, const QString &examples,
                                const std::function<void()> &showHelp);
    // The file-open dialog; nothing when it was cancelled.
    virtual std::optional<QString> chooseFile(QWidget *parent, const QString &startFolder,
                                              const QString &filter);
    // Opens an address or a local file in the user's viewer; false when that failed.
    virtual bool openUrl(const QUrl &url);
};

} // namespace varave::ui
