// Image pages: one page per picture, between the header and footer templates.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave {

struct Neighbours {
    std::string previous, next;
};

// The file-list entries just before and after the image (compared ignoring case).
Neighbours FindNeighbours(Engine &engine, const std::string &imagePath);

void MakeImagePage(Engine &engine, const std::string &imagePath);
void WriteImagePage(Engine &engine, const std::string &pagePath, const std::string &imageName,
                    const std::string &links);

} // namespace varave
