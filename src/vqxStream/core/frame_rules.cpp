#include "core/frame_rules.h"

namespace vqx::stream {
namespace {

struct ResolutionRow {
    std::int32_t codedWidth;
    std::int32_t codedHeight;
    Resolution resolution;
};

constexpr ResolutionRow kResolutions[] = {
    {640, 480, {0, 640, 480}},    {800, 608, {1, 800, 600}},   {1024, 768, {2, 1024, 768}},
    {736, 480, {4, 720, 480}},    {736, 576, {5, 720, 576}},   {1280, 720, {6, 1280, 720}},
    {1920, 1088, {7, 1920, 1080}},
};

constexpr std::uint8_t kOtherResolution = 255;
constexpr std::int64_t kOneSecond = 10000000;  // in 100 ns units

}  // namespace

Resolution ResolutionFor(std::int32_t codedWidth, std::int32_t codedHeight) {
    for (const ResolutionRow& row : kResolutions) {
        if (row.codedWidth == codedWidth && row.codedHeight == codedHeight) {
            return row.resolution;
        }
    }
    return {kOtherResolution, static_cast<std::uint16_t>(codedWidth), static_cast<std::uint16_t>(codedHeight)};
}

std::uint32_t FrameStep(std::int64_t avgTimePerFrame) {
    if (avgTimePerFrame <= 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(kOneSecond / avgTimePerFrame);
}

}  // namespace vqx::stream
