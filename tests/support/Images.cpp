/*
 * Writes flat mid-grey pictures with libvips: a black three-band image plus 128, cast to 8-bit,
 * saved in the format the path's suffix selects.
 */
#include "support/Images.h"

#include <vips/vips8>

#include "imaging/ImagingLibrary.h"

namespace varave::test {

void WritePicture(const std::string &path, int width, int height) {
    ImagingLibrary::Initialize("varave");
    vips::VImage image =
        vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)) + 128;
    image.cast(VIPS_FORMAT_UCHAR).write_to_file(path.c_str());
}

} // namespace varave::test
