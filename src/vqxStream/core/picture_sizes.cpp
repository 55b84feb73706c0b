/*
 * Looks up rows of the fixed picture-size table by a linear search. Each lookup returns the first
 * row its test matches, or nullptr. For example, RowForCodedSize(736, 480) finds the row with code
 * 4 and display size 720x480.
 */
#include "core/picture_sizes.h"

namespace vqx {

namespace {

template <class Match>
const PictureSizeRow* FindRow(Match match) {
    for (std::size_t i = 0; i < kPictureSizeRowCount; ++i)
        if (match(kPictureSizeRows[i])) return &kPictureSizeRows[i];
    return nullptr;
}

}  // namespace

const PictureSizeRow* RowForResolutionIndex(std::int32_t resolutionIndex) {
    // Index 0 marks a row that no index selects, so it must not match the 736x576 row.
    if (resolutionIndex == 0) return nullptr;
    return FindRow([&](const PictureSizeRow& row) { return row.resolutionIndex == resolutionIndex; });
}

const PictureSizeRow* RowForCodedSize(std::int32_t codedWidth, std::int32_t codedHeight) {
    return FindRow([&](const PictureSizeRow& row) {
        return row.sizes.codedWidth == codedWidth && row.sizes.codedHeight == codedHeight;
    });
}

const PictureSizeRow* RowForDisplaySize(std::int32_t displayWidth, std::int32_t displayHeight) {
    return FindRow([&](const PictureSizeRow& row) {
        return row.sizes.displayWidth == displayWidth && row.sizes.displayHeight == displayHeight;
    });
}

const PictureSizeRow* RowForSliderPosition(int position) {
    // A negative position would match the row marked -1, which is not offered.
    if (position < 0) return nullptr;
    return FindRow([&](const PictureSizeRow& row) { return row.sliderPosition == position; });
}

bool LookupPictureSizes(std::int32_t resolutionIndex, PictureSizes& sizes) {
    const PictureSizeRow* row = RowForResolutionIndex(resolutionIndex);
    if (!row) return false;
    // Copies all four sizes. On failure, sizes is left as it was.
    sizes = row->sizes;
    return true;
}

}  // namespace vqx
