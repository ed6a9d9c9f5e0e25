// Shared pieces of the imaging layer's libvips use: starting the library once,
// reducing any decoded picture to opaque 8-bit sRGB, and reading libvips' error text.
// Internal to src/imaging.
#pragma once

#include <string>

#include <vips/vips8>

namespace varave::vipssupport {

// Starts libvips once per process (small operation cache, log chatter captured).
// Returns false when the library cannot be started.
bool StartVips(const std::string &programName);

// Any decoded picture as 8-bit sRGB with three bands: CMYK, greyscale, Lab and 16-bit
// pictures are converted, transparency is flattened onto white, extra bands dropped.
vips::VImage ToOpaqueSrgb8(vips::VImage image);

// The pixels of an opaque 8-bit sRGB image, as a buffer from GLib's allocator.
void *WriteToLibraryBuffer(const vips::VImage &image);

// Takes libvips' pending error text (and clears it), recording it in the log capture.
std::string TakeErrorText(const std::string &extra = {});

// True when an error text tells of memory that could not be had.
bool MentionsOutOfMemory(const std::string &text);

} // namespace varave::vipssupport
