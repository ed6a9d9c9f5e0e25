// Turning a directory tree into the work lists dirs.txt and files.txt, and
// counting the thumbnails a run will make.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Error.h"
#include "core/WorkList.h"

namespace varave {

struct DirectoryEntry {
    std::string name;
    int attributes = 0;  // of what the name leads to (a link's target)
    bool isLink = false; // the entry itself is a symbolic link
};

// The normal files and sub-directories of a directory (no dot-names), in name order
// ignoring case. Names that cannot stand on one line of a work list are left out.
std::vector<DirectoryEntry> ListEntries(const std::string &directory);

// Appends every sub-directory below `directory` (which ends with "/") to `out`:
// all children of a directory first, then each child's own sub-directories. Only plain
// directories are listed: a symbolic link to a directory is neither listed nor entered,
// so nothing outside the tree is ever scanned (or written to, or removed from).
void ScanDirectories(Engine &engine, const std::string &directory, WorkListWriter &out);

// Lists the entries of every directory in dirs.txt into files.txt: every entry when
// `allEntries`, else the entries whose extension occurs in the image-type pattern,
// except the thumbnails of earlier runs (names the removal recognises as thumbnails),
// so a run never makes thumbnails of thumbnails. False when dirs.txt cannot be read or
// files.txt cannot be written; `failure`, when given, then tells why.
bool BuildFileList(Engine &engine, bool allEntries, std::optional<Error> *failure = nullptr);
void ListDirectoryFiles(Engine &engine, const std::string &directory, WorkListWriter &out,
                        bool allEntries);

// Counts the files.txt lines of the ten known types into TotalCount.
void CountThumbnailsToMake(Engine &engine);

// Whether a lower-case extension is one of the ten types a run knows.
bool IsKnownImageType(const std::string &lowerExtension);

// Writes dirs.txt: the folder as given, then every sub-directory below it when
// `withSubdirectories`. False when the folder is refused (RootFolderProblem: nothing is
// written then) or the list cannot be written; `failure`, when given, then tells why.
// The list replaces an older one only once it is complete.
bool WriteDirectoryList(Engine &engine, const std::string &folder, bool withSubdirectories,
                        std::optional<Error> *failure = nullptr);

} // namespace varave
