#pragma once
// Multicast group addresses of the stream: group n is 239.192.19.(100 + n).

#include <cstdint>

namespace vqx {

constexpr std::uint16_t kDefaultStreamPort = 20487;
constexpr std::uint16_t kSingleReceiverChannel = 255;

// Writes the dotted-decimal text of group `channel` into `out`, NUL-terminated and cut to its 16 bytes.
void FormatGroupAddress(std::uint16_t channel, char (&out)[16]);

}  // namespace vqx
