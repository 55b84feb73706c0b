#pragma once
// Which network adapters the multicast adapter list offers.

#include <cstdint>

namespace vqx {

// An adapter is offered when its first address is in use: a context value other than 0 and an address
// other than "0.0.0.0" (a disconnected adapter).
bool IsOfferedAdapter(const char* firstAddress, std::uint32_t firstAddressContext);

}  // namespace vqx
