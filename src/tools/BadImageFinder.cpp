/*
 * Searches a folder tree for JPG and GIF files that fail to decode. FindBadImages checks the root
 * and writes dirs.txt through the scanner with sub-directories. It then runs three passes in
 * order: BCListAllFiles lists every entry into files.txt, CountImages sets TotalImages, and
 * LoadAllImages decodes each candidate, renaming or deleting damaged ones and collecting
 * unreadable ones. The BadImageSearch record carries the counters from pass to pass and into the
 * summary. The run's cancel flag is cleared at the start and stops each pass at its next check.
 */
#include "tools/BadImageFinder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <strings.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Error.h"
#include "core/Paths.h"
#include "core/RootFolder.h"
#include "core/WorkList.h"
#include "imaging/PictureLoader.h"
#include "run/RunDriver.h"
#include "run/Scanning.h"

namespace varave {

namespace {

// This is the scanner's order as well: names are case-folded first, with ties broken by bytes.
bool NameOrder(const std::string &a, const std::string &b) {
    const int folded = ::strcasecmp(a.c_str(), b.c_str());
    return folded != 0 ? folded < 0 : a < b;
}

// Every name in the directory except dot-names, broken links included (they are
// reported as unreadable rather than silently passed over).
std::vector<std::string> ListAllNames(const std::string &directory) {
    // No attributes are read here, unlike in ListEntries, so a name whose target cannot be
    // examined still reaches files.txt.
    std::vector<std::string> names;
    DIR *d = ::opendir(directory.c_str());
    if (!d)
        return names;
    while (dirent *e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.' || !FitsOnOneLine(name))
            continue;
        names.push_back(std::move(name));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(), NameOrder);
    return names;
}

bool EndsWithIgnoringCase(const std::string &text, const std::string &end) {
    // Only the tail is lower-cased, so "Photo.JPG.BAD" ends with ".bad"; `end` must already be in
    // lower case.
    return text.size() >= end.size() && ToLower(text.substr(text.size() - end.size())) == end;
}

// Renames to name + ".bad" unless that name is taken; never replaces an existing file.
bool RenameToBad(const std::string &path) {
    const std::string target = path + ".bad";
    // With RENAME_NOREPLACE the call fails, with EEXIST, when the target exists, and the file
    // stays where it is.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS mean the no-replace flag itself is unsupported; any other error is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link refuses a taken name too.
    if (::link(path.c_str(), target.c_str()) != 0)
        return false;
    // After the link both names lead to the file, and unlinking the old name completes the move.
    // If unlink fails, the file keeps both names and is logged " - BAD".
    return ::unlink(path.c_str()) == 0;
}

void HandleBadFile(Engine &engine, const BadImageSettings &settings, const std::string &path) {
    // Each bad file gets one log line: its path and what happened, with " - BAD" when the rename
    // or the delete failed.
    if (settings.action == BadImageAction::Rename)
        engine.host.setRunLog(path + (RenameToBad(path) ? " - RENAMED" : " - BAD"));
    else
        engine.host.setRunLog(path + (::unlink(path.c_str()) == 0 ? " - DELETED" : " - BAD"));
}

void SetLineIfChanged(Host &host, int line, const std::string &text) {
    if (line == 1 && host.statusLine1() != text)
        host.setStatusLine1(text);
    if (line == 2 && host.statusLine2() != text)
        host.setStatusLine2(text);
}

void ShowProgress(Engine &engine, const BadImageSearch &search) {
    // For example, 3 checked of 8 gives 38, since 37.5 rounds half to even.
    engine.host.setProgressBar(PercentDone(search.CheckedImages, search.TotalImages));
}

void ShowSummary(Engine &engine, const BadImageSearch &search) {
    engine.host.showInfo(BadFilesText(search.BadCount));
    // Without unreadable files, only the bad count is shown.
    if (search.unreadable.empty())
        return;
    std::string text = UnreadableFilesText(search.unreadable.size());
    // Each unreadable path goes on its own line below the count.
    for (const auto &path : search.unreadable)
        text += "\r\n" + path;
    engine.host.showMessage("Remove Corrupt JPG and GIF files", text, MessageIcon::Information);
}

} // namespace

BadImageSettings InitialBadImageSettings(const Options &options) {
    BadImageSettings settings;
    settings.directory = WithTrailingSlash(options.text(TextField::LastDir));
    return settings;
}

bool IsImageToTest(const std::string &path) {
    const std::string extension = ToLower(SplitPath(path, kExtension));
    if (extension != ".jpg" && extension != ".gif" && extension != ".jpeg")
        return false;
    return !EndsWithIgnoringCase(path, ".bad");
}

LoadResult TryLoadImage(const std::string &path) {
    // The picture loader opens only regular files, without waiting on a pipe: a file it
    // cannot open (53, 70, 75) is unreadable, never bad.
    try {
        // Success means the whole picture decoded; any Error is sorted by its number.
        CheckWholePicture(path);
        return LoadResult::Loaded;
    } catch (const Error &error) {
        // Only bytes that fail to decode make a bad picture. A picture too large to
        // check (7) is left alone with the files that could not be read: renaming it
        // would take a good picture off the site.
        if (error.number() == kInvalidPicture)
            return LoadResult::Damaged;
        return LoadResult::Unreadable;
    }
}

void BCListAllFiles(Engine &engine) {
    WorkListReader dirs(engine.WorkFile(kDirsList));
    WorkListWriter files(engine.WorkFile(kFilesList));
    // When either list cannot be opened, the pass lists nothing.
    if (!dirs.ok() || !files.ok())
        return;
    while (!engine.run.CancelRequested) {
        const auto line = dirs.ReadLine();
        if (!line || line->empty())
            break;
        const std::string directory = WithTrailingSlash(*line);
        for (const auto &name : ListAllNames(directory)) {
            files.WriteLine(directory + name);
            // Cancel is checked after each name, so at most one more line is written once it is
            // set.
            if (engine.run.CancelRequested)
                break;
        }
        engine.host.yield();
    }
}

void CountImages(Engine &engine, BadImageSearch &search) {
    WorkListReader files(engine.WorkFile(kFilesList));
    while (files.ok() && !engine.run.CancelRequested) {
        const auto line = files.ReadLine();
        if (!line || line->empty())
            break;
        // This is the same test LoadAllImages applies, so on an uncancelled run CheckedImages ends
        // equal to TotalImages.
        if (IsImageToTest(*line))
            ++search.TotalImages;
        engine.host.yield();
    }
}

void LoadAllImages(Engine &engine, const BadImageSettings &settings, BadImageSearch &search) {
    WorkListReader files(engine.WorkFile(kFilesList));
    while (files.ok() && !engine.run.CancelRequested) {
        const auto line = files.ReadLine();
        if (!line || line->empty())
            break;
        const std::string &path = *line;
        if (IsImageToTest(path)) {
            SetLineIfChanged(engine.host, 1, DirectoryOf(path));
            engine.host.setStatusLine2(path.substr(DirectoryOf(path).size()));
            ++search.CheckedImages;
            // Loaded pictures get no log line. Damaged ones are counted and renamed or deleted,
            // while unreadable ones are only listed and logged.
            const LoadResult result = TryLoadImage(path);
            if (result == LoadResult::Damaged) {
                ++search.BadCount;
                HandleBadFile(engine, settings, path);
            } else if (result == LoadResult::Unreadable) {
                search.unreadable.push_back(path);
                engine.host.setRunLog(path + " - UNREADABLE");
            }
            ShowProgress(engine, search);
        }
        engine.host.yield();
    }
}

BadImageSearch FindBadImages(Engine &engine, BadImageSettings &settings) {
    BadImageSearch search;
    // A refused root ends the search before the cursor, the panel or the work lists are touched.
    if (auto problem = RootFolderProblem(settings.directory)) {
        engine.host.showError(problem->number(), problem->description());
        search.badRoot = true;
        return search;
    }
    engine.host.setBusyCursor(true);
    engine.host.setProgressBar(0);
    // The field may have been edited since the window opened, so the trailing slash is ensured
    // here.
    settings.directory = WithTrailingSlash(settings.directory);
    // The flag is cleared before any pass; without this, a cancel left from an earlier run would
    // stop this one at once.
    engine.run.CancelRequested = false;
    engine.host.showProgressPanel(true);
    engine.host.yield();
    engine.host.setStatusLine1("Loading...");
    engine.host.yield();

    // The finder always scans with sub-directories.
    WriteDirectoryList(engine, settings.directory, true);
    engine.host.setStatusLine2("Loading...");
    engine.host.yield();
    BCListAllFiles(engine);
    engine.host.yield();
    CountImages(engine, search);
    LoadAllImages(engine, settings, search);
    engine.host.yield();

    // The cancel state is recorded before the panel closes, and the summary is shown even after a
    // cancel.
    search.cancelled = engine.run.CancelRequested;
    engine.host.showProgressPanel(false);
    engine.host.setBusyCursor(false);
    ShowSummary(engine, search);
    return search;
}

std::string BadFilesText(std::int32_t badCount) {
    return std::to_string(badCount) + " Bad files found.";
}

std::string UnreadableFilesText(std::size_t count) {
    // The singular is used only for exactly 1.
    return std::to_string(count) +
           (count == 1 ? " file could not be read." : " files could not be read.");
}

} // namespace varave
