#pragma once
// The stream's port and multicast groups, shared by the network filters, the function library and both
// programs. Portable: no Windows headers.

#include <cstdint>

namespace vqx {

// The UDP port of the stream until a setting names another.
constexpr std::uint16_t kDefaultStreamPort = 20487;

// Group n is 239.192.19.(100 + n); the filters send to and listen on group 0 until a setting names another.
constexpr std::uint16_t kDefaultGroup = 0;

// Writes the dotted-decimal text of group `channel` into `out`, NUL-terminated and cut to its 16 bytes.
void FormatGroupAddress(std::uint16_t channel, char (&out)[16]);

}  // namespace vqx
