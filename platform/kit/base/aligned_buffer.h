#pragma once
// The kit's aligned buffer: 64-byte aligned memory for frames.

#include <cstddef>

namespace vqx::kit {

constexpr std::size_t kBufferAlignment = 64;

// n bytes aligned to kBufferAlignment; none (nullptr) for n of 0 or less, or when memory runs out.
void* AlignedAlloc(long long n);

// Releases a buffer from AlignedAlloc; nullptr is ignored.
void AlignedFree(void* buffer);

}  // namespace vqx::kit
