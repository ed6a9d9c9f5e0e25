// Thumbnail pages: the paged tables of thumbnails of each directory.
#pragma once

#include <cstdint>

#include "core/Engine.h"

namespace varave {

// Number of thumbnail pages for a directory of `imageCount` images: 1 up to one
// page's worth (also for none), else the count divided by the page size, rounded up.
std::int32_t PageCountFor(const Engine &engine, std::int32_t imageCount);

// Writes the page being built (PageFile) and closes it.
void WriteThumbnailPage(Engine &engine);

} // namespace varave
