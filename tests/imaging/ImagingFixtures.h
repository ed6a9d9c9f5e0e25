// Pictures and videos made by the imaging tests themselves, with libvips and FFmpeg.
#pragma once

#include <algorithm>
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

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <unistd.h>

namespace varave::test {

// Runs work that must not block on the given FIFOs. Should it block, a writer opens and
// closes each FIFO so a reader sees its end, and the caller's test fails instead of
// hanging.
inline bool FinishesWithoutBlocking(const std::vector<std::string> &fifos,
                                    const std::function<void()> &work) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
        return true;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready &&
         std::chrono::steady_clock::now() < end;) {
        for (const std::string &fifo : fifos) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
    }
    done.wait();
    return false;
}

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

namespace varave::test {

// A GIF built byte by byte, for the shapes no encoder writes: frames off the screen and
// image data that ends early. Its four-colour table is red, blue, green, white. Each
// frame is one colour, coded as LZW codes for ever longer runs (1, 2, 3... pixels) and
// then, once the code table is full, runs of the longest length: a few kilobytes code
// tens of millions of pixels, and any decoder reads it.
struct GifFrame {
    int left = 0, top = 0, width = 1, height = 1;
    int colour = 0;         // palette index of every pixel
    long long coded = -1;   // pixels actually coded before the end code; -1: all
    bool terminated = true; // the sub-block chain ends with its zero block
};

inline std::string GifImageData(const GifFrame &frame) {
    constexpr int kMinimumCodeSize = 2, kClear = 4, kEnd = 5, kFirstEntry = 6, kTableSize = 4096;
    long long left =
        frame.coded >= 0 ? frame.coded : static_cast<long long>(frame.width) * frame.height;
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0, codeSize = kMinimumCodeSize + 1, next = kFirstEntry;
    bool first = true;
    // Writes a code at the width the decoder reads it with, then follows the decoder's
    // table: an entry is added for every code after the first.
    auto put = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += codeSize;
        while (count >= 8) {
            bytes.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
        if (code == kClear || code == kEnd)
            return;
        if (!first && next < kTableSize && ++next == (1 << codeSize) && codeSize < 12)
            ++codeSize;
        first = false;
    };
    // The code of a run of `length` pixels: the literal, or the entry holding that run.
    auto runCode = [&](long long length) {
        return length == 1 ? frame.colour : kClear + static_cast<int>(length);
    };
    put(kClear);
    long long run = 1;
    while (left > 0) {
        const long long longest = next < kTableSize ? run : kTableSize - 1 - kClear;
        const long long length = std::min(left, longest);
        put(runCode(length));
        left -= length;
        if (next < kTableSize)
            ++run;
    }
    put(kEnd);
    if (count > 0)
        bytes.push_back(static_cast<char>(bits & 0xFF));
    std::string blocks(1, static_cast<char>(kMinimumCodeSize));
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
        std::string part = bytes.substr(at, 255);
        blocks.push_back(static_cast<char>(part.size()));
        blocks += part;
    }
    if (frame.terminated)
        blocks.push_back('\0');
    return blocks;
}

inline std::string GifBytes(int screenWidth, int screenHeight, const std::vector<GifFrame> &frames,
                            bool trailer = true) {
    auto le16 = [](int value) {
        return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    };
    std::string gif =
        "GIF89a" + le16(screenWidth) + le16(screenHeight) + std::string("\x81\x00\x00", 3);
    gif += std::string("\xFF\x00\x00\x00\x00\xFF\x00\xFF\x00\xFF\xFF\xFF", 12);
    for (const GifFrame &frame : frames) {
        gif += "\x2C" + le16(frame.left) + le16(frame.top) + le16(frame.width) +
               le16(frame.height) + std::string(1, '\0');
        gif += GifImageData(frame);
    }
    if (trailer)
        gif += "\x3B";
    return gif;
}

} // namespace varave::test
