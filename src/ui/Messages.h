// The program's shared message and help routines: the information and error boxes
// titled with the display name, the help topics and the program's site.
#pragma once

#include <QString>
#include <string>

#include "app/SettingsStore.h"
#include "ui/UserDialogs.h"

class QWidget;

namespace varave::ui {

// Help topics of the windows.
enum HelpTopic : int {
    kHelpMainWindow = 10,
    kHelpPageOptions = 20,
    kHelpThumbnailSize = 30,
    kHelpDirectory = 40,
    kHelpCreateThumbnails = 50,
    kHelpTools = 60,
    kHelpRemoval = 70,
    kHelpIndexWizard = 80,
    kHelpDirectoryMap = 90,
    kHelpBadImages = 100,
    kHelpTemplateEditor = 110,
};

inline constexpr const char *kHelpFileName = "varave.html";
inline constexpr const char *kSiteAddressKey = "SiteAddress";

class Messages {
  public:
    Messages(const SettingsStore &store, UserDialogs &dialogs, std::string programDir)
        : store_(store), dialogs_(dialogs), programDir_(std::move(programDir)) {}

    QString DisplayName() const;
    void ShowInfoBox(QWidget *parent, const QString &text) const;
    // "Error: " + number + CR LF + description, with the critical icon.
    void ShowErrorBox(QWidget *parent, int number, const QString &description) const;
    // Opens the help file at a topic; "Could not locate Help File." when it is missing
    // or cannot be opened.
    void ShowHelpTopic(QWidget *parent, int topic) const;
    // Opens the program's site: the address stored under SiteAddress, else the About
    // topic of the help file.
    void OpenSite(QWidget *parent) const;

    UserDialogs &dialogs() const { return dialogs_; }

  private:
    bool OpenHelpAt(const QString &fragment) const;

    const SettingsStore &store_;
    UserDialogs &dialogs_;
    std::string programDir_;
};

// Copies the help file shipped inside the program into the program directory when it
// is missing there (never over a file that is already there).
void InstallHelpFile(const std::string &programDir);

} // namespace varave::ui
