#pragma once
// libavcodec's MPEG-4 decoder driven directly, and libswscale converting each picture into a top-down
// 32-bit buffer as the kit does for RGB32: the libraries' own cost of what the decoder filter does.

#include <cstddef>
#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace vqx::bench {

// A padded copy of coded bytes, made before a timed decode, as the kit's own copy is timed with the kit.
AVPacket* PaddedPacket(const std::uint8_t* data, std::size_t size);

// Padded copies of each coded frame, freed with the list.
class PacketList {
public:
    explicit PacketList(const std::vector<std::vector<std::uint8_t>>& coded);
    ~PacketList();
    PacketList(const PacketList&) = delete;
    PacketList& operator=(const PacketList&) = delete;
    const std::vector<AVPacket*>& packets() const { return m_packets; }

private:
    std::vector<AVPacket*> m_packets;
};

class DirectDecoder {
public:
    // `threads` as libavcodec's thread_count (slice threads; 0 lets the library choose).
    DirectDecoder(int width, int height, int threads);
    ~DirectDecoder();
    DirectDecoder(const DirectDecoder&) = delete;
    DirectDecoder& operator=(const DirectDecoder&) = delete;

    bool ok() const { return m_ok; }
    // Decodes one frame; with toBgrx each picture is converted into the 32-bit buffer.
    void Decode(const AVPacket* packet, bool toBgrx);

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_out;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_converter = nullptr;
    bool m_ok = false;
};

}  // namespace vqx::bench
