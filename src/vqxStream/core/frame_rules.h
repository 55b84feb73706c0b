#pragma once
// Per-frame values of the stream header: the resolution code of a coded size and the time-stamp step.

#include <cstdint>

namespace vqx::stream {

struct Resolution {
    std::uint8_t code;  // ResolutionCode
    std::uint16_t displayWidth;
    std::uint16_t displayHeight;
};

// ResolutionCode and display size of a coded picture size; 255 and the coded size for any other size.
Resolution ResolutionFor(std::int32_t codedWidth, std::int32_t codedHeight);

// Whole frames per second of a frame duration in 100 ns units; 0 for a duration of 0 or below.
std::uint32_t FrameStep(std::int64_t avgTimePerFrame);

}  // namespace vqx::stream
