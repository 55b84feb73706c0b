/*
 * Hands out heap memory whose address is a multiple of kBufferAlignment by over-allocating with
 * malloc and rounding up. The raw malloc pointer sits in the pointer-sized slot just below the
 * returned address, where AlignedFree reads it back to release the block.
 */
#include "aligned_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vqx::kit {

// The block from malloc is kept just in front of the aligned address.
void* AlignedAlloc(long long n) {
    constexpr std::size_t kHeader = sizeof(void*);
    // The limit keeps n, plus the rounding slack and the header slot, from wrapping size_t.
    if (n <= 0 || static_cast<unsigned long long>(n) > SIZE_MAX - kBufferAlignment - kHeader) {
        return nullptr;
    }
    void* block = std::malloc(static_cast<std::size_t>(n) + kBufferAlignment + kHeader);
    if (block == nullptr) {
        return nullptr;
    }
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block) + kHeader;
    // Rounds up to the next multiple: a block at 0x1008 gives start 0x1010 and aligned 0x1040, so
    // the pointer is stored at 0x1038, still inside the block.
    std::uintptr_t aligned = (start + kBufferAlignment - 1) & ~static_cast<std::uintptr_t>(kBufferAlignment - 1);
    void* result = reinterpret_cast<void*>(aligned);
    std::memcpy(static_cast<unsigned char*>(result) - kHeader, &block, sizeof block);
    return result;
}

void AlignedFree(void* buffer) {
    if (buffer == nullptr) {
        return;
    }
    void* block;
    std::memcpy(&block, static_cast<unsigned char*>(buffer) - sizeof(void*), sizeof block);
    std::free(block);
}

}  // namespace vqx::kit
