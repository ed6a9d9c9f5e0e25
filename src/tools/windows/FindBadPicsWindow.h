// The bad image finder window: the directory to search, what to do with bad files,
// and the search's progress.
#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "core/Engine.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varave {

class ToolEngine;

class FindBadPicsWindow : public QDialog {
  public:
    FindBadPicsWindow(QWidget *parent, Engine &engine, std::function<void(int)> showHelp);
    ~FindBadPicsWindow() override;

    // The Cancel command, also run by Escape and the window's close button: sets the
    // cancel flag, which ends work in progress at its next check, and closes.
    void reject() override;

  private:
    void Go();

    std::function<void(int)> showHelp_;
    QLineEdit *directory_ = nullptr;
    QRadioButton *rename_ = nullptr, *remove_ = nullptr;
    QPushButton *go_ = nullptr;
    QGroupBox *progress_ = nullptr;
    std::unique_ptr<ToolEngine> tool_;
};

// Opens the window modally over the parent (the "Remove Corrupt JPG and GIF files."
// tool icon).
void ShowFindBadPictures(QWidget *parent, Engine &engine, std::function<void(int)> showHelp);

} // namespace varave
