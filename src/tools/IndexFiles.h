// The index file wizard's work: pages in the root that link every thumbnail directory
// below it through that directory's first thumbnail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Engine.h"

namespace varave {

// The wizard's fields, as the window or the command line holds them.
struct IndexSettings {
    std::string root;                 // Text1: directory scanned with its sub-directories
    bool table = true;                // Check1: links laid out in a table
    std::string suffix;               // Text4: end of index page names
    std::string prefix = "indexpage"; // Text10: start of index page names
    std::string rows;                 // Text12: shown only
    std::string columns;              // Text13: columns of the table
    std::string perPage;              // Text2: links per index page
    bool directoryNames = true;       // Check3: directory name under each thumbnail
    std::string title = "Please Choose a Series"; // Text5: heading of every page, "" for none
    bool navigation = true;                       // Check2: links to all index pages
    std::string linkPage;                         // Text3: page each link opens in its directory
};

// The fields as the wizard opens: root from the selected folder, the rest from the options.
IndexSettings InitialIndexSettings(const Options &options);

// The numbers-only fields: a non-numeric text is replaced by the field's default, and
// every change of the links per page also sets the rows to 5 and the columns to a
// fifth of it.
void SetIndexRows(IndexSettings &settings, const std::string &text);
void SetIndexColumns(IndexSettings &settings, const std::string &text);
void SetIndexPerPage(IndexSettings &settings, const std::string &text);

// 1 when the links fit on one page, else links / perPage rounded up.
std::int32_t GetTotalIndexPages(std::int32_t linkCount, std::int32_t perPage);

// The directory's thumbnail: its first ".jpg" file (in the scanner's order) whose name
// begins with the thumbnail prefix, ignoring case; "" when there is none.
std::string FindDirectoryThumbnail(Engine &engine, const std::string &directory);

// The state of one creation.
struct IndexBuild {
    std::int32_t linkCount = 0;
    std::int32_t pageCount = 0;
    std::int32_t currentPage = 0; // 1-based, 0 before the first cell
    std::string body;
    std::int32_t column = 0;
    std::int32_t cells = 0;
    std::vector<std::string> written; // index pages written, in order
    bool badRoot = false;             // the root cannot be worked on: nothing was done
};

// The link of one thumbnail: the thumbnail as image, the directory's page as target.
std::string IndexCell(const Engine &engine, const IndexSettings &settings,
                      const std::string &thumbnail);
void AddIndexCell(Engine &engine, IndexSettings &settings, IndexBuild &build,
                  const std::string &thumbnail);
void WriteIndexPage(Engine &engine, const IndexSettings &settings, IndexBuild &build);

// Path of index page n in the root.
std::string IndexPagePath(const IndexSettings &settings, std::int32_t page);

// The whole creation: lists the directories, counts the thumbnail directories, writes
// the pages, and says "Finished Creating Index Files" unless cancelled.
IndexBuild CreateIndexFiles(Engine &engine, IndexSettings &settings);

} // namespace varave
