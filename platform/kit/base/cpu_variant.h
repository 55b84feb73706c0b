#pragma once
// Processor-specific forms of the kit's pixel routines, chosen once at start-up.

namespace vqx::kit {

enum class CpuVariant { Scalar, Sse2, Avx2 };

// Picks the best variant the processor supports; later calls keep the first choice. No result.
void InitCpuVariant();

// The variant the pixel routines use now (Scalar until InitCpuVariant runs).
CpuVariant ActiveCpuVariant();

// Whether this build and this processor can run the variant.
bool CpuVariantAvailable(CpuVariant variant);

// Makes the routines use the given variant when it is available (tests and benchmarks); false otherwise.
bool ForceCpuVariant(CpuVariant variant);

const char* CpuVariantName(CpuVariant variant);

}  // namespace vqx::kit
