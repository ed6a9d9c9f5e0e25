// frmOverWrite: asks whether one existing file may be replaced.
#pragma once

#include <QDialog>

#include "core/Host.h"
#include "ui/CursorOverride.h"

class QPushButton;

namespace varave::ui {

class OverwriteDialog : public QDialog {
    Q_OBJECT
  public:
    explicit OverwriteDialog(const QString &path, QWidget *parent = nullptr);

    // The button that closed the prompt; Closed when it was closed another way.
    OverwriteButton answer() const { return answer_; }
    QPushButton *button(OverwriteButton which) const;

  private:
    void Answer(OverwriteButton which);

    CursorOverride arrow_{Qt::ArrowCursor};
    OverwriteButton answer_ = OverwriteButton::Closed;
    QPushButton *buttons_[5] = {};
};

} // namespace varave::ui
