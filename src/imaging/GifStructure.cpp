#include "imaging/GifStructure.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <unistd.h>

namespace varave {

namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Reads a file front to back in large chunks, by offset.
class ByteReader {
  public:
    explicit ByteReader(int fd) : fd_(fd), buffer_(64 * 1024) {}

    std::optional<std::uint8_t> next() {
        if (at_ == filled_ && !refill())
            return std::nullopt;
        return buffer_[at_++];
    }

    // Fills `into` completely; false when the file ends first.
    bool read(std::uint8_t *into, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            std::optional<std::uint8_t> byte = next();
            if (!byte)
                return false;
            into[i] = *byte;
        }
        return true;
    }

    bool skip(std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            if (!next())
                return false;
        return true;
    }

  private:
    bool refill() {
        ssize_t got = 0;
        do
            got = ::pread(fd_, buffer_.data(), buffer_.size(), offset_);
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return false;
        offset_ += got;
        at_ = 0;
        filled_ = static_cast<std::size_t>(got);
        return true;
    }

    int fd_;
    std::vector<std::uint8_t> buffer_;
    off_t offset_ = 0;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

int Read16(const std::uint8_t *bytes) {
    return bytes[0] | (bytes[1] << 8);
}

// Counts the pixels an LZW code stream of a GIF image yields, without producing them:
// each table entry only records the length of its string.
class LzwPixelCounter {
  public:
    LzwPixelCounter(int minimumCodeSize, std::uint64_t wanted)
        : clear_(1 << minimumCodeSize), minimumCodeSize_(minimumCodeSize), wanted_(wanted) {
        for (int code = 0; code < clear_; ++code)
            length_[code] = 1;
        restart();
    }

    // True once the counting is over: enough pixels, the end code, or a damaged code.
    bool finished() const { return finished_; }
    bool whole() const { return pixels_ >= wanted_; }

    void feed(std::uint8_t byte) {
        bits_ |= static_cast<std::uint32_t>(byte) << bitCount_;
        bitCount_ += 8;
        while (!finished_ && bitCount_ >= codeSize_) {
            const int code = static_cast<int>(bits_ & ((1u << codeSize_) - 1));
            bits_ >>= codeSize_;
            bitCount_ -= codeSize_;
            take(code);
        }
    }

  private:
    void restart() {
        codeSize_ = minimumCodeSize_ + 1;
        next_ = clear_ + 2;
        previous_ = -1;
    }

    void take(int code) {
        if (code == clear_) {
            restart();
            return;
        }
        if (code == clear_ + 1 || (previous_ < 0 && code >= clear_) || code > next_ ||
            (code == next_ && previous_ < 0)) {
            finished_ = true; // end code, or a code the table cannot know yet
            return;
        }
        const std::uint64_t yielded = code < next_ ? length_[code] : length_[previous_] + 1;
        pixels_ += yielded;
        if (previous_ >= 0 && next_ < kTableSize) {
            length_[next_] = length_[previous_] + 1;
            ++next_;
            if (next_ == (1 << codeSize_) && codeSize_ < kMaxCodeBits)
                ++codeSize_;
        }
        previous_ = code;
        finished_ = pixels_ >= wanted_;
    }

    const int clear_;
    const int minimumCodeSize_;
    const std::uint64_t wanted_;
    std::array<std::uint32_t, kTableSize> length_{};
    int codeSize_ = 0;
    int next_ = 0;
    int previous_ = -1;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::uint64_t pixels_ = 0;
    bool finished_ = false;
};

// Skips a chain of data sub-blocks up to its zero-length terminator.
bool SkipSubBlocks(ByteReader &in) {
    while (true) {
        std::optional<std::uint8_t> size = in.next();
        if (!size)
            return false;
        if (*size == 0)
            return true;
        if (!in.skip(*size))
            return false;
    }
}

// Runs the sub-blocks of an image's data through the counter; true when the image
// yields all its pixels and its sub-block chain is complete.
bool ImageDataIsWhole(ByteReader &in, std::uint64_t pixels) {
    std::optional<std::uint8_t> minimumCodeSize = in.next();
    if (!minimumCodeSize || *minimumCodeSize < 1 || *minimumCodeSize > kMaxCodeBits - 1)
        return false;
    LzwPixelCounter counter(*minimumCodeSize, pixels);
    std::uint8_t block[255];
    while (true) {
        std::optional<std::uint8_t> size = in.next();
        if (!size)
            return false;
        if (*size == 0)
            return counter.whole();
        if (!in.read(block, *size))
            return false;
        for (int i = 0; i < *size && !counter.finished(); ++i)
            counter.feed(block[i]);
    }
}

struct Screen {
    int width = 0;
    int height = 0;
};

std::optional<Screen> ReadSignatureAndScreen(ByteReader &in) {
    std::uint8_t header[13];
    if (!in.read(header, sizeof header))
        return std::nullopt;
    if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0)
        return std::nullopt;
    const std::uint8_t flags = header[10];
    if ((flags & kColourTableFlag) && !in.skip(3u << ((flags & 7) + 1)))
        return std::nullopt;
    return Screen{Read16(header + 6), Read16(header + 8)};
}

// Reads one image descriptor and its data; the first image's data is counted.
GifVerdict CheckImage(ByteReader &in, const Screen &screen, bool first) {
    std::uint8_t descriptor[9];
    if (!in.read(descriptor, sizeof descriptor))
        return first ? GifVerdict::FirstImageCut : GifVerdict::Sound;
    const int left = Read16(descriptor), top = Read16(descriptor + 2);
    const int width = Read16(descriptor + 4), height = Read16(descriptor + 6);
    if (left + width > screen.width || top + height > screen.height)
        return GifVerdict::FrameOutsideScreen;
    const std::uint8_t flags = descriptor[8];
    if ((flags & kColourTableFlag) && !in.skip(3u << ((flags & 7) + 1)))
        return first ? GifVerdict::FirstImageCut : GifVerdict::Sound;
    if (first) {
        const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        return ImageDataIsWhole(in, pixels) ? GifVerdict::Sound : GifVerdict::FirstImageCut;
    }
    // Later images are not decoded; their data (a code size byte, then sub-blocks) is
    // only passed over, and a file that ends inside it ends the walk.
    if (in.skip(1))
        SkipSubBlocks(in);
    return GifVerdict::Sound;
}

} // namespace

GifVerdict CheckGifStructure(int fd) {
    ByteReader in(fd);
    const std::optional<Screen> screen = ReadSignatureAndScreen(in);
    if (!screen)
        return GifVerdict::NotAGif;
    bool imageSeen = false;
    while (true) {
        const std::optional<std::uint8_t> introducer = in.next();
        if (!introducer || *introducer == kTrailer)
            break;
        if (*introducer == kExtensionIntroducer) {
            if (!in.skip(1) || !SkipSubBlocks(in))
                break;
        } else if (*introducer == kImageSeparator) {
            const GifVerdict verdict = CheckImage(in, *screen, !imageSeen);
            if (verdict != GifVerdict::Sound)
                return verdict;
            imageSeen = true;
        } else {
            break; // anything else ends what the decoder reads
        }
    }
    return imageSeen ? GifVerdict::Sound : GifVerdict::FirstImageCut;
}

} // namespace varave
