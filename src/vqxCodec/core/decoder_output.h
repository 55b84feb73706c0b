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

// Bytes set to 0 at the start of the bottom-up picture, for a display or coded size of the picture-size
// table: the padded rows' 32-bit pixels (25600 for 800 x 600 or 608, 61440 for 1920 x 1080 or 1088); 0 for
// the sizes without padded rows and for sizes outside the table.
std::int64_t BlankedBottomBytes(int width, int height);

}  // namespace vqx::codec
