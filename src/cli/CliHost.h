// The terminal as the engine's window: run-log entries and information texts on
// standard output, status lines and messages on standard error, questions asked at
// the terminal, Ctrl-C as the Cancel command.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/Host.h"
#include "core/RunState.h"

namespace varave {

enum class OverwritePolicy { Ask, All, None };

class CliHost : public Host {
  public:
    CliHost(OverwritePolicy overwrite, bool confirmRemoval);

    // The Cancel command, run inside a yield after Ctrl-C.
    std::function<void()> onCancel;
    // Whether the command in hand has been cancelled (by Ctrl-C or the prompt's
    // Cancel): the information box of a finished run is then not printed.
    std::function<bool()> cancelled;
    // The run's counters, read for the progress line's done/total.
    const RunState *run = nullptr;
    // Lines of the removal confirmation (built by the caller from the options).
    std::string removalExamples;
    // Whether Ctrl-C was pressed during the command.
    bool interrupted() const;

    void yield() override;
    void setStatusLine1(const std::string &text) override;
    std::string statusLine1() const override { return line1_; }
    void setStatusLine2(const std::string &text) override;
    std::string statusLine2() const override { return line2_; }
    void setRunLog(const std::string &text) override;
    void showProgressPanel(bool) override {}
    void showProgressBar(bool visible) override;
    void setProgressBar(int percent) override;
    void setDrawnBar(int) override {}
    void setStartEnabled(bool) override {}
    void setRemoveOldEnabled(bool) override {}
    void setBusyCursor(bool) override {}
    OverwriteButton askOverwrite(const std::string &path) override;
    bool confirmRemoval() override;
    void showInfo(const std::string &text) override;
    void showError(int number, const std::string &description) override;
    void showMessage(const std::string &title, const std::string &text, MessageIcon icon) override;
    void showThumbnail(const RgbImage &) override {}

    // Prints what is still pending on standard error (the last status line two).
    void Flush();
    // One line of the command's own on standard error: a warning, a summary,
    // "Cancelled.".
    void Note(const std::string &text);

  private:
    void ClearProgressLine();
    void DrawProgressLine();
    std::string ProgressText() const;
    std::optional<long> SecondsLeft() const;
    std::string ForStderr(const std::string &text) const;
    std::optional<std::string> AskAtTerminal(const std::string &question);

    OverwritePolicy overwrite_;
    bool confirmRemoval_;
    bool stdinIsTerminal_, stdoutIsTerminal_, stderrIsTerminal_;
    bool cancelling_ = false;
    bool barVisible_ = false;
    bool progressLineShown_ = false;
    bool line2Pending_ = false;
    int percent_ = 0;
    std::chrono::steady_clock::time_point barShownAt_;
    std::string line1_, line2_;
};

// Installs the Ctrl-C handler (the first Ctrl-C asks for a cancel, a second one ends
// the program at once) and the handler that redraws the progress line after the
// terminal was resized.
void InstallSignalHandlers();

} // namespace varave
