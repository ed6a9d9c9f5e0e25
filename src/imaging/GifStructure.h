// A walk over a GIF file's blocks, made before the decoder sees the file. The decoder
// widens its screen to hold any frame, so one frame rectangle of 65535 x 65535 in a
// file of a few bytes would ask for gigabytes; and it takes a first image whose data
// ends early as whole, filling the rest. Both are refused here.
#pragma once

namespace varave {

enum class GifVerdict {
    Sound,              // every frame lies on the screen and the first image is whole
    NotAGif,            // no GIF signature and screen descriptor
    FrameOutsideScreen, // a frame larger than the screen or reaching past its edge
    FirstImageCut,      // the first image's data ends before its last pixel (or is damaged)
};

// Reads the GIF from the start of the open file (by offset; the file position is not
// used). Only the first image's data is decoded, and only to count its pixels; the
// other images are skipped block by block.
GifVerdict CheckGifStructure(int fd);

} // namespace varave
