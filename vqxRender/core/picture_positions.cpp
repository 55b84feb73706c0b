/*
 * Maps slider positions to rows of the picture-size table and derives each row's resolution index
 * and frame-rate ceiling.
 */
#include "core/picture_positions.h"

#include "vqxFuncLibRecords.h"

namespace vqx {

const PictureSizeRow* LookupPicturePosition(int position) { return RowForSliderPosition(position); }

int PositionForSize(std::int32_t width, std::int32_t height) {
    const PictureSizeRow* row = RowForDisplaySize(width, height);
    // A row with a negative sliderPosition is not offered, so its size falls back to position 0,
    // as an unknown size does.
    return row && row->sliderPosition >= 0 ? row->sliderPosition : 0;
}

std::int32_t ResolutionIndexForPosition(int position) {
    const PictureSizeRow* row = LookupPicturePosition(position);
    return row ? row->resolutionIndex : VQX_RESOLUTION_640X480;
}

int FrameRateCeiling(int position) {
    const PictureSizeRow* row = LookupPicturePosition(position);
    return row ? row->frameRateCeiling : kMaxFrameRate;
}

int CeiledFrameRateSelection(int position, int selectionIndex) {
    const int ceiling = FrameRateCeiling(position);
    // The index is the frame rate minus one: with a ceiling of 15, index 29 (30 fps) becomes 14,
    // while index 10 stays.
    return selectionIndex + 1 > ceiling ? ceiling - 1 : selectionIndex;
}

}  // namespace vqx
