// The directory map window: the tree to scan, the file to create, and the question
// whether to view the finished map.
#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QUrl>

#include "core/Engine.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varave {

class ToolEngine;

class DirMapWindow : public QDialog {
  public:
    DirMapWindow(QWidget *parent, Engine &engine, std::function<void(int)> showHelp);
    ~DirMapWindow() override;

    // The Cancel command, also run by Escape and the window's close button: sets the
    // cancel flag, which ends work in progress at its next check, and closes.
    void reject() override;

    // "Finished creating the Directory Map, would you like to view it?" (Yes/No,
    // titled "View Map?"); true for Yes. Replaceable so that no box blocks a test.
    std::function<bool()> askViewMap;
    // Opens the map in the user's viewer.
    std::function<void(const QUrl &)> openMap;

  private:
    void Go();

    std::function<void(int)> showHelp_;
    QLineEdit *root_ = nullptr, *output_ = nullptr;
    QPushButton *ok_ = nullptr;
    QGroupBox *progress_ = nullptr;
    std::unique_ptr<ToolEngine> tool_;
};

// Opens the window modally over the parent (the "Directory Map" tool icon).
void ShowDirectoryMap(QWidget *parent, Engine &engine, std::function<void(int)> showHelp);

} // namespace varave
