// The plain integer form of the conversion: the reference the processor-specific forms match bit for bit.
#include <cstring>

#include "kit/pixel/mirror.h"
#include "kit/pixel/yuv420_variants.h"

namespace vqx::kit::detail {
namespace {

// Components held as int so the weighted sums below are taken in int.
struct Bgr {
    int b, g, r;
};

template <BgrLayout L>
Bgr ReadPixel(const std::uint8_t* p) {
    if constexpr (L == BgrLayout::Bgr32 || L == BgrLayout::Bgr24) {
        return {p[0], p[1], p[2]};
    } else {
        // The little-endian word is built byte by byte, so the host byte order and alignment do
        // not matter.
        int word = p[0] | (p[1] << 8);
        if constexpr (L == BgrLayout::Rgb555) {
            // Each 5-bit field is shifted left by 3, so 31 becomes 248.
            return {(word & 0x1F) << 3, ((word >> 5) & 0x1F) << 3, ((word >> 10) & 0x1F) << 3};
        } else {
            // The 6-bit green is shifted by 2 instead, so 63 becomes 252.
            return {(word & 0x1F) << 3, ((word >> 5) & 0x3F) << 2, ((word >> 11) & 0x1F) << 3};
        }
    }
}

std::uint8_t Luma(Bgr p) { return static_cast<std::uint8_t>((16843 * p.r + 33030 * p.g + 6423 * p.b + 0x108000) >> 16); }

template <BgrLayout L>
void Convert(const std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes, int width, int height) {
    constexpr int kBpp = BytesPerPixel(L);
    const int blockColumns = width / 2;
    const int blockRows = height / 2;
    // width / 2 and height / 2 drop an odd last column and row, which are never read or written.
    for (int k = 0; k < blockRows; ++k) {
        const std::uint8_t* row0 = src + (2 * k) * srcStep;
        const std::uint8_t* row1 = row0 + srcStep;
        std::uint8_t* y0 = planes.y + static_cast<std::ptrdiff_t>(2 * k) * planes.yStep;
        std::uint8_t* y1 = y0 + planes.yStep;
        std::uint8_t* cb = planes.cb + static_cast<std::ptrdiff_t>(k) * planes.chromaStep;
        std::uint8_t* cr = planes.cr + static_cast<std::ptrdiff_t>(k) * planes.chromaStep;
        for (int m = 0; m < blockColumns; ++m) {
            const Bgr p[4] = {ReadPixel<L>(row0 + (2 * m) * kBpp), ReadPixel<L>(row0 + (2 * m + 1) * kBpp),
                              ReadPixel<L>(row1 + (2 * m) * kBpp), ReadPixel<L>(row1 + (2 * m + 1) * kBpp)};
            y0[2 * m] = Luma(p[0]);
            y0[2 * m + 1] = Luma(p[1]);
            y1[2 * m] = Luma(p[2]);
            y1[2 * m + 1] = Luma(p[3]);
            // These are sums of four pixels, so the shift by 18 below divides by 4 as well as by
            // 2^16.
            const int sb = p[0].b + p[1].b + p[2].b + p[3].b;
            const int sg = p[0].g + p[1].g + p[2].g + p[3].g;
            const int sr = p[0].r + p[1].r + p[2].r + p[3].r;
            constexpr int kBias = (128 << 18) + (1 << 15);
            // For grey, where B = G = R, the weights cancel and give kBias >> 18 = 128. With sB
            // 1020 and the others 0, Cb traces to 240, and the opposite case traces to 16, so the
            // cast loses nothing.
            cb[m] = static_cast<std::uint8_t>((28770 * sb - 19071 * sg - 9699 * sr + kBias) >> 18);
            cr[m] = static_cast<std::uint8_t>((28770 * sr - 24117 * sg - 4653 * sb + kBias) >> 18);
        }
    }
}

template <BgrLayout L>
void FlipConvert(std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes, int width, int height) {
    // Mirrors every row, an odd last one included, and then converts the mirrored picture.
    MirrorInPlace(src, srcStep, width * BytesPerPixel(L), height);
    Convert<L>(src, srcStep, planes, width, height);
}

}  // namespace

// Entries are indexed by the BgrLayout value, so they follow its enumerator order.
const Yuv420Forms kScalarForms = {
    {Convert<BgrLayout::Bgr32>, Convert<BgrLayout::Bgr24>, Convert<BgrLayout::Rgb555>, Convert<BgrLayout::Rgb565>},
    {FlipConvert<BgrLayout::Bgr32>, FlipConvert<BgrLayout::Bgr24>, FlipConvert<BgrLayout::Rgb555>,
     FlipConvert<BgrLayout::Rgb565>},
};

}  // namespace vqx::kit::detail
