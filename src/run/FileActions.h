// The actions of the thumbnail phase on one listed file.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave {

// Makes the thumbnail of a JPG or GIF image (a video frame's JPG when `isVideo`),
// logs " - OK", " - SKIPPED" or " - ERROR" and hands the image to the page writers.
void MakeThumbnail(Engine &engine, std::string &imagePath, bool isVideo,
                   const std::string &videoPath);

// Writes a JPG copy of a BMP, TIF, PCX or TGA image.
void ConvertToJpg(Engine &engine, const std::string &sourcePath, const std::string &jpgPath);

// Writes a JPG of the middle frame of a video.
void CaptureVideoFrame(Engine &engine, const std::string &videoPath, const std::string &jpgPath);

} // namespace varave
