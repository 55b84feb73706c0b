#pragma once
// The kit's BGR to YCbCr 4:2:0 conversion: ITU-R BT.601, studio range, one Cb and one Cr per 2x2 block.
//
// Every pixel: Y = (16843 R + 33030 G + 6423 B + 0x108000) >> 16. Every 2x2 block, with the sums of its four
// pixels' components: Cb = (28770 sB - 19071 sG - 9699 sR + 128 * 2^18 + 2^15) >> 18 and
// Cr = (28770 sR - 24117 sG - 4653 sB + 128 * 2^18 + 2^15) >> 18. 16-bit pixels are widened by a left shift
// first. Only the even part of the picture is converted: with an odd width the last column, with an odd height
// the last row of Y stays as it was.

#include <cstddef>
#include <cstdint>

#include "kit/pixel/bgr_layout.h"
#include "kit/pixel/kit_status.h"

namespace vqx::kit {

struct Yuv420Planes {
    std::uint8_t* y;
    int yStep;
    std::uint8_t* cb;
    std::uint8_t* cr;
    int chromaStep;
};

// Converts width x height pixels of src (rows srcStep bytes apart) into the planes, with the processor-specific
// form chosen by InitCpuVariant. kStatusOddSize when an odd size left its last column or row out.
KitStatus BgrToYuv420(BgrLayout layout, const std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes,
                      int width, int height);

// Mirrors the rows of src in place (MirrorInPlace with rows of width pixels) and converts the mirrored picture,
// in one pass over the memory where the height allows it. Results as MirrorInPlace followed by BgrToYuv420.
KitStatus FlipBgrToYuv420(BgrLayout layout, std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes,
                          int width, int height);

}  // namespace vqx::kit
