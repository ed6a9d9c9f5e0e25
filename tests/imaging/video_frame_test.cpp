/*
 * Tests the video frame capture: `MiddleFrameNumber` rounding, `VideoFrameReader` opening, sizing,
 * counting and fetching frames, and `CaptureMiddleFrameAsPackedDib` producing a packed bottom-up
 * 24-bit DIB (a 40-byte header, then rows padded to four bytes). `VideoWriter` uses FFmpeg to
 * encode small clips in which frame i has its top half in palette colour i mod 12.
 * `NearestPaletteEntry` maps a decoded pixel back to that index, which shows which frame was
 * returned. Further tests patch AVI headers to declare huge sizes, write very large frames, and
 * use FIFOs, devices and broken files, expecting nothing to come back.
 */
#include "imaging/VideoFrame.h"

#include <array>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "imaging/Dib.h"
#include "imaging/ImagingFixtures.h"
#include "imaging/LittleEndian.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace varave {
namespace {

using test::Rgb;

// One `MiddleFrameNumber` input pair and the frame number it must give.
struct MiddleCase {
    std::int64_t start, length, expected;
};

// Each expectation equals (start + length − 1) / 2 rounded half to even. For example, 0 and 100
// give 49.5, which rounds to 50; 0 and 2 give 0.5, which rounds to 0; 10 and 5 give 7.
TEST(MiddleFrameNumberTest, RoundsToNearestWithTiesToEven) {
    for (const MiddleCase &c :
         {MiddleCase{0, 100, 50}, MiddleCase{0, 99, 49}, MiddleCase{0, 1, 0}, MiddleCase{0, 2, 0},
          MiddleCase{0, 4, 2}, MiddleCase{0, 11, 5}, MiddleCase{10, 5, 7}})
        EXPECT_EQ(MiddleFrameNumber(c.start, c.length), c.expected) << c.start << " + " << c.length;
}

// The width is chosen so each row needs padding: (66*3 + 3) & ~3 = 200 bytes.
constexpr int kWidth = 66; // 198-byte rows, padded to 200
constexpr int kHeight = 48;
// The frame index is encoded as a colour: frame i uses entry i mod 12. The entries are far enough
// apart in RGB that lossy decoding still maps back to the right one.
const std::array<Rgb, 12> kPalette{{{255, 0, 0},
                                    {0, 255, 0},
                                    {0, 0, 255},
                                    {255, 255, 0},
                                    {0, 255, 255},
                                    {255, 0, 255},
                                    {255, 255, 255},
                                    {255, 128, 0},
                                    {128, 0, 255},
                                    {128, 128, 128},
                                    {0, 100, 0},
                                    {100, 0, 0}}};

// Returns the palette index nearest to `colour` by squared RGB distance. The -1 start value makes
// the first entry win at once, and on a tie the earlier entry is kept.
int NearestPaletteEntry(Rgb colour) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < static_cast<int>(kPalette.size()); ++i) {
        long distance = 0;
        for (int c = 0; c < 3; ++c)
            distance +=
                static_cast<long>(colour[c] - kPalette[i][c]) * (colour[c] - kPalette[i][c]);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Settings for one generated clip: the codec, the frame count, the key-frame interval (`gop_size`)
// and the maximum number of B-frames.
struct VideoRecipe {
    const char *name;
    const char *extension;
    AVCodecID codec;
    int frames;
    int keyFrameInterval;
    int bFrames;
    const char *container = nullptr; // FFmpeg's muxer name; by the extension when null
};

// Writes a tiny video whose frame i has its top half in palette colour i and its
// bottom half black.
class VideoWriter {
  public:
    explicit VideoWriter(const VideoRecipe &recipe) : recipe_(recipe) {}
    VideoWriter(const VideoWriter &) = delete;
    VideoWriter &operator=(const VideoWriter &) = delete;

    // The steps must stay in this order: the muxer flags are read before the encoder opens, the
    // stream parameters are copied from the opened encoder, and the header is written before
    // packets. Each `ASSERT` that fails returns early, and the destructor frees whatever was
    // allocated so far.
    void write(const std::string &path) {
        const VideoRecipe &recipe = recipe_;
        ASSERT_GE(avformat_alloc_output_context2(&format_, nullptr, recipe.container, path.c_str()),
                  0);
        const AVCodec *codec = avcodec_find_encoder(recipe.codec);
        ASSERT_NE(codec, nullptr);
        stream_ = avformat_new_stream(format_, nullptr);
        encoder_ = avcodec_alloc_context3(codec);
        encoder_->width = kWidth;
        encoder_->height = kHeight;
        encoder_->time_base = {1, 25};
        encoder_->framerate = {25, 1};
        encoder_->pix_fmt =
            recipe.codec == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        encoder_->gop_size = recipe.keyFrameInterval;
        encoder_->max_b_frames = recipe.bFrames;
        // Fixed quantiser 2 instead of rate control, so the colours survive encoding closely.
        encoder_->flags |= AV_CODEC_FLAG_QSCALE;
        encoder_->global_quality = FF_QP2LAMBDA * 2;
        // Containers that want global headers need the flag set before `avcodec_open2`.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER)
            encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ASSERT_EQ(avcodec_open2(encoder_, codec, nullptr), 0);
        ASSERT_GE(avcodec_parameters_from_context(stream_->codecpar, encoder_), 0);
        stream_->time_base = encoder_->time_base;
        ASSERT_GE(avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
        ASSERT_GE(avformat_write_header(format_, nullptr), 0);
        for (int i = 0; i < recipe.frames; ++i)
            Encode(ColourFrame(i).get());
        // A null frame puts the encoder into draining mode so buffered and reordered packets are
        // written out.
        Encode(nullptr);
        ASSERT_EQ(av_write_trailer(format_), 0);
    }
    // Each release below is guarded or accepts null, so a `write` that stopped early still cleans
    // up.
    ~VideoWriter() {
        avcodec_free_context(&encoder_);
        if (format_ && format_->pb)
            avio_closep(&format_->pb);
        avformat_free_context(format_);
    }

  private:
    struct FrameFree {
        void operator()(AVFrame *frame) const { av_frame_free(&frame); }
    };

    // Builds frame `index` in the encoder's 4:2:0 layout. `pts` is the index, in the 1/25 time
    // base.
    std::unique_ptr<AVFrame, FrameFree> ColourFrame(int index) {
        std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
        frame->format = encoder_->pix_fmt;
        frame->width = kWidth;
        frame->height = kHeight;
        av_frame_get_buffer(frame.get(), 0);
        bool full = recipe_.codec == AV_CODEC_ID_MJPEG;
        // MJPEG uses full-range YUVJ420P, so its colours are converted without the limited-range
        // squeeze.
        auto [y, u, v] = ToYuv(kPalette[index % kPalette.size()], full);
        auto [blackY, blackU, blackV] = ToYuv({0, 0, 0}, full);
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x)
                frame->data[0][row * frame->linesize[0] + x] = row < kHeight / 2 ? y : blackY;
        // The chroma planes are half width and half height, so their top 12 of 24 rows match the
        // luma's top 24 of 48.
        for (int row = 0; row < kHeight / 2; ++row)
            for (int x = 0; x < kWidth / 2; ++x) {
                bool top = row < kHeight / 4;
                frame->data[1][row * frame->linesize[1] + x] = top ? u : blackU;
                frame->data[2][row * frame->linesize[2] + x] = top ? v : blackV;
            }
        frame->pts = index;
        return frame;
    }

    // BT.601 conversion. Limited range maps Y into 16–235 and chroma into 16–240. For example, red
    // gives Y = 76.2 in full range, or 16 + 76.2*219/255 = 81.5, which becomes 81 in limited
    // range.
    static std::array<std::uint8_t, 3> ToYuv(Rgb c, bool fullRange) {
        double r = c[0], g = c[1], b = c[2];
        double y = 0.299 * r + 0.587 * g + 0.114 * b;
        double u = 128 + (b - y) * 0.564, v = 128 + (r - y) * 0.713;
        if (!fullRange) {
            y = 16 + y * 219 / 255;
            u = 128 + (u - 128) * 224 / 255;
            v = 128 + (v - 128) * 224 / 255;
        }
        // Adding 0.5 before truncating rounds to the nearest value; the clamp stops chroma
        // overshoot such as red's V of 255.5 from wrapping.
        auto clip = [](double x) {
            return static_cast<std::uint8_t>(std::clamp(x + 0.5, 0.0, 255.0));
        };
        return {clip(y), clip(u), clip(v)};
    }

    // Sends one frame (or null to flush) and writes every packet the encoder has ready; the loop
    // ends on EAGAIN or end-of-stream.
    void Encode(AVFrame *frame) {
        ASSERT_GE(avcodec_send_frame(encoder_, frame), 0);
        AVPacket *packet = av_packet_alloc();
        while (avcodec_receive_packet(encoder_, packet) == 0) {
            // The muxer may change the stream's time base when the header is written, so
            // timestamps are converted from the encoder's time base.
            av_packet_rescale_ts(packet, encoder_->time_base, stream_->time_base);
            packet->stream_index = stream_->index;
            av_interleaved_write_frame(format_, packet);
        }
        av_packet_free(&packet);
    }

    VideoRecipe recipe_;
    AVFormatContext *format_ = nullptr;
    AVCodecContext *encoder_ = nullptr;
    AVStream *stream_ = nullptr;
};

// The colour of a pixel of a packed bottom-up 24-bit bitmap, counting rows from the top.
Rgb PackedPixel(const std::vector<std::uint8_t> &packed, int x, int rowFromTop) {
    // Rows are stored bottom-up after the 40-byte header, and each pixel is in BGR order, so the
    // bytes are read back reversed.
    std::size_t rowBytes = (kWidth * 3 + 3) & ~3;
    const std::uint8_t *p = packed.data() + 40 + (kHeight - 1 - rowFromTop) * rowBytes + x * 3;
    return {p[2], p[1], p[0]};
}

// Gives each recipe its name in gtest output.
void PrintTo(const VideoRecipe &recipe, std::ostream *out) {
    *out << recipe.name;
}

class VideoFrameTest : public ::testing::TestWithParam<VideoRecipe> {
  protected:
    test::TempDir dir;
};

TEST_P(VideoFrameTest, CapturesTheMiddleFrameAsBottomUpDib) {
    const VideoRecipe &recipe = GetParam();
    std::string video = (dir.path() / (std::string("clip") + recipe.extension)).string();
    VideoWriter(recipe).write(video);
    ASSERT_FALSE(HasFatalFailure());

    VideoFrameReader reader;
    ASSERT_TRUE(reader.open(video));
    EXPECT_EQ(reader.Width(), kWidth);
    EXPECT_EQ(reader.Height(), kHeight);
    // Every frame counts, also in short MPEG clips, whose duration falls some frames
    // short of their end, and in bare video streams, which tell no duration at all.
    EXPECT_EQ(reader.Length(), recipe.frames);
    std::int64_t middle = MiddleFrameNumber(reader.Start(), reader.Length());

    std::optional<std::vector<std::uint8_t>> packed = CaptureMiddleFrameAsPackedDib(video);
    ASSERT_TRUE(packed);
    std::size_t rowBytes = (kWidth * 3 + 3) & ~3;
    ASSERT_EQ(packed->size(), 40 + rowBytes * kHeight);
    const std::uint8_t *header = packed->data();
    EXPECT_EQ(le::Read32(header), 40u);
    EXPECT_EQ(le::ReadSigned32(header + 4), kWidth);
    // A positive height marks a bottom-up bitmap.
    EXPECT_EQ(le::ReadSigned32(header + 8), kHeight) << "positive: bottom-up";
    EXPECT_EQ(le::Read16(header + 12), 1);
    EXPECT_EQ(le::Read16(header + 14), 24);
    // The compression field is 0, and the 16 bytes after the image size must all be zero.
    EXPECT_EQ(le::Read32(header + 16), 0u);
    EXPECT_EQ(le::Read32(header + 20), rowBytes * kHeight);
    for (int offset = 24; offset < 40; offset += 4)
        EXPECT_EQ(le::Read32(header + offset), 0u);
    // Byte 40 + 198 is the first padding byte of the first stored row.
    EXPECT_EQ((*packed)[40 + kWidth * 3], 0) << "row padding is zero";

    auto colourOf = [](std::int64_t frame) { return static_cast<int>(frame % kPalette.size()); };
    // Row 8 is in the coloured top half, and its colour must name the middle frame.
    EXPECT_EQ(NearestPaletteEntry(PackedPixel(*packed, kWidth / 2, 8)), colourOf(middle))
        << "top half shows the middle frame's colour";
    // The bottom half stays black, which shows rows were not flipped.
    EXPECT_NEAR_RGB(PackedPixel(*packed, kWidth / 2, kHeight - 8), (Rgb{0, 0, 0}), 40);

    // Every frame is found, seeking back to a key frame first (and further back
    // when the container's seek lands past the target).
    for (std::int64_t frame = 0; frame < reader.Length(); ++frame) {
        std::optional<std::vector<std::uint8_t>> other = reader.PackedDibOfFrame(frame);
        ASSERT_TRUE(other);
        EXPECT_EQ(NearestPaletteEntry(PackedPixel(*other, 10, 5)), colourOf(frame))
            << "frame " << frame;
    }

    // The bitmap class takes the frame as the video capture hands it on.
    test::FakeHost host;
    // `cDIB` adds the 14-byte file header to the 40-byte info header, giving the 54.
    cDIB dib(host);
    ASSERT_TRUE(dib.CreateFromPackedDIBPointer(packed->data(), packed->size()));
    EXPECT_EQ(dib.SizeFileHeader(), 54 + rowBytes * kHeight);
}

// The recipes vary the key-frame spacing and the B-frames, and include clips shorter than one
// key-frame interval. A `container` of "mpeg1video" writes a bare stream with no container.
INSTANTIATE_TEST_SUITE_P(
    Codecs, VideoFrameTest,
    ::testing::Values(
        VideoRecipe{"mpeg4avi", ".avi", AV_CODEC_ID_MPEG4, 11, 4, 0},
        VideoRecipe{"mjpegavi", ".avi", AV_CODEC_ID_MJPEG, 10, 1, 0},
        VideoRecipe{"mpeg1mpg", ".mpg", AV_CODEC_ID_MPEG1VIDEO, 50, 6, 2},
        VideoRecipe{"mpeg1mpeg", ".mpeg", AV_CODEC_ID_MPEG1VIDEO, 51, 5, 0},
        VideoRecipe{"shortmpg3", ".mpg", AV_CODEC_ID_MPEG1VIDEO, 3, 6, 2},
        VideoRecipe{"shortmpg6", ".mpg", AV_CODEC_ID_MPEG1VIDEO, 6, 6, 2},
        VideoRecipe{"shortmpg10", ".mpg", AV_CODEC_ID_MPEG1VIDEO, 10, 12, 0},
        VideoRecipe{"oneframempg", ".mpg", AV_CODEC_ID_MPEG1VIDEO, 1, 1, 0},
        VideoRecipe{"baremp1v", ".mpg", AV_CODEC_ID_MPEG1VIDEO, 9, 4, 2, "mpeg1video"},
        VideoRecipe{"bareoneframe", ".mpeg", AV_CODEC_ID_MPEG1VIDEO, 1, 1, 0, "mpeg1video"}),
    [](const ::testing::TestParamInfo<VideoRecipe> &info) { return std::string(info.param.name); });

TEST(VideoFrameFailureTest, UnopenableOrUndecodableVideosGiveNothing) {
    test::TempDir dir;
    std::string text = dir.write("notes.avi", "RIFF but not really a video at all\n").string();
    std::string video = (dir.path() / "cut.avi").string();
    VideoWriter(VideoRecipe{"cut", ".avi", AV_CODEC_ID_MPEG4, 6, 3, 0}).write(video);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Only the first 300 bytes of the clip are kept, which leaves a damaged AVI.
    test::WriteBytes(video, test::ReadBytes(video).substr(0, 300));
    std::string picture = (dir.path() / "still.avi").string();
    // A PNG under an `.avi` name.
    test::Flat(8, 8, {1, 2, 3}).pngsave(picture.c_str());

    for (const std::string &file :
         {text, video, (dir.path() / "missing.avi").string(), dir.path().string()})
        EXPECT_FALSE(CaptureMiddleFrameAsPackedDib(file)) << file;
    VideoFrameReader reader;
    // A reader that was never opened returns nothing instead of failing.
    EXPECT_FALSE(reader.PackedDibOfFrame(0)) << "a closed reader gives nothing";
}

} // namespace
} // namespace varave

