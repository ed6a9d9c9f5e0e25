// Form1, the main window: the left bar of entries, the title strip, the six sections
// with every option field, the run panel, the tool launchers, and the window's
// opening and closing sequences. It owns the program's one engine.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/GalleryOptions.h"
#include "app/SettingsStore.h"
#include "editor/TemplateKind.h"
#include "ui/Messages.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace varave::ui {

class EditorBridge;
class GalleryEngine;
class RunPanel;
class SizePreview;
class TitleStrip;
class ToolIcon;
class UserDialogs;
class WidgetHost;

// Template kinds of the four template tool bars.

struct MainWindowSetup {
    SettingsStore &store;
    std::string programDir; // work files, templates, help file
    std::string homeDir;    // the default folder
    std::string application = kApplicationName;
    UserDialogs *dialogs = nullptr; // message boxes and questions; the real ones when null
};

// Entries of the left bar.
enum SectionEntry : int {
    kPageOptions = 0,
    kThumbnailSize = 1,
    kChooseDirectory = 2,
    kCreateThumbnails = 3,
    kOtherTools = 4,
    kAbout = 5,
    kHelpEntry = 6,
    kOurSite = 7,
    kEntryCount = 8,
};

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(MainWindowSetup setup, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The effect of clicking entry i of the left bar (refused while a run is on).
    void SelectSection(int entry);
    // The "Choose a File" button of a template tool bar.
    void ChooseTemplateFile(int kind);
    // The "Edit Selected File" button of a template tool bar.
    void OpenTemplateEditor(int kind);
    // The tools of the tools section.
    void RunRemovalTool();
    void OpenIndexWizard();
    void OpenDirectoryMap();
    void OpenBadImageFinder();
    // The Start and Cancel commands.
    void StartRun();
    void CancelRun();
    // The "Advanced" button and the "Close Advanced Options" text.
    void ToggleAdvanced();
    void CloseAdvancedOptions();
    // Selects a folder in the folder tree, as a click would.
    void SelectFolder(const QString &path);

    // A gallery run is in progress exactly while Start is disabled.
    bool IsBusy() const;
    GalleryOptions &options() { return options_; }
    WidgetHost &host() { return *host_; }
    GalleryEngine &galleryEngine() { return *engine_; }
    const Messages &messages() const { return messages_; }
    int currentSection() const;

  protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Building.
    QWidget *BuildLeftBar();
    QWidget *BuildPageOptions();
    QWidget *BuildAdvancedPanel();
    QWidget *BuildSizePage();
    QWidget *BuildDirectoryPage();
    QWidget *BuildRunPage();
    QWidget *BuildToolsPage();
    QWidget *BuildAboutPage();
    QLineEdit *AddField(TextField field);
    QToolButton *HelpIcon(int topic);
    void MarkCurrentEntry(int entry);
    void ConnectOptions();

    // Opening and closing.
    void OpenWindow();
    void RestoreGeometry();
    void SaveGeometry();

    // Options and widgets.
    void OnFieldEdited(TextField field, const QString &text);
    void ShowFieldText(TextField field);
    void ShowAllOptions();
    void UpdateSizePreview();
    void OnFolderSelected(const QModelIndex &index);
    void CentreSelectedFolder();
    void HighlightTool(int index);
    void HideHighlight();
    void LaunchTool(int index);
    // The template editor's view of this window, made when first needed.
    EditorBridge &EditorHost();
    // Opens a help topic over the window in use (the tool windows' help icons).
    std::function<void(int)> HelpOpener();
    QString RemovalExamples() const;
    QString SelectedFolder() const;

    SettingsStore &store_;
    std::string programDir_, homeDir_, application_;
    std::unique_ptr<UserDialogs> ownDialogs_;
    Messages messages_;
    GalleryOptions options_;
    std::unique_ptr<WidgetHost> host_;
    std::unique_ptr<GalleryEngine> engine_;
    std::unique_ptr<EditorBridge> editorHost_;
    bool toolRunning_ = false;
    bool closeAfterWork_ = false;

    std::array<QToolButton *, kEntryCount> entries_{};
    TitleStrip *title_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    std::map<TextField, QLineEdit *> fields_;
    QComboBox *quality_ = nullptr;
    std::array<QCheckBox *, kOptionBoxCount> boxes_{};
    QCheckBox *removeOld_ = nullptr, *dirNames_ = nullptr, *includeSubdirs_ = nullptr;
    QPushButton *advanced_ = nullptr;
    QStackedWidget *sourceStack_ = nullptr;
    QWidget *advancedPanel_ = nullptr;
    SizePreview *sizePreview_ = nullptr;
    QTreeView *tree_ = nullptr;
    QFileSystemModel *folders_ = nullptr;
    QPushButton *start_ = nullptr, *cancel_ = nullptr;
    RunPanel *runPanel_ = nullptr;
    QLabel *thumbnail_ = nullptr;
    QWidget *toolFrame_ = nullptr;
    QFrame *highlight_ = nullptr;
    std::array<ToolIcon *, 4> toolIcons_{};
    QLabel *version_ = nullptr;
};

} // namespace varave::ui
