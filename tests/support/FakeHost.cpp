/*
 * Implements each Host call by keeping its latest value or appending it to a list, and also
 * appending a tagged line to calls so tests can check the order across different kinds of call.
 * Questions are answered from the scripted fields: overwrite answers come off the front of a
 * queue, and removal returns removalAnswer.
 */
#include "support/FakeHost.h"

namespace varave::test {

// The counter goes up before onYield runs, so the callback sees 1 at the first yield and can
// change state, such as pressing Cancel, before the caller carries on.
void FakeHost::yield() {
    ++yields;
    calls.push_back("yield");
    if (onYield)
        onYield(yields);
}

void FakeHost::setStatusLine1(const std::string &text) {
    line1 = text;
    calls.push_back("status1:" + text);
}

void FakeHost::setStatusLine2(const std::string &text) {
    line2 = text;
    calls.push_back("status2:" + text);
}

void FakeHost::setRunLog(const std::string &text) {
    runLog.push_back(text);
    calls.push_back("log:" + text);
}

void FakeHost::showProgressPanel(bool visible) {
    panelVisible = visible;
    calls.push_back(visible ? "panel:show" : "panel:hide");
}

void FakeHost::showProgressBar(bool visible) {
    barVisible = visible;
    calls.push_back(visible ? "bar:show" : "bar:hide");
}

void FakeHost::setProgressBar(int percent) {
    progress = percent;
    calls.push_back("bar:" + std::to_string(percent));
}

void FakeHost::setDrawnBar(int percent) {
    drawn = percent;
    calls.push_back("drawn:" + std::to_string(percent));
}

void FakeHost::setStartEnabled(bool enabled) {
    startEnabled = enabled;
    calls.push_back(enabled ? "start:on" : "start:off");
}

void FakeHost::setRemoveOldEnabled(bool enabled) {
    removeOldEnabled = enabled;
    calls.push_back(enabled ? "removeold:on" : "removeold:off");
}

void FakeHost::setBusyCursor(bool b) {
    busy = b;
    calls.push_back(b ? "cursor:busy" : "cursor:normal");
}

// The path is recorded even when the queue is empty; No is then the answer, so a test that scripts
// two answers and is asked three times gets No the third time.
OverwriteButton FakeHost::askOverwrite(const std::string &path) {
    overwriteAsked.push_back(path);
    calls.push_back("overwrite?" + path);
    if (overwriteAnswers.empty())
        return OverwriteButton::No;
    OverwriteButton answer = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return answer;
}

bool FakeHost::confirmRemoval() {
    calls.push_back("confirmRemoval");
    return removalAnswer;
}

void FakeHost::showInfo(const std::string &text) {
    infos.push_back(text);
    calls.push_back("info:" + text);
}

void FakeHost::showError(int number, const std::string &description) {
    errors.emplace_back(number, description);
    calls.push_back("error:" + std::to_string(number) + ":" + description);
}

void FakeHost::showMessage(const std::string &title, const std::string &text, MessageIcon icon) {
    // Any icon other than Critical or Information is written as "none".
    const char *iconName = icon == MessageIcon::Critical      ? "critical"
                           : icon == MessageIcon::Information ? "information"
                                                              : "none";
    messages.push_back(title + "|" + text + "|" + iconName);
    calls.push_back("message:" + messages.back());
}

void FakeHost::showThumbnail(const RgbImage &thumbnail) {
    thumbnails.push_back(thumbnail);
    calls.push_back("thumbnail:" + std::to_string(thumbnail.width) + "x" +
                    std::to_string(thumbnail.height));
}

// rfind starting at position 0 works as a starts-with test, since only a match at index 0 can be
// found; an empty prefix returns every call.
std::vector<std::string> FakeHost::callsStartingWith(const std::string &prefix) const {
    std::vector<std::string> out;
    for (const auto &c : calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

} // namespace varave::test
