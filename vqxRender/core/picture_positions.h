#pragma once
// The positions of the picture-size slider (the rows of the picture-size table that the sender offers), the
// frame-rate ceiling of each and the bit-rate step.

#include <cstdint>

#include "core/picture_sizes.h"

namespace vqx {

constexpr int PicturePositionCount() {
    int count = 0;
    for (const PictureSizeRow& row : kPictureSizeRows)
        if (row.sliderPosition >= 0) ++count;
    return count;
}

constexpr int kPicturePositionCount = PicturePositionCount();
constexpr int kMaxFrameRate = 30;
constexpr std::uint32_t kBitrateStep = 1000000;

// The position's row (its label, display size, ResolutionIndex and ceiling); null outside 0 to 5.
const PictureSizeRow* LookupPicturePosition(int position);
// The position whose display size is width x height; 0 when none is.
int PositionForSize(std::int32_t width, std::int32_t height);
// The ResolutionIndex that Start sends for a position; 1 (640x480) outside 0 to 5.
std::int32_t ResolutionIndexForPosition(int position);
// The highest frame rate of a position; 30 outside 0 to 5.
int FrameRateCeiling(int position);
// The frame-rate selection index after the ceiling of `position` is applied to `selectionIndex`
// (the frame rate is the index + 1): lowered to the ceiling when above it, else unchanged.
int CeiledFrameRateSelection(int position, int selectionIndex);

}  // namespace vqx
