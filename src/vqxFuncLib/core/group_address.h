#pragma once
// The channels of the function library's network records: groups 0 to 15 of the stream (their port and
// addresses come from the stream library) and the unicast channel.

#include <cstdint>

#include "vqxStreamDefaults.h"

namespace vqx {

constexpr std::uint16_t kSingleReceiverChannel = 255;

}  // namespace vqx
