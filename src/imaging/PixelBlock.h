// The RGB pixel block that the imaging library's readers return and its JPG writer
// takes: 8-bit RGB, rows top to bottom, three bytes a pixel, no row padding.
// The block owns its memory; destroying or resetting it is the "release" of the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/RgbImage.h"

namespace varave {

class PixelBlock {
  public:
    PixelBlock() = default;
    // A block of width x height black pixels; empty when a size is below 1 or the
    // memory cannot be had.
    PixelBlock(int width, int height);
    static PixelBlock FromRgbImage(const RgbImage &image);
    // Takes over a buffer of width x height x 3 bytes allocated by the imaging
    // libraries' allocator (GLib's); used by the readers.
    static PixelBlock Adopt(void *libraryBuffer, int width, int height);

    explicit operator bool() const { return data_ != nullptr; }
    bool empty() const { return data_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const;
    const std::uint8_t *data() const { return data_.get(); }
    std::uint8_t *data() { return data_.get(); }

    RgbImage toRgbImage() const;
    // Releases the pixels; the block is empty afterwards.
    void reset();

  private:
    struct LibraryFree {
        void operator()(std::uint8_t *pixels) const;
    };
    std::unique_ptr<std::uint8_t, LibraryFree> data_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace varave
