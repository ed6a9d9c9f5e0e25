// The most pixels the imaging layer decodes for one picture or video frame. A header
// may declare any size up to 65535 x 65535 in a file of a few bytes; a picture whose
// decoded size would pass this limit is refused before any pixel memory is taken, so
// one hostile file cannot exhaust the machine. 2^25 pixels hold an 8K video frame
// (7680 x 4320) and keep the decoders' pixel buffers near 100 to 200 MB.
#pragma once

#include <cstdint>

namespace varave {

inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 25;

// True when a width x height picture may be decoded (sizes below 1 never may).
inline bool WithinDecodeLimit(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && static_cast<std::uint64_t>(width) <= kMaxDecodedPixels &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <=
               kMaxDecodedPixels;
}

} // namespace varave
