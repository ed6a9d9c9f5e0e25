// The imaging library: reads BMP, TGA, TIFF and PCX files into RGB pixel blocks and
// writes pixel blocks as JPG files, on libvips.
//
// Calling order for one conversion, with the results callers rely on:
//
//   ImagingLibrary::Initialize("varave");                  // once per process
//   ImageSource source = ImagingLibrary::OpenFileSource(path);       // closed on failure
//   int width = 0, height = 0;
//   PixelBlock block = ImagingLibrary::ReadTIFFToRGB(source, width, height); // empty on failure
//   ImagingLibrary::CloseSource(source);
//   ImageDestination dest = ImagingLibrary::OpenFileDest(jpgPath);    // closed on failure
//   bool ok = ImagingLibrary::WriteRGBToJPG(dest, block, width, height, 75, 0);
//   ImagingLibrary::CloseDest(dest);
//   block.reset();                                          // or let it go out of scope
//
// Every step may be called with the result of a failed step before it (a closed source
// or destination, an empty block): it then fails too, with kImagingInvalidArgument.
// After each call GetLastError() tells its outcome (0 when it succeeded).
//
// Sources and destinations close themselves when destroyed; pixel blocks free
// themselves. Single-threaded use, like the rest of the engine.
#pragma once

#include <string>

#include "imaging/PixelBlock.h"

namespace varave {

// The library's error codes, shown by callers as decimal text after "Error: ".
enum ImagingError : int {
    kImagingNoError = 0,
    kImagingNotInitialized = 1,     // libvips could not be started
    kImagingInvalidArgument = 2,    // closed source/destination, empty or mismatched block,
                                    // sizes below 1, unknown flags
    kImagingSourceNotFound = 3,     // the source file or its folder does not exist
    kImagingSourceAccessDenied = 4, // no permission to read the source file
    kImagingSourceOpenFailed = 5,   // the source cannot be opened otherwise (a folder...)
    kImagingUnreadablePicture = 6,  // not a picture of the requested format, or damaged
    kImagingOutOfMemory = 7,        // memory for the pixels could not be had
    kImagingDestCreateFailed = 8,   // the destination file cannot be created or opened
    kImagingEncodeFailed = 9,       // the JPG could not be encoded
    kImagingWriteFailed = 10,       // writing the destination failed (disk full, I/O)
    kImagingPictureTooLarge = 11,   // the picture has more pixels than kMaxDecodedPixels
};

// Flags of WriteRGBToJPG.
enum JpgWriteFlags : int {
    kJpgBaseline = 0,    // what the program always passes
    kJpgProgressive = 1, // an interlaced (progressive) JPG
};

// An open picture file to read from. Move-only; closes itself when destroyed.
class ImageSource {
  public:
    ImageSource() = default;
    ImageSource(ImageSource &&other) noexcept;
    ImageSource &operator=(ImageSource &&other) noexcept;
    ImageSource(const ImageSource &) = delete;
    ImageSource &operator=(const ImageSource &) = delete;
    ~ImageSource();

    explicit operator bool() const { return fd_ >= 0; }
    bool isOpen() const { return fd_ >= 0; }
    const std::string &path() const { return path_; }
    void close();

  private:
    friend class ImagingLibrary;
    ImageSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

// An open JPG file to write to. Move-only; closes itself when destroyed.
// Opening never shortens an existing file: it is replaced only by a successful write.
// A file that the destination created, or whose rewrite failed half-way, is removed
// when the destination closes without a successful write, so no empty or partial JPG
// is ever left behind.
class ImageDestination {
  public:
    ImageDestination() = default;
    ImageDestination(ImageDestination &&other) noexcept;
    ImageDestination &operator=(ImageDestination &&other) noexcept;
    ImageDestination(const ImageDestination &) = delete;
    ImageDestination &operator=(const ImageDestination &) = delete;
    ~ImageDestination();

    explicit operator bool() const { return fd_ >= 0; }
    bool isOpen() const { return fd_ >= 0; }
    const std::string &path() const { return path_; }
    void close();

  private:
    friend class ImagingLibrary;
    ImageDestination(int fd, std::string path, bool created)
        : fd_(fd), path_(std::move(path)), removeUnlessWritten_(created) {}
    int fd_ = -1;
    std::string path_;
    bool removeUnlessWritten_ = false;
    bool written_ = false;
};

class ImagingLibrary {
  public:
    ImagingLibrary() = delete;

    // Starts the libraries once per process (later calls only report the outcome).
    // The text names the program in the libraries' own messages.
    static bool Initialize(const std::string &programName = "varave");

    // Opens a picture file for reading; a closed source when it cannot be opened or is
    // not a regular file (a FIFO or device is refused at once, never waited on).
    static ImageSource OpenFileSource(const std::string &path);
    // Each reads the source as its one format, strictly (a damaged or truncated file
    // fails), into 8-bit RGB: any bit depth, palettes, greyscale and CMYK become RGB,
    // 16-bit samples become 8-bit, transparency is flattened onto white, a TIFF's
    // orientation tag is applied. A picture of more than kMaxDecodedPixels
    // (DecodeLimit.h) is refused before its pixels are read. Fills width and height; on
    // failure returns an empty block and sets both to 0.
    static PixelBlock ReadBMPToRGB(ImageSource &source, int &width, int &height);
    static PixelBlock ReadTGAToRGB(ImageSource &source, int &width, int &height);
    static PixelBlock ReadTIFFToRGB(ImageSource &source, int &width, int &height);
    static PixelBlock ReadPCXToRGB(ImageSource &source, int &width, int &height);
    static void CloseSource(ImageSource &source);

    // Opens (or creates) a JPG file for writing; a closed destination on failure.
    static ImageDestination OpenFileDest(const std::string &path);
    // Writes the block as a JPG without metadata. Width and height must be the
    // block's; quality is clamped to 1..100; flags are JpgWriteFlags. True on success.
    static bool WriteRGBToJPG(ImageDestination &dest, const PixelBlock &block, int width,
                              int height, int quality, int flags);
    static void CloseDest(ImageDestination &dest);

    // The outcome of the last call above (an ImagingError value).
    static int GetLastError();

  private:
    enum class Format { Bmp, Tga, Tiff, Pcx };
    static PixelBlock ReadToRgb(ImageSource &source, Format format, int &width, int &height);
};

} // namespace varave
