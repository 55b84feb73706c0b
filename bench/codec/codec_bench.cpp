// Frames per second of the kit's MPEG-4 encoder and decoder at 8 Mbit/s, beside libavcodec driven
// directly with the same settings; single-threaded and with the kit's thread choice.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "direct_decoder.h"
#include "test_picture.h"
#include "umc_mpeg4_video_decoder.h"
#include "umc_mpeg4_video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// Each run codes 240 frames by cycling the 30 rendered frames (i % 30), eight times through.
constexpr int kFrames = 240;
constexpr int kDistinctFrames = 30;
constexpr std::uint32_t kBitRate = 8000000;
constexpr double kFrameRate = 30.0;
// The number of runs Best takes the highest rate of.
constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

// Divides the caller's frame count by the seconds elapsed since `start`.
double FramesPerSecond(Clock::time_point start, int frames) {
    return frames / std::chrono::duration<double>(Clock::now() - start).count();
}

// raw holds the 30 planar 4:2:0 frames of frameBytes each; coded is filled by KitEncode with
// `keep`, one entry per coded frame, and feeds both decoders.
struct Clip {
    int width;
    int height;
    std::size_t frameBytes;
    std::vector<std::vector<std::uint8_t>> raw;
    std::vector<std::vector<std::uint8_t>> coded;
};

Clip MakeClip(int width, int height) {
    // frameBytes is known only once the picture exists, so it is set below.
    Clip clip{width, height, 0, {}, {}};
    vqx::test::MovingPicture picture(width, height);
    clip.frameBytes = picture.FrameBytes();
    for (int i = 0; i < kDistinctFrames; ++i) {
        clip.raw.emplace_back(clip.frameBytes);
        picture.Render(i, clip.raw.back().data());
    }
    return clip;
}

UMC::MPEG4EncoderParams EncoderParams(const Clip& clip, int threads) {
    UMC::MPEG4EncoderParams params;
    params.width = clip.width;
    params.height = clip.height;
    params.bitRate = kBitRate;
    params.frameRate = kFrameRate;
    params.IVOPdist = 8;
    params.repeatHeaders = true;
    params.numThreads = threads;
    return params;
}

// Returns 0 when Init or any frame fails, which Best's maximum ignores. With `keep` it replaces
// clip.coded and prints the encoder settings after the timed loop.
double KitEncode(Clip& clip, int threads, bool keep) {
    UMC::MPEG4VideoEncoder encoder;
    const auto params = EncoderParams(clip, threads);
    if (encoder.Init(&params) != UMC::UMC_OK)
        return 0;
    UMC::VideoData frame;
    frame.Init(clip.width, clip.height, UMC::YUV420);
    // Each frame's coded bytes land here, in a buffer the size of one raw frame.
    std::vector<std::uint8_t> out(clip.frameBytes);
    UMC::MediaData coded;
    if (keep)
        clip.coded.clear();
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        auto& raw = clip.raw[i % kDistinctFrames];
        frame.SetBufferPointer(raw.data(), raw.size());
        coded.SetBufferPointer(out.data(), out.size());
        if (encoder.GetFrame(&frame, &coded) != UMC::UMC_OK)
            return 0;
        if (keep)
            clip.coded.emplace_back(out.begin(), out.begin() + static_cast<long>(coded.GetDataSize()));
    }
    const double fps = FramesPerSecond(start, kFrames);
    if (keep)
        std::printf("  kit encoder settings: %s\n", encoder.GetSettingsText());
    return fps;
}

// The same settings as the kit, without its descriptors, header placement and output copy.
double DirectEncode(const Clip& clip, int threads) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = clip.width;
    context->height = clip.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1, 30};
    context->framerate = AVRational{30, 1};
    context->gop_size = 8;
    context->max_b_frames = 0;
    // Puts the stream headers in the context's extradata instead of in the packets.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    context->thread_count = threads;
    context->thread_type = FF_THREAD_SLICE;
    context->bit_rate = kBitRate;
    // Buffer size and maximum rate equal to the bit rate give a one-second rate-control buffer.
    context->rc_buffer_size = kBitRate;
    context->rc_max_rate = kBitRate;
    av_opt_set_int(context->priv_data, "sc_threshold", 1000000000, 0);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    double fps = 0;
    if (avcodec_open2(context, codec, nullptr) == 0) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = clip.width;
        frame->height = clip.height;
        // The library picks the planes' alignment, so linesize can exceed the width; av_image_copy
        // bridges the two pitches.
        av_frame_get_buffer(frame, 0);
        const auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const std::uint8_t* raw = clip.raw[i % kDistinctFrames].data();
            // For 1280x720 the U plane starts at 921600 and V at 1152000.
            const std::uint8_t* planes[3] = {raw, raw + clip.width * clip.height,
                                             raw + clip.width * clip.height * 5 / 4};
            const int pitches[3] = {clip.width, clip.width / 2, clip.width / 2};
            // The encoder may still hold the previous buffer, so the frame is made writable before
            // it is overwritten.
            av_frame_make_writable(frame);
            av_image_copy(frame->data, frame->linesize, planes, pitches, AV_PIX_FMT_YUV420P, clip.width,
                          clip.height);
            frame->pts = i;
            frame->pict_type = i % 8 == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
            avcodec_send_frame(context, frame);
            // Packets are drained and dropped; only the speed is measured.
            while (avcodec_receive_packet(context, packet) == 0)
                av_packet_unref(packet);
        }
        fps = FramesPerSecond(start, kFrames);
    }
    // Freed on both the success and the failure path.
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return fps;
}

