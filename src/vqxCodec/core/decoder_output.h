#pragma once
// The decoder's output pixel format and the sizes that follow from it.

#include <cstdint>

namespace vqx::codec {

enum class OutputPixelFormat { RGB32, RGB24, RGB555, RGB565 };

// The display's bits per pixel: 32, 24, 16 (5-6-5) and 15 (5-5-5) map to their format, anything else
// (a failed query's 0 included) to RGB32.
OutputPixelFormat OutputPixelFormatFromDisplayDepth(std::uint32_t bitsPerPel);

int BytesPerPixel(OutputPixelFormat format);

// width x height x bytes per pixel; 0 for a size of 0 or below.
std::int64_t DecodedFrameBytes(int width, int height, OutputPixelFormat format);

// Bytes set to 0 at the start of the bottom-up picture: 25600 for 800 x 600 or 608, 61440 for
// 1920 x 1080 or 1088, 0 otherwise.
std::int64_t BlankedBottomBytes(int width, int height);

// Rows of ((width x bitCount + 31) / 32) x 4 bytes, times height (the decoder's output type); 0 for
// sizes of 0 or below.
std::int64_t BitmapImageSize(int bitCount, int width, int height);

// The encoder's output type: (((bitCount x width + 31) >> 3) with the two low bits cleared) x height.
std::int64_t CodedImageSize(int bitCount, int width, int height);

}  // namespace vqx::codec
