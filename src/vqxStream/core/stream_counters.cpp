/*
 * Holds the process-wide sequence and time-stamp counters as atomics, so concurrent send filters
 * each take a distinct sequence value. Relaxed order keeps each update atomic without ordering any
 * other memory.
 */
#include "core/stream_counters.h"

#include <atomic>

namespace vqx::stream {
namespace {

std::atomic<std::uint16_t> datagramSequence{0};
std::atomic<std::uint32_t> timeStampAccumulator{0};

}  // namespace

std::uint16_t TakeDatagramSequence() { return datagramSequence.fetch_add(1, std::memory_order_relaxed); }

std::uint32_t CurrentTimeStamp() { return timeStampAccumulator.load(std::memory_order_relaxed); }

void AdvanceTimeStamp(std::uint32_t step) { timeStampAccumulator.fetch_add(step, std::memory_order_relaxed); }

}  // namespace vqx::stream
