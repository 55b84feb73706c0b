/*
 * Collects what a frame sender emits as owned byte vectors. It also reads and writes little-endian
 * 16- and 32-bit fields at byte offsets in them, so tests can both inspect and forge datagrams.
 * PatternFrame makes reproducible frame contents to send.
 */
#pragma once
// Test helpers: a send function that keeps every datagram, and field readers for them.

#include <cstdint>
#include <cstring>
#include <vector>

namespace vqx::stream::test {

using Datagram = std::vector<std::uint8_t>;

struct DatagramCapture {
    std::vector<Datagram> datagrams;
    void operator()(const std::uint8_t* data, int length) { datagrams.emplace_back(data, data + length); }
};

// The low byte comes first, so the bytes 0x34 0x12 read as 0x1234. U32 joins two such halves, the
// lower one first.
inline std::uint16_t U16(const Datagram& d, std::size_t at) { return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8); }
inline std::uint32_t U32(const Datagram& d, std::size_t at) {
    return U16(d, at) | static_cast<std::uint32_t>(U16(d, at + 2)) << 16;
}
inline void Put16(Datagram& d, std::size_t at, std::uint16_t v) {
    d[at] = static_cast<std::uint8_t>(v);
    d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(Datagram& d, std::size_t at, std::uint32_t v) {
    Put16(d, at, static_cast<std::uint16_t>(v));
    Put16(d, at + 2, static_cast<std::uint16_t>(v >> 16));
}

inline std::vector<std::uint8_t> PatternFrame(std::size_t length, std::uint8_t seed = 1) {
    std::vector<std::uint8_t> frame(length);
    for (std::size_t i = 0; i < length; ++i) {
        // 131 is odd, so the 256 indexes of each aligned block get distinct bytes. The i >> 8 term
        // shifts later blocks, and the seed tells frames apart.
        frame[i] = static_cast<std::uint8_t>(i * 131 + seed + (i >> 8));
    }
    return frame;
}

}  // namespace vqx::stream::test
