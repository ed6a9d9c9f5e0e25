#include "web/ImagePages.h"

#include <optional>

#include <sys/stat.h>

#include "core/Paths.h"
#include "run/Overwrite.h"
#include "run/RunDriver.h"
#include "web/Html.h"
#include "web/Templates.h"

namespace varave {

namespace {

// The picture types that get an image page: every ticked image type but the videos.
bool IsTickedPictureType(const Engine &engine, const std::string &lowerExtension) {
    for (int box = 0; box < kImageTypeCount; ++box) {
        if (box == kBoxAvi || box == kBoxMpg || box == kBoxMpeg)
            continue;
        if (lowerExtension == "." + ToLower(kImageTypeCaptions[box]))
            return engine.Box(box);
    }
    return false;
}

bool IsRegularFile(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a listed entry gets an image page of its own: a regular file of a ticked
// picture type whose extension is not the page extension. (A picture that fails to
// load cannot be known in advance.)
bool GetsImagePage(const Engine &engine, const std::string &entry) {
    const std::string extension = ToLower(SplitPath(entry, kExtension));
    return !entry.empty() && IsTickedPictureType(engine, extension) &&
           extension != ToLower(engine.Text(TextField::Endname)) && IsRegularFile(entry);
}

// The file-list line the image's pages belong to: the line being handled when the
// image is made from it (a converted picture, a video frame), else the image's own.
std::optional<std::size_t> SourceLine(const Engine &engine, const std::string &imagePath) {
    const FileListIndex &index = engine.fileIndex;
    const std::string &current = engine.run.CurrentFile;
    const bool fromCurrent = !current.empty() && DirectoryOf(current) == DirectoryOf(imagePath) &&
                             SplitPath(current, kBaseName) == SplitPath(imagePath, kBaseName);
    const auto found = index.firstLineByPath.find(fromCurrent ? current : imagePath);
    if (found == index.firstLineByPath.end())
        return std::nullopt;
    return found->second;
}

// The nearest entry from `at` in steps of `step` (+1 or -1) that gets an image page
// in the image's own directory, skipping entries that get none and entries whose page
// is the image's own (a picture beside its converted JPG). Empty when the directory
// ends first.
std::string NearestPageEntry(const Engine &engine, std::size_t at, int step,
                             const std::string &source) {
    const std::vector<std::string> &lines = engine.fileIndex.lines;
    const std::string directory = DirectoryOf(source), base = SplitPath(source, kBaseName);
    for (std::size_t i = at + step; i < lines.size(); i += step) {
        const std::string &entry = lines[i];
        if (entry.empty() || DirectoryOf(entry) != directory)
            return "";
        if (SplitPath(entry, kBaseName) != base && GetsImagePage(engine, entry))
            return entry;
    }
    return "";
}

} // namespace

Neighbours FindNeighbours(Engine &engine, const std::string &imagePath) {
    if (!engine.fileIndex.loaded)
        LoadFileIndex(engine);
    Neighbours result;
    const std::optional<std::size_t> at = SourceLine(engine, imagePath);
    if (!at)
        return result;
    const std::string &source = engine.fileIndex.lines[*at];
    result.previous = NearestPageEntry(engine, *at, -1, source);
    result.next = NearestPageEntry(engine, *at, +1, source);
    return result;
}

void MakeImagePage(Engine &engine, const std::string &imagePath) {
    const std::string extension = SplitPath(imagePath, kExtension);
    if (ToLower(extension) == ToLower(engine.Text(TextField::Endname)))
        return;
    std::string links;
    if (engine.Box(kLinksOnImagePages)) {
        const Neighbours neighbours = FindNeighbours(engine, imagePath);
        links = ReplacePlaceholders(engine, ReadTemplate(engine, TextField::PageLinks), imagePath,
                                    neighbours.previous, neighbours.next);
    }
    const std::string base = SplitPath(imagePath, kBaseName);
    const std::string pagePath = DirectoryOf(imagePath) + engine.Text(TextField::ImagePage) + base +
                                 engine.Text(TextField::Endname);
    WriteImagePage(engine, pagePath, base + extension, links);
}

void WriteImagePage(Engine &engine, const std::string &pagePath, const std::string &imageName,
                    const std::string &links) {
    const std::string heading = PageHeading(engine, pagePath);
    if (!ConfirmOverwrite(engine, pagePath))
        return;
    WritePage(engine, pagePath, heading, links,
              "<CENTER><IMG SRC=\"" + UrlValue(imageName) + "\"></CENTER>\r\n");
}

} // namespace varave
