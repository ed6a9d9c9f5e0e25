/*
 * Builds numbered HTML index pages in a root, each linking to thumbnail directories below it
 * through the first matching thumbnail in each. CreateIndexFiles writes the directory list and
 * walks it twice: the first pass only counts directories that have a thumbnail, so the page count
 * is known before any navigation block is written, and the second passes each thumbnail to
 * AddIndexCell. AddIndexCell grows the page body held in IndexBuild and calls WriteIndexPage
 * whenever a page holds perPage links; a last partial page is written at the end unless cancelled.
 */
#include "tools/IndexFiles.h"

#include "core/Error.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/ReplacingFile.h"
#include "core/RootFolder.h"
#include "core/WorkList.h"
#include "run/Overwrite.h"
#include "run/Scanning.h"
#include "tools/SiteLinks.h"
#include "web/Html.h"
#include "web/Templates.h"

namespace varave {

namespace {

constexpr const char *kCrLf = "\r\n";

// Names shorter than the prefix never match; an empty prefix matches every name.
bool StartsWithIgnoringCase(const std::string &name, const std::string &prefix) {
    return name.size() >= prefix.size() &&
           ToLower(name.substr(0, prefix.size())) == ToLower(prefix);
}

std::string NumericOr(const std::string &text, const char *fallback) {
    return IsNumeric(text) ? text : fallback;
}

// An empty title gives no block at all, neither the heading nor its two breaks.
std::string TitleBlock(const IndexSettings &settings) {
    if (settings.title.empty())
        return "";
    return "<CENTER><FONT FACE=\"Arial\" SIZE=\"4\"><B>" + settings.title +
           "</B></FONT></CENTER><BR><BR>";
}

// Lists one link per page from 1 to pageCount, each named prefix + number + suffix with no root,
// as all pages sit in the root together; the current page is marked, so on page 2 of 3 the labels
// read Page 1, ( Page 2 ), Page 3.
std::string NavigationBlock(const IndexSettings &settings, const IndexBuild &build) {
    if (!settings.navigation || build.linkCount == 0)
        return "";
    std::string links;
    for (std::int32_t i = 1; i <= build.pageCount; ++i) {
        const std::string number = std::to_string(i);
        const std::string label = i == build.currentPage
                                      ? "&nbsp;<B>( Page " + number + " )</B>&nbsp;"
                                      : "&nbsp;<B>Page " + number + "</B>&nbsp;";
        links += "<A HREF=\"" + UrlValue(settings.prefix + number + settings.suffix) + "\">" +
                 label + "</A>";
    }
    return "<FONT SIZE=\"1\">Currently on Page " + std::to_string(build.currentPage) + "<BR>" +
           links + "</FONT><BR><BR>" + kCrLf;
}

// Walks dirs.txt and hands each directory's thumbnail to `found`, until the list ends
// or the cancel flag is set.
template <typename Found> void WalkThumbnailDirectories(Engine &engine, Found found) {
    WorkListReader dirs(engine.WorkFile(kDirsList));
    while (dirs.ok() && !engine.run.CancelRequested) {
        const auto line = dirs.ReadLine();
        // An empty line ends the walk just like the end of the list.
        if (!line || line->empty())
            break;
        const std::string directory = WithTrailingSlash(*line);
        engine.host.setStatusLine2(directory);
        const std::string thumbnail = FindDirectoryThumbnail(engine, directory);
        if (!thumbnail.empty())
            found(thumbnail);
        engine.host.yield();
    }
}

} // namespace

IndexSettings InitialIndexSettings(const Options &options) {
    IndexSettings settings;
    settings.root = WithTrailingSlash(options.text(TextField::LastDir));
    settings.suffix = options.text(TextField::Endname);
    settings.rows = options.text(TextField::Row);
    settings.columns = options.text(TextField::Col);
    settings.perPage = options.text(TextField::TPerpage);
    settings.linkPage = options.text(TextField::MainName) + options.text(TextField::Endname);
    return settings;
}

void SetIndexRows(IndexSettings &settings, const std::string &text) {
    settings.rows = NumericOr(text, "5");
}

void SetIndexColumns(IndexSettings &settings, const std::string &text) {
    settings.columns = NumericOr(text, "4");
}

void SetIndexPerPage(IndexSettings &settings, const std::string &text) {
    settings.perPage = NumericOr(text, "20");
    // Rows are fixed at 5 and the columns become a whole-number fifth of perPage: "20" gives 4
    // columns, "7" gives 1 and "3" gives 0.
    settings.rows = "5";
    try {
        settings.columns = std::to_string(ToInt32(settings.perPage) / 5);
    } catch (const Error &) {
        // Too large for a whole number: the columns keep their value.
    }
}

std::int32_t GetTotalIndexPages(std::int32_t linkCount, std::int32_t perPage) {
    // Worked cases: 45 links at 20 per page give 2 full pages plus 1 for the remaining 5, so 3; 20
    // links give 1; 0 links also give 1; a perPage below 1 counts as 1.
    if (perPage < 1)
        perPage = 1;
    if (linkCount <= perPage)
        return 1;
    return linkCount / perPage + (linkCount % perPage != 0 ? 1 : 0);
}

std::string FindDirectoryThumbnail(Engine &engine, const std::string &directory) {
    const std::string prefix = engine.Text(TextField::Startname);
    // Entries are taken in ListEntries' order and the first match wins; a cancel ends the search
    // with no thumbnail.
    for (const auto &entry : ListEntries(directory)) {
        if (engine.run.CancelRequested)
            break;
        // A sub-directory named like a thumbnail is no picture to show.
        if (entry.attributes & kAttrDirectory)
            continue;
        if (ToLower(SplitPath(entry.name, kExtension)) == ".jpg" &&
            StartsWithIgnoringCase(entry.name, prefix))
            return directory + entry.name;
    }
    return "";
}

// With root "/site/", prefix "indexpage", page 2 and suffix ".html" this is
// "/site/indexpage2.html".
std::string IndexPagePath(const IndexSettings &settings, std::int32_t page) {
    return settings.root + settings.prefix + std::to_string(page) + settings.suffix;
}

std::string IndexCell(const Engine &engine, const IndexSettings &settings,
                      const std::string &thumbnail) {
    std::string directoryBlock;
    if (settings.directoryNames)
        directoryBlock = "<FONT SIZE=\"1\" Face=\"Arial\"><BR>" +
                         DirectoryHeading(engine, thumbnail, 2) + "</FONT>";
    // Both URLs are relative to the root, where the index pages live: for root "/site/" and
    // thumbnail "/site/a/b/t1.jpg" the image is "a/b/t1.jpg" and the target is that path's folder
    // part followed by linkPage.
    const std::string relative = WithoutLeadingRoot(thumbnail, settings.root);
    const std::string image = "<IMG SRC=\"" + UrlValue(relative) + "\" Border=\"0\">";
    const std::string target = UrlValue(SplitPath(relative, kFolder) + settings.linkPage);
    return "<A HREF=\"" + target + "\">" + image + directoryBlock + "</A>";
}

void AddIndexCell(Engine &engine, IndexSettings &settings, IndexBuild &build,
                  const std::string &thumbnail) {
    const std::int32_t columns = AtLeastOne(settings.columns);
    const std::int32_t perPage = AtLeastOne(settings.perPage);
    // An empty body means a new page begins: the counters restart, the first cell ever sets page
    // 1, and the body opens with the TableCode template.
    if (build.body.empty()) {
        build.column = 0;
        build.cells = 0;
        if (build.currentPage == 0)
            build.currentPage = 1;
        build.body = ReadTemplate(engine, TextField::TableCode);
    }
    ++build.cells;
    // The column runs from 1 to columns and wraps; with 4 columns the cells go 1, 2, 3, 4, 1, so a
    // row opens at 1 and closes at 4.
    build.column = build.column == columns ? 1 : build.column + 1;
    const std::string cell = IndexCell(engine, settings, thumbnail);
    if (settings.table) {
        if (build.column <= 1)
            build.body += std::string("<TR>") + kCrLf;
        build.body += "<TD ALIGN=\"Center\">" + cell + "</TD>" + kCrLf;
        if (build.column == columns)
            build.body += std::string("</TR>") + kCrLf;
    } else {
        build.body += cell + "<BR><BR>" + kCrLf;
    }
    // A full page is closed, written and cleared, and the page number moves on so the next cell
    // starts the following page.
    if (build.cells == perPage) {
        if (settings.table)
            build.body += std::string("</TABLE>") + kCrLf;
        settings.root = WithTrailingSlash(settings.root);
        WriteIndexPage(engine, settings, build);
        build.body.clear();
        build.cells = 0;
        ++build.currentPage;
    }
}

void WriteIndexPage(Engine &engine, const IndexSettings &settings, IndexBuild &build) {
    std::string body = build.body;
    // A last partial page has no closing row or table, so the closing tags are appended unless the
    // body already holds them side by side, case ignored.
    if (ToUpper(body).find("</TR></TABLE>") == std::string::npos)
        body += "</TR></TABLE>";
    const std::string path = IndexPagePath(settings, build.currentPage);
    const std::string header = ReadTemplate(engine, TextField::Header);
    const std::string footer = ReadTemplate(engine, TextField::Footer);
    // A declined overwrite skips only this page; later pages are still offered, and the skipped
    // path is not recorded in written.
    if (!ConfirmOverwrite(engine, path))
        return;
    const std::string page =
        header + TitleBlock(settings) + NavigationBlock(settings, build) + body + footer + kCrLf;
    if (WriteFileReplacing(path, page) == 0)
        build.written.push_back(path);
}

IndexBuild CreateIndexFiles(Engine &engine, IndexSettings &settings) {
    IndexBuild build;
    if (auto problem = RootFolderProblem(settings.root)) {
        engine.host.showError(problem->number(), problem->description());
        build.badRoot = true;
        return build;
    }
    engine.run.CancelRequested = false;
    engine.run.OverwriteMode = kOverwriteUnanswered;
    settings.root = WithTrailingSlash(settings.root);
    engine.host.setBusyCursor(true);
    engine.host.showProgressPanel(true);
    engine.host.setStatusLine1("Please wait while we create the index files.");
    engine.host.yield();

    WriteDirectoryList(engine, settings.root, true);
    // This walk only counts, so pageCount is set before any page and its navigation block is
    // written.
    WalkThumbnailDirectories(engine, [&](const std::string &) { ++build.linkCount; });
    build.pageCount = GetTotalIndexPages(build.linkCount, AtLeastOne(settings.perPage));
    WalkThumbnailDirectories(engine, [&](const std::string &thumbnail) {
        AddIndexCell(engine, settings, build, thumbnail);
    });
    // A cancelled creation leaves its unfinished last page unwritten.
    if (!build.body.empty() && !engine.run.CancelRequested)
        WriteIndexPage(engine, settings, build);

    engine.host.showProgressPanel(false);
    engine.host.setBusyCursor(false);
    if (!engine.run.CancelRequested)
        engine.host.showInfo("Finished Creating Index Files");
    return build;
}

} // namespace varave
