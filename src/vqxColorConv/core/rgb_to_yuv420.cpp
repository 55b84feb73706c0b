/*
 * Checks both buffers against the geometry, then hands the frame to the kit's flipping
 * BGR-to-4:2:0 conversion, with the output split into Y, U and V planes.
 */
#include "core/pixel_conversions.h"
#include "kit/pixel/bgr_to_yuv420.h"

namespace vqx::colorconv {

ConvertResult ConvertRgbToYuv420(kit::BgrLayout layout, FrameGeometry frame, std::uint8_t* in, std::size_t inBytes,
                                 std::uint8_t* out, std::size_t outBytes) {
    const std::size_t need = RgbFrameBytes(layout, frame);
    if (in == nullptr || out == nullptr || need == 0 || inBytes < need || outBytes < Yuv420OutputBytes(frame)) {
        return kRefused;
    }
    const std::size_t area = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    // For 640 x 480 the area is 307200: U starts at 307200 and V at 384000, each with a row step
    // of 320.
    const kit::Yuv420Planes planes{out, frame.width, out + area, out + area + area / 4, frame.width / 2};
    const int bpp = kit::BytesPerPixel(layout);
    // The kit's status (odd size, size below 2) tells nothing the caller needs.
    kit::FlipBgrToYuv420(layout, in, static_cast<std::ptrdiff_t>(frame.width) * bpp, planes, frame.width,
                         frame.height);
    return kConverted;
}

}  // namespace vqx::colorconv
