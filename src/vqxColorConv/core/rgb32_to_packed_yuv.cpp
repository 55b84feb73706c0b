/*
 * Converts a frame of 32-bit pixels to one packed word per pixel. Each byte is an integer weighted
 * sum of R, G and B plus an offset, divided by 100 and clamped.
 */
#include "core/clamp.h"
#include "core/pixel_conversions.h"

namespace vqx::colorconv {

ConvertResult ConvertRgb32ToPackedYuv(FrameGeometry frame, const std::uint8_t* in, std::size_t inBytes,
                                      std::uint8_t* out, std::size_t outBytes) {
    const std::size_t need = Rgb32FrameBytes(frame);
    if (in == nullptr || out == nullptr || need == 0 || inBytes < need || outBytes < need) {
        return kRefused;
    }
    const std::size_t w = static_cast<std::size_t>(frame.width);
    const std::size_t h = static_cast<std::size_t>(frame.height);
    std::uint8_t* dst = out;
    for (std::size_t i = 0; i < h; ++i) {
        // Output row i reads input row h - 1 - i, so the row order is reversed.
        const std::uint8_t* row = in + (h - 1 - i) * w * 4;
        for (std::size_t j = 0; j < w; ++j) {
            const int b = row[j * 4];
            const int g = row[j * 4 + 1];
            const int r = row[j * 4 + 2];
            // Black gives V = U = 12800 / 100 = 128 and Y = 16; white gives Y = 23020 / 100 = 230.
            dst[0] = static_cast<std::uint8_t>(Clamp((43 * r - 36 * g - 7 * b + 12800) / 100, 0, 255));
            dst[1] = static_cast<std::uint8_t>(Clamp((43 * b - 14 * r - 29 * g + 12800) / 100, 0, 255));
            dst[2] = static_cast<std::uint8_t>(Clamp((25 * r + 50 * g + 9 * b + 1600) / 100, 16, 240));
            dst[3] = 0;
            dst += 4;
        }
    }
    return kConverted;
}

}  // namespace vqx::colorconv
