#include "imaging/PictureLoader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

#include "core/Error.h"
#include "core/FileDescriptor.h"
#include "imaging/DecodeLimit.h"
#include "imaging/FileIo.h"
#include "imaging/GifStructure.h"
#include "imaging/VipsSupport.h"

namespace varave {

namespace {

int WholePixels(float value) {
    return std::max(1, static_cast<int>(std::nearbyint(value)));
}

enum class PictureKind { Jpeg, Gif };

Error OpenError(int err) {
    switch (err) {
    case ENOENT:
        return Error(kFileNotFound);
    case EACCES:
    case EPERM:
        return Error(kPermissionDenied);
    case EISDIR:
    case ENODEV:
    case ENXIO:
        return Error(kPathFileAccessError);
    default:
        return ErrorFromErrno(err);
    }
}

// One picture file, opened once and checked before anything is decoded: a non-empty
// regular file holding JPG or GIF content (whatever its name), and for a GIF a sound
// block structure. Every libvips source reads this same open file.
class PictureFile {
  public:
    explicit PictureFile(const std::string &path) {
        file_ = FileDescriptor(OpenRegularFile(path));
        if (!file_)
            throw OpenError(errno);
        struct stat info {};
        if (::fstat(file_.get(), &info) != 0 || info.st_size == 0)
            throw Error(kInvalidPicture);
        kind_ = SniffKind();
        if (kind_ == PictureKind::Gif && CheckGifStructure(file_.get()) != GifVerdict::Sound)
            throw Error(kInvalidPicture);
    }

    PictureKind kind() const { return kind_; }

    // The picture as libvips loads it, strictly, read front to back; a JPG shrunk on
    // load by 1, 2, 4 or 8. Only the header is read until pixels are asked for.
    vips::VImage load(int shrink = 1) const {
        vips::VSource source = sourceFromStart();
        if (kind_ == PictureKind::Gif)
            return vips::VImage::gifload_source(source, StrictSequentialOptions());
        return vips::VImage::jpegload_source(source,
                                             StrictSequentialOptions()->set("shrink", shrink));
    }

  private:
    // The options are made only where they are handed over: a VOption passed to a
    // libvips call is freed by that call, one made earlier would leak on a throw.
    static vips::VOption *StrictSequentialOptions() {
        return vips::VImage::option()
            ->set("fail_on", VIPS_FAIL_ON_ERROR)
            ->set("access", VIPS_ACCESS_SEQUENTIAL);
    }

    // libvips reads from the descriptor's current position, so each source starts
    // from a rewound file; only one source reads at a time.
    vips::VSource sourceFromStart() const {
        if (::lseek(file_.get(), 0, SEEK_SET) != 0)
            throw Error(kDeviceIoError);
        return vips::VSource::new_from_descriptor(file_.get());
    }

    PictureKind SniffKind() const {
        vips::VSource source = sourceFromStart();
        const char *loader = vips_foreign_find_load_source(source.get_source());
        vips_error_clear();
        const std::string name = loader ? loader : "";
        if (name == "VipsForeignLoadJpegSource")
            return PictureKind::Jpeg;
        if (name == "VipsForeignLoadNsgifSource")
            return PictureKind::Gif;
        throw Error(kInvalidPicture);
    }

    FileDescriptor file_;
    PictureKind kind_ = PictureKind::Jpeg;
};

PictureSize UprightSizeOf(const vips::VImage &header) {
    PictureSize size{header.width(), vips_image_get_page_height(header.get_image())};
    if (vips_image_get_orientation_swap(header.get_image()))
        std::swap(size.width, size.height);
    return size;
}

bool IsProgressive(const vips::VImage &header) {
    int interlaced = 0;
    return vips_image_get_typeof(header.get_image(), "interlaced") &&
           vips_image_get_int(header.get_image(), "interlaced", &interlaced) == 0 && interlaced;
}

// The JPG shrink-on-load factor for a thumbnail: the largest of 8, 4, 2 that still
// leaves a factor of two for the final high-quality reduction.
int JpegShrinkFor(const PictureSize &upright, const PictureSize &fitted) {
    const double factor = std::min(static_cast<double>(upright.width) / fitted.width,
                                   static_cast<double>(upright.height) / fitted.height);
    return factor >= 16 ? 8 : factor >= 8 ? 4 : factor >= 4 ? 2 : 1;
}

// Refuses a picture whose decoder would hold more than kMaxDecodedPixels: the header's
// size divided by the shrink, except for a progressive JPG, whose coefficients are
// kept for the whole picture.
void CheckDecodeLimit(const vips::VImage &header, PictureKind kind, int shrink) {
    std::int64_t width = header.width();
    std::int64_t height = vips_image_get_page_height(header.get_image());
    if (kind == PictureKind::Jpeg && !IsProgressive(header)) {
        width = (width + shrink - 1) / shrink;
        height = (height + shrink - 1) / shrink;
    }
    if (!WithinDecodeLimit(width, height))
        throw Error(kOutOfMemory);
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
    return Decode([&] { return UprightSizeOf(PictureFile(path).load()); });
}

RgbImage LoadThumbnail(const std::string &path, int boxWidth, int boxHeight) {
    return Decode([&] {
        PictureFile file(path);
        PictureSize fitted;
        int shrink = 1;
        {
            const vips::VImage header = file.load();
            const PictureSize upright = UprightSizeOf(header);
            fitted = FitToBox(upright.width, upright.height, boxWidth, boxHeight);
            if (file.kind() == PictureKind::Jpeg)
                shrink = JpegShrinkFor(upright, fitted);
            CheckDecodeLimit(header, file.kind(), shrink);
        }
        const vips::VImage loaded = file.load(shrink);
        return ToRgbImage(loaded.thumbnail_image(
            fitted.width,
            vips::VImage::option()->set("height", fitted.height)->set("size", VIPS_SIZE_FORCE)));
    });
}

RgbImage LoadPicture(const std::string &path) {
    return Decode([&] {
        PictureFile file(path);
        {
            const vips::VImage header = file.load();
            CheckDecodeLimit(header, file.kind(), 1);
        }
        return ToRgbImage(file.load().autorot());
    });
}

void CheckWholePicture(const std::string &path) {
    Decode([&] {
        PictureFile file(path);
        // Decoding a JPEG at an eighth of its size still reads and checks every
        // coefficient of every block; it only skips the full-size inverse transform.
        const int shrink = file.kind() == PictureKind::Jpeg ? 8 : 1;
        {
            const vips::VImage header = file.load();
            CheckDecodeLimit(header, file.kind(), shrink);
        }
        return file.load(shrink).min();
    });
}

} // namespace varave
