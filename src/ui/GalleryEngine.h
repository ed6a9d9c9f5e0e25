// The window's one door into the engine: every engine call the desktop program makes
// is here, so the rest of the window never depends on the engine's signatures.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave::ui {

class GalleryEngine {
  public:
    GalleryEngine(Host &host, const Options &options, std::string programDir);

    // Start of the program: installs missing default templates and starts the imaging
    // library. 0, or the imaging library's error number when it could not be started.
    static int PrepareProgram(const std::string &programDir);

    // One gallery run over the selected folder; true when it was cancelled.
    bool Run();
    // The Cancel command (runs inside a yield of the running phase).
    void Cancel();
    // Sets the cancel flag alone (the Cancel of the processing window).
    void RequestCancel();
    // The "Remove Files" tool over a folder and its sub-directories; false when declined.
    bool RemoveFiles(const std::string &folder);
    // Closing the program: deletes dirs.txt, files.txt and tmpthumb.bmp.
    void DeleteWorkFiles() const;

    const std::string &programDir() const { return engine_.programDir; }
    // The engine itself, for the site-tool windows that run their own commands on it.
    Engine &engine() { return engine_; }

  private:
    Engine engine_;
};

} // namespace varave::ui
