#include "core/picture_positions.h"

#include "vqxFuncLibRecords.h"

namespace vqx {

namespace {

constexpr PicturePosition kPositions[kPicturePositionCount] = {
    {u"640x480 (4:3)", 640, 480, VQX_RESOLUTION_640X480, 30},
    {u"720x480 (16:9)", 720, 480, VQX_RESOLUTION_720X480, 30},
    {u"800x600 (4:3)", 800, 600, VQX_RESOLUTION_800X600, 30},
    {u"1024x768 (4:3)", 1024, 768, VQX_RESOLUTION_1024X768, 24},
    {u"1280x720 (16:9)", 1280, 720, VQX_RESOLUTION_1280X720, 24},
    {u"1920x1080 (16:9)", 1920, 1080, VQX_RESOLUTION_1920X1080, 10},
};

}  // namespace

const PicturePosition* LookupPicturePosition(int position) {
    if (position < 0 || position >= kPicturePositionCount)
        return nullptr;
    return &kPositions[position];
}

int PositionForSize(std::int32_t width, std::int32_t height) {
    for (int i = 0; i < kPicturePositionCount; ++i) {
        if (kPositions[i].width == width && kPositions[i].height == height)
            return i;
    }
    return 0;
}

std::int32_t ResolutionIndexForPosition(int position) {
    const PicturePosition* row = LookupPicturePosition(position);
    return row ? row->resolutionIndex : VQX_RESOLUTION_640X480;
}

int FrameRateCeiling(int position) {
    const PicturePosition* row = LookupPicturePosition(position);
    return row ? row->frameRateCeiling : kMaxFrameRate;
}

int CeiledFrameRateSelection(int position, int selectionIndex) {
    const int ceiling = FrameRateCeiling(position);
    return selectionIndex + 1 > ceiling ? ceiling - 1 : selectionIndex;
}

}  // namespace vqx
