/*
 * Keeps the pixel routines' variant in atomics. InitCpuVariant sets it once to the widest variant
 * the processor reports, and ForceCpuVariant overrides it. Both mark the choice as made, so a
 * later InitCpuVariant leaves it alone.
 */
#include "cpu_variant.h"

#include <atomic>
#include <initializer_list>

namespace vqx::kit {
namespace {

std::atomic<CpuVariant> g_active{CpuVariant::Scalar};
std::atomic<bool> g_initialised{false};

bool ProcessorHas(CpuVariant variant) {
    switch (variant) {
    case CpuVariant::Scalar:
        return true;
#if defined(__x86_64__) || defined(__i386__)
    case CpuVariant::Sse2:
        // __builtin_cpu_init fills in the data that __builtin_cpu_supports reads.
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2");
    case CpuVariant::Avx2:
        // The run-time check also covers the operating system's saving of the wide registers.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#endif
    // Reached for Sse2 and Avx2 on builds for other processors, which therefore run only Scalar.
    default:
        return false;
    }
}

}  // namespace

bool CpuVariantAvailable(CpuVariant variant) { return ProcessorHas(variant); }

void InitCpuVariant() {
    // exchange sets the flag and returns its old value in one step, so only the first call goes on
    // to choose.
    if (g_initialised.exchange(true)) {
        return;
    }
    // Tried widest first; when neither is present, g_active keeps Scalar.
    for (CpuVariant variant : {CpuVariant::Avx2, CpuVariant::Sse2}) {
        if (ProcessorHas(variant)) {
            g_active.store(variant);
            return;
        }
    }
}

CpuVariant ActiveCpuVariant() { return g_active.load(std::memory_order_relaxed); }

bool ForceCpuVariant(CpuVariant variant) {
    if (!ProcessorHas(variant)) {
        return false;
    }
    g_initialised.store(true);
    g_active.store(variant);
    return true;
}

const char* CpuVariantName(CpuVariant variant) {
    switch (variant) {
    case CpuVariant::Scalar:
        return "scalar";
    case CpuVariant::Sse2:
        return "sse2";
    case CpuVariant::Avx2:
        return "avx2";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

}  // namespace vqx::kit
