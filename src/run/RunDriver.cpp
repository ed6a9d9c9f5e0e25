/*
 * Drives a run of thumbnail making. StartRun checks the root folder and resets the run records,
 * then RunPhases writes the directory list, optionally removes old generated files, builds the
 * file list, counts the thumbnails and makes them, checking for a cancel between phases.
 * MakeThumbnails walks the file list loaded into engine.fileIndex: for each line it enters the
 * line's directory (counting its images and flushing the page before), sends the line by extension
 * to a thumbnail, conversion or capture, and advances the progress. StartRun ends by flushing the
 * last page and calling CancelRun, which resets the window and deletes the work lists whether the
 * run completed or was cancelled.
 */
#include "run/RunDriver.h"

#include <cerrno>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include "core/Error.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/RootFolder.h"
#include "core/WorkList.h"
#include "run/DecodeAhead.h"
#include "run/FileActions.h"
#include "run/Scanning.h"
#include "tools/Removal.h"
#include "web/ThumbnailPages.h"

namespace varave {

namespace {

// The work lists are deleted both before a run starts and when it ends.
void DeleteWorkLists(Engine &engine) {
    DeleteFileIfExists(engine.WorkFile(kDirsList));
    DeleteFileIfExists(engine.WorkFile(kFilesList));
}

void ResetRunRecords(Engine &engine) {
    engine.run.ResetCounters();
    engine.page.Reset();
    engine.fileIndex.Clear();
}

} // namespace

bool LoadFileIndex(Engine &engine) {
    FileListIndex index;
    WorkListReader files(engine.WorkFile(kFilesList));
    // When the file list cannot be read, the previous index stays as it is and false is returned.
    if (!files.ok())
        return false;
    while (auto line = files.ReadLine()) {
        // Images are counted per directory, keyed with a trailing slash to match EnterDirectory's
        // spelling.
        if (!line->empty() && IsKnownImageType(ToLower(SplitPath(*line, kExtension))))
            ++index.imageCountByDir[WithTrailingSlash(DirectoryOf(*line))];
        // try_emplace keeps the first index of a path that is listed twice.
        index.firstLineByPath.try_emplace(*line, index.lines.size());
        // Empty lines are kept, so indices in lines match the list's lines.
        index.lines.push_back(std::move(*line));
    }
    index.loaded = true;
    engine.fileIndex = std::move(index);
    return true;
}

namespace {

void ProgressStep(Engine &engine) {
    ++engine.run.DoneCount;
    // RoundHalfEven is applied: 3 of 8 done is 37.5, which gives 38.
    const std::int16_t percent = PercentDone(engine.run.DoneCount, engine.run.TotalCount);
    engine.host.setProgressBar(percent);
    DoVprogress(engine, percent);
    engine.host.setStatusLine2(std::to_string(percent) + "% Done");
}

// Moving on to the file's directory (as spelled: "Trip/" and "trip/" are two): count
// its images and flush the unfinished page of the directory before.
void EnterDirectory(Engine &engine, const std::string &dir) {
    // The first directory of the run has no earlier page to flush.
    if (engine.run.CurrentDir.empty()) {
        engine.run.CurrentDir = dir;
        engine.page.ImageCount = CountDirectoryImages(engine, engine.run.CurrentDir);
        return;
    }
    if (engine.run.CurrentDir == dir)
        return;
    engine.run.CurrentDir = dir;
    engine.page.ImageCount = CountDirectoryImages(engine, engine.run.CurrentDir);
    // The new directory's counts are set before the page is flushed.
    engine.page.CurrentPage = 0;
    FlushThumbnailPage(engine);
}

void HandleFile(Engine &engine, const std::string &line, const std::string &ext) {
    if (ext == ".jpg" || ext == ".gif" || ext == ".jpeg") {
        std::string image = line;
        MakeThumbnail(engine, image, false, "");
        ProgressStep(engine);
    } else if (ext == ".bmp" || ext == ".tif" || ext == ".pcx" || ext == ".tga") {
        // A BMP, TIF, PCX or TGA file is converted only when no same-named JPG exists; an existing
        // JPG is used as it is.
        std::string jpg = SameNamedJpg(line);
        if (!FileExists(jpg))
            ConvertToJpg(engine, line, jpg);
        MakeThumbnail(engine, jpg, false, "");
        ProgressStep(engine);
    } else if (ext == ".avi" || ext == ".mpg" || ext == ".mpeg") {
        std::string jpg = SameNamedJpg(line);
        // A video whose same-named JPG already exists is skipped entirely: no thumbnail and no
        // progress step.
        if (FileExists(jpg))
            return;
        engine.host.yield();
        CaptureVideoFrame(engine, line, jpg);
        MakeThumbnail(engine, jpg, true, line);
        // The captured JPG is removed once its thumbnail exists, so it lives only during this
        // step.
        DeleteFileIfExists(jpg);
        ProgressStep(engine);
    }
}

// A run without its work lists cannot make anything: the user is told why, and the
// run ends as a cancelled one.
void ReportWorkListError(Engine &engine, const std::optional<Error> &error) {
    // When the list writer gave no error, a path/file access error is shown instead.
    const Error shown = error.value_or(Error(kPathFileAccessError));
    engine.host.showError(shown.number(), shown.description());
    engine.run.CancelRequested = true;
}

// The phases after the directory list, each only while no cancel came. False when a
// work list could not be written.
bool RunPhases(Engine &engine, const std::string &folder) {
    engine.host.setBusyCursor(true);
    engine.host.setStatusLine1("Loading Directory List - Please Wait...");
    std::optional<Error> failure;
    if (!WriteDirectoryList(engine, folder, engine.options.checked(CheckField::IncludeSubdirs),
                            &failure)) {
        ReportWorkListError(engine, failure);
        return false;
    }
    // A cancel between phases still returns true, so StartRun shows its "Done" message.
    if (engine.run.CancelRequested)
        return true;

    // Old files are removed only when the option is checked and the user confirms.
    if (engine.options.checked(CheckField::RemoveOld) && engine.host.confirmRemoval())
        RemoveGeneratedFiles(engine);
    if (engine.run.CancelRequested)
        return true;

    engine.host.setStatusLine1("Loading File List - Please Wait...");
    if (!BuildFileList(engine, false, &failure)) {
        ReportWorkListError(engine, failure);
        return false;
    }
    if (engine.run.CancelRequested)
        return true;

    engine.host.setStatusLine1("Counting Thumbnails to Make...");
    CountThumbnailsToMake(engine);
    if (engine.run.CancelRequested)
        return true;

    engine.host.setStatusLine1("Making Thumbnails...");
    engine.host.setStatusLine2("0% Done");
    MakeThumbnails(engine);
    return true;
}

} // namespace

std::string SameNamedJpg(const std::string &path) {
    // The extension is always lowercase ".jpg", whatever the source's case.
    return DirectoryOf(path) + SplitPath(path, kBaseName) + ".jpg";
}

std::string BuildImageTypePattern(const Options &options) {
    std::string pattern;
    for (int i = 0; i < kImageTypeCount; ++i)
        if (options.box(i))
            pattern += "*." + ToLower(kImageTypeCaptions[i]) + "*";
    return pattern;
}

RunOutcome StartRun(Engine &engine) {
    // A refused root folder ends the call before any state or window element is touched.
    if (const auto refusal = RootFolderProblem(engine.Text(TextField::LastDir))) {
        engine.host.showError(refusal->number(), refusal->description());
        return RunOutcome::Cancelled;
    }
    engine.host.setDrawnBar(0);
    // Overwrite answers from an earlier run are forgotten.
    engine.run.OverwriteMode = kOverwriteUnanswered;
    engine.run.CancelRequested = false;
    ResetRunRecords(engine);

    engine.host.setRunLog("");
    engine.host.setStartEnabled(false);
    engine.host.setRemoveOldEnabled(false);
    engine.host.showProgressPanel(true);
    engine.host.yield();

    DeleteWorkLists(engine);
    engine.run.ImageTypePattern = BuildImageTypePattern(engine.options);
    const bool listsWritten = RunPhases(engine, engine.Text(TextField::LastDir));

    engine.host.yield();
    // The last unfinished page is flushed, even when the run was cancelled.
    FlushThumbnailPage(engine);
    engine.page.Reset();
    engine.run.ImageTypePattern.clear();

    engine.host.setBusyCursor(false);
    engine.host.setRemoveOldEnabled(true);
    engine.host.showProgressPanel(false);
    engine.host.setStatusLine1("Finished");
    // A run that could not write its work lists made nothing: its error box said so.
    if (listsWritten)
        engine.host.showInfo("Done making thumbnails.");
    // The outcome is read before CancelRun, which always sets CancelRequested.
    const RunOutcome outcome =
        engine.run.CancelRequested ? RunOutcome::Cancelled : RunOutcome::Completed;
    engine.host.yield();
    CancelRun(engine);
    return outcome;
}

void CancelRun(Engine &engine) {
    // The flag is set before the first yield, so loops running inside the host's event handling
    // stop at their next check.
    engine.run.CancelRequested = true;
    engine.host.yield();
    engine.run.OverwriteMode = kOverwriteUnanswered;
    engine.host.setStartEnabled(true);
    engine.host.setRemoveOldEnabled(true);
    engine.host.showProgressPanel(false);
    engine.host.showProgressBar(false);
    engine.host.setRunLog("");
    engine.run.FoundCount = 0;
    engine.host.yield();
    DeleteWorkLists(engine);
    ResetRunRecords(engine);
    engine.page.Closed = true;
    engine.host.setBusyCursor(false);
}

void MakeThumbnails(Engine &engine) {
    if (!LoadFileIndex(engine))
        return;
    // A copy: a Cancel inside a yield clears the run's index while this loop runs.
    const std::vector<std::string> lines = engine.fileIndex.lines;
    // Worker threads decode the pictures of the next lines; they end with this phase.
    const std::unique_ptr<DecodeAhead> ahead = DecodeAhead::Start(engine, lines);
    // A cancel is checked before each line, including one set during the previous line's yield.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string &line = lines[index];
        if (engine.run.CancelRequested)
            break;
        if (!line.empty()) {
            try {
                // MoveTo comes before the line is handled: results for earlier lines are dropped
                // and lines ahead are queued.
                if (ahead)
                    ahead->MoveTo(index);
                const std::string ext = ToLower(SplitPath(line, kExtension));
                EnterDirectory(engine, WithTrailingSlash(DirectoryOf(line)));
                engine.run.CurrentFile = line;
                HandleFile(engine, line, ext);
            } catch (const std::exception &) {
                // A failing step is skipped; the run goes on with the next file.
            }
        }
        // The host gets a yield after every line, empty ones included.
        engine.host.yield();
    }
}

