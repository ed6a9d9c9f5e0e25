/*
 * Wraps libvips behind static calls: sources and destinations are move-only owners of one
 * descriptor, each read rewinds its source and picks a loader by format, and the JPG writer
 * encodes to a memory blob before replacing the destination's contents. Every public call leaves
 * its outcome in one module-wide code that GetLastError returns. A destination remembers whether
 * it created its file and whether a write succeeded, and close uses both to decide whether to
 * remove the file.
 */
#include "imaging/ImagingLibrary.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileDescriptor.h"
#include "imaging/DecodeLimit.h"
#include "imaging/FileIo.h"
#include "imaging/PlainBmpReader.h"
#include "imaging/VipsSupport.h"

namespace varave {

namespace {

// Shared by all calls and written without locking; each public call overwrites it, so it must be
// read before the next call.
int lastError = kImagingNoError;

// Records the code and returns a default-constructed T unless a result is given: a closed source
// or destination, an empty PixelBlock, or false.
template <typename T> T Fail(int code, T result = T()) {
    lastError = code;
    return result;
}

// Maps the errno of a failed open to the library's codes; any errno not listed becomes the generic
// open failure.
int SourceOpenError(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return kImagingSourceNotFound;
    case EACCES:
    case EPERM:
        return kImagingSourceAccessDenied;
    case ENOMEM:
        return kImagingOutOfMemory;
    default:
        return kImagingSourceOpenFailed;
    }
}

// Marks the descriptor closed even when close fails, so it is never closed twice; an already
// closed one gives 0.
int CloseDescriptor(int &fd) {
    int result = 0;
    if (fd >= 0)
        result = ::close(fd);
    fd = -1;
    return result;
}

// ImageMagick is told the format explicitly ("TGA:"), so a file is read as exactly the
// format its reader names; it reads the already opened file through /proc.
std::string MagickName(const char *format, int fd, const std::string &path) {
    // For descriptor 7 and format TGA this yields "TGA:/proc/self/fd/7"; when that link is not
    // readable, the path the source was opened with is used instead.
    std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    if (::access(procPath.c_str(), R_OK) != 0)
        procPath = path;
    return std::string(format) + ":" + procPath;
}

// The options are made only where they are handed over: a libvips call frees the
// options it is given, and options made before a step that throws would leak.
vips::VImage LoadStrictly(int fd, const std::string &path, const char *magickFormat) {
    auto strict = [] { return vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR); };
    // A null format, which is the TIFF entry, reads straight from the descriptor with the TIFF
    // loader.
    if (!magickFormat) {
        vips::VSource source = vips::VSource::new_from_descriptor(fd);
        return vips::VImage::tiffload_source(source, strict());
    }
    const std::string name = MagickName(magickFormat, fd, path);
    return vips::VImage::magickload(name.c_str(), strict());
}

bool ReplaceFileContents(int fd, const unsigned char *bytes, std::size_t size) {
    // The steps stop at the first failure; a failure after the truncation leaves the file
    // shortened, which is why the caller then marks it for removal.
    return ::lseek(fd, 0, SEEK_SET) == 0 && ::ftruncate(fd, 0) == 0 &&
           fileio::WriteAll(fd, bytes, size);
}

} // namespace

ImageSource::ImageSource(ImageSource &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

ImageSource &ImageSource::operator=(ImageSource &&other) noexcept {
    // Without this guard a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

ImageSource::~ImageSource() {
    close();
}

void ImageSource::close() {
    CloseDescriptor(fd_);
}

ImageDestination::ImageDestination(ImageDestination &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)),
      removeUnlessWritten_(other.removeUnlessWritten_), written_(other.written_) {}

ImageDestination &ImageDestination::operator=(ImageDestination &&other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        removeUnlessWritten_ = other.removeUnlessWritten_;
        written_ = other.written_;
    }
    return *this;
}

ImageDestination::~ImageDestination() {
    close();
}

// For a created file that was never written, removeUnlessWritten_ is true and written_ false, so
// it is unlinked; a destination opened on an existing file and never written leaves that file as
// it was.
void ImageDestination::close() {
    if (fd_ < 0)
        return;
    bool closedCleanly = CloseDescriptor(fd_) == 0;
    if (removeUnlessWritten_ && !(written_ && closedCleanly))
        ::unlink(path_.c_str());
}

bool ImagingLibrary::Initialize(const std::string &programName) {
    bool started = vipssupport::StartVips(programName);
    lastError = started ? kImagingNoError : kImagingNotInitialized;
    return started;
}

ImageSource ImagingLibrary::OpenFileSource(const std::string &path) {
    if (path.empty())
        return Fail<ImageSource>(kImagingSourceNotFound);
    // A FIFO or device named like a picture is refused without waiting on it.
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return Fail<ImageSource>(SourceOpenError(errno));
    lastError = kImagingNoError;
    return ImageSource(fd, path);
}

PixelBlock ImagingLibrary::ReadBMPToRGB(ImageSource &source, int &width, int &height) {
    return ReadToRgb(source, Format::Bmp, width, height);
}

PixelBlock ImagingLibrary::ReadTGAToRGB(ImageSource &source, int &width, int &height) {
    return ReadToRgb(source, Format::Tga, width, height);
}

PixelBlock ImagingLibrary::ReadTIFFToRGB(ImageSource &source, int &width, int &height) {
    return ReadToRgb(source, Format::Tiff, width, height);
}

PixelBlock ImagingLibrary::ReadPCXToRGB(ImageSource &source, int &width, int &height) {
    return ReadToRgb(source, Format::Pcx, width, height);
}

