/*
 * Applies the escape test, then the full-screen test, recording each state entered, so a key bound
 * to both leaves full-screen and re-enters it: count 2, on {0, 1}.
 */
#include "core/hot_keys.h"

namespace vqx {

FullScreenSwitches SwitchesForKey(int key, int escapeKey, int fullKey, int& fullScreenActive) {
    FullScreenSwitches switches{};
    if (key == escapeKey && fullScreenActive) {
        fullScreenActive = 0;
        switches.on[switches.count++] = 0;
    }
    if (key == fullKey) {
        fullScreenActive = !fullScreenActive;
        switches.on[switches.count++] = fullScreenActive;
    }
    return switches;
}

}  // namespace vqx
