// The Host of a tool window: progress goes to the window's own panel and labels;
// questions and messages go to the main window's Host, so every window asks the same
// overwrite question and shows the same message boxes.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "core/Engine.h"

namespace varave {

struct ToolProgressWidgets {
    QPointer<QWidget> panel;      // shown while the tool works
    QPointer<QLabel> line1;       // "Current Directory:" / "Looking in:"
    QPointer<QLabel> line2;       // "Current File:"
    QPointer<QProgressBar> bar;   // 0 to 100
    QPointer<QLabel> percentLine; // "N% Done"
};

class ToolWindowHost : public Host {
  public:
    ToolWindowHost(Host &outer, ToolProgressWidgets widgets);
    ~ToolWindowHost() override;

    void yield() override;
    void setStatusLine1(const std::string &text) override;
    std::string statusLine1() const override { return line1_; }
    void setStatusLine2(const std::string &text) override;
    std::string statusLine2() const override { return line2_; }
    void setRunLog(const std::string &) override {}
    void showProgressPanel(bool visible) override;
    void showProgressBar(bool) override {}
    void setProgressBar(int percent) override;
    void setDrawnBar(int) override {}
    void setStartEnabled(bool) override {}
    void setRemoveOldEnabled(bool) override {}
    void setBusyCursor(bool busy) override;
    OverwriteButton askOverwrite(const std::string &path) override;
    bool confirmRemoval() override;
    void showInfo(const std::string &text) override;
    void showError(int number, const std::string &description) override;
    void showMessage(const std::string &title, const std::string &text, MessageIcon icon) override;
    void showThumbnail(const RgbImage &) override {}

  private:
    Host &outer_;
    ToolProgressWidgets widgets_;
    std::string line1_, line2_;
    bool busy_ = false;
};

// An engine for one tool window: the window's Host, the program's options and
// directory, and the run-wide cancel flag and overwrite answer, which are taken from
// the program's run records when the window opens and handed back when it closes.
class ToolEngine {
  public:
    ToolEngine(Engine &outer, ToolProgressWidgets widgets);
    ~ToolEngine();
    ToolEngine(const ToolEngine &) = delete;
    ToolEngine &operator=(const ToolEngine &) = delete;

    Engine &engine() { return engine_; }
    // The window's Cancel: sets the cancel flag of the tool and of the program at once.
    void Cancel();

  private:
    Engine &outer_;
    ToolWindowHost host_;
    Engine engine_;
};

} // namespace varave
