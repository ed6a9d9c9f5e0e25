#include "imaging/VideoFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "core/FileDescriptor.h"
#include "imaging/BmpFile.h"
#include "imaging/DecodeLimit.h"
#include "imaging/FileIo.h"
#include "imaging/LibraryLog.h"

namespace varave {

namespace {

struct FormatCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct DecoderFree {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct ScalerFree {
    void operator()(SwsContext *scaler) const { sws_freeContext(scaler); }
};
struct InputFree {
    void operator()(AVIOContext *io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct DictionaryFree {
    void operator()(AVDictionary *dictionary) const { av_dict_free(&dictionary); }
};

using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;

bool ValidRate(AVRational rate) {
    return rate.num > 0 && rate.den > 0;
}

int FirstVideoStream(const AVFormatContext &format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream *stream = format.streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return static_cast<int>(i);
    }
    return -1;
}

// Clips whose container tells no frame count and whose duration says fewer frames
// than this are counted packet by packet: a short clip's duration misses its last
// frames (or, for a bare MPEG video stream, is no more than a guess from its size).
constexpr std::int64_t kCountedClipFrames = 250;
constexpr std::int64_t kMostFramesCounted = 4 * kCountedClipFrames;

// The container's idea of the stream's length: duration x frame rate.
std::int64_t EstimatedLength(const AVFormatContext &format, const AVStream &stream,
                             AVRational rate) {
    if (!ValidRate(rate))
        return 0;
    double seconds = 0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    else if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        seconds = static_cast<double>(format.duration) / AV_TIME_BASE;
    return std::llround(seconds * av_q2d(rate));
}

// The file is read through the descriptor that was checked to be a regular file, so a
// FIFO swapped in under the same name cannot block the capture.
int ReadFromFile(void *opaque, std::uint8_t *buffer, int size) {
    const int fd = *static_cast<int *>(opaque);
    ssize_t got = 0;
    do
        got = ::read(fd, buffer, static_cast<std::size_t>(size));
    while (got < 0 && errno == EINTR);
    if (got == 0)
        return AVERROR_EOF;
    return got < 0 ? AVERROR(errno) : static_cast<int>(got);
}

std::int64_t SeekInFile(void *opaque, std::int64_t offset, int whence) {
    const int fd = *static_cast<int *>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    const off_t at = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

} // namespace

std::int64_t MiddleFrameNumber(std::int64_t start, std::int64_t length) {
    double middle = static_cast<double>(start + length - 1) / 2.0;
    return static_cast<std::int64_t>(std::nearbyint(middle)); // ties to even
}

struct VideoFrameReader::State {
    // Declared in the order they are made: destroyed the other way round.
    FileDescriptor file;
    int fd = -1; // what the reading callbacks see
    std::unique_ptr<AVIOContext, InputFree> input;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, DecoderFree> decoder;
    AVStream *stream = nullptr;
    AVRational frameRate{0, 1};
    std::int64_t length = 0;
    bool lengthCounted = false; // frames are then found by counting them too
    int width = 0;
    int height = 0;

