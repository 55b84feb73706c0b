#pragma once
// The colour space converter's whole-frame conversions, on tightly packed frames of the connection's geometry.
//
// Each conversion first checks that its buffers hold what it reads and writes (the *Bytes functions below);
// a frame that does not fit is refused: nothing is read or written and the result is kRefused.

#include <cstddef>
#include <cstdint>

#include "kit/pixel/bgr_layout.h"

namespace vqx::colorconv {

struct FrameGeometry {
    int width;
    int height;  // positive; the row order is each conversion's own
};

enum ConvertResult { kConverted = 0, kRefused = 1 };

// What the conversions touch; 0 for a geometry they refuse (a side of 0 or less, or too wide to address).
std::size_t RgbFrameBytes(kit::BgrLayout layout, FrameGeometry frame);  // w * h * bytes per pixel
std::size_t Yuv420OutputBytes(FrameGeometry frame);                     // Y, U, V as ConvertRgbToYuv420 lays them
std::size_t Yuv420InputBytes(FrameGeometry frame);                      // Y, U, V as ConvertYuvToRgb32 reads them
std::size_t Rgb32FrameBytes(FrameGeometry frame);                       // w * h * 4

// Bottom-up RGB of the given layout to top-down planar 4:2:0 (Y, then U at w*h with row step w/2, then V at
// w*h + w*h/4). Mirrors the input rows in place first; converts the even part only (an odd last column or row of
// Y, and the whole frame below 2 x 2, stay as the output held them).
ConvertResult ConvertRgbToYuv420(kit::BgrLayout layout, FrameGeometry frame, std::uint8_t* in, std::size_t inBytes,
                                 std::uint8_t* out, std::size_t outBytes);

// Top-down planar 4:2:0 (chroma rows of ceil(w/2), ceil(h/2) rows) to bottom-up RGB32 (B, G, R, 0).
ConvertResult ConvertYuvToRgb32(FrameGeometry frame, const std::uint8_t* in, std::size_t inBytes,
                                std::uint8_t* out, std::size_t outBytes);

// 32-bit pixels (B, G, R, ignored) to one bottom-up packed word per pixel: bytes V, U, Y, 0.
ConvertResult ConvertRgb32ToPackedYuv(FrameGeometry frame, const std::uint8_t* in, std::size_t inBytes,
                                      std::uint8_t* out, std::size_t outBytes);

}  // namespace vqx::colorconv
