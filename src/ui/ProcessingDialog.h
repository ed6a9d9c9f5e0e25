// frmProcessing: the small window shown while the removal tool works, with a Cancel
// button. It does not block the main window.
#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

namespace varave::ui {

class ProcessingDialog : public QDialog {
    Q_OBJECT
  public:
    // `onCancel` runs when Cancel is pressed (it sets the cancel flag).
    ProcessingDialog(std::function<void()> onCancel, QWidget *parent = nullptr);
    ~ProcessingDialog() override;

    QPushButton *cancelButton() const { return cancel_; }

  private:
    std::function<void()> onCancel_;
    QPushButton *cancel_ = nullptr;
};

} // namespace varave::ui
