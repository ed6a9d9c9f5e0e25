// A fast reader for the plainest kind of bitmap file: uncompressed 24-bit BGR rows
// with a 40-byte (or longer) information header, as the thumbnail work file and the
// captured video frames are written. Every other kind goes through the general reader.
#pragma once

#include <optional>

#include "imaging/PixelBlock.h"

namespace varave {

// Reads the file open at `fd` as an uncompressed 24-bit bitmap. Nothing when the file
// is another kind of bitmap (the caller then uses the general reader) or is shorter
// than its headers say; an empty block when it is a plain bitmap of more pixels than
// kMaxDecodedPixels, which is refused without reading its rows.
std::optional<PixelBlock> ReadPlainBmp24(int fd);

} // namespace varave
