/*
 * Builds the two work lists of a run and counts the thumbnails they will hold. WriteDirectoryList
 * writes dirs.txt from the chosen folder and, through ScanDirectories, adds the sub-directories
 * below it. Each directory's plain child directories are written before any of them is entered,
 * and a set of device and inode pairs keeps a directory reached twice from being listed again.
 * BuildFileList reads dirs.txt line by line and, through ListDirectoryFiles and ListEntries,
 * writes the matching entries of each directory into files.txt. CountThumbnailsToMake reads
 * files.txt back into TotalCount; the shared run record carries FoundCount and the cancel flag
 * checked between entries.
 */
#include "run/Scanning.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <strings.h>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

#include "core/GeneratedNames.h"
#include "core/Paths.h"
#include "core/RootFolder.h"

namespace varave {

namespace {

using DirectoryId = std::pair<dev_t, ino_t>;

// Identifies a directory by device and inode as stat reports them after following links. On false
// the caller skips the entry, or for the root leaves the visited set empty.
bool IdentifyDirectory(const std::string &path, DirectoryId &id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Sorts by strcasecmp first and breaks ties by byte order, so "A.jpg" and "a.jpg" still get a
// fixed order and the lists never depend on readdir order.
bool NameOrder(const DirectoryEntry &a, const DirectoryEntry &b) {
    const int folded = ::strcasecmp(a.name.c_str(), b.name.c_str());
    return folded != 0 ? folded < 0 : a.name < b.name;
}

// Rewrites the second status line only when the text differs; for example, 12 and " Files Found"
// give "12 Files Found".
void ShowCountOnce(Engine &engine, const char *suffix) {
    const std::string text = std::to_string(engine.run.FoundCount) + suffix;
    if (engine.host.statusLine2() != text)
        engine.host.setStatusLine2(text);
}

// Whether a directory entry is itself a symbolic link (the listing's type when it
// gives one, else the entry's own status).
bool IsSymbolicLink(const dirent &entry, const std::string &path) {
    // Some file systems give DT_UNKNOWN, and then lstat decides because it does not follow the
    // link; a failed lstat counts as no link.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_LNK;
    struct stat own {};
    return ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
}

// A directory whose attribute is exactly 16, reached without a link.
bool IsPlainDirectory(const DirectoryEntry &entry) {
    // The comparison is exact, so an entry with any further attribute bit set is neither counted
    // nor entered.
    return entry.attributes == kAttrDirectory && !entry.isLink;
}

// The recursion of ScanDirectories. `visited` holds every directory already listed,
// so a directory reached twice (a bind mount of the tree inside itself) is listed once.
void ScanTree(Engine &engine, const std::string &directory, WorkListWriter &out,
              std::set<DirectoryId> &visited) {
    // An empty or unopenable directory yields no entries and ends this branch.
    const std::vector<DirectoryEntry> entries = ListEntries(directory);
    if (entries.empty())
        return;

    // This first pass only counts plain directories, so the children vector is reserved once.
    std::size_t count = 0;
    for (const auto &entry : entries) {
        if (engine.run.CancelRequested)
            return;
        if (IsPlainDirectory(entry))
            ++count;
    }

    std::vector<std::string> children;
    children.reserve(count);
    for (const auto &entry : entries) {
        if (engine.run.CancelRequested)
            return;
        if (!IsPlainDirectory(entry))
            continue;
        DirectoryId id;
        // A second path to an already listed directory, or one that stat cannot reach, is skipped
        // without being written.
        if (!IdentifyDirectory(directory + entry.name, id) || !visited.insert(id).second)
            continue;
        children.push_back(entry.name);
        ++engine.run.FoundCount;
        ShowCountOnce(engine, " Directories Found");
        // Each child is written before any recursion, so all children of a directory come ahead of
        // their own sub-directories in dirs.txt.
        out.WriteLine(directory + entry.name);
        engine.host.yield();
    }

    // Children are entered in name order; after a cancel, every deeper call returns at its first
    // entry check.
    for (const auto &name : children)
        ScanTree(engine, directory + name + "/", out, visited);
}

bool IsListedImage(const Engine &engine, const std::string &directory, const std::string &name) {
    // The extension is looked up inside the lower-cased pattern, so ".jpg" is found in
    // "*.bmp**.jpg*". An entry without an extension never matches.
    const std::string extension = ToLower(SplitPath(directory + name, kExtension));
    return !extension.empty() &&
           ToLower(engine.run.ImageTypePattern).find(extension) != std::string::npos &&
           !IsGeneratedName(engine.options, GeneratedKind::Thumbnail, name);
}

} // namespace

std::vector<DirectoryEntry> ListEntries(const std::string &directory) {
    std::vector<DirectoryEntry> entries;
    DIR *d = ::opendir(directory.c_str());
    if (!d)
        return entries;
    while (dirent *e = ::readdir(d)) {
        std::string name = e->d_name;
        // Dot-names, including "." and "..", and names that cannot fit on one work-list line are
        // dropped.
        if (name.empty() || name[0] == '.' || !FitsOnOneLine(name))
            continue;
        // A negative value means the attributes could not be read, and the entry is left out.
        const int attributes = FileAttributes(directory, name);
        if (attributes < 0)
            continue;
        const bool isLink = IsSymbolicLink(*e, directory + name);
        entries.push_back({std::move(name), attributes, isLink});
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end(), NameOrder);
    return entries;
}

void ScanDirectories(Engine &engine, const std::string &directory, WorkListWriter &out) {
    // The root goes into visited first, so a directory inside the tree that is the root itself is
    // not listed again.
    std::set<DirectoryId> visited;
    DirectoryId root;
    if (IdentifyDirectory(directory, root))
        visited.insert(root);
    ScanTree(engine, directory, out, visited);
}

bool BuildFileList(Engine &engine, bool allEntries, std::optional<Error> *failure) {
    // FoundCount restarts, so the status shows only the files of this pass.
    engine.run.FoundCount = 0;
    WorkListReader dirs(engine.WorkFile(kDirsList));
    if (!dirs.ok()) {
        if (failure)
            *failure = ErrorFromErrno(errno);
        return false;
    }
    WorkListWriter files(engine.WorkFile(kFilesList));
    // The loop stops at the first empty line, at the end of dirs.txt, on a write failure or on a
    // cancel. A write failure surfaces through Close.
    while (files.ok() && !engine.run.CancelRequested) {
        const auto line = dirs.ReadLine();
        if (!line || line->empty())
            break;
        ListDirectoryFiles(engine, WithTrailingSlash(*line), files, allEntries);
        engine.host.yield();
    }
    // Close decides the result; on failure, files.error() gives the errno that becomes the Error.
    if (files.Close())
        return true;
    if (failure)
        *failure = ErrorFromErrno(files.error());
    return false;
}

void ListDirectoryFiles(Engine &engine, const std::string &directory, WorkListWriter &out,
                        bool allEntries) {
    for (const auto &entry : ListEntries(directory)) {
        const std::string path = directory + entry.name;
        // With allEntries the count is kept but not shown; only the image pass updates the status
        // line.
        if (allEntries) {
            ++engine.run.FoundCount;
            out.WriteLine(path);
        } else if (IsListedImage(engine, directory, entry.name)) {
            ++engine.run.FoundCount;
            ShowCountOnce(engine, " Files Found");
            out.WriteLine(path);
        }
        // Cancel is checked after each entry, so at most one more line is written once it is set.
        if (engine.run.CancelRequested)
            break;
    }
}

bool IsKnownImageType(const std::string &lowerExtension) {
    static const char *const kKnown[] = {".jpg", ".gif", ".jpeg", ".bmp", ".tif",
                                         ".pcx", ".tga", ".avi",  ".mpg", ".mpeg"};
    // The match is exact, so the caller must lower-case first: ".JPEG" is known only as ".jpeg".
    return std::any_of(std::begin(kKnown), std::end(kKnown),
                       [&](const char *known) { return lowerExtension == known; });
}

void CountThumbnailsToMake(Engine &engine) {
    engine.run.FoundCount = 0;
    engine.run.TotalCount = 0;
    engine.run.DoneCount = 0;
    {
        WorkListReader files(engine.WorkFile(kFilesList));
        while (files.ok() && !engine.run.CancelRequested) {
            const auto line = files.ReadLine();
            if (!line)
                break;
            // Here an empty line is skipped and reading goes on, whereas BuildFileList ends at the
            // first empty line of dirs.txt.
            if (!line->empty() && IsKnownImageType(ToLower(SplitPath(*line, kExtension))))
                ++engine.run.TotalCount;
            engine.host.yield();
        }
    }
    engine.host.setProgressBar(0);
    engine.host.showProgressBar(true);
}

bool WriteDirectoryList(Engine &engine, const std::string &folder, bool withSubdirectories,
                        std::optional<Error> *failure) {
    // A refused folder returns before dirs.txt is opened, so an older list stays untouched.
    if (auto refusal = RootFolderProblem(folder)) {
        if (failure)
            *failure = std::move(refusal);
        return false;
    }
    WorkListWriter dirs(engine.WorkFile(kDirsList));
    // The folder itself is always the first line, as given, even without sub-directories.
    dirs.WriteLine(folder);
    // Scanning is skipped when the first write already failed.
    if (dirs.ok() && withSubdirectories)
        ScanDirectories(engine, WithTrailingSlash(folder), dirs);
    if (dirs.Close())
        return true;
    if (failure)
        *failure = ErrorFromErrno(dirs.error());
    return false;
}

} // namespace varave
