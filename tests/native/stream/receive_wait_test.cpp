/*
 * Checks that SplitReceiveWait turns a millisecond wait into whole seconds plus the leftover as
 * microseconds, across zero, the one-second boundary and the largest 32-bit value.
 */
#include "core/receive_wait.h"

#include <gtest/gtest.h>

namespace vqx::stream {
namespace {

TEST(ReceiveWait, SplitsIntoWholeSecondsAndMicroseconds) {
    struct Case {
        std::uint32_t ms;
        std::int32_t seconds;
        std::int32_t microseconds;
    };
    // For example, 1500 ms gives 1 second and 500 × 1000 = 500000 microseconds.
    const Case cases[] = {
        {0, 0, 0}, {100, 0, 100000}, {999, 0, 999000}, {1000, 1, 0}, {1500, 1, 500000}, {4294967295u, 4294967, 295000},
    };
    for (const Case& c : cases) {
        const ReceiveWait wait = SplitReceiveWait(c.ms);
        EXPECT_EQ(wait.seconds, c.seconds) << c.ms;
        EXPECT_EQ(wait.microseconds, c.microseconds) << c.ms;
    }
}

}  // namespace
}  // namespace vqx::stream
