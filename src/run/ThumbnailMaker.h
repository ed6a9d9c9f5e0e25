// The making of one thumbnail: load, fit into the box, save beside the image.
#pragma once

#include <cstdint>
#include <string>

#include "core/Engine.h"
#include "core/RgbImage.h"

namespace varave {

inline constexpr const char *kThumbnailWorkFile = "tmpthumb.bmp";

// The saving half of MakeThumbnail: asks before overwriting, writes the thumbnail
// JPG through tmpthumb.bmp, hands the image to the page writers and logs the result.
// A thumbnail whose name is the picture's own is " - SKIPPED" without a question.
void SaveThumbnail(Engine &engine, const std::string &prefix, const std::string &imagePath,
                   std::int16_t quality, bool isVideo, const std::string &videoPath,
                   const RgbImage &thumbnail);

// Turns a BMP file into a JPG through the imaging library; true when written. The JPG
// replaces whatever stood at its name (never written through a link).
bool WriteThumbnailJpg(const std::string &bmpPath, const std::string &jpgPath,
                       std::int16_t quality);

// The thumbnail's path: the image's folder + prefix + base name + ".jpg".
std::string ThumbnailPath(const std::string &prefix, const std::string &imagePath);

} // namespace varave
