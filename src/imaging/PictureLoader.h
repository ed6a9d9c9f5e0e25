// The picture loader: decodes JPG and GIF files (a GIF gives its first frame) strictly
// (a truncated or damaged file fails), upright by their EXIF orientation, with
// transparency flattened onto white, as 8-bit sRGB; and the thumbnail fitting rule.
//
// Failures throw varave::Error: 53 "File not found" when the file is missing,
// 70 "Permission denied" when it cannot be read, 75 "Path/File access error" for a
// folder or any other file that is not a regular file (a FIFO or device is never
// opened as a picture, so it cannot block the caller), 481 "Invalid picture" for
// anything that is not a whole JPG or GIF picture (damaged, truncated, empty, another
// format, a GIF frame off its screen or whose image data ends early), 7 "Out of
// memory" when memory cannot be had or when the pixels to decode would pass
// kMaxDecodedPixels (DecodeLimit.h).
//
// The pixels decoded are what the decoder really holds: a baseline JPG counts after
// shrink-on-load (a thumbnail of a 20000 x 15000 photo decodes 2500 x 1875); a
// progressive JPG counts whole, as its decoder keeps every coefficient of the picture
// whatever the shrink; a GIF counts its screen.
#pragma once

#include <string>

#include "core/RgbImage.h"

namespace varave {

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize &) const = default;
};

// The thumbnail fitting rule, in single precision: if the width exceeds the box
// width, the height becomes boxWidth x height / width and the width the box width;
// then, if the height exceeds the box height, the width becomes
// boxHeight x width / height and the height the box height. Comparisons are strict, so
// a picture is never enlarged. Whole pixels are rounded to nearest, ties to even, and
// never fall below 1; box sizes below 1 count as 1.
PictureSize FitToBox(int width, int height, int boxWidth, int boxHeight);

// The upright size of a picture (width and height swapped when its EXIF orientation
// turns it by a quarter), from its header only.
PictureSize ReadUprightSize(const std::string &path);

// Decodes the picture straight to FitToBox of its upright size in the box, with
// shrink-on-load (JPG) and high-quality downsampling; the result is exactly that size.
RgbImage LoadThumbnail(const std::string &path, int boxWidth, int boxHeight);

// Decodes the whole picture at its upright natural size.
RgbImage LoadPicture(const std::string &path);

// Decodes every pixel of the picture, as strictly as LoadPicture, without keeping any:
// returns when the picture loads and throws the same errors when it does not.
void CheckWholePicture(const std::string &path);

} // namespace varave
