/*
 * Turns a frame duration in 100 ns units into encoder timing: whole frames per second, truncated,
 * choose the I-VOP distance and the frame rate written.
 */
#include "encoder_timing.h"

namespace vqx::codec {

namespace {

constexpr std::int64_t kOneSecond = 10000000;

int IVopDistanceFor(std::int64_t fps) {
    if (fps >= 10)
        return 8;
    if (fps >= 5)
        return 5;
    return 1;
}

double FrameRateFor(std::int64_t fps) {
    switch (fps) {
    case 2:
        // Powers of two from 2 to 32 get 0.001 added; other rates are kept as they are.
        return 2.001;
    case 4:
        return 4.001;
    case 8:
        return 8.001;
    case 16:
        return 16.001;
    case 32:
        return 32.001;
    default:
        return static_cast<double>(fps);
    }
}

}  // namespace

EncoderTiming EncoderTimingFromFrameTime(std::int64_t avgTimePerFrame) {
    EncoderTiming timing;
    // A zero, negative or one-second-or-longer duration leaves EncoderTiming's defaults.
    if (avgTimePerFrame > 0 && avgTimePerFrame < kOneSecond) {
        // E.g. 333333 gives 30 fps: distance 8, rate 30.0; 1250000 gives 8 fps: distance 5, rate
        // 8.001.
        const std::int64_t fps = kOneSecond / avgTimePerFrame;
        timing.iVopDistance = IVopDistanceFor(fps);
        timing.writesFrameRate = true;
        timing.frameRate = FrameRateFor(fps);
    }
    return timing;
}

}  // namespace vqx::codec
