/*
 * Wraps libavcodec's MPEG-4 decoder and libswscale so that a benchmark can time them without the
 * kit. PaddedPacket copies coded bytes into a packet that carries the library's input padding, and
 * PacketList owns one such packet per coded frame. DirectDecoder opens a decoder context once and
 * is fed one packet per Decode call. With toBgrx set, it converts every picture it receives into
 * its own BGR0 buffer. The converter context is created on the first conversion and reused while
 * the picture's size and format stay the same.
 */
#include "direct_decoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace vqx::bench {

AVPacket* PaddedPacket(const std::uint8_t* data, std::size_t size) {
    AVPacket* packet = av_packet_alloc();
    // av_new_packet allocates `size` bytes plus zeroed padding, so the decoder may read past the
    // coded end; the size is narrowed to int.
    if (packet && av_new_packet(packet, static_cast<int>(size)) == 0) {
        std::memcpy(packet->data, data, size);
        return packet;
    }
    // Reached when either allocation fails; the partly made packet is freed and null tells the
    // caller.
    av_packet_free(&packet);
    return nullptr;
}

PacketList::PacketList(const std::vector<std::vector<std::uint8_t>>& coded) {
    // A frame whose copy fails is dropped, so the list can be shorter than `coded`; DecodeAlone
    // compares the sizes to catch this.
    for (const auto& frame : coded)
        if (AVPacket* packet = PaddedPacket(frame.data(), frame.size()))
            m_packets.push_back(packet);
}

PacketList::~PacketList() {
    for (AVPacket*& packet : m_packets)
        av_packet_free(&packet);
}

DirectDecoder::DirectDecoder(int width, int height, int threads)
    : m_width(width), m_height(height), m_out(static_cast<std::size_t>(width) * height * 4) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG4);
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    // m_ok stays false, so ok() reports the failure and the codec is never opened.
    if (!m_context || !m_frame)
        return;
    m_context->width = width;
    m_context->height = height;
    m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_context->thread_count = threads;
    m_context->thread_type = FF_THREAD_SLICE;
    m_ok = avcodec_open2(m_context, codec, nullptr) == 0;
}

DirectDecoder::~DirectDecoder() {
    sws_freeContext(m_converter);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_context);
}

void DirectDecoder::Decode(const AVPacket* packet, bool toBgrx) {
    avcodec_send_packet(m_context, packet);
    // One packet can yield no picture or several; the loop drains every ready picture before the
    // next send.
    while (avcodec_receive_frame(m_context, m_frame) == 0) {
        if (toBgrx) {
            // Scales from the picture's own size and format to the constructor's size; a matching
            // cached context is returned as is.
            m_converter = sws_getCachedContext(m_converter, m_frame->width, m_frame->height,
                                               static_cast<AVPixelFormat>(m_frame->format), m_width, m_height,
                                               AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
            std::uint8_t* planes[1] = {m_out.data()};
            // Rows are packed without padding, matching m_out's width*height*4 bytes; 1280 wide
            // gives 5120 bytes a row.
            const int pitches[1] = {m_width * 4};
            sws_scale(m_converter, m_frame->data, m_frame->linesize, 0, m_frame->height, planes, pitches);
        }
        // Releases the picture's buffers before the next receive reuses m_frame.
        av_frame_unref(m_frame);
    }
}

}  // namespace vqx::bench
