// frmWarnRemoval: confirms the removal of files that earlier runs generated.
#pragma once

#include <QDialog>

#include "ui/CursorOverride.h"

class QPushButton;

namespace varave::ui {

class WarnRemovalDialog : public QDialog {
    Q_OBJECT
  public:
    // `examples`: the example names, one a line.
    explicit WarnRemovalDialog(const QString &examples, QWidget *parent = nullptr);

    // True only when "Yes" closed the window.
    bool answer() const { return answer_; }
    QPushButton *yesButton() const { return yes_; }
    QPushButton *noButton() const { return no_; }

  signals:
    void helpRequested();

  private:
    CursorOverride arrow_{Qt::ArrowCursor};
    bool answer_ = false;
    QPushButton *yes_ = nullptr, *no_ = nullptr;
};

// The example list of the confirmation, four lines joined by CR LF, from the naming
// options: main page, thumbnail, image page, thumbnail page.
QString RemovalExampleList(const QString &mainName, const QString &endName,
                           const QString &startName, const QString &imagePage,
                           const QString &varavePage);

} // namespace varave::ui