PixelBlock ImagingLibrary::ReadToRgb(ImageSource &source, Format format, int &width, int &height) {
    // Zeroed first so that every failure path below leaves both at 0.
    width = 0;
    height = 0;
    if (!source)
        return Fail<PixelBlock>(kImagingInvalidArgument);
    if (!vipssupport::StartVips("varave"))
        return Fail<PixelBlock>(kImagingNotInitialized);
    // Indexed by Format's order (Bmp 0, Tga 1, Tiff 2, Pcx 3), so Tiff's null entry selects the
    // TIFF loader in LoadStrictly.
    static constexpr const char *kMagickFormats[] = {"BMP", "TGA", nullptr, "PCX"};
    try {
        // An earlier read of the same source may have moved the position the loaders start from.
        if (::lseek(source.fd_, 0, SEEK_SET) != 0)
            return Fail<PixelBlock>(kImagingSourceOpenFailed);
        if (format == Format::Bmp) {
            // A value means the plain reader took the file, and an empty block from it is reported
            // as too large; no value falls through to the libvips load.
            if (std::optional<PixelBlock> plain = ReadPlainBmp24(source.fd_)) {
                if (!*plain)
                    return Fail<PixelBlock>(kImagingPictureTooLarge);
                width = plain->width();
                height = plain->height();
                lastError = kImagingNoError;
                return std::move(*plain);
            }
        }
        vips::VImage image =
            LoadStrictly(source.fd_, source.path_, kMagickFormats[static_cast<int>(format)]);
        // Checked on the loaded header's dimensions, before the conversion and the copy into a
        // buffer.
        if (!WithinDecodeLimit(image.width(), image.height()))
            return Fail<PixelBlock>(kImagingPictureTooLarge);
        // Width and height are then taken from the turned image, so a rotated TIFF reports its
        // upright size.
        image = vipssupport::ToOpaqueSrgb8(image.autorot());
        PixelBlock block = PixelBlock::Adopt(vipssupport::WriteToLibraryBuffer(image),
                                             image.width(), image.height());
        if (!block)
            return Fail<PixelBlock>(kImagingOutOfMemory);
        width = block.width();
        height = block.height();
        lastError = kImagingNoError;
        return block;
    } catch (const vips::VError &error) {
        // The error text is sorted by its wording: a mention of running out of memory gives
        // kImagingOutOfMemory, anything else an unreadable picture.
        std::string text = vipssupport::TakeErrorText(error.what());
        return Fail<PixelBlock>(vipssupport::MentionsOutOfMemory(text) ? kImagingOutOfMemory
                                                                       : kImagingUnreadablePicture);
    } catch (const std::bad_alloc &) {
        return Fail<PixelBlock>(kImagingOutOfMemory);
    }
}

void ImagingLibrary::CloseSource(ImageSource &source) {
    source.close();
    lastError = kImagingNoError;
}

ImageDestination ImagingLibrary::OpenFileDest(const std::string &path) {
    if (path.empty())
        return Fail<ImageDestination>(kImagingDestCreateFailed);
    bool created = true;
    // O_EXCL first tells whether this call created the file; on EEXIST the file is reopened
    // without O_TRUNC, so its contents stay until a write replaces them.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return Fail<ImageDestination>(kImagingDestCreateFailed);
    struct stat info {};
    // A folder, FIFO or device that did open is refused here and its descriptor closed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail<ImageDestination>(kImagingDestCreateFailed);
    }
    lastError = kImagingNoError;
    return ImageDestination(fd, path, created);
}

bool ImagingLibrary::WriteRGBToJPG(ImageDestination &dest, const PixelBlock &block, int width,
                                   int height, int quality, int flags) {
    // Any bit other than kJpgProgressive makes the flags invalid: flags 3, for example, is
    // refused.
    if (!dest || !block || width != block.width() || height != block.height() ||
        (flags & ~kJpgProgressive) != 0)
        return Fail<bool>(kImagingInvalidArgument);
    if (!vipssupport::StartVips("varave"))
        return Fail<bool>(kImagingNotInitialized);
    VipsBlob *jpg = nullptr;
    try {
        // new_from_memory wraps the block's bytes without copying them, as three 8-bit bands; the
        // encode finishes inside this call, while the block is still alive.
        vips::VImage image =
            vips::VImage::new_from_memory(const_cast<std::uint8_t *>(block.data()), block.size(),
                                          width, height, 3, VIPS_FORMAT_UCHAR);
        // Quality 0 becomes 1 and 150 becomes 100.
        jpg = image.jpegsave_buffer(vips::VImage::option()
                                        ->set("Q", std::clamp(quality, 1, 100))
                                        ->set("strip", true)
                                        ->set("optimize_coding", true)
                                        ->set("interlace", (flags & kJpgProgressive) != 0));
    } catch (const vips::VError &error) {
        std::string text = vipssupport::TakeErrorText(error.what());
        return Fail<bool>(vipssupport::MentionsOutOfMemory(text) ? kImagingOutOfMemory
                                                                 : kImagingEncodeFailed);
    }
    std::size_t size = 0;
    // The blob owns the encoded bytes; they are written out before its reference is dropped.
    auto *bytes = static_cast<const unsigned char *>(vips_blob_get(jpg, &size));
    bool written = ReplaceFileContents(dest.fd_, bytes, size);
    vips_area_unref(VIPS_AREA(jpg));
    if (!written) {
        // Marked even when the file existed before, since ReplaceFileContents may already have
        // truncated it.
        dest.removeUnlessWritten_ = true; // a half-written JPG is worse than none
        dest.written_ = false;
        return Fail<bool>(kImagingWriteFailed);
    }
    dest.written_ = true;
    lastError = kImagingNoError;
    return true;
}

void ImagingLibrary::CloseDest(ImageDestination &dest) {
    dest.close();
    lastError = kImagingNoError;
}

int ImagingLibrary::GetLastError() {
    return lastError;
}

} // namespace varave
