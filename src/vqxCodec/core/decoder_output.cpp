/*
 * Maps the display depth to the decoder's output pixel format and derives byte counts from it:
 * whole frames by format, and the padded bottom rows looked up in the picture-size table.
 */
#include "decoder_output.h"

#include "core/picture_sizes.h"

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
        // 32 reaches this default, since it has no case of its own.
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
    // RGB32 breaks out to here, as would a value outside the enum.
    return 4;
}

std::int64_t DecodedFrameBytes(int width, int height, OutputPixelFormat format) {
    if (width <= 0 || height <= 0)
        return 0;
    // Widened before multiplying, so the product is computed in 64 bits: 640 x 480 in RGB24 gives
    // 921600.
    return static_cast<std::int64_t>(width) * height * BytesPerPixel(format);
}

std::int64_t BlankedBottomBytes(int width, int height) {
    // Display size first, then coded size, so either size of a row finds it.
    const PictureSizeRow* row = RowForDisplaySize(width, height);
    if (!row)
        row = RowForCodedSize(width, height);
    if (!row)
        return 0;
    // The rows that the codec pads below the picture, counted in 32-bit pixels whatever the output format.
    constexpr int kBlankedBytesPerPixel = 4;
    const PictureSizes& s = row->sizes;
    // Rows without padding have equal heights and give 0.
    return static_cast<std::int64_t>(s.codedHeight - s.displayHeight) * s.displayWidth * kBlankedBytesPerPixel;
}

}  // namespace vqx::codec
