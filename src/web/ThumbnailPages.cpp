/*
 * Builds thumbnail index pages step by step as images are handled, keeping all progress in
 * engine.page. The first image of a page starts a body, each image appends a cell, and a full page
 * is written. CurrentPage then advances, so the next image starts page file 1, 2 and so on. A body
 * is either a table, opened by the TableCode template and filled row by row with Columns cells, or
 * a plain list of cells. HandledPages records each page written or offered for writing, so
 * FlushThumbnailPage writes a leftover partial page at most once.
 */
#include "web/ThumbnailPages.h"

#include <sys/stat.h>

#include "core/Numbers.h"
#include "core/Paths.h"
#include "run/Overwrite.h"
#include "web/Html.h"
#include "web/ImagePages.h"
#include "web/Templates.h"

namespace varave {

namespace {

const std::string kCrLf = "\r\n";

std::int32_t PerPage(const Engine &engine) {
    return AtLeastOne(engine.Text(TextField::TPerpage));
}
std::int32_t Columns(const Engine &engine) {
    return AtLeastOne(engine.Text(TextField::Col));
}
bool UseTable(const Engine &engine) {
    return engine.Box(kUseTable);
}

void StartPage(Engine &engine, const std::string &imagePath) {
    ThumbnailPageState &page = engine.page;
    page.Column = 0;
    page.OnPage = 0;
    // Added counts images across all pages, so it is reset only when page 0 starts.
    if (page.CurrentPage == 0)
        page.Added = 0;
    // Page 0 is the main page; later pages take VaravePage plus their number, in the image's
    // directory.
    page.PageFile = DirectoryOf(imagePath) + PageFileName(engine, page.CurrentPage);
    // Navigation is built now, while CurrentPage names this page, so the page's own link is the
    // one marked.
    page.PageNav = PageNavigation(engine);
    if (UseTable(engine))
        page.PageBody = ReadTemplate(engine, TextField::TableCode);
    else
        page.PageBody = "<!-- Start Thumbnails -->" + kCrLf;
}

void AppendCell(Engine &engine, const std::string &cell) {
    ThumbnailPageState &page = engine.page;
    const std::int32_t columns = Columns(engine);
    ++page.OnPage;
    // Column cycles through 1..columns. With 3 columns the cells get 1, 2, 3, 1, 2, …, and a table
    // row opens at 1 and closes at 3.
    page.Column = page.Column == columns ? 1 : page.Column + 1;
    if (!UseTable(engine)) {
        page.PageBody += cell + "<BR><BR>" + kCrLf;
        return;
    }
    if (page.Column == 1)
        page.PageBody += "<TR>" + kCrLf;
    page.PageBody += "<TD ALIGN=\"Center\">" + cell + "</TD>" + kCrLf;
    if (page.Column == columns)
        page.PageBody += "</TR>" + kCrLf;
}

std::string SizeNumberAndUnit(long long n) {
    // KB is truncated; MB is rounded half to even from the KB figure. For example, 3,670,016 bytes
    // is 3584 KB, which is 3.5 MB and rounds to "4 MB".
    if (n < 1024)
        return std::to_string(n) + " Bytes";
    const long long k = n / 1024;
    if (k < 1024)
        return std::to_string(k) + " KB";
    return std::to_string(static_cast<long long>(RoundHalfEven(k / 1024.0))) + " MB";
}

} // namespace

std::int32_t PageCountFor(const Engine &engine, std::int32_t imageCount) {
    const std::int32_t perPage = PerPage(engine);
    // There is at least one page, even for zero images. For example, 25 images at 10 per page give
    // 25/10 = 2, plus 1 for the remainder, so 3 pages.
    if (imageCount <= perPage)
        return 1;
    return imageCount / perPage + (imageCount % perPage ? 1 : 0);
}

std::string PageFileName(const Engine &engine, std::int32_t page) {
    if (page == 0)
        return engine.Text(TextField::MainName) + engine.Text(TextField::Endname);
    return engine.Text(TextField::VaravePage) + std::to_string(page) +
           engine.Text(TextField::Endname);
}

void MakePagesForImage(Engine &engine, const std::string &imagePath, bool isVideo,
                       const std::string &videoPath) {
    // Once the page record is closed, no pages of either kind are made for later images.
    if (engine.page.Closed)
        return;
    if (engine.Box(kMakeThumbPages))
        AddToThumbnailPage(engine, imagePath, isVideo, videoPath);
    // Videos never get an image page; their cell links to the video file itself.
    if (!isVideo && engine.Box(kMakeImagePages))
        MakeImagePage(engine, imagePath);
}

void AddToThumbnailPage(Engine &engine, const std::string &imagePath, bool isVideo,
                        const std::string &videoPath) {
    ThumbnailPageState &page = engine.page;
    // An empty body means no page is open, so this image starts one.
    if (page.PageBody.empty())
        StartPage(engine, imagePath);
    AppendCell(engine, ThumbnailCell(engine, imagePath, isVideo, videoPath));

    // A full page is closed and written. Its body is emptied, so the next image starts page
    // CurrentPage+1.
    if (page.OnPage == PerPage(engine)) {
        if (UseTable(engine))
            page.PageBody += "</TABLE>" + kCrLf;
        WriteThumbnailPage(engine);
        page.PageBody.clear();
        ++page.CurrentPage;
    }
    ++page.Added;
    // This write happens only when all ImageCount images sit on the current unfinished page. For
    // example, 7 images at 10 per page are written after the 7th. With 15 images, the 5 on page 2
    // give OnPage 5, not 15, and are left for FlushThumbnailPage.
    if (page.Added == page.ImageCount && page.OnPage == page.ImageCount && !page.PageBody.empty()) {
        if (UseTable(engine))
            page.PageBody += "</TR></TABLE>" + kCrLf;
        WriteThumbnailPage(engine);
    }
}

void WriteThumbnailPage(Engine &engine, const std::string &pagePath, const std::string &body,
                        const std::string &navigation) {
    const std::string heading = PageHeading(engine, pagePath);
    // The page is recorded before the overwrite question, so a page the user declines is not
    // offered again by FlushThumbnailPage.
    engine.page.HandledPages.insert(pagePath);
    if (!ConfirmOverwrite(engine, pagePath))
        return;
    std::string text = body;
    // A body without any "</TABLE>" (checked ignoring case) gets "</TR></TABLE>" appended before
    // writing.
    if (ToUpper(text).find("</TABLE>") == std::string::npos)
        text += "</TR></TABLE>";
    WritePage(engine, pagePath, heading, navigation, text);
    // Emptying the body is what AddToThumbnailPage and FlushThumbnailPage read as "no page open".
    // This line is not reached when the overwrite is declined.
    engine.page.PageBody.clear();
}

void WriteThumbnailPage(Engine &engine) {
    // Copies: writing empties the page record's body.
    const std::string file = engine.page.PageFile, body = engine.page.PageBody,
                      nav = engine.page.PageNav;
    WriteThumbnailPage(engine, file, body, nav);
}

void FlushThumbnailPage(Engine &engine) {
    ThumbnailPageState &page = engine.page;
    if (page.PageBody.empty())
        return;
    // A page already written or offered under this file name is not written again; the body is
    // dropped either way.
    if (!page.HandledPages.contains(page.PageFile))
        WriteThumbnailPage(engine);
    page.PageBody.clear();
}

std::string ThumbnailCell(const Engine &engine, const std::string &imagePath, bool isVideo,
                          const std::string &videoPath) {
    const std::string base = SplitPath(imagePath, kBaseName);
    // A video's frame JPG is deleted once its thumbnail is made: the cell links to,
    // names and sizes the video itself, with image pages or without.
    const std::string &shown = isVideo ? videoPath : imagePath;
    const std::string name = SplitPath(shown, kBaseName) + SplitPath(shown, kExtension);
    const bool imagePages = engine.Box(kMakeImagePages);
    const bool names = engine.Box(kShowImageNames), sizes = engine.Box(kShowFileSizes);

    std::string target = name;
    // With image pages, a picture links to its image page; otherwise, and always for a video, the
    // link goes to the file itself.
    if (imagePages && !isVideo)
        target = engine.Text(TextField::ImagePage) + base + engine.Text(TextField::Endname);

    // The thumbnail source is Startname plus the base name of imagePath, always with ".jpg".
    std::string cell = "<A HREF=\"" + UrlValue(target) + "\">" + "<IMG SRC=\"" +
                       UrlValue(engine.Text(TextField::Startname) + base + ".jpg") +
                       "\" Border=\"0\">";
    if (names || sizes)
        cell += "<BR><FONT FACE=\"Arial\" Size=\"1\">";
    if (names)
        cell += PageText(name) + (imagePages ? "" : "</font>");
    if (sizes)
        cell += FileSizeText(engine, shown);
    if (names || sizes)
        cell += "</FONT>";
    return cell + "</A>";
}

std::string FileSizeText(const Engine &engine, const std::string &path) {
    struct stat st {};
    // A file that cannot be stat'ed is shown as "0 Bytes".
    const long long size = ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
    // When names are shown, a leading space separates the size from the name.
    return std::string(engine.Box(kShowImageNames) ? " " : "") + "(" + SizeNumberAndUnit(size) +
           ")";
}

std::string PageNavigation(const Engine &engine) {
    const ThumbnailPageState &page = engine.page;
    // There are no links when the option is off or while PageCount is zero.
    if (!engine.Box(kLinksOnThumbPages) || page.PageCount == 0)
        return "";
    std::string links;
    for (std::int32_t i = 0; i < page.PageCount; ++i) {
        const std::string number = std::to_string(i + 1);
        // The current page's label is put in parentheses. On the second of three pages the links
        // read Page 1, ( Page 2 ), Page 3, all linked, after "Currently on Page 2".
        const std::string label = i == page.CurrentPage
                                      ? "&nbsp;<B>( Page " + number + " )</B>&nbsp;"
                                      : "&nbsp;<B>Page " + number + "</B>&nbsp;";
        links += "<A HREF=\"" + UrlValue(PageFileName(engine, i)) + "\">" + label + "</A>";
    }
    return "<FONT SIZE=\"1\">Currently on Page " + std::to_string(page.CurrentPage + 1) + "<BR>" +
           links + "</FONT><BR><BR>" + kCrLf;
}

} // namespace varave
