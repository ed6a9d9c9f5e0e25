// The bad image finder: looks through a directory tree for JPG and GIF files that do
// not load and renames them to end in ".bad" or deletes them. A file that cannot be
// read at all is no damaged picture: it is counted apart and always left in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Engine.h"

namespace varave {

enum class BadImageAction { Rename, Delete };

struct BadImageSettings {
    std::string directory; // "Directory to Scan:"
    BadImageAction action = BadImageAction::Rename;
};

// The counters of one search and the files that could not be read.
struct BadImageSearch {
    std::int32_t BadCount = 0;
    std::int32_t TotalImages = 0;
    std::int32_t CheckedImages = 0;
    std::vector<std::string> unreadable;
    bool cancelled = false;
    bool badRoot = false; // the directory cannot be searched: nothing was done
};

enum class LoadResult {
    Loaded,    // the whole picture decoded
    Damaged,   // its bytes were read and did not decode: a bad file
    Unreadable // it could not be opened for reading (permission, not a file, a broken link)
};

// The directory field as the window opens: the selected folder with a trailing "/".
BadImageSettings InitialBadImageSettings(const Options &options);

// Whether a listed entry is a picture to test: extension ".jpg", ".gif" or ".jpeg",
// ignoring case, and not already renamed to end in ".bad".
bool IsImageToTest(const std::string &path);

// Loads the whole picture with the strict picture loader.
LoadResult TryLoadImage(const std::string &path);

// Writes files.txt from dirs.txt: every entry of every listed directory (dot-names
// left out), in the scanner's order.
void BCListAllFiles(Engine &engine);
// Sets TotalImages from files.txt.
void CountImages(Engine &engine, BadImageSearch &search);
// Tests the images of files.txt and renames or deletes the bad ones.
void LoadAllImages(Engine &engine, const BadImageSettings &settings, BadImageSearch &search);

// The "Go" command: lists the tree, tests every image and shows the summary.
BadImageSearch FindBadImages(Engine &engine, BadImageSettings &settings);

// The summary texts: "N Bad files found." and, when some could not be read,
// "1 file could not be read." / "N files could not be read.".
std::string BadFilesText(std::int32_t badCount);
std::string UnreadableFilesText(std::size_t count);

} // namespace varave