    bool openFile(const std::string &path);
    bool openInput(const std::string &path);
    bool findStreamInfo();
    std::int64_t countFrames();
    bool openDecoder();
    std::int64_t startTimestamp() const;
    std::int64_t frameDuration() const;
    void seekBefore(std::int64_t timestamp);
    bool feedNextPacket(AVPacket *packet);
    FramePtr decodeUpTo(std::int64_t target, bool fromStart, bool &overshot);
    void rewind();
    FramePtr decodeCounting(std::int64_t frameNumber);
    FramePtr frameByTimestamp(std::int64_t frameNumber);
    std::optional<std::vector<std::uint8_t>> toPackedDib(const AVFrame &frame) const;
};

// Opens the file as a regular file only, and lets FFmpeg find its container from its
// content.
bool VideoFrameReader::State::openInput(const std::string &path) {
    file = FileDescriptor(OpenRegularFile(path));
    if (!file)
        return false;
    fd = file.get();
    constexpr int kBufferSize = 64 * 1024;
    auto *buffer = static_cast<std::uint8_t *>(av_malloc(kBufferSize));
    if (!buffer)
        return false;
    input.reset(
        avio_alloc_context(buffer, kBufferSize, 0, &fd, &ReadFromFile, nullptr, &SeekInFile));
    if (!input) {
        av_free(buffer);
        return false;
    }
    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        return false;
    raw->pb = input.get();
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        return false; // the context was freed
    format.reset(raw);
    return true;
}

// Probes the streams with decoders that refuse frames past the decode limit.
bool VideoFrameReader::State::findStreamInfo() {
    std::vector<std::unique_ptr<AVDictionary, DictionaryFree>> owned(format->nb_streams);
    std::vector<AVDictionary *> options(format->nb_streams, nullptr);
    for (unsigned i = 0; i < format->nb_streams; ++i)
        av_dict_set_int(&options[i], "max_pixels", static_cast<std::int64_t>(kMaxDecodedPixels), 0);
    const int found = avformat_find_stream_info(format.get(), options.data());
    for (unsigned i = 0; i < format->nb_streams && i < options.size(); ++i)
        owned[i].reset(options[i]);
    return found >= 0;
}

// Counts the stream's packets (one a frame) to its end, or up to kMostFramesCounted.
std::int64_t VideoFrameReader::State::countFrames() {
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return 0;
    std::int64_t frames = 0;
    while (frames < kMostFramesCounted && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream->index)
            ++frames;
        av_packet_unref(packet.get());
    }
    return frames;
}

bool VideoFrameReader::State::openFile(const std::string &path) {
    if (!openInput(path) || !findStreamInfo())
        return false;
    int index = FirstVideoStream(*format);
    if (index < 0)
        return false;
    stream = format->streams[index];
    width = stream->codecpar->width;
    height = stream->codecpar->height;
    frameRate = av_guess_frame_rate(format.get(), stream, nullptr);
    if (stream->nb_frames > 0) {
        length = stream->nb_frames;
    } else {
        length = EstimatedLength(*format, *stream, frameRate);
        if (length < kCountedClipFrames) {
            const std::int64_t counted = countFrames();
            lengthCounted = counted >= length;
            length = std::max(length, counted);
        }
    }
    return width > 0 && height > 0 && length > 0;
}

bool VideoFrameReader::State::openDecoder() {
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return false;
    decoder.reset(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return false;
    decoder->pkt_timebase = stream->time_base;
    decoder->max_pixels = static_cast<std::int64_t>(kMaxDecodedPixels);
    return avcodec_open2(decoder.get(), codec, nullptr) == 0;
}

std::int64_t VideoFrameReader::State::startTimestamp() const {
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

// One frame's duration in stream time base units (at least 1).
std::int64_t VideoFrameReader::State::frameDuration() const {
    if (!ValidRate(frameRate))
        return 1;
    return std::max<std::int64_t>(1, av_rescale_q(1, av_inv_q(frameRate), stream->time_base));
}

void VideoFrameReader::State::seekBefore(std::int64_t timestamp) {
    if (av_seek_frame(format.get(), stream->index, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format.get(), stream->index, startTimestamp(), AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder.get());
}

// Hands the decoder the next packet of the video stream; at the end of the file, the
// request to drain what it holds. False once the decoder has been told to drain.
bool VideoFrameReader::State::feedNextPacket(AVPacket *packet) {
    if (av_read_frame(format.get(), packet) < 0) {
        avcodec_send_packet(decoder.get(), nullptr);
        return false;
    }
    if (packet->stream_index == stream->index)
        avcodec_send_packet(decoder.get(), packet); // damaged packets are skipped
    av_packet_unref(packet);
    return true;
}

// Decodes forward to the first frame at or past the target timestamp (within half a
// frame); the last decoded frame when the stream ends first; null when none decodes.
// A frame without a timestamp follows the one before it; the first one counts as the
// stream's start only when decoding began there. Overshot tells that no frame could be
// placed before the target, so the seek landed too late.
FramePtr VideoFrameReader::State::decodeUpTo(std::int64_t target, bool fromStart, bool &overshot) {
    overshot = false;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    FramePtr last(av_frame_alloc());
    if (!packet || !frame || !last)
        return nullptr;
    std::int64_t halfFrame = frameDuration() / 2;
    std::int64_t position = AV_NOPTS_VALUE;
    bool haveLast = false;
    bool placedBefore = false;
    bool draining = false;
    while (true) {
        if (!draining)
            draining = !feedNextPacket(packet.get());
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            std::int64_t stamp = frame->best_effort_timestamp;
            position = stamp != AV_NOPTS_VALUE      ? stamp
                       : position != AV_NOPTS_VALUE ? position + frameDuration()
                       : fromStart                  ? startTimestamp()
                                                    : AV_NOPTS_VALUE;
            if (position != AV_NOPTS_VALUE && position + halfFrame >= target) {
                overshot = !placedBefore && position > target + halfFrame;
                return frame;
            }
            placedBefore = placedBefore || position != AV_NOPTS_VALUE;
            av_frame_unref(last.get());
            av_frame_move_ref(last.get(), frame.get());
            haveLast = true;
        }
        if (draining) {
            overshot = !placedBefore && !fromStart;
            return haveLast ? std::move(last) : nullptr;
        }
    }
}

void VideoFrameReader::State::rewind() {
    if (av_seek_frame(format.get(), -1, 0, AVSEEK_FLAG_BYTE) < 0)
        av_seek_frame(format.get(), stream->index, startTimestamp(), AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder.get());
}

// Decodes from the start and takes the frame of that number in display order, without
// trusting timestamps (a bare video stream's are guessed, and wrong once frames are
// reordered); the last frame when the stream ends first, the decoder drained.
FramePtr VideoFrameReader::State::decodeCounting(std::int64_t frameNumber) {
    rewind();
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    FramePtr last(av_frame_alloc());
    if (!packet || !frame || !last)
        return nullptr;
    std::int64_t decoded = 0;
    bool draining = false;
    while (true) {
        if (!draining)
            draining = !feedNextPacket(packet.get());
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            if (decoded++ == frameNumber)
                return frame;
            av_frame_unref(last.get());
            av_frame_move_ref(last.get(), frame.get());
        }
        if (draining)
            return decoded > 0 ? std::move(last) : nullptr;
    }
}

// Seeks to the key frame before the frame's timestamp and decodes forward. Some
// containers (MPEG program streams) may land on the key frame after the target; then
// the seek goes further back, in growing steps, until it lands before.
FramePtr VideoFrameReader::State::frameByTimestamp(std::int64_t frameNumber) {
    std::int64_t offset = ValidRate(frameRate)
                              ? av_rescale_q(frameNumber, av_inv_q(frameRate), stream->time_base)
                              : frameNumber;
    std::int64_t target = startTimestamp() + offset;
    std::int64_t seekTo = target;
    std::int64_t stepBack = 16 * frameDuration();
    bool overshot = false;
    FramePtr frame;
    do {
        seekBefore(seekTo);
        frame = decodeUpTo(target, seekTo <= startTimestamp(), overshot);
        if (seekTo <= startTimestamp())
            break;
        seekTo = std::max(startTimestamp(), target - stepBack);
        stepBack *= 4;
    } while (overshot);
    return frame;
}

std::optional<std::vector<std::uint8_t>>
VideoFrameReader::State::toPackedDib(const AVFrame &frame) const {
    // The frame as decoded, at its own size: a container may declare any frame size,
    // and scaling to it would only waste memory on a blown-up picture.
    const int width = frame.width, height = frame.height;
    if (!WithinDecodeLimit(width, height))
        return std::nullopt;
    ScalerPtr scaler(sws_getContext(width, height, static_cast<AVPixelFormat>(frame.format), width,
                                    height, AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr,
                                    nullptr));
    if (!scaler)
        return std::nullopt;
    // Scaled top-down into an aligned buffer, then stored bottom-up with padded rows.
    int scaledStride = FFALIGN(width * 3, 32);
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(scaledStride) * height + 32);
    std::uint8_t *planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {scaledStride, 0, 0, 0};
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) !=
        height)
        return std::nullopt;

