/*
 * Shows the program's message boxes and opens its help file and site, using three things held by
 * Messages: the settings store gives the display name and the site address, the UserDialogs object
 * shows the boxes and opens URLs, and the program directory locates the help file. A help topic
 * opens only once the help file is in that directory, which InstallHelpFile arranges by copying
 * the shipped one there.
 */
#include "ui/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "ui/QtText.h"

namespace varave::ui {

namespace {

// A Qt resource path (the ":/" prefix), so the copy is read from inside the program rather than
// from disk.
constexpr const char *kShippedHelpFile = ":/varave/varave.html";

// The help file sits directly in the program directory: programDir "/a/b" gives
// "/a/b/varave.html".
QString HelpFilePath(const std::string &programDir) {
    return ToQ(programDir) + "/" + kHelpFileName;
}

} // namespace

QString Messages::DisplayName() const {
    return QString::fromStdString(varave::DisplayName(store_));
}

void Messages::ShowInfoBox(QWidget *parent, const QString &text) const {
    dialogs_.message(parent, QMessageBox::Information, DisplayName(), text);
}

void Messages::ShowErrorBox(QWidget *parent, int number, const QString &description) const {
    dialogs_.message(parent, QMessageBox::Critical, DisplayName(),
                     "Error: " + QString::number(number) + "\r\n" + description);
}

// Returns false without calling the dialogs when the path is absent or not a regular file, so each
// caller shows its own error; otherwise the result is whether openUrl succeeded.
bool Messages::OpenHelpAt(const QString &fragment) const {
    const QString path = HelpFilePath(programDir_);
    if (!QFileInfo(path).isFile())
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(fragment);
    return dialogs_.openUrl(url);
}

// Topic 30 opens the file at fragment "topic-30".
void Messages::ShowHelpTopic(QWidget *parent, int topic) const {
    if (!OpenHelpAt("topic-" + QString::number(topic)))
        dialogs_.message(parent, QMessageBox::Critical, DisplayName(),
                         "Could not locate Help File.");
}

void Messages::OpenSite(QWidget *parent) const {
    const std::string address =
        ReadSetting(store_, kApplicationName, kMainSection, kSiteAddressKey, "");
    // With no stored address, the About part of the help file stands in for the site.
    if (address.empty()) {
        if (!OpenHelpAt("about"))
            dialogs_.message(parent, QMessageBox::Critical, DisplayName(),
                             "Could not locate Help File.");
        return;
    }
    // fromUserInput also accepts a bare host name; an invalid URL and a failed open both end in
    // error 5.
    const QUrl url = QUrl::fromUserInput(QString::fromStdString(address));
    if (!url.isValid() || !dialogs_.openUrl(url))
        ShowErrorBox(parent, 5, "Invalid procedure call or argument");
}

void InstallHelpFile(const std::string &programDir) {
    const QString path = HelpFilePath(programDir);
    // The isSymLink test also stops at a link whose target is missing, which exists() reports as
    // absent, so the copy never writes through a link.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    QFile shipped(kShippedHelpFile);
    if (!shipped.open(QIODevice::ReadOnly))
        return;
    QFile out(path);
    // NewOnly makes the open fail if the file appeared in the meantime; a failure at any step
    // returns silently.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    out.write(shipped.readAll());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
}

} // namespace varave::ui
