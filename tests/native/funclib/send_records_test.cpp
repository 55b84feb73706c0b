/*
 * Checks the byte layout of the record BuildDeskCapSettings makes from a capture config, a 64-bit
 * window value and the picture sizes looked up for the config's resolution index, by copying 72
 * bytes out and reading each field at its offset.
 */
#include "core/desk_cap_settings.h"
#include "core/picture_sizes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(DeskCapSettingsTest, FieldsLandAtTheirOffsets) {
    const CaptureConfig capture{25, 1, 10, 20, 30, 40, 4};
    vqx::PictureSizes sizes{};
    ASSERT_TRUE(vqx::LookupPictureSizes(capture.resolutionIndex, sizes));
    const vqx::DeskCapSettings s = vqx::BuildDeskCapSettings(capture, 0x1122334455667788ull, sizes);

    unsigned char bytes[72];
    std::memcpy(bytes, &s, sizeof bytes);
    auto i32 = [&](int offset) {
        std::int32_t v;
        std::memcpy(&v, bytes + offset, 4);
        return v;
    };
    std::uint64_t window;
    std::memcpy(&window, bytes + 4, 8);
    EXPECT_EQ(i32(0), 1);
    EXPECT_EQ(window, 0x1122334455667788ull);
    for (int offset = 12; offset < 28; ++offset) EXPECT_EQ(bytes[offset], 0) << offset;
    // The six capture values appear in order from offset 28, then 1 where the config's last value
    // is 4, then the four sizes from the table row.
    const std::int32_t expected[] = {25, 1, 10, 20, 30, 40, 1, 736, 480, 720, 480};
    for (int k = 0; k < 11; ++k) EXPECT_EQ(i32(28 + 4 * k), expected[k]) << "offset " << 28 + 4 * k;
}

}  // namespace
