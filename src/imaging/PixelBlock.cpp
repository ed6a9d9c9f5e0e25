/*
 * Supplies the pixel block's size check, its GLib-backed allocation and release, and its
 * conversions to and from RgbImage. Each way of making a block either sets width, height and a
 * non-null buffer together or leaves all three empty, so size() is zero whenever data() is null.
 * Buffers are released with g_free, so any adopted buffer must come from GLib's allocator.
 */
#include "imaging/PixelBlock.h"

#include <cstring>

#include <glib.h>

namespace varave {

namespace {

// Refuses sizes below 1, and dividing before multiplying refuses any width x height x 3 that would
// overflow size_t.
bool ValidSize(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<std::size_t>(width) <= SIZE_MAX / 3 / static_cast<std::size_t>(height);
}

} // namespace

void PixelBlock::LibraryFree::operator()(std::uint8_t *pixels) const {
    g_free(pixels);
}

PixelBlock::PixelBlock(int width, int height) {
    if (!ValidSize(width, height))
        return;
    auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    // g_try_malloc0 gives null on failure instead of aborting, and zero-fills, which makes the new
    // pixels black.
    data_.reset(static_cast<std::uint8_t *>(g_try_malloc0(bytes)));
    if (data_) {
        width_ = width;
        height_ = height;
    }
}

PixelBlock PixelBlock::FromRgbImage(const RgbImage &image) {
    if (image.empty())
        return {};
    PixelBlock block(image.width, image.height);
    // An image holding fewer bytes than its size needs would be read past its end, so it yields an
    // empty block.
    if (!block || image.pixels.size() < block.size())
        return {};
    std::memcpy(block.data(), image.pixels.data(), block.size());
    return block;
}

PixelBlock PixelBlock::Adopt(void *libraryBuffer, int width, int height) {
    PixelBlock block;
    block.data_.reset(static_cast<std::uint8_t *>(libraryBuffer));
    if (block.data_ && ValidSize(width, height)) {
        block.width_ = width;
        block.height_ = height;
    } else {
        // The adopted buffer is released here even when the size is refused, so the caller never
        // frees it.
        block.reset();
    }
    return block;
}

std::size_t PixelBlock::size() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3;
}

RgbImage PixelBlock::toRgbImage() const {
    RgbImage image;
    if (empty())
        return image;
    image.width = width_;
    image.height = height_;
    image.pixels.assign(data(), data() + size());
    return image;
}

void PixelBlock::reset() {
    data_.reset();
    width_ = 0;
    height_ = 0;
}

} // namespace varave
