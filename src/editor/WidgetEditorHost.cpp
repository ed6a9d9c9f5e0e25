/*
 * Implements the template editor's host with Qt dialogs and a help file, converting between UTF-8
 * std::string and QString at each call. Template paths are never stored here: every read and write
 * goes through the two function objects given at construction, so the editor always sees the
 * current field values. The second constructor binds those functions to a GalleryOptions object
 * captured by reference, so that object must outlive the host. Message boxes take their title from
 * the display name held in the settings store.
 */
#include "editor/WidgetEditorHost.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "app/GalleryOptions.h"
#include "app/ProgramDirectory.h"

namespace varave {

namespace {

// Passes the byte length explicitly, so the conversion does not stop at an embedded NUL byte.
QString Q(const std::string &text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string S(const QString &text) {
    return text.toUtf8().toStdString();
}

// Qt filter list with entries separated by ";;"; the last entry lets the user pick a file of any
// extension.
const char *const kTemplateFilter =
    "HTML Files (*.html);;HTM Files (*.htm);;Active Server Page (*.asp);;"
    "Secure Page (*.shtml);;Java Script Files (*.js);;Text Files (*.txt);;"
    "Code Sniplet (*.cod);;Active Channel (*.cdf);;All Files (*)";

} // namespace

WidgetEditorHost::WidgetEditorHost(SettingsStore &store, PathReader readPath, PathWriter writePath)
    : store_(store), readPath_(std::move(readPath)), writePath_(std::move(writePath)) {}

WidgetEditorHost::WidgetEditorHost(SettingsStore &store, GalleryOptions &options)
    : WidgetEditorHost(
          store, [&options](TemplateKind kind) { return options.text(TemplateField(kind)); },
          [&options](TemplateKind kind, const std::string &path) {
              // Each call writes straight into the options model, so the main window's field
              // changes as soon as the editor sets a path.
              options.SetText(TemplateField(kind), path);
          }) {}

std::string WidgetEditorHost::templatePath(TemplateKind kind) const {
    return readPath_(kind);
}

void WidgetEditorHost::setTemplatePath(TemplateKind kind, const std::string &path) {
    writePath_(kind, path);
}

std::optional<std::string> WidgetEditorHost::chooseTemplateFile(TemplateKind kind,
                                                                QWidget *parent) {
    // Starts in the folder of the template being edited.
    const QString folder = QFileInfo(Q(templatePath(kind))).absolutePath();
    // An empty result means the user cancelled, which becomes std::nullopt rather than an empty
    // path.
    const QString chosen = QFileDialog::getOpenFileName(parent, QString(), folder, kTemplateFilter);
    if (chosen.isEmpty())
        return std::nullopt;
    return S(chosen);
}

// Save is the default button, so Enter saves; any answer other than Save or Discard, such as
// closing the box, counts as Cancel.
SaveAnswer WidgetEditorHost::askSaveChanges(const std::string &fileName, QWidget *parent) {
    const auto answer = QMessageBox::question(
        parent, Q(DisplayName(store_)), Q("Save changes to " + fileName + "?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return SaveAnswer::Save;
    if (answer == QMessageBox::Discard)
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

void WidgetEditorHost::showInfo(const std::string &text) {
    QMessageBox::information(nullptr, Q(DisplayName(store_)), Q(text));
}

// Number and description go on separate lines, e.g. 61 and "Disk full" give "Error: 61\r\nDisk
// full".
void WidgetEditorHost::showError(int number, const std::string &description) {
    QMessageBox::critical(nullptr, Q(DisplayName(store_)),
                          Q("Error: " + std::to_string(number) + "\r\n" + description));
}

void WidgetEditorHost::showHelp(int topic) {
    const QString file = Q(ProgramDirectory() + "/varave.html");
    QUrl url = QUrl::fromLocalFile(file);
    // Topic 110 gives a URL ending in "#topic-110".
    url.setFragment("topic-" + QString::number(topic));
    // The existence check comes first and short-circuits, so openUrl is never tried on an absent
    // file; either failure shows the same box.
    if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(url))
        QMessageBox::critical(nullptr, Q(DisplayName(store_)), "Could not locate Help File.");
}

} // namespace varave