// Decodes every frame of clip.coded into one picture buffer; clip.coded must have been filled by
// KitEncode with `keep`. Returns 0 when Init or a frame fails.
double KitDecode(const Clip& clip, int threads, UMC::ColorFormat format) {
    UMC::MPEG4VideoDecoder decoder;
    UMC::VideoDecoderParams params;
    params.width = clip.width;
    params.height = clip.height;
    params.numThreads = threads;
    if (decoder.Init(&params) != UMC::UMC_OK)
        return 0;
    UMC::VideoData picture;
    picture.Init(clip.width, clip.height, format);
    // GetMappingSize depends on the format, so an RGB32 buffer is larger than a 4:2:0 one.
    std::vector<std::uint8_t> out(picture.GetMappingSize());
    picture.SetBufferPointer(out.data(), out.size());
    UMC::MediaData in;
    const auto start = Clock::now();
    for (const auto& coded : clip.coded) {
        in.SetBufferPointer(const_cast<std::uint8_t*>(coded.data()), coded.size());
        in.SetDataSize(coded.size());
        if (decoder.GetFrame(&in, &picture) != UMC::UMC_OK)
            return 0;
    }
    return FramesPerSecond(start, static_cast<int>(clip.coded.size()));
}

// libavcodec's decoder on padded copies of the coded frames made beforehand; with toBgrx, libswscale
// converts each picture into a 32-bit buffer as the kit does for RGB32.
double DirectDecode(const Clip& clip, int threads, bool toBgrx) {
    // The padded packets are made before the clock starts, so their copying is not timed.
    const vqx::bench::PacketList packets(clip.coded);
    vqx::bench::DirectDecoder decoder(clip.width, clip.height, threads);
    if (!decoder.ok())
        return 0;
    const auto start = Clock::now();
    for (const AVPacket* packet : packets.packets())
        decoder.Decode(packet, toBgrx);
    return FramesPerSecond(start, static_cast<int>(packets.packets().size()));
}

// The best of a few runs, as other work on the machine only slows a run down.
template <typename Measure>
double Best(Measure measure) {
    double best = 0;
    for (int run = 0; run < kRuns; ++run) {
        const double fps = measure();
        best = fps > best ? fps : best;
    }
    return best;
}

void Run(int width, int height) {
    Clip clip = MakeClip(width, height);
    std::printf("%dx%d, %u bit/s, %d frames (I-VOP every 8), best of %d runs:\n", width, height, kBitRate, kFrames,
                kRuns);
    // Thread count 0 is the kit's own choice. This run fills clip.coded and prints the settings;
    // its rate is discarded.
    KitEncode(clip, 0, true);
    std::uint64_t bytes = 0;
    for (const auto& coded : clip.coded)
        bytes += coded.size();
    // Average coded rate: 240 frames totalling 8,000,000 bytes give 8e6 * 8 * 30 / 240 = 8,000,000
    // bit/s.
    std::printf("  coded: %.0f bit/s\n", static_cast<double>(bytes) * 8 * kFrameRate / clip.coded.size());
    for (int threads : {1, 0}) {
        const double kit = Best([&] { return KitEncode(clip, threads, false); });
        const double direct = Best([&] { return DirectEncode(clip, threads); });
        // The percentage is guarded so a failed direct run prints 0.
        std::printf("  encode, threads %s: kit %7.1f fps, libavcodec direct %7.1f fps (kit at %.0f %%)\n",
                    threads == 1 ? "1        " : "kit's (0)", kit, direct, direct > 0 ? kit / direct * 100 : 0);
    }
    for (int threads : {1, 0}) {
        const double kitYuv = Best([&] { return KitDecode(clip, threads, UMC::YUV420); });
        const double kitRgb = Best([&] { return KitDecode(clip, threads, UMC::RGB32); });
        const double direct = Best([&] { return DirectDecode(clip, threads, false); });
        const double directRgb = Best([&] { return DirectDecode(clip, threads, true); });
        std::printf("  decode, threads %s: kit to 4:2:0 %7.1f fps, kit to RGB32 %7.1f fps, libavcodec direct "
                    "%7.1f fps, direct + libswscale to BGRX %7.1f fps\n",
                    threads == 1 ? "1        " : "kit's (0)", kitYuv, kitRgb, direct, directRgb);
    }
}

}  // namespace

int main() {
    Run(1280, 720);
    // 1088 is a multiple of 16.
    Run(1920, 1088);
    return 0;
}
