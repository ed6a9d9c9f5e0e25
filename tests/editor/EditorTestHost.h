// Test helpers of the template editor: a widget application for the whole test
// program, and a scripted host that records what the editor shows and asks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include "editor/TemplateEditor.h"
#include "editor/frmEdit.h"
#include "support/EngineFixture.h"

namespace varave::test {

// Global gtest environment that creates one QApplication before any test runs and destroys it
// after the last one, since widgets can only be built while an application object exists.
class WidgetApplication : public ::testing::Environment {
  public:
    // QApplication keeps the argc and argv it is given for its whole life, so both live in members
    // of the environment rather than in locals of SetUp.
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    // Writable buffer for the program name, because argv needs char pointers rather than string
    // literals; argv ends with the null entry that Qt expects.
    char name_[16] = "editor_tests";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registration happens in the initializer of an inline variable, so the environment is added
// during static initialization, before the test main runs; gtest takes ownership of the new
// object.
inline ::testing::Environment *const kWidgetApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetApplication);

// Scripted host: every call the editor makes is recorded in a public field, and the answers come
// from fields that a test sets beforehand.
class FakeEditorHost : public TemplateEditorHost {
  public:
    MemoryStore store;
    // Indexed by the integer value of TemplateKind, in both templatePath and setTemplatePath.
    std::array<std::string, kTemplateKindCount> paths;
    std::vector<std::string> infos;
    std::vector<std::pair<int, std::string>> errors;
    std::vector<int> helpTopics;
    std::vector<std::string> questions; // file names asked about
    // Returned for every save question; while it stays Cancel, closing a modified window is
    // refused.
    SaveAnswer answer = SaveAnswer::Cancel;
    // Returned unchanged by each chooser call; left empty, the editor gets no file back.
    std::optional<std::string> chosenFile;
    int chooserCalls = 0;

    SettingsStore &settings() override { return store; }
    std::string templatePath(TemplateKind kind) const override {
        return paths[static_cast<int>(kind)];
    }
    void setTemplatePath(TemplateKind kind, const std::string &path) override {
        paths[static_cast<int>(kind)] = path;
    }
    std::optional<std::string> chooseTemplateFile(TemplateKind, QWidget *) override {
        ++chooserCalls;
        return chosenFile;
    }
    SaveAnswer askSaveChanges(const std::string &fileName, QWidget *) override {
        questions.push_back(fileName);
        return answer;
    }
    void showInfo(const std::string &text) override { infos.push_back(text); }
    void showError(int number, const std::string &description) override {
        errors.emplace_back(number, description);
    }
    void showHelp(int topic) override { helpTopics.push_back(topic); }

    // Writes into the "EditOptions" section under "varave", where the editor reads its display
    // options when a window opens.
    void SetOption(const std::string &key, const std::string &value) {
        store.Write("varave", "EditOptions", key, value);
    }
};

// Closes every editor window left open (discarding changes) and lets Qt delete it.
inline void CloseAllEditors(FakeEditorHost &host) {
    // With Discard, windows that still hold edits close without writing anything and without
    // refusing.
    host.answer = SaveAnswer::Discard;
    CloseTemplateEditors();
    // Dispatches pending deferred deletes so closed windows are really gone before the next test
    // looks at the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace varave::test
