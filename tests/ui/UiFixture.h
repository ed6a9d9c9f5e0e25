// Shared pieces of the window tests: the application object, scripted answers to
// every box and question, and a main window on a store and folders of its own.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"
#include "ui/UserDialogs.h"

namespace varave::test {

inline QApplication &App() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Box {
    QMessageBox::Icon icon;
    QString title, text;
};

// Answers the window's boxes and questions from scripts and records what was asked.
class ScriptedDialogs : public ui::UserDialogs {
  public:
    std::vector<Box> boxes;
    std::vector<QString> overwriteAsked, removalExamples, startFolders;
    std::vector<QUrl> opened;
    std::deque<OverwriteButton> overwriteAnswers; // No when empty
    bool removalAnswer = false;
    std::optional<QString> chosenFile;      // nothing: the dialog is cancelled
    std::function<void(const Box &)> onBox; // runs while a box is "open"

    void message(QWidget *, QMessageBox::Icon icon, const QString &title,
                 const QString &text) override {
        boxes.push_back({icon, title, text});
        if (onBox)
            onBox(boxes.back());
    }
    OverwriteButton askOverwrite(QWidget *, const QString &path) override {
        overwriteAsked.push_back(path);
        if (overwriteAnswers.empty())
            return OverwriteButton::No;
        const OverwriteButton answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }
    bool confirmRemoval(QWidget *, const QString &examples,
                        const std::function<void()> &) override {
        removalExamples.push_back(examples);
        return removalAnswer;
    }
    std::optional<QString> chooseFile(QWidget *, const QString &startFolder,
                                      const QString &) override {
        startFolders.push_back(startFolder);
        return chosenFile;
    }
    bool openUrl(const QUrl &url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const Box &box : boxes)
            texts.push_back(box.text);
        return texts;
    }
};

struct WindowFixture {
    TempDir programDir, home;
    MemoryStore store;
    ScriptedDialogs dialogs;

    WindowFixture() { App(); }
    std::unique_ptr<ui::MainWindow> Open() {
        return std::make_unique<ui::MainWindow>(
            ui::MainWindowSetup{store, programDir.str(), home.str(), "varave", &dialogs});
    }
    std::string Stored(const std::string &key) const {
        return store.Read("varave", "Main", key).value_or("<absent>");
    }
};

} // namespace varave::test
