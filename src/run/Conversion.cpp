// Conversion of BMP, TIF, PCX and TGA images to JPG copies, and of a video's middle
// frame to a JPG.
#include <cstdint>

#include "core/Error.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/ReplacingFile.h"
#include "imaging/Dib.h"
#include "imaging/ImagingLibrary.h"
#include "imaging/VideoFrame.h"
#include "run/FileActions.h"
#include "run/Overwrite.h"

namespace varave {

namespace {

// The captured frame is saved under this name in the engine's work folder as a BMP, then converted
// like any BMP.
inline constexpr const char *kVideoFrameWorkFile = "avicap.bmp";

// One conversion at a time: the picture read from the source, until written.
struct ConversionBuffer {
    // Set through the reader's reference parameters and left at 0 when no reader matches.
    int width = 0;
    int height = 0;
    PixelBlock pixels;
};

// Only the library's last error number is shown, with no text.
void ShowLibraryError(Engine &engine) {
    engine.host.showMessage("varave", "Error: " + std::to_string(ImagingLibrary::GetLastError()),
                            MessageIcon::None);
}

using Reader = PixelBlock (*)(ImageSource &, int &, int &);

// The comparison is exact, so callers pass an uppercased extension; any other type gives nullptr
// and leaves the buffer empty.
Reader ReaderFor(const std::string &upperExtension) {
    if (upperExtension == ".TIF")
        return &ImagingLibrary::ReadTIFFToRGB;
    if (upperExtension == ".PCX")
        return &ImagingLibrary::ReadPCXToRGB;
    if (upperExtension == ".TGA")
        return &ImagingLibrary::ReadTGAToRGB;
    if (upperExtension == ".BMP")
        return &ImagingLibrary::ReadBMPToRGB;
    return nullptr;
}

void ReadSourceImage(Engine &engine, Reader read, const std::string &sourcePath,
                     ConversionBuffer &buffer) {
    ImageSource source = ImagingLibrary::OpenFileSource(sourcePath);
    if (!source)
        ShowLibraryError(engine);
    // The reader reports the picture's size through the width and height references.
    buffer.pixels = read(source, buffer.width, buffer.height);
    ImagingLibrary::CloseSource(source);
}

void WriteConvertedJpg(Engine &engine, const std::string &jpgPath, std::int16_t quality,
                       const ConversionBuffer &buffer) {
    // The JPG is written at the path ReplacingFile gives and is put at jpgPath by Commit only
    // after the write succeeded.
    ReplacingFile file(jpgPath);
    ImageDestination dest = ImagingLibrary::OpenFileDest(file.path());
    if (!dest)
        ShowLibraryError(engine);
    const bool written =
        ImagingLibrary::WriteRGBToJPG(dest, buffer.pixels, buffer.width, buffer.height, quality, 0);
    if (!written)
        ShowLibraryError(engine);
    ImagingLibrary::CloseDest(dest);
    // A failing Commit is reported as the errno error it left.
    if (written && !file.Commit()) {
        const Error error = ErrorFromErrno(file.error());
        engine.host.showError(error.number(), error.description());
    }
}

} // namespace

void ConvertToJpg(Engine &engine, const std::string &sourcePath, const std::string &jpgPath) {
    ConversionBuffer buffer;
    // The extension is uppercased, so ".tif" and ".TIF" choose the same reader.
    if (Reader read = ReaderFor(ToUpper(SplitPath(sourcePath, kExtension))))
        ReadSourceImage(engine, read, sourcePath, buffer);
    // Declining the overwrite (or a "No to All" from earlier) ends here, after the source was
    // already read.
    if (!ConfirmOverwrite(engine, jpgPath))
        return;
    try {
        // ToInt16 throws Error for quality text that is not a number; the catch below turns that
        // into no write.
        WriteConvertedJpg(engine, jpgPath, ToInt16(engine.Text(TextField::JpegQuality)), buffer);
    } catch (const Error &) {
        // A quality that is not a number: nothing is written.
    }
}

void CaptureVideoFrame(Engine &engine, const std::string &videoPath, const std::string &jpgPath) {
    VideoFrameReader video;
    // A video that cannot be opened, or has no frames, yields no JPG.
    if (!video.open(videoPath) || video.Length() < 1)
        return;
    cDIB bitmap(engine.host);
    engine.host.yield();
    const std::string extension = SplitPath(videoPath, kExtension);
    // The extension loses its dot for the label and is lowercased in the name: "clip.AVI" logs
    // "Converting AVI: clip.avi".
    engine.host.setRunLog("Converting " + ToUpper(extension.substr(1)) + ": " +
                          SplitPath(videoPath, kBaseName) + ToLower(extension));
    engine.host.yield();
    // For 100 frames from 0, MiddleFrameNumber gives 50, so frame 50 is decoded.
    const auto frame = video.PackedDibOfFrame(MiddleFrameNumber(video.Start(), video.Length()));
    // The decoder is released before the bitmap work and the JPG conversion.
    video.close();
    if (!frame || !bitmap.CreateFromPackedDIBPointer(frame->data(), frame->size()))
        return;
    // The frame takes the BMP path: the reader for ".BMP" and the usual overwrite question for the
    // JPG.
    const std::string bmpPath = engine.WorkFile(kVideoFrameWorkFile);
    ReplacingFile work(bmpPath);
    // The BMP is converted only once it is in place at bmpPath, since ConvertToJpg reads that
    // path.
    if (bitmap.WriteToFile(work.path()) && work.Commit())
        ConvertToJpg(engine, bmpPath, jpgPath);
}

} // namespace varave
