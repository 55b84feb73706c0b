#pragma once
// The six positions of the picture-size slider, the frame-rate ceiling of each and the bit-rate step.

#include <cstdint>

namespace vqx {

struct PicturePosition {
    const char16_t* label;
    std::int32_t width;
    std::int32_t height;
    std::int32_t resolutionIndex;  // the function library's ResolutionIndex
    int frameRateCeiling;
};

constexpr int kPicturePositionCount = 6;
constexpr int kMaxFrameRate = 30;
constexpr std::uint32_t kBitrateStep = 1000000;

// The position's row; null outside 0 to 5.
const PicturePosition* LookupPicturePosition(int position);
// The position whose size is width x height; 0 when none is.
int PositionForSize(std::int32_t width, std::int32_t height);
// The ResolutionIndex that Start sends for a position; 1 (640x480) outside 0 to 5.
std::int32_t ResolutionIndexForPosition(int position);
// The highest frame rate of a position; 30 outside 0 to 5.
int FrameRateCeiling(int position);
// The frame-rate selection index after the ceiling of `position` is applied to `selectionIndex`
// (the frame rate is the index + 1): lowered to the ceiling when above it, else unchanged.
int CeiledFrameRateSelection(int position, int selectionIndex);

}  // namespace vqx
