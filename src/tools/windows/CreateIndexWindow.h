// The index file wizard window: four pages of options, then the index files.
#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "core/Engine.h"
#include "tools/IndexFiles.h"

class QCheckBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace varave {

class ToolEngine;

class CreateIndexWindow : public QDialog {
  public:
    CreateIndexWindow(QWidget *parent, Engine &engine, std::function<void(int)> showHelp);
    ~CreateIndexWindow() override;

    // The Cancel command, also run by Escape and the window's close button: sets the
    // cancel flag, which ends work in progress at its next check, and closes.
    void reject() override;

    int page() const;
    // The wizard's fields as the engine takes them.
    IndexSettings Settings() const;

  private:
    QWidget *BuildIntroPage();
    QWidget *BuildRootPage();
    QWidget *BuildOptionsPage();
    QWidget *BuildFinishPage();
    QGroupBox *BuildBrowseFrame();
    QGroupBox *BuildWaitFrame();
    void ShowPage(int page);
    void EnableSteps(bool enabled);
    void Browse();
    void CloseBrowse(bool accept);
    void CorrectNumber(QLineEdit *field, void (*set)(IndexSettings &, const std::string &));
    void PerPageEdited();
    void Finish();
    void ShowFields(const IndexSettings &settings);

    std::function<void(int)> showHelp_;
    QStackedWidget *pages_ = nullptr;
    QPushButton *back_ = nullptr, *next_ = nullptr, *finish_ = nullptr;
    QLineEdit *root_ = nullptr, *suffix_ = nullptr, *prefix_ = nullptr, *rows_ = nullptr,
              *columns_ = nullptr, *perPage_ = nullptr, *title_ = nullptr, *linkPage_ = nullptr;
    QCheckBox *table_ = nullptr, *dirNames_ = nullptr, *navigation_ = nullptr;
    QGroupBox *browseFrame_ = nullptr, *waitFrame_ = nullptr;
    QTreeView *folders_ = nullptr;
    QFileSystemModel *folderModel_ = nullptr;
    QLabel *status_ = nullptr;
    std::unique_ptr<ToolEngine> tool_;
};

// Opens the wizard modally over the parent (the "Create Index Files" tool icon).
void ShowCreateIndex(QWidget *parent, Engine &engine, std::function<void(int)> showHelp);

} // namespace varave
