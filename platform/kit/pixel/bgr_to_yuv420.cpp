/*
 * Checks the arguments of the two public conversions, then calls a per-layout function from the
 * form table of the processor variant in use. That table is the AVX2 or SSE2 one when that variant
 * is active and built in, and the scalar one otherwise. The flip entry point also mirrors pictures
 * too small to convert before refusing them. Both return kStatusOddSize after converting only the
 * even part.
 */
#include "kit/pixel/bgr_to_yuv420.h"

#include <climits>

#include "kit/base/cpu_variant.h"
#include "kit/pixel/mirror.h"
#include "kit/pixel/yuv420_variants.h"

namespace vqx::kit {
namespace {

const detail::Yuv420Forms& ActiveForms() {
    const detail::Yuv420Forms* forms = nullptr;
    switch (ActiveCpuVariant()) {
    case CpuVariant::Avx2:
        forms = detail::Avx2Forms();
        break;
    case CpuVariant::Sse2:
        forms = detail::Sse2Forms();
        break;
    case CpuVariant::Scalar:
        break;
    }
    // A null table, meaning the form is not in this build, falls back to kScalarForms.
    return forms != nullptr ? *forms : detail::kScalarForms;
}

// Rows of up to 4-byte pixels stay addressable with an int.
constexpr int kWidestRow = INT_MAX / 4;

// kStatusOk when there is an even part to convert; the status to return otherwise.
KitStatus CheckArguments(BgrLayout layout, const std::uint8_t* src, std::ptrdiff_t srcStep,
                         const Yuv420Planes& planes, int width, int height) {
    if (src == nullptr || planes.y == nullptr || planes.cb == nullptr || planes.cr == nullptr) {
        return kStatusNullPointer;
    }
    // Below 2 there is no whole 2x2 block; the width cap keeps width * 4 bytes within int.
    if (width < 2 || height < 2 || width > kWidestRow) {
        return kStatusSizeError;
    }
    // Negative steps are refused too, since width >= 2 makes each minimum at least 1 and the
    // source minimum at least 4.
    if (srcStep < static_cast<std::ptrdiff_t>(width) * BytesPerPixel(layout) || planes.yStep < width ||
        planes.chromaStep < width / 2) {
        return kStatusSizeError;
    }
    return kStatusOk;
}

KitStatus EvenPartStatus(int width, int height) {
    return (width % 2 != 0 || height % 2 != 0) ? kStatusOddSize : kStatusOk;
}

}  // namespace

KitStatus BgrToYuv420(BgrLayout layout, const std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes,
                      int width, int height) {
    KitStatus status = CheckArguments(layout, src, srcStep, planes, width, height);
    if (status != kStatusOk) {
        return status;
    }
    // The layout's enumerator value indexes the table, so the table order has to follow BgrLayout.
    ActiveForms().convert[static_cast<int>(layout)](src, srcStep, planes, width, height);
    // E.g. 5 x 4 converts 2 block columns, leaves Y column 4 as it was and returns kStatusOddSize.
    return EvenPartStatus(width, height);
}

KitStatus FlipBgrToYuv420(BgrLayout layout, std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes,
                          int width, int height) {
    // E.g. width 1, height 4: the rows are still swapped and kStatusSizeError is returned; the
    // planes are not looked at on this path.
    if (src != nullptr && width >= 0 && width <= kWidestRow && height >= 0 && (width < 2 || height < 2)) {
        // Too small to convert, but still mirrored.
        MirrorInPlace(src, srcStep, width * BytesPerPixel(layout), height);
        return kStatusSizeError;
    }
    KitStatus status = CheckArguments(layout, src, srcStep, planes, width, height);
    if (status != kStatusOk) {
        return status;
    }
    ActiveForms().flipConvert[static_cast<int>(layout)](src, srcStep, planes, width, height);
    return EvenPartStatus(width, height);
}

}  // namespace vqx::kit
