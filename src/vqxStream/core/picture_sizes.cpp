#include "core/picture_sizes.h"

namespace vqx {

const PictureSizeRow kPictureSizeRows[] = {
    {1, 0, {640, 480, 640, 480}},     {2, 1, {800, 608, 800, 600}}, {3, 2, {1024, 768, 1024, 768}},
    {4, 4, {736, 480, 720, 480}},     {0, 5, {736, 576, 720, 576}}, {5, 6, {1280, 720, 1280, 720}},
    {6, 7, {1920, 1088, 1920, 1080}},
};
const std::size_t kPictureSizeRowCount = sizeof kPictureSizeRows / sizeof kPictureSizeRows[0];

namespace {

template <class Match>
const PictureSizeRow* FindRow(Match match) {
    for (std::size_t i = 0; i < kPictureSizeRowCount; ++i)
        if (match(kPictureSizeRows[i])) return &kPictureSizeRows[i];
    return nullptr;
}

}  // namespace

const PictureSizeRow* RowForResolutionIndex(std::int32_t resolutionIndex) {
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

bool LookupPictureSizes(std::int32_t resolutionIndex, PictureSizes& sizes) {
    const PictureSizeRow* row = RowForResolutionIndex(resolutionIndex);
    if (!row) return false;
    sizes = row->sizes;
    return true;
}

}  // namespace vqx
