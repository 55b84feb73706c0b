#include "core/stream_probe.h"

namespace vqx {
namespace {

constexpr int kDisplayWidthOffset = 84;
constexpr int kDisplayHeightOffset = 86;

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool ReadProbedDisplaySize(const std::uint8_t (&header)[kProbeBufferSize], int received, DisplaySize& size) {
    if (received < kDisplayHeightOffset + 2) return false;
    size.width = ReadU16(header + kDisplayWidthOffset);
    size.height = ReadU16(header + kDisplayHeightOffset);
    return true;
}

DisplaySize CodedSizeForDisplay(DisplaySize display) {
    struct Padding {
        DisplaySize display;
        DisplaySize coded;
    };
    static constexpr Padding kPadded[] = {
        {{800, 600}, {800, 608}},
        {{720, 480}, {736, 480}},
        {{720, 576}, {736, 576}},
        {{1920, 1080}, {1920, 1088}},
    };
    for (const Padding& p : kPadded)
        if (p.display.width == display.width && p.display.height == display.height) return p.coded;
    return display;
}

}  // namespace vqx
