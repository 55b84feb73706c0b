/*
 * Checks a DeskCapSettings record against the limits, derives the frame period and frame size from
 * it, and places the trimmed window on the display area. The display area always starts at the
 * coded frame's top-left corner. TrimmedSource gives the source rectangle, and MapToDisplay scales
 * rectangles from that source onto the display area, flooring near edges and ceiling far ones.
 */
#include "core/capture_layout.h"

namespace vqx {

namespace {

// floor(value * numerator / denominator) and its ceiling, for a positive denominator.
std::int64_t ScaleDown(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t product = value * numerator;
    std::int64_t q = product / denominator;
    // C++ division truncates toward zero, so a negative inexact quotient comes out one too high.
    // For -5 / 2 the quotient is -2 and the remainder -1 is nonzero, so q becomes -3, the floor of
    // -2.5; ScaleUp mirrors this for positive quotients.
    if (product % denominator != 0 && product < 0) --q;
    return q;
}

std::int64_t ScaleUp(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t product = value * numerator;
    std::int64_t q = product / denominator;
    if (product % denominator != 0 && product > 0) ++q;
    return q;
}

}  // namespace

DeskCapSettings DefaultDeskCapSettings() {
    DeskCapSettings s{};
    s.reserved0 = 1;
    s.frameRate = 15;
    s.reserved52 = 1;
    s.codedWidth = 1280;
    s.codedHeight = 720;
    s.displayWidth = 1280;
    s.displayHeight = 720;
    return s;
}

bool IsUsableDeskCapSettings(const DeskCapSettings& s) {
    if (s.frameRate < 1 || s.frameRate > kDeskCapMaxFrameRate) return false;
    if (s.codedWidth < 1 || s.codedWidth > kDeskCapMaxSide || s.codedHeight < 1 || s.codedHeight > kDeskCapMaxSide)
        return false;
    if (s.displayWidth < 1 || s.displayWidth > s.codedWidth || s.displayHeight < 1 ||
        s.displayHeight > s.codedHeight)
        return false;
    return s.trimLeft >= 0 && s.trimTop >= 0 && s.trimRight >= 0 && s.trimBottom >= 0;
}

// The division truncates: 15 fps gives 10000000 / 15 = 666666, so frame k starts at 666666 x k.
std::int64_t FramePeriod(std::int32_t frameRate) { return 10000000 / frameRate; }

std::uint32_t FrameBytes(const DeskCapSettings& s) {
    // Unsigned 32-bit is enough for usable records: the largest, 8192 x 8192 x 4, is 268435456.
    // The default 1280 x 720 gives 3686400.
    return static_cast<std::uint32_t>(s.codedWidth) * static_cast<std::uint32_t>(s.codedHeight) * 4u;
}

CaptureRect DisplayArea(const DeskCapSettings& s) { return CaptureRect{0, 0, s.displayWidth, s.displayHeight}; }

CaptureRect TrimmedSource(const CaptureRect& frame, const DeskCapSettings& s) {
    // Widened so that trims near the int32 range cannot overflow.
    const std::int64_t left = static_cast<std::int64_t>(frame.left) + s.trimLeft;
    const std::int64_t top = static_cast<std::int64_t>(frame.top) + s.trimTop;
    const std::int64_t right = static_cast<std::int64_t>(frame.right) - s.trimRight;
    const std::int64_t bottom = static_cast<std::int64_t>(frame.bottom) - s.trimBottom;
    // An empty result keeps the frame's top-left corner, so callers get a zero-size rectangle at a
    // defined spot.
    if (right <= left || bottom <= top) return CaptureRect{frame.left, frame.top, frame.left, frame.top};
    return CaptureRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                       static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

CaptureRect MapToDisplay(const CaptureRect& object, const CaptureRect& source, const CaptureRect& display) {
    // An empty source would make sw or sh zero, the denominator of every scale below, so
    // everything maps to an empty rectangle at the display's corner.
    if (source.IsEmpty()) return CaptureRect{display.left, display.top, display.left, display.top};
    const std::int64_t sw = source.Width(), sh = source.Height();
    const std::int64_t dw = display.Width(), dh = display.Height();
    CaptureRect r{};
    // Example: a 1920-wide source shown 1280 wide maps an object spanning 3 to 4 to left floor(3 x
    // 1280 / 1920) = 2 and right ceil(4 x 1280 / 1920) = 3, still one pixel wide.
    r.left = static_cast<std::int32_t>(display.left + ScaleDown(object.left - source.left, dw, sw));
    r.top = static_cast<std::int32_t>(display.top + ScaleDown(object.top - source.top, dh, sh));
    r.right = static_cast<std::int32_t>(display.left + ScaleUp(object.right - source.left, dw, sw));
    r.bottom = static_cast<std::int32_t>(display.top + ScaleUp(object.bottom - source.top, dh, sh));
    return r;
}

}  // namespace vqx
