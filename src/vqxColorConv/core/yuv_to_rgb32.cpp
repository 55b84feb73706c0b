/*
 * Converts planar 4:2:0 to 32-bit pixels with integer formulas. Each output pixel mixes its own Y
 * with the U and V sample its 2 x 2 block shares, then divides by 100 and clamps.
 */
#include "core/clamp.h"
#include "core/pixel_conversions.h"

namespace vqx::colorconv {

ConvertResult ConvertYuvToRgb32(FrameGeometry frame, const std::uint8_t* in, std::size_t inBytes,
                                std::uint8_t* out, std::size_t outBytes) {
    if (in == nullptr || out == nullptr || Rgb32FrameBytes(frame) == 0 || inBytes < Yuv420InputBytes(frame) ||
        outBytes < Rgb32FrameBytes(frame)) {
        return kRefused;
    }
    const std::size_t w = static_cast<std::size_t>(frame.width);
    const std::size_t h = static_cast<std::size_t>(frame.height);
    const std::size_t chromaStep = (w + 1) / 2;
    const std::uint8_t* yPlane = in;
    const std::uint8_t* uPlane = in + w * h;
    // For 5 x 3, chromaStep is 3 and there are 2 chroma rows, so U starts at 15 and V at 21.
    const std::uint8_t* vPlane = uPlane + chromaStep * ((h + 1) / 2);
    std::uint8_t* dst = out;
    for (std::size_t i = 0; i < h; ++i) {
        // Output row i takes source row h - 1 - i.
        const std::size_t y = h - 1 - i;
        for (std::size_t j = 0; j < w; ++j) {
            const int lumaTerm = 116 * yPlane[y * w + j];
            const std::size_t c = (y / 2) * chromaStep + j / 2;
            const int u = uPlane[c];
            const int v = vPlane[c];
            // Y = 16 with U = V = 128 gives B = G = R = 0.
            dst[0] = static_cast<std::uint8_t>(Clamp((lumaTerm + 201 * u - 27584) / 100, 0, 255));
            dst[1] = static_cast<std::uint8_t>(Clamp((lumaTerm - 81 * v - 39 * u + 13504) / 100, 0, 255));
            dst[2] = static_cast<std::uint8_t>(Clamp((lumaTerm + 159 * v - 22208) / 100, 0, 255));
            dst[3] = 0;
            dst += 4;
        }
    }
    return kConverted;
}

}  // namespace vqx::colorconv
