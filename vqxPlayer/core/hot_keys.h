#pragma once
// What one key press does to full-screen mode: two tests, both made for every key.

namespace vqx {

struct FullScreenSwitches {
    int count;  // 0 to 2
    int on[2];  // the state each switch enters, in order
};

// The escape key leaves full-screen mode when it is on; then the full-screen key toggles it. Updates
// `fullScreenActive` as the switches do.
FullScreenSwitches SwitchesForKey(int key, int escapeKey, int fullKey, int& fullScreenActive);

}  // namespace vqx
