// Turning a directory tree into the work lists dirs.txt and files.txt, and
// counting the thumbnails a run will make.
#pragma once

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/WorkList.h"

namespace varave {

struct DirectoryEntry {
    std::string name;
    int attributes = 0;
};

// The normal files and sub-directories of a directory (no dot-names), in name order
// ignoring case. Names that cannot stand on one line of a work list are left out.
std::vector<DirectoryEntry> ListEntries(const std::string &directory);

// Appends every sub-directory below `directory` (which ends with "/") to `out`:
// all children of a directory first, then each child's own sub-directories.
void ScanDirectories(Engine &engine, const std::string &directory, WorkListWriter &out);

// Lists the entries of every directory in dirs.txt into files.txt: every entry when
// `allEntries`, else the entries whose extension occurs in the image-type pattern.
void BuildFileList(Engine &engine, bool allEntries);
void ListDirectoryFiles(Engine &engine, const std::string &directory, WorkListWriter &out,
                        bool allEntries);

// Counts the files.txt lines of the ten known types into TotalCount.
void CountThumbnailsToMake(Engine &engine);

// Whether a lower-case extension is one of the ten types a run knows.
bool IsKnownImageType(const std::string &lowerExtension);

// Writes dirs.txt: the folder as given, then every sub-directory below it when
// `withSubdirectories`. False when the list cannot be created.
bool WriteDirectoryList(Engine &engine, const std::string &folder, bool withSubdirectories);

} // namespace varave
