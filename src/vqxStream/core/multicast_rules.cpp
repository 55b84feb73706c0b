/*
 * Implements the two first-octet multicast rules. FirstOctet reads the lowest-addressed byte,
 * which for a network-order address is the first dotted number on any host.
 */
#include "core/multicast_rules.h"

#include <cstring>

namespace vqx::stream {

std::uint8_t FirstOctet(std::uint32_t networkOrderAddress) {
    std::uint8_t octets[4];
    std::memcpy(octets, &networkOrderAddress, sizeof octets);
    return octets[0];
}

bool SendsThroughMulticastSocket(std::uint8_t firstOctet) {
    return firstOctet == 224 || firstOctet == 232 || firstOctet == 233 || firstOctet == 239;
}

bool IsStreamGroup(std::uint8_t firstOctet) { return firstOctet == 239; }

}  // namespace vqx::stream
