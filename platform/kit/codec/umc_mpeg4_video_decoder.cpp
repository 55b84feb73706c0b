/*
 * Decodes MPEG-4 Part 2 with libavcodec into a caller's VideoData. Init passes a fresh Impl to
 * OpenCoderSession, which keeps it only when Open succeeds; GetFrame runs Decode through
 * RunCoderStep. Decode copies the coded bytes into a padded packet, sends it, takes at most one
 * picture back, checks it and hands it to WritePicture. WritePicture copies 4:2:0 planes directly
 * or converts them with libswscale, and it honours bottom-up descriptors. The Impl owns the libav
 * objects and frees them in its destructor, so Close or a failed Open releases them.
 */
#include "umc_mpeg4_video_decoder.h"

#include <climits>
#include <cstring>

#include "coder_session.h"
#include "kit/pixel/mirror.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace UMC {

namespace {

constexpr int kMaxCodedDimension = 8191;

// Maps the kit's colour formats to libav layouts with the same byte order: RGB32 bytes B, G, R, X
// become BGR0, and the 16-bit words are little-endian. Any other value gives AV_PIX_FMT_NONE.
AVPixelFormat PixelFormatOf(ColorFormat format) {
    switch (format) {
    case YUV420:
        return AV_PIX_FMT_YUV420P;
    case RGB32:
        return AV_PIX_FMT_BGR0;
    case RGB24:
        return AV_PIX_FMT_BGR24;
    case RGB565:
        return AV_PIX_FMT_RGB565LE;
    case RGB555:
        return AV_PIX_FMT_RGB555LE;
    }
    return AV_PIX_FMT_NONE;
}

}  // namespace

struct MPEG4VideoDecoder::Impl {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;  // owns the padded copy of the coded bytes, reused while large enough
    // A cached libswscale context; sws_getCachedContext reuses it while sizes and formats stay the
    // same.
    SwsContext* converter = nullptr;

    ~Impl() {
        sws_freeContext(converter);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }

    Status Open(const VideoDecoderParams& p);
    Status Decode(const MediaData& in, VideoData& out);
    Status LoadPacket(const std::uint8_t* data, std::size_t size);
    Status WritePicture(VideoData& out);
};

Status MPEG4VideoDecoder::Impl::Open(const VideoDecoderParams& p) {
    // When a later step fails, OpenCoderSession discards the partly set-up Impl, and its
    // destructor releases whatever was allocated.
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxCodedDimension || p.height > kMaxCodedDimension ||
        p.numThreads < 0)
        return UMC_ERR_INVALID_PARAMS;
    if (p.lFlags != 0)
        return UMC_ERR_UNSUPPORTED;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr)
        return UMC_ERR_UNSUPPORTED;
    context = avcodec_alloc_context3(codec);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (context == nullptr || frame == nullptr || packet == nullptr)
        return UMC_ERR_ALLOC;
    context->width = p.width;
    context->height = p.height;
    // Decode expects the picture back right after sending its data, so the delay is kept low.
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // Frame threads would hold pictures back; the coder has no slice threads, so it runs on one.
    context->thread_count = p.numThreads;
    context->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(context, codec, nullptr) < 0)
        return UMC_ERR_INVALID_PARAMS;
    return UMC_OK;
}

