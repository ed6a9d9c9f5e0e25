/*
 * Makes one thumbnail. MakeThumbnail gets the picture fitted to the option's box, from the
 * decode-ahead worker when one is set, shows it and passes it to SaveThumbnail. SaveThumbnail
 * names the thumbnail after the picture and asks before overwriting. It then writes a 24-bit BMP
 * work file and converts it to JPG with WriteThumbnailJpg. Finally it hands the image to the page
 * writers and logs one line. MakeThumbnail turns an Error or out-of-memory into a shown error,
 * while SaveThumbnail turns a std::exception into a " - ERROR" log line.
 */
#include "run/ThumbnailMaker.h"

#include <exception>

#include "core/Error.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/ReplacingFile.h"
#include "imaging/BmpWriter.h"
#include "imaging/ImagingLibrary.h"
#include "imaging/PictureLoader.h"
#include "run/DecodeAhead.h"
#include "run/FileActions.h"
#include "run/Overwrite.h"
#include "web/ThumbnailPages.h"

namespace varave {

namespace {

// "beach.jpg - OK": the image's base name and extension in lower case and the result.
std::string LogLine(const std::string &imagePath, const char *result) {
    // For example, "/pics/Beach.JPG" with " - OK" gives "beach.jpg - OK"; the folder is left out.
    return ToLower(SplitPath(imagePath, kBaseName)) + ToLower(SplitPath(imagePath, kExtension)) +
           result;
}

// Saves the rendered thumbnail as the work file tmpthumb.bmp, replacing whatever
// stands at that name.
void SaveWorkBitmap(const RgbImage &thumbnail, const std::string &bmpPath) {
    // The bitmap is written to file.path() and reaches bmpPath only through Commit; either failure
    // is thrown as an Error built from errno.
    ReplacingFile file(bmpPath);
    if (!file.ok())
        throw ErrorFromErrno(file.error());
    SaveBmp24(thumbnail, file.path());
    if (!file.Commit())
        throw ErrorFromErrno(file.error());
}

// The picture fitted to the box: decoded ahead by a worker when the phase has them.
RgbImage LoadFittedPicture(Engine &engine, const std::string &imagePath) {
    // When a worker exists, its result for this path is taken; otherwise the picture is decoded
    // here at the box size.
    if (engine.decodeAhead)
        return engine.decodeAhead->Take(imagePath);
    return LoadThumbnail(imagePath, engine.options.boxWidth(), engine.options.boxHeight());
}

} // namespace

std::string ThumbnailPath(const std::string &prefix, const std::string &imagePath) {
    // With no folder part the name stays bare: "beach.png" with prefix "tn_" gives "tn_beach.jpg",
    // and "/a/beach.png" gives "/a/tn_beach.jpg".
    std::string folder = DirectoryOf(imagePath);
    if (!folder.empty())
        folder = WithTrailingSlash(folder);
    return folder + prefix + SplitPath(imagePath, kBaseName) + ".jpg";
}

void MakeThumbnail(Engine &engine, std::string &imagePath, bool isVideo,
                   const std::string &videoPath) {
    try {
        // Quality and prefix are read from the text fields at each call, so a change applies to
        // the next thumbnail.
        const std::int16_t quality = ToInt16(engine.Text(TextField::JpegQuality));
        const RgbImage thumbnail = LoadFittedPicture(engine, imagePath);
        engine.host.showThumbnail(thumbnail);
        SaveThumbnail(engine, engine.Text(TextField::Startname), imagePath, quality, isVideo,
                      videoPath, thumbnail);
    } catch (const Error &error) {
        engine.host.showError(error.number(), error.description());
    } catch (const std::bad_alloc &) {
        engine.host.showError(kOutOfMemory, ErrorDescription(kOutOfMemory));
    }
}

void SaveThumbnail(Engine &engine, const std::string &prefix, const std::string &imagePath,
                   std::int16_t quality, bool isVideo, const std::string &videoPath,
                   const RgbImage &thumbnail) {
    try {
        const std::string thumbPath = ThumbnailPath(prefix, imagePath);
        // With an empty prefix the thumbnail's name can be the picture's own: the
        // picture is never replaced by its thumbnail, whatever the overwrite answer.
        if (SameFile(thumbPath, imagePath) || !ConfirmOverwrite(engine, thumbPath)) {
            engine.host.setRunLog(LogLine(imagePath, " - SKIPPED"));
            return;
        }
        // The same work file serves every thumbnail, so it must be converted before the next call
        // writes it again.
        const std::string bmpPath = engine.WorkFile(kThumbnailWorkFile);
        SaveWorkBitmap(thumbnail, bmpPath);
        const bool written = WriteThumbnailJpg(bmpPath, thumbPath, quality);
        // Pages are made even when the JPG write failed; only the log line tells the two cases
        // apart.
        MakePagesForImage(engine, imagePath, isVideo, videoPath);
        engine.host.setRunLog(LogLine(imagePath, written ? " - OK" : " - ERROR"));
    } catch (const std::exception &) {
        engine.host.setRunLog(LogLine(imagePath, " - ERROR"));
    }
}

bool WriteThumbnailJpg(const std::string &bmpPath, const std::string &jpgPath,
                       std::int16_t quality) {
    ImageSource source = ImagingLibrary::OpenFileSource(bmpPath);
    // Each failure returns false before the JPG name is touched. The source is closed right after
    // reading, before the destination is opened.
    if (!source)
        return false;
    int width = 0, height = 0;
    PixelBlock block = ImagingLibrary::ReadBMPToRGB(source, width, height);
    ImagingLibrary::CloseSource(source);
    if (!block)
        return false;
    ReplacingFile file(jpgPath);
    ImageDestination dest = ImagingLibrary::OpenFileDest(file.path());
    if (!dest)
        return false;
    const bool written = ImagingLibrary::WriteRGBToJPG(dest, block, width, height, quality, 0);
    ImagingLibrary::CloseDest(dest);
    // Commit is reached only when the encode succeeded, because of the short-circuit.
    return written && file.Commit();
}

} // namespace varave
