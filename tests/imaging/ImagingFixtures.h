// Pictures and videos made by the imaging tests themselves, with libvips and FFmpeg.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vips/vips8>

#include "core/RgbImage.h"
#include "imaging/ImagingLibrary.h"

namespace varave::test {

using Rgb = std::array<int, 3>;

inline void StartVipsForFixtures() {
    ASSERT_TRUE(ImagingLibrary::Initialize("varave-tests"));
}

// A uniform picture of the given colour (any number of bands), 8-bit.
inline vips::VImage Flat(int width, int height, std::vector<double> colour,
                         VipsInterpretation interpretation = VIPS_INTERPRETATION_sRGB) {
    return vips::VImage::black(width, height)
        .new_from_image(colour)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", interpretation));
}

// Left half one colour, right half another.
inline vips::VImage Halves(int width, int height, std::vector<double> left,
                           std::vector<double> right) {
    int half = width / 2;
    return Flat(half, height, left)
        .join(Flat(width - half, height, right), VIPS_DIRECTION_HORIZONTAL);
}

inline Rgb PixelAt(const RgbImage &image, int x, int y) {
    std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

inline bool Near(const Rgb &actual, const Rgb &expected, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return false;
    return true;
}

#define EXPECT_NEAR_RGB(actual, expected, tolerance)                                               \
    EXPECT_TRUE(::varave::test::Near(actual, expected, tolerance))                                 \
        << "got " << (actual)[0] << "," << (actual)[1] << "," << (actual)[2] << " expected "       \
        << (expected)[0] << "," << (expected)[1] << "," << (expected)[2]

inline std::string ReadBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Keeps only the first part of a file, as a broken download or copy would.
inline void Truncate(const std::filesystem::path &path, double keep) {
    std::string bytes = ReadBytes(path);
    WriteBytes(path, bytes.substr(0, static_cast<std::size_t>(bytes.size() * keep)));
}

// Runs a Debian command-line tool; the test fails when it does.
inline void Run(const std::string &command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

} // namespace varave::test

#include <csignal>
#include <sys/resource.h>

namespace varave::test {

// Limits the size of files this process may write, so a write fails part-way as on a
// full disk; restored when it goes out of scope.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

  private:
    rlimit saved_{};
};

} // namespace varave::test
