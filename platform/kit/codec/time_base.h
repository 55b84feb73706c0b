#pragma once
// The coder's time base from a frame rate.

namespace vqx::kit {

// VOP time resolution (ticks per second) and ticks per frame.
struct TimeBase {
    int resolution = 0;
    int increment = 0;
};

// A whole rate r gives r/1; 23.976 to below 24 gives 24000/1001; 29.97 to below 30 gives 30000/1001;
// any other rate gives (r x 1000, truncated)/1000. False (nothing written) for a rate that is not
// above 0, not finite, below 0.001 or beyond the integer range.
bool TimeBaseFromFrameRate(double frameRate, TimeBase* timeBase);

}  // namespace vqx::kit
