// The process-wide records of a gallery run. One of each lives for the whole
// process (owned by the front end's Engine); every run resets them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace varave {

// Answers of the overwrite prompt, remembered for the rest of a run.
enum OverwriteMode : std::int32_t {
    kOverwriteUnanswered = 0,
    kOverwriteYes = 1,
    kOverwriteYesToAll = 2,
    kOverwriteNo = 3,
    kOverwriteNoToAll = 4,
};

struct RunState {
    bool CancelRequested = false;
    std::int32_t FoundCount = 0;
    std::string ImageTypePattern;
    std::int32_t TotalCount = 0;
    std::int32_t DoneCount = 0;
    // Drive and folder, as spelled, with a trailing "/", of the directory whose files
    // are being handled; empty before the first file. Directory identity is
    // case-sensitive: "Trip/" and "trip/" are two directories.
    std::string CurrentDir;
    // The file-list line being handled. A converted picture or a video frame is a JPG
    // beside it; its pages still belong to this line.
    std::string CurrentFile;
    std::int32_t OverwriteMode = kOverwriteUnanswered;

    // Clears the counters, the pattern, the current directory and file (not the cancel
    // flag nor the overwrite answer, which Start and Cancel set themselves).
    void ResetCounters();
};

// The thumbnail page being built in the current directory.
struct ThumbnailPageState {
    std::string PageFile;
    std::string PageNav;
    std::string PageBody;
    std::int32_t ImageCount = 0;
    std::int32_t PageCount = 0;
    std::int32_t CurrentPage = 0;
    std::int32_t Column = 0; // column of the last cell placed, 0 before the first of a page
    std::int32_t OnPage = 0; // cells on the page being built
    std::int32_t Added = 0;  // cells added for the current directory
    // Thumbnail pages this run wrote or the user refused: the end-of-directory flush
    // neither asks about nor writes them again.
    std::set<std::string> HandledPages;
    // Set by the Cancel command: a file finished after it adds no cell and no page,
    // since the pages it would belong to were dropped with the rest of the record.
    bool Closed = false;

    void Reset() { *this = ThumbnailPageState{}; }
};

// files.txt read once for the thumbnail phase: its lines, the first line of each path
// and for each directory (drive and folder as spelled) the number of listed images.
// Directory counts and neighbour searches use this instead of re-reading the list per
// directory or image.
struct FileListIndex {
    std::vector<std::string> lines;
    std::unordered_map<std::string, std::int32_t> imageCountByDir;
    std::unordered_map<std::string, std::size_t> firstLineByPath;
    bool loaded = false;

    void Clear() { *this = FileListIndex{}; }
};

} // namespace varave
