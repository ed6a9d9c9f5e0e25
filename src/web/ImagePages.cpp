#include "web/ImagePages.h"

#include "core/Paths.h"
#include "run/Overwrite.h"
#include "run/RunDriver.h"
#include "web/Html.h"
#include "web/Templates.h"

namespace varave {

Neighbours FindNeighbours(Engine &engine, const std::string &imagePath) {
    if (!engine.fileIndex.loaded)
        LoadFileIndex(engine);
    const FileListIndex &index = engine.fileIndex;
    Neighbours result;
    const auto found = index.firstLineByLowerPath.find(ToLower(imagePath));
    if (found == index.firstLineByLowerPath.end()) {
        // Not listed: the search read the whole list, so "previous" is the line read
        // before the last one.
        if (index.lines.size() >= 2)
            result.previous = index.lines[index.lines.size() - 2];
        return result;
    }
    const std::size_t at = found->second;
    if (at > 0)
        result.previous = index.lines[at - 1];
    if (at + 1 < index.lines.size())
        result.next = index.lines[at + 1];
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
