/*
 * Checks how a key press turns into full-screen switches. Each case gives the pressed key, the
 * escape and full keys and the state before, then the expected switch count, the on values in
 * order and the state after. The cases cover the full key toggling, the escape key leaving only
 * from full screen, unrelated keys, equal keys and keys of 0.
 */
#include "core/hot_keys.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* name;
    int key;
    int escapeKey;
    int fullKey;
    int activeBefore;
    int count;
    int first;
    int second;
    int activeAfter;
};

class HotKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HotKeyTest, SwitchesInOrder) {
    const KeyCase& c = GetParam();
    int active = c.activeBefore;
    // active is passed by reference, so this call is what has to move activeBefore to activeAfter.
    const vqx::FullScreenSwitches s = vqx::SwitchesForKey(c.key, c.escapeKey, c.fullKey, active);
    ASSERT_EQ(s.count, c.count) << c.name;
    if (c.count > 0) EXPECT_EQ(s.on[0], c.first) << c.name;
    // Only as many on values as count announces are compared; with equal keys in full screen the
    // press both leaves and enters, giving 0 then 1 and ending in full screen again.
    if (c.count > 1) EXPECT_EQ(s.on[1], c.second) << c.name;
    EXPECT_EQ(active, c.activeAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyTest,
    ::testing::Values(KeyCase{"full key enters", 13, 27, 13, 0, 1, 1, 0, 1},
                      KeyCase{"full key leaves", 13, 27, 13, 1, 1, 0, 0, 0},
                      KeyCase{"escape leaves", 27, 27, 13, 1, 1, 0, 0, 0},
                      KeyCase{"escape in a window does nothing", 27, 27, 13, 0, 0, 0, 0, 0},
                      KeyCase{"another key does nothing", 65, 27, 13, 1, 0, 0, 0, 1},
                      KeyCase{"equal keys in full screen leave and enter again", 27, 27, 27, 1, 2, 0, 1, 1},
                      KeyCase{"equal keys in a window enter", 27, 27, 27, 0, 1, 1, 0, 1},
                      KeyCase{"keys of 0 after Open match no real key", 13, 0, 0, 1, 0, 0, 0, 1}));

}  // namespace
