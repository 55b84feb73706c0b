#pragma once
// The two counters that every send filter of the process shares.

#include <cstdint>

namespace vqx::stream {

// The next datagram sequence number (16 bits, wrapping); each call takes its own value.
std::uint16_t TakeDatagramSequence();

// The time-stamp accumulator (32 bits, wrapping).
std::uint32_t CurrentTimeStamp();
void AdvanceTimeStamp(std::uint32_t step);

}  // namespace vqx::stream
