/*
 * Encodes YUV 4:2:0 frames into MPEG-4 Part 2 VOPs with libavcodec. Init gives OpenCoderSession a
 * fresh Impl. Its Open validates the parameters, opens the codec with the stream headers returned
 * separately as extradata, and records the settings text. GetFrame runs Code, which copies the
 * input planes into the Impl's frame, decides whether to force an I-VOP, encodes the frame, and
 * appends any due headers and the VOP to out's data. nextPts, vopsSinceIntra and headersPending
 * carry over between calls.
 */
#include "umc_mpeg4_video_encoder.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "coder_session.h"
#include "time_base.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace UMC {

namespace {

// The VOL's 13-bit width and height fields, kept even for 4:2:0.
constexpr int kMaxCodedDimension = 8190;
// Keeps libavcodec from inserting I-VOPs of its own at scene changes.
constexpr int kNoSceneChangeDetection = 1000000000;

bool ValidQuantiser(int q) {
    return q >= 1 && q <= 31;
}

}  // namespace

struct MPEG4VideoEncoder::Impl {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    MPEG4EncoderParams params;
    std::int64_t nextPts = 0;
    int vopsSinceIntra = 0;  // 0: the next VOP must be an I-VOP
    // Stays set until a key VOP has been written with the headers in front of it, including when
    // that VOP is dropped for lack of room.
    bool headersPending = true;
    // Filled at the end of a successful Open and returned by GetSettingsText.
    std::string settings;

    ~Impl() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }

    Status Open(const MPEG4EncoderParams& p);
    Status Code(const VideoData& in, MediaData& out);
};

Status MPEG4VideoEncoder::Impl::Open(const MPEG4EncoderParams& p) {
    vqx::kit::TimeBase timeBase;
    // (p.width | p.height) & 1 is non-zero when either size is odd, since 4:2:0 chroma halves
    // both.
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxCodedDimension || p.height > kMaxCodedDimension ||
        ((p.width | p.height) & 1))
        return UMC_ERR_INVALID_PARAMS;
    if (p.colorFormat != YUV420 || p.BVOPdist != 0 || p.rateControlMode != 0)
        return UMC_ERR_UNSUPPORTED;
    if (p.IVOPdist < 1 || p.numThreads < 0 || !ValidQuantiser(p.quantIVOP) || !ValidQuantiser(p.quantPVOP) ||
        !vqx::kit::TimeBaseFromFrameRate(p.frameRate, &timeBase))
        return UMC_ERR_INVALID_PARAMS;

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr)
        return UMC_ERR_UNSUPPORTED;
    context = avcodec_alloc_context3(codec);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (context == nullptr || frame == nullptr || packet == nullptr)
        return UMC_ERR_ALLOC;

    context->width = p.width;
    context->height = p.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // time_base is the seconds per frame as ticks: 30 fps gives {1, 30} and 23.976 gives {1001,
    // 24000}. framerate is its inverse.
    context->time_base = AVRational{timeBase.increment, timeBase.resolution};
    context->framerate = AVRational{timeBase.resolution, timeBase.increment};
    // gop_size bounds libavcodec's own spacing of I-VOPs; Code also forces them at the same
    // distance.
    context->gop_size = p.IVOPdist;
    context->max_b_frames = 0;
    // The headers come back as extradata; GetFrame places them in the stream itself.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    context->thread_count = p.numThreads;
    context->thread_type = FF_THREAD_SLICE;
    if (p.bitRate != 0) {
        context->bit_rate = p.bitRate;
        // The rate is also the ceiling, over a buffer of one second (or one frame when longer): bursts (the first frames, I-VOPs) stay
        // within what the link was given.
        const std::uint64_t bufferSeconds =
            std::max<std::uint64_t>(1, (timeBase.increment + timeBase.resolution - 1) / timeBase.resolution);
        // Capped at INT_MAX, the range of rc_buffer_size: 3,000,000 bit/s over 2 seconds gives
        // 6,000,000.
        context->rc_buffer_size = static_cast<int>(std::min<std::uint64_t>(p.bitRate * bufferSeconds, INT_MAX));
        context->rc_max_rate = p.bitRate;
    } else {
        // Without a bit rate, the coder works at fixed quantisers. global_quality is quantPVOP in
        // lambda units, and Code sets each frame's quality by VOP type.
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = p.quantPVOP * FF_QP2LAMBDA;
    }
    av_opt_set_int(context->priv_data, "sc_threshold", kNoSceneChangeDetection, 0);

    if (avcodec_open2(context, codec, nullptr) < 0)
        return UMC_ERR_INVALID_PARAMS;
    // GetFrame takes the headers only from extradata, so an open that yields none is refused.
    if (context->extradata == nullptr || context->extradata_size <= 0)
        return UMC_ERR_FAILED;

    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = p.width;
    frame->height = p.height;
    // The frame keeps its own buffers for the whole session; Code copies each input into them.
    if (av_frame_get_buffer(frame, 0) < 0)
        return UMC_ERR_ALLOC;

    params = p;
    nextPts = 0;
    vopsSinceIntra = 0;
    headersPending = true;

    // Text beyond the buffer is cut off. The second thread figure is read after avcodec_open2, so
    // it can differ from the requested count.
    char text[400];
    std::snprintf(text, sizeof text,
                  "codec=mpeg4 pix_fmt=yuv420p size=%dx%d time_base=%d/%d gop_size=%d (I-VOPs forced on it) "
                  "max_b_frames=0 flags=+global_header%s bit_rate=%lld maxrate=%lld bufsize=%d global_quality=%d "
                  "thread_count=%d (%d used) thread_type=slice sc_threshold=%d",
                  p.width, p.height, context->time_base.num, context->time_base.den, p.IVOPdist,
                  p.bitRate != 0 ? "" : "+qscale", static_cast<long long>(context->bit_rate),
                  static_cast<long long>(context->rc_max_rate), context->rc_buffer_size,
                  p.bitRate != 0 ? 0 : p.quantPVOP * FF_QP2LAMBDA, p.numThreads, context->thread_count,
                  kNoSceneChangeDetection);
    settings = text;
    return UMC_OK;
}

