#pragma once
// The wall clock both stations share (they run on one machine), and the test picture's counter on it:
// the counter is the number of 40 ms ticks, so a receiver can tell when a picture it shows was painted.
// A painter may add an offset to it, so that receivers tell the pictures of two senders apart.
#include <windows.h>

#include <cstdint>

#include "test_picture.h"

namespace e2e {

constexpr std::uint64_t kCounterTickMs = 40;

inline std::uint64_t NowMs() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000;
}

// Milliseconds from the clock's epoch (1601) to the Unix epoch, for times that scripts write (date +%s%3N).
constexpr std::uint64_t kUnixEpochMs = 11644473600000;

inline std::uint32_t CounterAt(std::uint64_t ms, std::uint32_t offset = 0) {
    return static_cast<std::uint32_t>(ms / kCounterTickMs + offset) & vqx::test::kCounterMask;
}

// The clock's counter of a picture painted with `offset`.
inline std::uint32_t ClockCounter(std::uint32_t painted, std::uint32_t offset) {
    return (painted - offset) & vqx::test::kCounterMask;
}

// The time a counter was painted, taken as the latest tick at or before `now` that carries it.
inline std::uint64_t PaintTime(std::uint32_t counter, std::uint64_t now) {
    const std::uint64_t tick = now / kCounterTickMs;
    const std::uint64_t behind = (tick - counter) & vqx::test::kCounterMask;
    return (tick - behind) * kCounterTickMs;
}

}  // namespace e2e