namespace varave {
namespace {

// Writes a little-endian number into a byte string.
void Put(std::string &bytes, std::size_t at, std::uint32_t value, int size) {
    // Writes the low `size` bytes of `value`, least significant first, starting at `at`.
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Makes an AVI's headers declare a frame of width x height: the main header, the
// stream's frame rectangle and the stream format.
std::string WithDeclaredFrameSize(std::string avi, std::uint32_t width, std::uint32_t height) {
    // The fields are found by their chunk names, so a missing chunk is reported but the writes
    // below still go ahead.
    const std::size_t main = avi.find("avih"), header = avi.find("strh"), format = avi.find("strf");
    EXPECT_NE(main, std::string::npos);
    EXPECT_NE(header, std::string::npos);
    EXPECT_NE(format, std::string::npos);
    Put(avi, main + 40, width, 4);
    Put(avi, main + 44, height, 4);
    Put(avi, header + 60, width, 2);
    Put(avi, header + 62, height, 2);
    Put(avi, format + 12, width, 4);
    Put(avi, format + 16, height, 4);
    return avi;
}

TEST(VideoFrameSizeTest, TheFrameIsHandedOnAtItsDecodedSize) {
    // VP8 frames carry their own size, and nothing makes FFmpeg correct the stream's
    // declared one.
    test::TempDir dir;
    const std::string video = (dir.path() / "clip.avi").string();
    // Needs an `ffmpeg` command-line tool built with libvpx.
    test::Run("ffmpeg -y -f lavfi -i color=c=red:s=66x48:r=25:d=0.4 -c:v libvpx '" + video + "'");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string inflated = (dir.path() / "inflated.avi").string();
    test::WriteBytes(inflated, WithDeclaredFrameSize(test::ReadBytes(video), 16000, 16000));

    std::optional<std::vector<std::uint8_t>> packed = CaptureMiddleFrameAsPackedDib(inflated);
    ASSERT_TRUE(packed);
    // The DIB takes the decoded 66x48 frame, not the declared 16000x16000.
    EXPECT_EQ(le::ReadSigned32(packed->data() + 4), kWidth);
    EXPECT_EQ(le::ReadSigned32(packed->data() + 8), kHeight);
    EXPECT_EQ(packed->size(), 40 + ((kWidth * 3 + 3) & ~3) * kHeight);
    EXPECT_NEAR_RGB(PackedPixel(*packed, kWidth / 2, 8), (Rgb{255, 0, 0}), 40);

    // A codec whose frames have no size of their own is decoded at the declared one:
    // 256 million pixels, refused.
    const std::string sizeless = (dir.path() / "sizeless.avi").string();
    // 16000 * 16000 = 256 million pixels are decoded at the declared size, so the capture is
    // refused.
    VideoWriter(VideoRecipe{"sizeless", ".avi", AV_CODEC_ID_WMV2, 10, 5, 0}).write(sizeless);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    test::WriteBytes(sizeless, WithDeclaredFrameSize(test::ReadBytes(sizeless), 16000, 16000));
    EXPECT_FALSE(CaptureMiddleFrameAsPackedDib(sizeless));
}

TEST(VideoFrameSizeTest, FramesPastTheDecodeLimitAreRefused) {
    // One MJPEG frame of 8192 x 4200: 34.4 million pixels.
    test::TempDir dir;
    const std::string video = (dir.path() / "huge.avi").string();
    // 8192 * 4200 = 34,406,400 pixels in one frame, which must be refused.
    test::Run("ffmpeg -y -f lavfi -i color=c=red:s=8192x4200:r=1:d=1 -frames:v 1 -c:v mjpeg '" +
              video + "'");
    EXPECT_FALSE(CaptureMiddleFrameAsPackedDib(video));
}

TEST(VideoFrameSizeTest, FifosAndDevicesAreNeverOpenedAsVideos) {
    test::TempDir dir;
    const std::string fifo = (dir.path() / "pipe.avi").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string device = (dir.path() / "zero.mpg").string();
    ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
    for (const std::string &file : {fifo, device})
        EXPECT_TRUE(test::FinishesWithoutBlocking({fifo}, [&] {
            VideoFrameReader reader;
            EXPECT_FALSE(reader.open(file));
            EXPECT_FALSE(CaptureMiddleFrameAsPackedDib(file));
        })) << file;
}

} // namespace
} // namespace varave
