/*
 * Checks which network adapters are offered and how the window list splits its width into columns
 * of 2, 4, 2 and 2 tenths, rounded down.
 */
#include "core/adapter_filter.h"
#include "core/window_list_columns.h"

#include <gtest/gtest.h>

namespace {

TEST(AdapterFilterTest, OffersOnlyAdaptersWhoseFirstAddressIsInUse) {
    EXPECT_TRUE(vqx::IsOfferedAdapter("198.18.0.1", 5));
    EXPECT_FALSE(vqx::IsOfferedAdapter("0.0.0.0", 5));
    EXPECT_FALSE(vqx::IsOfferedAdapter("198.18.0.1", 0));
    EXPECT_TRUE(vqx::IsOfferedAdapter("0.0.0.01", 1));
}

TEST(WindowListColumnsTest, SplitsTheWidthTwoFourTwoTwo) {
    const int widths500[] = {100, 200, 100, 100};
    // 318 x 2 / 10 = 63.6 and 318 x 4 / 10 = 127.2 round down to 63 and 127.
    const int widths318[] = {63, 127, 63, 63};
    for (int c = 0; c < vqx::kWindowListColumnCount; ++c) {
        EXPECT_EQ(vqx::WindowListColumnWidth(c, 500), widths500[c]);
        EXPECT_EQ(vqx::WindowListColumnWidth(c, 318), widths318[c]);
    }
}

}  // namespace
