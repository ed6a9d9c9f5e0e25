// The template editor's view of the main window: the template path fields, the
// program's message boxes and help topics.
#pragma once

#include <functional>

#include "editor/WidgetEditorHost.h"
#include "ui/Messages.h"

class QWidget;

namespace varave::ui {

class EditorBridge : public WidgetEditorHost {
  public:
    EditorBridge(SettingsStore &store, PathReader readPath, PathWriter writePath,
                 const Messages &messages, QWidget *window);

    void showInfo(const std::string &text) override;
    void showError(int number, const std::string &description) override;
    void showHelp(int topic) override;

  private:
    const Messages &messages_;
    QWidget *window_;
};

} // namespace varave::ui
