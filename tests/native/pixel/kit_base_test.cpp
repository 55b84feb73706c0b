/*
 * Tests the kit's start-up pieces. InitCpuVariant must select the widest variant
 * CpuVariantAvailable reports, Avx2 before Sse2 before Scalar, and a second call must keep that
 * choice. AlignedAlloc must give null for zero or negative sizes, and otherwise memory aligned to
 * kBufferAlignment that can be written in full and passed to AlignedFree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kit/base/aligned_buffer.h"
#include "kit/base/cpu_variant.h"

namespace {

using vqx::kit::CpuVariant;

TEST(KitStartUpTest, ChoosesTheWidestFormTheProcessorHasAndKeepsIt) {
    vqx::kit::InitCpuVariant();
    const CpuVariant best = vqx::kit::CpuVariantAvailable(CpuVariant::Avx2)   ? CpuVariant::Avx2
                            : vqx::kit::CpuVariantAvailable(CpuVariant::Sse2) ? CpuVariant::Sse2
                                                                               : CpuVariant::Scalar;
    EXPECT_EQ(vqx::kit::ActiveCpuVariant(), best);
    vqx::kit::InitCpuVariant();
    EXPECT_EQ(vqx::kit::ActiveCpuVariant(), best);
    EXPECT_TRUE(vqx::kit::CpuVariantAvailable(CpuVariant::Scalar));
}

TEST(KitAlignedBufferTest, GivesNoneForNoBytes) {
    EXPECT_EQ(vqx::kit::AlignedAlloc(0), nullptr);
    EXPECT_EQ(vqx::kit::AlignedAlloc(-5), nullptr);
    // Freeing null is expected to be accepted without effect.
    vqx::kit::AlignedFree(nullptr);
}

TEST(KitAlignedBufferTest, GivesAlignedWritableBytes) {
    // The largest size, 1920 x 1088 x 4 = 8,355,840 bytes, is filled completely to show all of it
    // is writable.
    for (long long n : {1LL, 63LL, 64LL, 1920LL * 1088 * 4}) {
        void* buffer = vqx::kit::AlignedAlloc(n);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer) % vqx::kit::kBufferAlignment, 0u);
        std::memset(buffer, 0x5A, static_cast<std::size_t>(n));
        vqx::kit::AlignedFree(buffer);
    }
}

}  // namespace
