// A Host for tests: records every call as one line of text and answers the
// questions from scripted queues.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Host.h"

namespace varave::test {

class FakeHost : public Host {
  public:
    // Every call, in order, e.g. "status1:Finished", "info:Done making thumbnails.".
    std::vector<std::string> calls;
    // Current-file lines (run log), in order.
    std::vector<std::string> runLog;
    std::vector<std::string> infos;
    std::vector<std::pair<int, std::string>> errors;
    std::vector<std::string> messages; // "title|text|icon"
    std::vector<std::string> overwriteAsked;
    std::vector<RgbImage> thumbnails;

    std::deque<OverwriteButton> overwriteAnswers; // default No when empty
    bool removalAnswer = true;
    int yields = 0;
    // Called inside every yield (for example to press Cancel at the n-th yield).
    std::function<void(int yieldNumber)> onYield;

    std::string line1, line2;
    int progress = 0, drawn = 0;
    bool panelVisible = false, barVisible = false, startEnabled = true, removeOldEnabled = true,
         busy = false;

    void yield() override;
    void setStatusLine1(const std::string &text) override;
    std::string statusLine1() const override { return line1; }
    void setStatusLine2(const std::string &text) override;
    std::string statusLine2() const override { return line2; }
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

    // The recorded calls that start with the prefix, in order.
    std::vector<std::string> callsStartingWith(const std::string &prefix) const;
};

} // namespace varave::test
