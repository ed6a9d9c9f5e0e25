// Thumbnail pages: the paged tables of thumbnails of each directory.
#pragma once

#include <cstdint>
#include <string>

#include "core/Engine.h"

namespace varave {

// Number of thumbnail pages for a directory of `imageCount` images: 1 up to one
// page's worth (also for none), else the count divided by the page size, rounded up.
std::int32_t PageCountFor(const Engine &engine, std::int32_t imageCount);

// File name of page p of a directory: MainName + Endname, then VaravePage + p + Endname.
std::string PageFileName(const Engine &engine, std::int32_t page);

// Hands a finished image to the page writers: a thumbnail cell, and an image page
// for pictures (not for video frames). Nothing after the Cancel command closed the
// run's pages.
void MakePagesForImage(Engine &engine, const std::string &imagePath, bool isVideo,
                       const std::string &videoPath);

void AddToThumbnailPage(Engine &engine, const std::string &imagePath, bool isVideo,
                        const std::string &videoPath);

// Writes a thumbnail page (after the overwrite question) and empties PageBody; the
// page counts as handled for this run whether written or refused.
void WriteThumbnailPage(Engine &engine, const std::string &pagePath, const std::string &body,
                        const std::string &navigation);
// Writes the page being built (PageFile, PageBody, PageNav).
void WriteThumbnailPage(Engine &engine);
// At the end of a directory or of the run: writes the page still open (after the
// overwrite question, like every page) unless this run already wrote or was refused
// that page, then closes it.
void FlushThumbnailPage(Engine &engine);

std::string ThumbnailCell(const Engine &engine, const std::string &imagePath, bool isVideo,
                          const std::string &videoPath);
std::string FileSizeText(const Engine &engine, const std::string &path);
std::string PageNavigation(const Engine &engine);

} // namespace varave