std::int32_t CountDirectoryImages(Engine &engine, std::string &dir) {
    // The caller's string is changed in place to end with a slash.
    dir = WithTrailingSlash(dir);
    // The index is loaded on first use, so counting works even before MakeThumbnails has loaded
    // it.
    if (!engine.fileIndex.loaded)
        LoadFileIndex(engine);
    const auto found = engine.fileIndex.imageCountByDir.find(dir);
    // An unlisted directory counts 0 images, and the page count still follows from that 0.
    const std::int32_t count = found == engine.fileIndex.imageCountByDir.end() ? 0 : found->second;
    engine.page.PageCount = PageCountFor(engine, count);
    return count;
}

std::int16_t PercentDone(std::int32_t done, std::int32_t total) {
    // No total gives 0% instead of a division by zero.
    if (total == 0)
        return 0;
    const double percent = static_cast<double>(done) / total * 100.0;
    const double rounded = RoundHalfEven(percent);
    // NaN, infinity and values outside the int16 range fall back to 0.
    if (!std::isfinite(rounded) || rounded < -32768 || rounded > 32767)
        return 0;
    return static_cast<std::int16_t>(rounded);
}

void DoVprogress(Engine &engine, std::int16_t percent) {
    engine.host.setDrawnBar(percent);
}

} // namespace varave
