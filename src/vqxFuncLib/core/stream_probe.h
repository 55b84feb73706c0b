#pragma once
// What the receive side learns from the first datagram of a stream: the display size, and from it the
// coded size of the sender's chain.

#include <cstddef>
#include <cstdint>

#include "core/datagram_format.h"

namespace vqx {

constexpr std::size_t kProbeBufferSize = stream::kHeaderSize;  // one datagram header

struct DisplaySize {
    std::uint16_t width;
    std::uint16_t height;
};

// The display size of a received header; false when the datagram (`received` bytes) was too short to
// carry it, so no size is taken from bytes that no datagram wrote.
bool ReadProbedDisplaySize(const std::uint8_t (&header)[kProbeBufferSize], int received, DisplaySize& size);

// The coded size of a display size by the picture-size table (a size that no row shows stays unchanged).
DisplaySize CodedSizeForDisplay(DisplaySize display);

}  // namespace vqx
