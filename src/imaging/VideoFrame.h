// Capture of one video frame (AVI, MPG, MPEG or anything else FFmpeg reads) as a
// packed 24-bit device-independent bitmap: a 40-byte information header (size 40,
// width, height, planes 1, 24 bits, compression 0, image size
// ((width x 3 + 3) & ~3) x height, zeros) directly followed by bottom-up BGR rows
// padded to 4 bytes, at the size of the frame as decoded (whatever size the container
// declares). A frame of more pixels than kMaxDecodedPixels (DecodeLimit.h) is refused.
// Only a regular file is opened: a FIFO or device named like a video gives nothing at
// once instead of blocking.
//
// Frames are numbered from the stream's first frame, so Start() is 0 and the frames
// run to Length() - 1.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varave {

// The middle frame of a stream: (start + length - 1) / 2 rounded to nearest, ties to
// even (100 frames from 0 give 50, 99 give 49, 1 gives 0).
std::int64_t MiddleFrameNumber(std::int64_t start, std::int64_t length);

class VideoFrameReader {
  public:
    VideoFrameReader();
    ~VideoFrameReader();
    VideoFrameReader(VideoFrameReader &&) noexcept;
    VideoFrameReader &operator=(VideoFrameReader &&) noexcept;

    // Opens the file (its container found from its content), its first video stream and
    // a decoder for it, and finds the stream's length: the container's frame count;
    // else its duration x frame rate, and for a short clip (or a bare video stream,
    // whose duration is only a guess) the frames counted packet by packet. False when
    // any of that fails; no message is shown.
    bool open(const std::string &path);
    bool isOpen() const;
    std::int64_t Start() const { return 0; }
    std::int64_t Length() const;
    int Width() const; // the frame size the container declares

    int Height() const;

    // Decodes the frame (seeking to the key frame before it and decoding forward) and
    // returns it as a packed bitmap; nullopt when nothing can be decoded. A number past
    // the last decodable frame gives the last frame (the decoder is drained at the end
    // of the stream, so no held-back frame is lost).
    std::optional<std::vector<std::uint8_t>> PackedDibOfFrame(std::int64_t frameNumber);

    // Releases every decoder object.
    void close();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Opens the video and captures its middle frame; nullopt when it cannot be opened or
// decoded.
std::optional<std::vector<std::uint8_t>> CaptureMiddleFrameAsPackedDib(const std::string &path);

} // namespace varave
