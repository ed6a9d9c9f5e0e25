// Saves an RGB image as a 24-bit bottom-up BMP file (the thumbnail work file
// tmpthumb.bmp), replacing any file of that name.
#pragma once

#include <string>

#include "core/RgbImage.h"

namespace varave {

// Writes the image; an existing file is truncated first. Throws varave::Error on
// failure: 5 for an empty image or one too large for a BMP, else the file error
// (70 "Permission denied", 61 "Disk full", 76 "Path not found", ...).
void SaveBmp24(const RgbImage &image, const std::string &path);

} // namespace varave
