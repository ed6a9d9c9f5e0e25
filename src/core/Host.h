// The engine's one door to the window system (or to a terminal, or to a test).
// Everything the engine shows or asks goes through here; it never includes a
// window-system header itself.
#pragma once

#include <string>

#include "core/RgbImage.h"

namespace varave {

enum class MessageIcon { None, Information, Critical };

// Buttons of the overwrite prompt, left to right; Closed when the prompt was closed
// without a button.
enum class OverwriteButton { Closed = -1, Yes = 0, YesToAll = 1, No = 2, NoToAll = 3, Cancel = 4 };

class Host {
  public:
    virtual ~Host() = default;

    // Lets the window system run pending events; a Cancel command runs in here.
    virtual void yield() = 0;

    // Progress panel: status lines one and two, the current-file line (run log).
    virtual void setStatusLine1(const std::string &text) = 0;
    virtual std::string statusLine1() const = 0;
    virtual void setStatusLine2(const std::string &text) = 0;
    virtual std::string statusLine2() const = 0;
    virtual void setRunLog(const std::string &text) = 0;
    virtual void showProgressPanel(bool visible) = 0;
    // The standard bar (range 0 to 100) and the drawn bar showing the same percentage.
    virtual void showProgressBar(bool visible) = 0;
    virtual void setProgressBar(int percent) = 0;
    virtual void setDrawnBar(int percent) = 0;
    // Start/Cancel commands and the "remove previously generated files" box.
    virtual void setStartEnabled(bool enabled) = 0; // Cancel is enabled exactly when Start is not
    virtual void setRemoveOldEnabled(bool enabled) = 0;
    virtual void setBusyCursor(bool busy) = 0;

    // Questions.
    virtual OverwriteButton askOverwrite(const std::string &path) = 0;
    virtual bool confirmRemoval() = 0;

    // Messages. showInfo and showError are titled with the display name;
    // showMessage carries its own title (the conversion and bitmap boxes).
    virtual void showInfo(const std::string &text) = 0;
    virtual void showError(int number, const std::string &description) = 0;
    virtual void showMessage(const std::string &title, const std::string &text,
                             MessageIcon icon) = 0;

    // A thumbnail has just been rendered.
    virtual void showThumbnail(const RgbImage &thumbnail) = 0;
};

} // namespace varave
