#pragma once
// The encoder's key-frame interval and stream frame rate from the input's frame time.

#include <cstdint>

namespace vqx::codec {

struct EncoderTiming {
    int iVopDistance = 8;
    bool writesFrameRate = false;  // false: the coder keeps the frame rate it has
    double frameRate = 0.0;
};

// avgTimePerFrame in 100 ns units. Above 0 and below one second: fps = 10000000 / T truncated, distance
// 8 from 10 fps, 5 from 5 fps, else 1; the frame rate is fps, or 2.001, 4.001, 8.001, 16.001, 32.001 for
// 2, 4, 8, 16, 32. Otherwise (0, negative, one second or more): distance 8 and no frame rate.
EncoderTiming EncoderTimingFromFrameTime(std::int64_t avgTimePerFrame);

}  // namespace vqx::codec
