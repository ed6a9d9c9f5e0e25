// The template editor's host in the desktop program: message boxes titled with the
// display name, the file chooser, the help file, and the main window's path fields
// reached through two functions that read and write them at call time.
#pragma once

#include <functional>

#include "editor/TemplateEditor.h"

namespace varave {

class GalleryOptions;

class WidgetEditorHost : public TemplateEditorHost {
  public:
    using PathReader = std::function<std::string(TemplateKind)>;
    using PathWriter = std::function<void(TemplateKind, const std::string &)>;

    WidgetEditorHost(SettingsStore &store, PathReader readPath, PathWriter writePath);
    // The path fields of an options model.
    WidgetEditorHost(SettingsStore &store, GalleryOptions &options);

    SettingsStore &settings() override { return store_; }
    std::string templatePath(TemplateKind kind) const override;
    void setTemplatePath(TemplateKind kind, const std::string &path) override;
    std::optional<std::string> chooseTemplateFile(TemplateKind kind, QWidget *parent) override;
    SaveAnswer askSaveChanges(const std::string &fileName, QWidget *parent) override;
    void showInfo(const std::string &text) override;
    void showError(int number, const std::string &description) override;
    // Opens the help file "varave.html" of the program directory at "#topic-N".
    void showHelp(int topic) override;

  private:
    SettingsStore &store_;
    PathReader readPath_;
    PathWriter writePath_;
};

} // namespace varave
