#pragma once
// Helpers of the pixel tests: the processor forms to run, and test pictures.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kit/base/cpu_variant.h"

namespace vqx::pixeltest {

inline std::vector<kit::CpuVariant> AvailableVariants() {
    std::vector<kit::CpuVariant> variants;
    for (kit::CpuVariant v : {kit::CpuVariant::Scalar, kit::CpuVariant::Sse2, kit::CpuVariant::Avx2}) {
        if (kit::CpuVariantAvailable(v)) {
            variants.push_back(v);
        }
    }
    return variants;
}

// Runs the pixel routines in one form for the scope's lifetime, then goes back to the start-up choice.
class ScopedVariant {
public:
    explicit ScopedVariant(kit::CpuVariant variant) : saved_((kit::InitCpuVariant(), kit::ActiveCpuVariant())) {
        forced_ = kit::ForceCpuVariant(variant);
    }
    ~ScopedVariant() { kit::ForceCpuVariant(saved_); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    bool Forced() const { return forced_; }

private:
    kit::CpuVariant saved_;
    bool forced_;
};

inline std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(gen));
    }
    return bytes;
}

// Gradients over rows and columns with a different slope per byte of a pixel.
inline std::vector<std::uint8_t> SmoothBytes(int width, int height, int bytesPerPixel) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * bytesPerPixel);
    std::size_t i = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            for (int k = 0; k < bytesPerPixel; ++k) {
                bytes[i++] = static_cast<std::uint8_t>(r * (k + 1) + c * (3 - k) + 40 * k);
            }
        }
    }
    return bytes;
}

}  // namespace vqx::pixeltest
