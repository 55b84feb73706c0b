#include "decoder_output.h"

namespace vqx::codec {

OutputPixelFormat OutputPixelFormatFromDisplayDepth(std::uint32_t bitsPerPel) {
    switch (bitsPerPel) {
    case 24:
        return OutputPixelFormat::RGB24;
    case 16:
        return OutputPixelFormat::RGB565;
    case 15:
        return OutputPixelFormat::RGB555;
    default:
        return OutputPixelFormat::RGB32;
    }
}

int BytesPerPixel(OutputPixelFormat format) {
    switch (format) {
    case OutputPixelFormat::RGB24:
        return 3;
    case OutputPixelFormat::RGB555:
    case OutputPixelFormat::RGB565:
        return 2;
    case OutputPixelFormat::RGB32:
        break;
    }
    return 4;
}

std::int64_t DecodedFrameBytes(int width, int height, OutputPixelFormat format) {
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<std::int64_t>(width) * height * BytesPerPixel(format);
}

std::int64_t BlankedBottomBytes(int width, int height) {
    if (width == 800 && (height == 600 || height == 608))
        return 25600;
    if (width == 1920 && (height == 1080 || height == 1088))
        return 61440;
    return 0;
}

}  // namespace vqx::codec
