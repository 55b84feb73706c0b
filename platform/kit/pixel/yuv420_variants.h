#pragma once
// The per-variant forms behind BgrToYuv420 and FlipBgrToYuv420. Arguments are already checked: pointers set,
// width and height at least 2, steps large enough.

#include <cstddef>
#include <cstdint>

#include "kit/pixel/bgr_to_yuv420.h"

namespace vqx::kit::detail {

// Converts the even part (width & ~1, height & ~1) of an upright picture.
using ConvertFn = void (*)(const std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes, int width,
                           int height);
// Mirrors all rows in place and converts the mirrored picture's even part.
using FlipConvertFn = void (*)(std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes, int width,
                               int height);

struct Yuv420Forms {
    ConvertFn convert[kBgrLayoutCount];
    FlipConvertFn flipConvert[kBgrLayoutCount];
};

extern const Yuv420Forms kScalarForms;
// Null when this build has no such form.
const Yuv420Forms* Sse2Forms();
const Yuv420Forms* Avx2Forms();

}  // namespace vqx::kit::detail
