// Image pages: one page per picture, between the header and footer templates.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave {

struct Neighbours {
    std::string previous, next;
};

// The file-list entries before and after the image's line that get image pages of
// their own, within the image's directory (compared as spelled); "" where there is
// none, which links to the directory's main page. A converted picture or video frame
// is found by the line of the file it was made from.
Neighbours FindNeighbours(Engine &engine, const std::string &imagePath);

void MakeImagePage(Engine &engine, const std::string &imagePath);
void WriteImagePage(Engine &engine, const std::string &pagePath, const std::string &imageName,
                    const std::string &links);

} // namespace varave
