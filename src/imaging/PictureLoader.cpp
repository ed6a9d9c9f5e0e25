#include "imaging/PictureLoader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Error.h"
#include "imaging/VipsSupport.h"

namespace varave {

namespace {

int WholePixels(float value) {
    return std::max(1, static_cast<int>(std::nearbyint(value)));
}

// Throws the error a missing, unreadable or non-file path deserves.
void CheckReadableFile(const std::string &path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        if (errno == EACCES)
            throw Error(kPermissionDenied);
        throw Error(kFileNotFound);
    }
    if (S_ISDIR(info.st_mode))
        throw Error(kPathFileAccessError);
    if (::access(path.c_str(), R_OK) != 0)
        throw ErrorFromErrno(errno);
    if (!S_ISREG(info.st_mode) || info.st_size == 0)
        throw Error(kInvalidPicture);
}

// Only JPG and GIF content is decoded, whatever the file is named.
void CheckJpgOrGif(const vips::VSource &source) {
    const char *loader = vips_foreign_find_load_source(source.get_source());
    vips_error_clear();
    if (!loader)
        throw Error(kInvalidPicture);
    std::string name = loader;
    if (name != "VipsForeignLoadJpegSource" && name != "VipsForeignLoadNsgifSource")
        throw Error(kInvalidPicture);
}

vips::VSource OpenPictureSource(const std::string &path) {
    CheckReadableFile(path);
    vips::VSource source = vips::VSource::new_from_file(path.c_str());
    CheckJpgOrGif(source);
    return source;
}

vips::VOption *StrictOptions() {
    return vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR);
}

PictureSize UprightSizeOf(const vips::VImage &header) {
    PictureSize size{header.width(), vips_image_get_page_height(header.get_image())};
    if (vips_image_get_orientation_swap(header.get_image()))
        std::swap(size.width, size.height);
    return size;
}

RgbImage ToRgbImage(const vips::VImage &decoded) {
    vips::VImage image = vipssupport::ToOpaqueSrgb8(decoded);
    RgbImage result;
    result.width = image.width();
    result.height = image.height();
    result.pixels.resize(static_cast<std::size_t>(result.width) * result.height * 3);
    void *buffer = vipssupport::WriteToLibraryBuffer(image);
    std::memcpy(result.pixels.data(), buffer, result.pixels.size());
    g_free(buffer);
    return result;
}

// Runs a decoding step, turning the libraries' failures into the program's errors.
template <typename Step> auto Decode(Step step) {
    if (!vipssupport::StartVips("varave"))
        throw Error(kOutOfMemory);
    try {
        return step();
    } catch (const vips::VError &error) {
        std::string text = vipssupport::TakeErrorText(error.what());
        throw Error(vipssupport::MentionsOutOfMemory(text) ? kOutOfMemory : kInvalidPicture);
    } catch (const std::bad_alloc &) {
        throw Error(kOutOfMemory);
    }
}

} // namespace

PictureSize FitToBox(int width, int height, int boxWidth, int boxHeight) {
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    float bw = static_cast<float>(std::max(1, boxWidth));
    float bh = static_cast<float>(std::max(1, boxHeight));
    if (w > bw) {
        h = bw * h / w;
        w = bw;
    }
    if (h > bh) {
        w = bh * w / h;
        h = bh;
    }
    return {WholePixels(w), WholePixels(h)};
}

PictureSize ReadUprightSize(const std::string &path) {
    return Decode([&] {
        vips::VSource source = OpenPictureSource(path);
        return UprightSizeOf(vips::VImage::new_from_source(source, "", StrictOptions()));
    });
}

RgbImage LoadThumbnail(const std::string &path, int boxWidth, int boxHeight) {
    return Decode([&] {
        PictureSize upright = UprightSizeOf(
            vips::VImage::new_from_source(OpenPictureSource(path), "", StrictOptions()));
        PictureSize fitted = FitToBox(upright.width, upright.height, boxWidth, boxHeight);
        vips::VImage thumbnail = vips::VImage::thumbnail_source(
            OpenPictureSource(path), fitted.width,
            StrictOptions()
                // The loader under the thumbnail takes its strictness from here.
                ->set("option_string", "fail_on=error")
                ->set("height", fitted.height)
                ->set("size", VIPS_SIZE_FORCE));
        return ToRgbImage(thumbnail);
    });
}

RgbImage LoadPicture(const std::string &path) {
    return Decode([&] {
        vips::VSource source = OpenPictureSource(path);
        return ToRgbImage(vips::VImage::new_from_source(source, "", StrictOptions()).autorot());
    });
}

void CheckWholePicture(const std::string &path) {
    Decode([&] {
        vips::VSource source = OpenPictureSource(path);
        const char *loader = vips_foreign_find_load_source(source.get_source());
        vips_error_clear();
        vips::VOption *options = StrictOptions()->set("access", VIPS_ACCESS_SEQUENTIAL);
        // Decoding a JPEG at an eighth of its size still reads and checks every
        // coefficient of every block; it only skips the full-size inverse transform.
        if (loader && std::string(loader) == "VipsForeignLoadJpegSource")
            options->set("shrink", 8);
        return vips::VImage::new_from_source(source, "", options).min();
    });
}

} // namespace varave
