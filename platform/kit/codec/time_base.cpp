/*
 * Turns a frame rate into ticks per second and ticks per frame: exact fractions for whole rates
 * and the two 1001-based rates, millisecond precision otherwise.
 */
#include "time_base.h"

#include <climits>
#include <cmath>

namespace vqx::kit {

bool TimeBaseFromFrameRate(double frameRate, TimeBase* timeBase) {
    if (timeBase == nullptr || !std::isfinite(frameRate) || !(frameRate > 0.0))
        return false;
    // 25.0 gives {25, 1}.
    if (frameRate == std::floor(frameRate)) {
        if (frameRate > INT_MAX)
            return false;
        *timeBase = {static_cast<int>(frameRate), 1};
        return true;
    }
    if (frameRate >= 23.976 && frameRate < 24.0) {
        *timeBase = {24000, 1001};
        return true;
    }
    if (frameRate >= 29.97 && frameRate < 30.0) {
        *timeBase = {30000, 1001};
        return true;
    }
    // 12.5 gives 12500 ticks and {12500, 1000}; a rate below 0.001 truncates to 0 and is refused.
    const double ticks = std::trunc(frameRate * 1000.0);
    if (ticks < 1.0 || ticks > INT_MAX)
        return false;
    *timeBase = {static_cast<int>(ticks), 1000};
    return true;
}

}  // namespace vqx::kit
