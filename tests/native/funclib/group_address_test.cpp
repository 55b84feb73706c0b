/*
 * Checks that FormatGroupAddress writes a fixed dotted prefix ending in 100 plus the channel. For
 * channel 65535 the sum 65635 is cut to 6563, so the 15 characters and the terminator exactly fill
 * 16 bytes.
 */
#include "core/group_address.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct GroupCase {
    std::uint16_t channel;
    const char* text;
};

class GroupAddressTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupAddressTest, FormatsTheGroupText) {
    char out[16];
    // The 'x' fill makes a missing terminator visible, because the x's would then run on into the
    // compared text.
    std::memset(out, 'x', sizeof out);
    vqx::FormatGroupAddress(GetParam().channel, out);
    EXPECT_STREQ(out, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Channels, GroupAddressTest,
                         ::testing::Values(GroupCase{0, "239.192.19.100"}, GroupCase{2, "239.192.19.102"},
                                           GroupCase{15, "239.192.19.115"},
                                           // Out of the group range the text still ends inside its 16 bytes.
                                           GroupCase{65535, "239.192.19.6563"}));

}  // namespace
