#pragma once
// The picture sizes of the system, one row each: the coded size (padded for the codec where the picture is
// not a multiple of 16), the display size that the receivers show, the ResolutionCode that the stream header
// carries, the ResolutionIndex that selects it in CaptureConfig (0: no index selects it), and for the sender
// the position of its picture-size slider (-1: not offered), that position's text and its highest frame rate.

#include <cstddef>
#include <cstdint>

namespace vqx {

struct PictureSizes {
    std::int32_t codedWidth;
    std::int32_t codedHeight;
    std::int32_t displayWidth;
    std::int32_t displayHeight;
};

struct PictureSizeRow {
    std::int32_t resolutionIndex;
    std::uint8_t resolutionCode;
    PictureSizes sizes;
    int sliderPosition;
    const char16_t* label;
    int frameRateCeiling;
};

inline constexpr PictureSizeRow kPictureSizeRows[] = {
    {1, 0, {640, 480, 640, 480}, 0, u"640x480 (4:3)", 30},
    {2, 1, {800, 608, 800, 600}, 2, u"800x600 (4:3)", 30},
    {3, 2, {1024, 768, 1024, 768}, 3, u"1024x768 (4:3)", 24},
    {4, 4, {736, 480, 720, 480}, 1, u"720x480 (16:9)", 30},
    {0, 5, {736, 576, 720, 576}, -1, nullptr, 0},
    {5, 6, {1280, 720, 1280, 720}, 4, u"1280x720 (16:9)", 24},
    {6, 7, {1920, 1088, 1920, 1080}, 5, u"1920x1080 (16:9)", 10},
};
inline constexpr std::size_t kPictureSizeRowCount = sizeof kPictureSizeRows / sizeof kPictureSizeRows[0];

// The row of a ResolutionIndex (1 to 6), of a coded size, of a display size or of a slider position; nullptr
// when none has it.
const PictureSizeRow* RowForResolutionIndex(std::int32_t resolutionIndex);
const PictureSizeRow* RowForCodedSize(std::int32_t codedWidth, std::int32_t codedHeight);
const PictureSizeRow* RowForDisplaySize(std::int32_t displayWidth, std::int32_t displayHeight);
const PictureSizeRow* RowForSliderPosition(int position);

// The sizes of `resolutionIndex`; false (and `sizes` untouched) for an index that selects none.
bool LookupPictureSizes(std::int32_t resolutionIndex, PictureSizes& sizes);

}  // namespace vqx
