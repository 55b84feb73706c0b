/*
 * Derives the per-frame header values: a coded size's ResolutionCode and display size from the
 * picture-size table, and the time-stamp step.
 */
#include "core/frame_rules.h"

#include "core/picture_sizes.h"

namespace vqx::stream {
namespace {

constexpr std::uint8_t kOtherResolution = 255;
constexpr std::int64_t kOneSecond = 10000000;  // in 100 ns units

}  // namespace

Resolution ResolutionFor(std::int32_t codedWidth, std::int32_t codedHeight) {
    if (const PictureSizeRow* row = RowForCodedSize(codedWidth, codedHeight)) {
        return {row->resolutionCode, static_cast<std::uint16_t>(row->sizes.displayWidth),
                static_cast<std::uint16_t>(row->sizes.displayHeight)};
    }
    // An unlisted coded size is sent as its own display size, cast to 16 bits.
    return {kOtherResolution, static_cast<std::uint16_t>(codedWidth), static_cast<std::uint16_t>(codedHeight)};
}

std::uint32_t FrameStep(std::int64_t avgTimePerFrame) {
    if (avgTimePerFrame <= 0) {
        return 0;
    }
    // Integer division truncates: 333333 gives 30, 417083 gives 23, and any duration above one
    // second gives 0.
    return static_cast<std::uint32_t>(kOneSecond / avgTimePerFrame);
}

}  // namespace vqx::stream