    std::size_t rowBytes = bmp::RowBytes24(static_cast<std::size_t>(width));
    auto sizeImage = static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> packed = bmp::InfoHeader24(width, height, sizeImage);
    packed.resize(bmp::kInfoHeaderSize + sizeImage, 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(packed.data() + bmp::kInfoHeaderSize + (height - 1 - y) * rowBytes,
                    scaled.data() + static_cast<std::size_t>(y) * scaledStride,
                    static_cast<std::size_t>(width) * 3);
    return packed;
}

VideoFrameReader::VideoFrameReader() = default;
VideoFrameReader::~VideoFrameReader() = default;
VideoFrameReader::VideoFrameReader(VideoFrameReader &&) noexcept = default;
VideoFrameReader &VideoFrameReader::operator=(VideoFrameReader &&) noexcept = default;

bool VideoFrameReader::open(const std::string &path) {
    InstallLibraryLogCapture();
    auto state = std::make_unique<State>();
    if (!state->openFile(path) || !state->openDecoder())
        return false;
    state_ = std::move(state);
    return true;
}

bool VideoFrameReader::isOpen() const {
    return state_ != nullptr;
}
std::int64_t VideoFrameReader::Length() const {
    return state_ ? state_->length : 0;
}
int VideoFrameReader::Width() const {
    return state_ ? state_->width : 0;
}
int VideoFrameReader::Height() const {
    return state_ ? state_->height : 0;
}
void VideoFrameReader::close() {
    state_.reset();
}

std::optional<std::vector<std::uint8_t>>
VideoFrameReader::PackedDibOfFrame(std::int64_t frameNumber) {
    if (!state_ || frameNumber < 0)
        return std::nullopt;
    State &s = *state_;
    FramePtr frame =
        s.lengthCounted ? s.decodeCounting(frameNumber) : s.frameByTimestamp(frameNumber);
    if (!frame)
        return std::nullopt;
    return s.toPackedDib(*frame);
}

std::optional<std::vector<std::uint8_t>> CaptureMiddleFrameAsPackedDib(const std::string &path) {
    VideoFrameReader reader;
    if (!reader.open(path))
        return std::nullopt;
    return reader.PackedDibOfFrame(MiddleFrameNumber(reader.Start(), reader.Length()));
}

} // namespace varave
