#pragma once
// What the converter must deliver, from the portable conversions in their plain scalar form.
#include <cstdint>
#include <vector>

#include "colorconv_test_support.h"

namespace colorconv_test {

// The I420 frame (w * h * 3/2 bytes, even sizes) of frame n of an RGB format.
std::vector<BYTE> ExpectedYuv420(const SourceFormat& fmt, LONG n);
// The RGB32 frame (w * h * 4 bytes) of frame n of a planar YUV format.
std::vector<BYTE> ExpectedRgb32(const SourceFormat& fmt, LONG n);

}  // namespace colorconv_test
