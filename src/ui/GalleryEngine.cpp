/*
 * Forwards the window's commands to the one Engine it owns. Runs and cancellation go through
 * StartRun and CancelRun, and the removal tool goes through RemoveFilesTool. Program start
 * installs the default templates before it starts the imaging library.
 */
#include "ui/GalleryEngine.h"

#include "app/DefaultTemplates.h"
#include "app/SettingsStore.h"
#include "core/Paths.h"
#include "core/WorkList.h"
#include "imaging/ImagingLibrary.h"
#include "run/RunDriver.h"
#include "run/ThumbnailMaker.h"
#include "tools/Removal.h"

namespace varave::ui {

GalleryEngine::GalleryEngine(Host &host, const Options &options, std::string programDir)
    : engine_(host, options, std::move(programDir)) {}

int GalleryEngine::PrepareProgram(const std::string &programDir) {
    InstallDefaultTemplates(programDir);
    // Templates are installed even when the imaging library then fails to start.
    return ImagingLibrary::Initialize(kApplicationName) ? 0 : kImagingNotInitialized;
}

bool GalleryEngine::Run() {
    // Every outcome other than Cancelled, including a finished run, gives false.
    return StartRun(engine_) == RunOutcome::Cancelled;
}

void GalleryEngine::Cancel() {
    CancelRun(engine_);
}

void GalleryEngine::RequestCancel() {
    engine_.run.CancelRequested = true;
}

bool GalleryEngine::RemoveFiles(const std::string &folder) {
    return RemoveFilesTool(engine_, folder).has_value();
}

void GalleryEngine::DeleteWorkFiles() const {
    for (const char *name : {kDirsList, kFilesList, kThumbnailWorkFile})
        DeleteFileIfExists(engine_.WorkFile(name));
}

} // namespace varave::ui