Status MPEG4VideoDecoder::Impl::LoadPacket(const std::uint8_t* data, std::size_t size) {
    // The bound keeps size plus padding within the int that av_new_packet and packet->size take.
    if (size > static_cast<std::size_t>(INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE))
        return UMC_ERR_INVALID_PARAMS;
    const auto needed = static_cast<std::size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE;
    // The buffer is reused when it is writable and holds size plus padding. Otherwise
    // av_new_packet makes a new one. Example: after a 5000-byte frame, a 3000-byte frame reuses
    // the buffer and a 6000-byte frame replaces it.
    if (packet->buf == nullptr || packet->buf->size < needed || !av_buffer_is_writable(packet->buf)) {
        av_packet_unref(packet);
        if (av_new_packet(packet, static_cast<int>(size)) < 0)
            return UMC_ERR_ALLOC;
    }
    std::memcpy(packet->data, data, size);
    // A reused buffer holds stale bytes past the data, so the padding is zeroed each time, because
    // the decoder may read into it.
    std::memset(packet->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    packet->size = static_cast<int>(size);
    return UMC_OK;
}

Status MPEG4VideoDecoder::Impl::WritePicture(VideoData& out) {
    const AVPixelFormat target = PixelFormatOf(out.GetColorFormat());
    // libswscale may write a row's vector tail past the row's end, over the start of the next row in memory:
    // rows written from the bottom up would lose the start of rows already written. Rows of whole 32-pixel
    // blocks have no such tail; other widths are written top down and mirrored.
    const bool convert = target != AV_PIX_FMT_YUV420P || frame->format != AV_PIX_FMT_YUV420P;
    // Example: a bottom-up RGB32 descriptor 100 pixels wide is converted (100 % 32 is 4), so its
    // rows go top down and are mirrored afterwards. At 128 pixels they are written bottom up
    // directly.
    const bool reversed = out.IsBottomUp() && (!convert || out.GetWidth() % 32 == 0);
    // Each plane's top row and the step to the row below it: a bottom-up plane is written from its last row
    // backwards, in the same pass.
    std::uint8_t* planes[4] = {};
    int pitches[4] = {};
    int rowBytes[4] = {};
    for (int p = 0; p < out.GetNumPlanes(); ++p) {
        rowBytes[p] = static_cast<int>(out.GetPlanePitch(p));
        planes[p] = out.GetPlanePointer(p);
        pitches[p] = rowBytes[p];
        if (reversed) {
            // The last row of plane p starts (rows - 1) x pitch bytes in; with a negative pitch,
            // each step moves up one row.
            planes[p] += (out.GetPlaneRows(p) - 1) * out.GetPlanePitch(p);
            pitches[p] = -rowBytes[p];
        }
    }
    if (!convert) {
        // This path arises only for YUV420, whose descriptor has three planes; each row copies
        // rowBytes, the descriptor's pitch.
        for (int p = 0; p < 3; ++p) {
            av_image_copy_plane(planes[p], pitches[p], frame->data[p], frame->linesize[p], rowBytes[p],
                                static_cast<int>(out.GetPlaneRows(p)));
        }
        return UMC_OK;
    }
    // Scales from the frame's size to out's. Decode has already made these equal, so libswscale
    // only converts the pixel format.
    converter = sws_getCachedContext(converter, frame->width, frame->height,
                                     static_cast<AVPixelFormat>(frame->format), out.GetWidth(), out.GetHeight(),
                                     target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (converter == nullptr)
        return UMC_ERR_UNSUPPORTED;
    // sws_scale returns the height it wrote; anything other than out's height counts as a failure.
    const int rows = sws_scale(converter, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    if (rows != out.GetHeight())
        return UMC_ERR_FAILED;
    // Here planes and pitches still hold top-row pointers and positive pitches, so the top-down
    // result is turned over in place.
    if (out.IsBottomUp() && !reversed) {
        for (int p = 0; p < out.GetNumPlanes(); ++p)
            vqx::kit::MirrorInPlace(planes[p], pitches[p], rowBytes[p], static_cast<int>(out.GetPlaneRows(p)));
    }
    return UMC_OK;
}

Status MPEG4VideoDecoder::Impl::Decode(const MediaData& in, VideoData& out) {
    // An empty or unset input is refused before anything is sent, leaving the decoder's state
    // untouched.
    if (in.GetDataSize() == 0 || in.GetDataPointer() == nullptr)
        return UMC_ERR_NOT_ENOUGH_DATA;
    if (!out.HasBuffer())
        return UMC_ERR_NOT_ENOUGH_BUFFER;
    Status status = LoadPacket(in.GetDataPointer(), in.GetDataSize());
    if (status != UMC_OK)
        return status;

    int result = avcodec_send_packet(context, packet);
    if (result == AVERROR(EAGAIN)) {
        // A picture left over from an earlier call: drop it and offer the data again.
        while (avcodec_receive_frame(context, frame) == 0)
            av_frame_unref(frame);
        result = avcodec_send_packet(context, packet);
    }
    if (result < 0)
        return UMC_ERR_INVALID_STREAM;
    // EAGAIN here means the data was accepted but no picture is ready yet.
    result = avcodec_receive_frame(context, frame);
    if (result == AVERROR(EAGAIN))
        return UMC_ERR_NOT_ENOUGH_DATA;
    if (result < 0)
        return UMC_ERR_INVALID_STREAM;

    // A picture that libavcodec marks as damaged, or whose size differs from out's, is not
    // written.
    if (frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT) != 0)
        status = UMC_ERR_INVALID_STREAM;
    else if (frame->width != out.GetWidth() || frame->height != out.GetHeight())
        status = UMC_ERR_INVALID_PARAMS;
    else
        status = WritePicture(out);
    // Released on every path after a successful receive, so the next call starts with an empty
    // frame.
    av_frame_unref(frame);
    return status;
}

MPEG4VideoDecoder::MPEG4VideoDecoder() = default;
MPEG4VideoDecoder::~MPEG4VideoDecoder() = default;

Status MPEG4VideoDecoder::Init(const VideoDecoderParams* params) {
    return vqx::kit::OpenCoderSession(m_impl, params);
}

Status MPEG4VideoDecoder::GetFrame(const MediaData* in, VideoData* out) {
    // RunCoderStep refuses an unopened decoder or null descriptors before Decode runs.
    return vqx::kit::RunCoderStep(m_impl.get(), in, out, [](Impl& session, const MediaData& frame, VideoData& result) {
        return session.Decode(frame, result);
    });
}

Status MPEG4VideoDecoder::Close() {
    // Dropping the Impl frees all libav state; a later GetFrame reports UMC_ERR_NOT_INITIALIZED.
    m_impl.reset();
    return UMC_OK;
}

}  // namespace UMC
