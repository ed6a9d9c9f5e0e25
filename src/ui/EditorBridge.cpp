#include "ui/EditorBridge.h"

#include <QApplication>

#include "ui/QtText.h"

namespace varave::ui {

namespace {

// The editor window that has the focus, or the main window: boxes appear over the
// window the user is working in.
QWidget *BoxParent(QWidget *window) {
    QWidget *active = QApplication::activeWindow();
    return active ? active : window;
}

} // namespace

EditorBridge::EditorBridge(SettingsStore &store, PathReader readPath, PathWriter writePath,
                           const Messages &messages, QWidget *window)
    : WidgetEditorHost(store, std::move(readPath), std::move(writePath)), messages_(messages),
      window_(window) {}

void EditorBridge::showInfo(const std::string &text) {
    messages_.ShowInfoBox(BoxParent(window_), ToQ(text));
}

void EditorBridge::showError(int number, const std::string &description) {
    messages_.ShowErrorBox(BoxParent(window_), number, ToQ(description));
}

void EditorBridge::showHelp(int topic) {
    messages_.ShowHelpTopic(BoxParent(window_), topic);
}

} // namespace varave::ui
