#include <climits>

#include "core/pixel_conversions.h"

namespace vqx::colorconv {
namespace {

// Rows of 4-byte pixels must stay addressable with an int.
bool Usable(FrameGeometry frame) { return frame.width > 0 && frame.height > 0 && frame.width <= INT_MAX / 4; }

std::size_t Area(FrameGeometry frame) {
    return static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
}

}  // namespace

std::size_t RgbFrameBytes(kit::BgrLayout layout, FrameGeometry frame) {
    return Usable(frame) ? Area(frame) * kit::BytesPerPixel(layout) : 0;
}

std::size_t Yuv420OutputBytes(FrameGeometry frame) {
    if (!Usable(frame)) {
        return 0;
    }
    // V starts at w*h + w*h/4 and holds floor(h/2) rows of floor(w/2).
    const std::size_t chroma = static_cast<std::size_t>(frame.width / 2) * static_cast<std::size_t>(frame.height / 2);
    return chroma == 0 ? 0 : Area(frame) + Area(frame) / 4 + chroma;
}

std::size_t Yuv420InputBytes(FrameGeometry frame) {
    if (!Usable(frame)) {
        return 0;
    }
    const std::size_t chroma = static_cast<std::size_t>((frame.width + 1) / 2) *
                               static_cast<std::size_t>((frame.height + 1) / 2);
    return Area(frame) + 2 * chroma;
}

std::size_t Rgb32FrameBytes(FrameGeometry frame) { return Usable(frame) ? Area(frame) * 4 : 0; }

}  // namespace vqx::colorconv
