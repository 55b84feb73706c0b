#pragma once
// What the converter must deliver, from the portable conversions in their plain scalar form.
#include <cstdint>
#include <vector>

#include "colorconv_test_support.h"

namespace colorconv_test {

// The planar frame of frame n of an RGB format, written over the start of `delivered`: the bytes that the
// conversion leaves alone (an odd last column or row of Y) keep what the delivered buffer holds.
std::vector<BYTE> ExpectedYuv420(const SourceFormat& fmt, LONG n, const std::vector<BYTE>& delivered);
// The RGB32 frame (w * h * 4 bytes) of frame n of a planar YUV format.
std::vector<BYTE> ExpectedRgb32(const SourceFormat& fmt, LONG n);

}  // namespace colorconv_test
