// The engine's Host in the main window: the run panel's widgets, the Start and
// Cancel commands, the thumbnail preview, the cursors and the message boxes.
#pragma once

#include <QPointer>
#include <functional>

#include "core/Host.h"
#include "ui/Messages.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace varave::ui {

class RunPanel;

struct RunWidgets {
    QWidget *window = nullptr;
    RunPanel *panel = nullptr;
    QPushButton *start = nullptr;
    QPushButton *cancel = nullptr;
    QCheckBox *removeOld = nullptr;
    QLabel *thumbnail = nullptr; // picThumb
};

class WidgetHost : public Host {
  public:
    WidgetHost(RunWidgets widgets, const Messages &messages);
    ~WidgetHost() override;

    // The example names of the removal confirmation, built from the current options.
    std::function<QString()> removalExamples;
    // Runs right after the user confirmed a removal (the tool shows its window here).
    std::function<void()> onRemovalConfirmed;
    // Every new current-file line, for whoever follows the run (tests, benchmarks).
    std::function<void(const std::string &)> onRunLog;
    // While true, information boxes are not shown (the window is closing).
    bool quiet = false;

    void yield() override;
    void setStatusLine1(const std::string &text) override;
    std::string statusLine1() const override;
    void setStatusLine2(const std::string &text) override;
    std::string statusLine2() const override;
    void setRunLog(const std::string &text) override;
    void showProgressPanel(bool visible) override;
    void showProgressBar(bool visible) override;
    void setProgressBar(int percent) override;
    void setDrawnBar(int percent) override;
    void setStartEnabled(bool enabled) override;
    void setRemoveOldEnabled(bool enabled) override;
    void setBusyCursor(bool busy) override;
    OverwriteButton askOverwrite(const std::string &path) override;
    bool confirmRemoval() override;
    void showInfo(const std::string &text) override;
    void showError(int number, const std::string &description) override;
    void showMessage(const std::string &title, const std::string &text, MessageIcon icon) override;
    void showThumbnail(const RgbImage &thumbnail) override;

  private:
    RunWidgets w_;
    const Messages &messages_;
    bool busyCursor_ = false;
};

} // namespace varave::ui
