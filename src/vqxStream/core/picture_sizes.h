#pragma once
// The picture sizes of the system: for each coded size (padded for the codec where the picture is not a
// multiple of 16) the display size that the receivers show, the ResolutionCode that the stream header
// carries, and the ResolutionIndex that selects it in CaptureConfig (0: no index selects it).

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
};

extern const PictureSizeRow kPictureSizeRows[];
extern const std::size_t kPictureSizeRowCount;

// The row of a ResolutionIndex (1 to 6), of a coded size, or of a display size; nullptr when none has it.
const PictureSizeRow* RowForResolutionIndex(std::int32_t resolutionIndex);
const PictureSizeRow* RowForCodedSize(std::int32_t codedWidth, std::int32_t codedHeight);
const PictureSizeRow* RowForDisplaySize(std::int32_t displayWidth, std::int32_t displayHeight);

// The sizes of `resolutionIndex`; false (and `sizes` untouched) for an index that selects none.
bool LookupPictureSizes(std::int32_t resolutionIndex, PictureSizes& sizes);

}  // namespace vqx
