// The send filter's socket-class rule and the socket classes' group rule, side by side: they agree on 239 and
// differ on 224, 232 and 233.
#include "core/multicast_rules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct OctetCase {
    int firstOctet;
    bool multicastSocket;
    bool streamGroup;
};

class MulticastRulesTest : public ::testing::TestWithParam<OctetCase> {};

TEST_P(MulticastRulesTest, EachRuleTakesItsOwnFirstOctets) {
    const OctetCase& c = GetParam();
    const std::uint8_t octets[4] = {static_cast<std::uint8_t>(c.firstOctet), 192, 19, 100};
    std::uint32_t networkOrder = 0;
    std::memcpy(&networkOrder, octets, sizeof networkOrder);
    const std::uint8_t first = vqx::stream::FirstOctet(networkOrder);
    EXPECT_EQ(first, c.firstOctet);
    EXPECT_EQ(vqx::stream::SendsThroughMulticastSocket(first), c.multicastSocket) << c.firstOctet;
    EXPECT_EQ(vqx::stream::IsStreamGroup(first), c.streamGroup) << c.firstOctet;
}

INSTANTIATE_TEST_SUITE_P(Octets, MulticastRulesTest,
                         ::testing::Values(OctetCase{239, true, true}, OctetCase{224, true, false},
                                           OctetCase{232, true, false}, OctetCase{233, true, false},
                                           OctetCase{225, false, false}, OctetCase{238, false, false},
                                           OctetCase{240, false, false}, OctetCase{127, false, false},
                                           OctetCase{192, false, false}, OctetCase{0, false, false},
                                           // inet_addr's INADDR_NONE for a text that does not parse
                                           OctetCase{255, false, false}));

}  // namespace
