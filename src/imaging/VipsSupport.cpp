/*
 * Starts libvips once per process with a small operation cache, and reduces any decoded picture to
 * opaque three-band 8-bit sRGB. The reduction runs as a fixed chain: CMYK is converted first,
 * alpha is flattened onto white, the result is converted to sRGB, cut or widened to three bands,
 * cast to 8 bits and tagged sRGB. Error text is drained from libvips' global buffer, cleared,
 * trimmed and recorded in the log capture, and a separate check scans such text for out-of-memory
 * wording.
 */
#include "imaging/VipsSupport.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "imaging/LibraryLog.h"

namespace varave::vipssupport {

namespace {

// A handful of cached operations is enough for one picture at a time and keeps memory
// flat over a long run.
constexpr int kCachedOperations = 10;
// Cached operations may hold at most 16 MiB, and at most 20 files open, between them.
constexpr std::size_t kCacheMemory = 16 * 1024 * 1024;
constexpr int kCachedFiles = 20;

bool HasAlpha(const vips::VImage &image) {
    return vips_image_hasalpha(image.get_image());
}

// Full opacity depends on the sample format: 65535 for 16-bit unsigned pictures, 255 for every
// other format.
double MaxAlpha(const vips::VImage &image) {
    return image.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
}

vips::VImage ConvertToSrgb(const vips::VImage &image) {
    // The guessed interpretation is passed as source_space, so the conversion starts from what the
    // pixels look like rather than only from the header's tag.
    VipsInterpretation source = vips_image_guess_interpretation(image.get_image());
    // A picture that is already 8-bit sRGB is returned as it is, with no operation added.
    if (source == VIPS_INTERPRETATION_sRGB && image.format() == VIPS_FORMAT_UCHAR)
        return image;
    return image.colourspace(VIPS_INTERPRETATION_sRGB,
                             vips::VImage::option()->set("source_space", source));
}

vips::VImage FlattenOnWhite(const vips::VImage &image) {
    if (!HasAlpha(image))
        return image;
    double white = MaxAlpha(image);
    // One background value per non-alpha band, each at full scale: a 16-bit RGBA picture gets
    // {65535, 65535, 65535}, which is white.
    std::vector<double> background(image.bands() - 1, white);
    return image.flatten(
        vips::VImage::option()->set("background", background)->set("max_alpha", white));
}

vips::VImage ThreeBands(const vips::VImage &image) {
    if (image.bands() == 3)
        return image;
    if (image.bands() > 3)
        return image.extract_band(0, vips::VImage::option()->set("n", 3));
    // With fewer than three bands (one grey band once alpha is gone), band 0 is repeated into R, G
    // and B.
    vips::VImage grey = image.extract_band(0);
    return vips::VImage::bandjoin({grey, grey, grey}); // the static join of all three
}

} // namespace

bool StartVips(const std::string &programName) {
    static std::once_flag once;
    static bool started = false;
    // call_once makes concurrent first callers wait. Every later call returns the first outcome,
    // even a failure, and ignores its own programName.
    std::call_once(once, [&] {
        InstallLibraryLogCapture();
        // An empty program name is replaced by "varave".
        started = VIPS_INIT(programName.empty() ? "varave" : programName.c_str()) == 0;
        if (!started) {
            // On failure, the pending error text is drained into the log so it does not show up in
            // a later TakeErrorText.
            TakeErrorText();
            return;
        }
        vips_cache_set_max(kCachedOperations);
        vips_cache_set_max_mem(kCacheMemory);
        vips_cache_set_max_files(kCachedFiles);
    });
    return started;
}

vips::VImage ToOpaqueSrgb8(vips::VImage image) {
    // CMYK is turned into sRGB before flattening: white is no ink there, not full ink.
    if (vips_image_guess_interpretation(image.get_image()) == VIPS_INTERPRETATION_CMYK)
        image = ConvertToSrgb(image);
    // Flattening comes before the sRGB conversion, so white is filled in the picture's own colour
    // space.
    image = ConvertToSrgb(FlattenOnWhite(image));
    image = ThreeBands(image);
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    // The copy tags the 8-bit result as sRGB, so later interpretation guesses treat it that way.
    return image.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

void *WriteToLibraryBuffer(const vips::VImage &image) {
    std::size_t size = 0;
    return image.write_to_memory(&size);
}

std::string TakeErrorText(const std::string &extra) {
    std::string text = vips_error_buffer();
    vips_error_clear();
    if (!extra.empty())
        text += (text.empty() ? "" : "\n") + extra;
    // Trailing whitespace, such as the newline that ends libvips error lines, is trimmed before
    // logging.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (!text.empty())
        RecordLibraryMessage("libvips: " + text);
    return text;
}

bool MentionsOutOfMemory(const std::string &text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The match ignores case, so "Out Of Memory" counts just like "out of memory".
    return lower.find("out of memory") != std::string::npos ||
           lower.find("memory allocation failed") != std::string::npos ||
           lower.find("unable to allocate") != std::string::npos ||
           lower.find("memoryallocationfailed") != std::string::npos;
}

} // namespace varave::vipssupport
