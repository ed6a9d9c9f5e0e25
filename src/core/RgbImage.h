// A block of 8-bit RGB pixels, rows top to bottom, three bytes a pixel, no padding.
#pragma once

#include <cstdint>
#include <vector>

namespace varave {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3 bytes

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

} // namespace varave
