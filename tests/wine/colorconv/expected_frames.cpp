/*
 * Computes the frames the converter must deliver by running the shared conversions on the same
 * pictures the test source sent. The scalar CPU variant is forced first, so the reference does not
 * depend on the machine's instruction set.
 */
#include "expected_frames.h"

#include <algorithm>

#include "core/pixel_conversions.h"
#include "kit/base/cpu_variant.h"
#include "media_subtypes.h"

namespace colorconv_test {

namespace cc = vqx::colorconv;

std::vector<BYTE> ExpectedYuv420(const SourceFormat& fmt, LONG n, const std::vector<BYTE>& delivered) {
    vqx::kit::ForceCpuVariant(vqx::kit::CpuVariant::Scalar);
    vqx::kit::BgrLayout layout = vqx::kit::BgrLayout::Bgr32;
    // The layout starts as Bgr32, and RgbLayoutOfSubtype sets it from the source subtype.
    cc::RgbLayoutOfSubtype(*fmt.subtype, &layout);
    const cc::FrameGeometry frame{fmt.width, fmt.height};
    std::vector<BYTE> picture = Picture(n, static_cast<std::size_t>(fmt.frameBytes));
    const std::size_t bytes = cc::Yuv420OutputBytes(frame);
    // Copies at most one I420 frame from the delivered buffer, then pads it with zeros if the
    // buffer was shorter. Bytes the conversion skips keep their delivered values, and the
    // conversion always has room for the whole frame.
    std::vector<BYTE> out(delivered.begin(), delivered.begin() + static_cast<std::ptrdiff_t>(std::min(bytes, delivered.size())));
    out.resize(bytes);
    EXPECT_EQ(cc::ConvertRgbToYuv420(layout, frame, picture.data(), picture.size(), out.data(), out.size()),
              cc::kConverted);
    return out;
}

std::vector<BYTE> ExpectedRgb32(const SourceFormat& fmt, LONG n) {
    const cc::FrameGeometry frame{fmt.width, fmt.height};
    const std::vector<BYTE> picture = Picture(n, static_cast<std::size_t>(fmt.frameBytes));
    // Sized to the full RGB32 frame, for example 64 * 48 * 4 = 12288 bytes, so only a complete
    // conversion matches.
    std::vector<BYTE> out(cc::Rgb32FrameBytes(frame));
    EXPECT_EQ(cc::ConvertYuvToRgb32(frame, picture.data(), picture.size(), out.data(), out.size()), cc::kConverted);
    return out;
}

}  // namespace colorconv_test