Status MPEG4VideoEncoder::Impl::Code(const VideoData& in, MediaData& out) {
    if (in.GetColorFormat() != YUV420 || in.GetWidth() != params.width || in.GetHeight() != params.height)
        return UMC_ERR_INVALID_PARAMS;
    if (!in.HasBuffer())
        return UMC_ERR_NOT_ENOUGH_DATA;
    // libavcodec may still hold a reference to the previous frame's buffers;
    // av_frame_make_writable gives the frame its own copy before it is overwritten.
    if (av_frame_make_writable(frame) < 0)
        return UMC_ERR_ALLOC;
    for (int p = 0; p < 3; ++p) {
        // Rows are copied at the descriptor's pitch, which for YUV420 equals the plane's width in
        // bytes, into the frame's possibly wider linesize.
        av_image_copy_plane(frame->data[p], frame->linesize[p], in.GetPlanePointer(p),
                            static_cast<int>(in.GetPlanePitch(p)), static_cast<int>(in.GetPlanePitch(p)),
                            static_cast<int>(in.GetPlaneRows(p)));
    }
    // Example with IVOPdist 3: the count goes 0 (I, then 1), 1 (P, then 2), 2 (P, then 3), 3 (I,
    // then 1), so every third VOP is intra. IVOPdist 1 makes each VOP intra.
    const bool intra = vopsSinceIntra == 0 || vopsSinceIntra >= params.IVOPdist;
    // AV_PICTURE_TYPE_NONE leaves the type to libavcodec.
    frame->pict_type = intra ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    frame->pts = nextPts++;
    if (params.bitRate == 0)
        frame->quality = (intra ? params.quantIVOP : params.quantPVOP) * FF_QP2LAMBDA;

    if (avcodec_send_frame(context, frame) < 0)
        return UMC_ERR_FAILED;
    // With no B-VOPs, each frame should give one packet at once. When none comes, the count is
    // reset, so the next frame is forced intra.
    if (avcodec_receive_packet(context, packet) < 0) {
        vopsSinceIntra = 0;
        return UMC_ERR_FAILED;
    }

    const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    // Headers go only before key VOPs: the first one written, or every one when repeatHeaders is
    // set.
    const bool withHeaders = key && (headersPending || params.repeatHeaders);
    const std::size_t headerBytes = withHeaders ? static_cast<std::size_t>(context->extradata_size) : 0;
    const std::size_t vopBytes = static_cast<std::size_t>(packet->size);
    // out's data size never exceeds its buffer size, so this cannot wrap.
    const std::size_t room = out.GetBufferSize() - out.GetDataSize();
    Status status = UMC_OK;
    // Nothing is written on refusal, so out keeps its earlier data.
    if (out.GetBufferPointer() == nullptr || headerBytes + vopBytes > room) {
        // A lost VOP would break the prediction of the ones after it: restart at an I-VOP.
        vopsSinceIntra = 0;
        status = UMC_ERR_NOT_ENOUGH_BUFFER;
    } else {
        std::uint8_t* end = out.GetDataPointer() + out.GetDataSize();
        if (headerBytes != 0)
            std::memcpy(end, context->extradata, headerBytes);
        std::memcpy(end + headerBytes, packet->data, vopBytes);
        // Cannot be refused, because the total fits the room checked above.
        out.SetDataSize(out.GetDataSize() + headerBytes + vopBytes);
        if (withHeaders)
            headersPending = false;
        // A key VOP restarts the count at 1, as in the IVOPdist example above.
        vopsSinceIntra = key ? 1 : vopsSinceIntra + 1;
    }
    av_packet_unref(packet);
    return status;
}

MPEG4VideoEncoder::MPEG4VideoEncoder() = default;
MPEG4VideoEncoder::~MPEG4VideoEncoder() = default;

Status MPEG4VideoEncoder::Init(const MPEG4EncoderParams* params) {
    return vqx::kit::OpenCoderSession(m_impl, params);
}

Status MPEG4VideoEncoder::GetFrame(const VideoData* in, MediaData* out) {
    return vqx::kit::RunCoderStep(m_impl.get(), in, out, [](Impl& session, const VideoData& frame, MediaData& result) {
        return session.Code(frame, result);
    });
}

Status MPEG4VideoEncoder::Close() {
    m_impl.reset();
    return UMC_OK;
}

const char* MPEG4VideoEncoder::GetSettingsText() const {
    // A closed or never-opened encoder gives the empty string.
    return m_impl ? m_impl->settings.c_str() : "";
}

}  // namespace UMC
