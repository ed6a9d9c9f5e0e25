// Opening the template editor for one of the four templates: at most one editor
// window per template, several templates side by side, each reading and writing the
// path that the main window's field holds at that moment.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/SettingsStore.h"
#include "editor/TemplateKind.h"

class QWidget;

namespace varave {

class frmEdit;

enum class SaveAnswer { Save, Discard, Cancel };

// What the editor needs of the main window, asked at the moment it is needed.
class TemplateEditorHost {
  public:
    virtual ~TemplateEditorHost() = default;
    virtual SettingsStore &settings() = 0;
    // The current text of the main window's path field for the kind.
    virtual std::string templatePath(TemplateKind kind) const = 0;
    virtual void setTemplatePath(TemplateKind kind, const std::string &path) = 0;
    // The template file chooser; nothing when the user cancelled it.
    virtual std::optional<std::string> chooseTemplateFile(TemplateKind kind, QWidget *parent) = 0;
    // "Save changes to <file name>?" with Save, Discard and Cancel.
    virtual SaveAnswer askSaveChanges(const std::string &fileName, QWidget *parent) = 0;
    // The program's information box, error box and help topic.
    virtual void showInfo(const std::string &text) = 0;
    virtual void showError(int number, const std::string &description) = 0;
    virtual void showHelp(int topic) = 0;
};

// Which templates have an editor open, by kind; true from the moment the editor has
// loaded its file until the window closes.
std::array<bool, kTemplateKindCount> &EditorOpenFlags();

// "Editing - Header", "Editing - Footer", ...
std::string EditorTitle(TemplateKind kind);
// "Page Header file already open!", ...
std::string AlreadyOpenMessage(TemplateKind kind);

// Opens the editor for the kind and shows it modeless; the host must outlive it.
// When that template's editor is already open, shows the kind's "already open" message,
// raises the open window and returns nothing. When the window cannot load its
// appearance or its file, shows the error box and returns nothing (no window, the kind
// stays closed). `parent` makes the editor a separate window owned by it.
frmEdit *OpenTemplateEditor(TemplateKind kind, TemplateEditorHost &host, QWidget *parent = nullptr);

// Closes every open editor, each asking about unsaved changes; false when the user
// cancelled one of them (that editor and the ones after it stay open).
bool CloseTemplateEditors();

} // namespace varave
