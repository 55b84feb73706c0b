#pragma once
// A receive's waiting time in milliseconds as the whole seconds and remaining microseconds of a select()
// time-out.

#include <cstdint>

namespace vqx::stream {

struct ReceiveWait {
    std::int32_t seconds;
    std::int32_t microseconds;
};

constexpr ReceiveWait SplitReceiveWait(std::uint32_t timeoutMs) {
    return {static_cast<std::int32_t>(timeoutMs / 1000), static_cast<std::int32_t>((timeoutMs % 1000) * 1000)};
}

}  // namespace vqx::stream
