#pragma once
// The body shared by the vector forms of the conversion. V supplies the vector type, the loads and the few
// operations whose lane order differs between vector widths. Each form's source file includes this once and
// instantiates it with a V of its own unnamed namespace, so every instantiation stays local to that file.
//
// One chunk is 2 x V::kLanes pixels of two rows. Pixels travel as 32-bit lanes B | G << 8 | R << 16 (the top
// byte is ignored). The multiply-adds reproduce the integer form exactly:
//   Y:  (B, 2G) . (6423, 16515) + (R, 66) . (16843, 16384)  =  6423 B + 33030 G + 16843 R + 0x108000
//       (with a byte shuffle: (B, G) . (6423, 16515) + (R, G) . (16843, 16515), plus the constant)
//   Cb: (sB, sG) . (28770, -19071) + (sR, sX) . (-9699, 0), plus the bias; Cr likewise.

#include <cstring>

#include "kit/pixel/mirror.h"
#include "kit/pixel/yuv420_variants.h"

namespace vqx::kit::detail {
namespace {

template <class V, BgrLayout L>
struct ChunkKernel {
    using Vec = typename V::Vec;
    static constexpr int kBpp = BytesPerPixel(L);
    static constexpr int kLanes = V::kLanes;
    static constexpr int kPixels = 2 * kLanes;
    static constexpr int kChunkBytes = kPixels * kBpp;
    // How far past a chunk's first byte the loads of one row reach.
    static constexpr int kReadBytes =
        kLanes * kBpp + (L == BgrLayout::Bgr24 ? V::kReach24 : kLanes * kBpp);

    static int Pair(int low, int high) {
        return static_cast<int>((static_cast<unsigned>(static_cast<unsigned short>(high)) << 16) |
                                static_cast<unsigned short>(low));
    }

    // A byte order for the four 32-bit lanes of each 128-bit lane: the first lane's, then raised by next per lane.
    static Vec PerPixelOrder(unsigned first, unsigned next) {
        return V::Set4(static_cast<int>(first), static_cast<int>(first + next), static_cast<int>(first + 2 * next),
                       static_cast<int>(first + 3 * next));
    }

    static Vec LoadPixels(const std::uint8_t* p) {
        if constexpr (L == BgrLayout::Bgr32) {
            return V::Load(p);
        } else if constexpr (L == BgrLayout::Bgr24 && V::kHasByteShuffle) {
            return V::ShuffleBytes(V::Load24(p), PerPixelOrder(0x80020100u, 0x00030303u));
        } else if constexpr (L == BgrLayout::Bgr24) {
            // Within each 128-bit lane, 32-bit lane i takes bytes 3i to 3i + 2.
            const Vec v = V::Load24(p);
            const int m = 0xFFFFFF;
            const Vec p0 = V::And(v, V::Set4(m, 0, 0, 0));
            const Vec p1 = V::And(V::template ShiftBytesUp<1>(v), V::Set4(0, m, 0, 0));
            const Vec p2 = V::And(V::template ShiftBytesUp<2>(v), V::Set4(0, 0, m, 0));
            const Vec p3 = V::And(V::template ShiftBytesUp<3>(v), V::Set4(0, 0, 0, m));
            return V::Or(V::Or(p0, p1), V::Or(p2, p3));
        } else {
            const Vec w = V::LoadWords(p);
            const Vec b = V::And(V::template Sll32<3>(w), V::Set1(0xF8));
            if constexpr (L == BgrLayout::Rgb555) {
                return V::Or(V::Or(b, V::And(V::template Sll32<6>(w), V::Set1(0xF800))),
                             V::And(V::template Sll32<9>(w), V::Set1(0xF80000)));
            } else {
                return V::Or(V::Or(b, V::And(V::template Sll32<5>(w), V::Set1(0xFC00))),
                             V::And(V::template Sll32<8>(w), V::Set1(0xF80000)));
            }
        }
    }

    static Vec Luma(Vec px) {
        if constexpr (V::kHasByteShuffle) {
            // (B, G) . (6423, 16515) + (R, G) . (16843, 16515), G paired twice instead of doubled.
            const Vec blueGreen = V::ShuffleBytes(px, PerPixelOrder(0x80018000u, 0x00040004u));
            const Vec redGreen = V::ShuffleBytes(px, PerPixelOrder(0x80018002u, 0x00040004u));
            const Vec sum = V::Add32(V::Madd(blueGreen, V::Set1(Pair(6423, 16515))),
                                     V::Madd(redGreen, V::Set1(Pair(16843, 16515))));
            return V::template Srl32<16>(V::Add32(sum, V::Set1(0x108000)));
        } else {
            const Vec low = V::Set1(0xFF);
            const Vec blueGreen = V::Or(V::And(px, low), V::template Sll32<9>(V::And(px, V::Set1(0xFF00))));
            const Vec redConstant = V::Or(V::And(V::template Srl32<16>(px), low), V::Set1(66 << 16));
            const Vec sum = V::Add32(V::Madd(blueGreen, V::Set1(Pair(6423, 16515))),
                                     V::Madd(redConstant, V::Set1(Pair(16843, 16384))));
            return V::template Srl32<16>(sum);
        }
    }

    // 16-bit sums of the four bytes of each 2x2 block, in block order: [sB sG sR sX] per 64 bits.
    static Vec BlockSums(Vec top, Vec bottom) {
        if constexpr (V::kHasByteShuffle) {
            // Each component of a pixel pair made adjacent (B0 B1 G0 G1 R0 R1 X0 X1), then summed in pairs.
            const Vec order = V::Set4(0x05010400, 0x07030602, 0x0D090C08, 0x0F0B0E0A);
            const Vec ones = V::Set1(0x01010101);
            return V::Add16(V::MaddBytes(V::ShuffleBytes(top, order), ones),
                            V::MaddBytes(V::ShuffleBytes(bottom, order), ones));
        }
        const Vec low = V::Add16(V::UnpackLo8(top), V::UnpackLo8(bottom));
        const Vec high = V::Add16(V::UnpackHi8(top), V::UnpackHi8(bottom));
        return V::Add16(V::UnpackLo64(low, high), V::UnpackHi64(low, high));
    }

    static Vec Chroma(Vec blueGreen, Vec redRest, int blueGreenFactors, int redFactors) {
        constexpr int kBias = (128 << 18) + (1 << 15);
        const Vec sum = V::Add32(V::Madd(blueGreen, V::Set1(blueGreenFactors)), V::Madd(redRest, V::Set1(redFactors)));
        return V::template Srl32<18>(V::Add32(sum, V::Set1(kBias)));
    }

    static void Run(const std::uint8_t* row0, const std::uint8_t* row1, std::uint8_t* y0, std::uint8_t* y1,
                    std::uint8_t* cb, std::uint8_t* cr) {
        const Vec a0 = LoadPixels(row0);
        const Vec a1 = LoadPixels(row0 + kLanes * kBpp);
        const Vec b0 = LoadPixels(row1);
        const Vec b1 = LoadPixels(row1 + kLanes * kBpp);
        V::StoreLumaRows(y0, y1, Luma(a0), Luma(a1), Luma(b0), Luma(b1));
        const Vec s0 = BlockSums(a0, b0);
        const Vec s1 = BlockSums(a1, b1);
        const Vec blueGreen = V::EvenDwords(s0, s1);
        const Vec redRest = V::OddDwords(s0, s1);
        V::StoreChroma(cb, cr, Chroma(blueGreen, redRest, Pair(28770, -19071), Pair(-9699, 0)),
                       Chroma(blueGreen, redRest, Pair(-4653, -24117), Pair(28770, 0)));
    }

    // A chunk cut short by the end of the row: runs on zero-padded copies and keeps only the wanted outputs.
    static void RunPart(const std::uint8_t* row0, const std::uint8_t* row1, int pixels, std::uint8_t* y0,
                        std::uint8_t* y1, std::uint8_t* cb, std::uint8_t* cr) {
        alignas(32) std::uint8_t in0[kReadBytes] = {};
        alignas(32) std::uint8_t in1[kReadBytes] = {};
        alignas(32) std::uint8_t out0[kPixels];
        alignas(32) std::uint8_t out1[kPixels];
        alignas(32) std::uint8_t outCb[kPixels / 2];
        alignas(32) std::uint8_t outCr[kPixels / 2];
        std::memcpy(in0, row0, static_cast<std::size_t>(pixels) * kBpp);
        std::memcpy(in1, row1, static_cast<std::size_t>(pixels) * kBpp);
        Run(in0, in1, out0, out1, outCb, outCr);
        std::memcpy(y0, out0, pixels);
        std::memcpy(y1, out1, pixels);
        std::memcpy(cb, outCb, pixels / 2);
        std::memcpy(cr, outCr, pixels / 2);
    }
};

// Not std::min: no library template is instantiated under this file's code generation.
constexpr int Smaller(int a, int b) { return a < b ? a : b; }

// Where one block row's outputs go.
struct BlockRowOut {
    std::uint8_t* y0;
    std::uint8_t* y1;
    std::uint8_t* cb;
    std::uint8_t* cr;

    static BlockRowOut At(const Yuv420Planes& planes, int blockRow) {
        std::uint8_t* y0 = planes.y + static_cast<std::ptrdiff_t>(2 * blockRow) * planes.yStep;
        return {y0, y0 + planes.yStep, planes.cb + static_cast<std::ptrdiff_t>(blockRow) * planes.chromaStep,
                planes.cr + static_cast<std::ptrdiff_t>(blockRow) * planes.chromaStep};
    }
    BlockRowOut Advanced(int pixels) const { return {y0 + pixels, y1 + pixels, cb + pixels / 2, cr + pixels / 2}; }
};

template <class K>
bool WholeChunkFits(int x, int evenWidth, int rowBytes) {
    return x + K::kPixels <= evenWidth && x * K::kBpp + K::kReadBytes <= rowBytes;
}

template <class K>
void ConvertBlockRow(const std::uint8_t* row0, const std::uint8_t* row1, int rowBytes, int evenWidth,
                     const BlockRowOut& out) {
    int x = 0;
    for (; WholeChunkFits<K>(x, evenWidth, rowBytes); x += K::kPixels) {
        const BlockRowOut o = out.Advanced(x);
        K::Run(row0 + x * K::kBpp, row1 + x * K::kBpp, o.y0, o.y1, o.cb, o.cr);
    }
    for (; x < evenWidth; x += K::kPixels) {
        const BlockRowOut o = out.Advanced(x);
        K::RunPart(row0 + x * K::kBpp, row1 + x * K::kBpp, Smaller(K::kPixels, evenWidth - x), o.y0, o.y1, o.cb,
                   o.cr);
    }
}

template <class K>
void ConvertFrame(const std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes, int width,
                  int height) {
    const int rowBytes = width * K::kBpp;
    for (int k = 0; k < height / 2; ++k) {
        const std::uint8_t* row0 = src + (2 * k) * srcStep;
        ConvertBlockRow<K>(row0, row0 + srcStep, rowBytes, width & ~1, BlockRowOut::At(planes, k));
    }
}

// Exchanges equal-length pieces of four rows: a <- d, b <- c, c <- b, d <- a. All are read before any is written,
// so a may be c and b may be d (the middle pair of rows).
void ExchangeRows(std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d, const std::uint8_t* ta,
                         const std::uint8_t* tb, const std::uint8_t* tc, const std::uint8_t* td, int bytes) {
    std::memcpy(a, td, bytes);
    std::memcpy(b, tc, bytes);
    std::memcpy(c, tb, bytes);
    std::memcpy(d, ta, bytes);
}

// Rows a, b (picture rows 2j, 2j + 1) and c, d (rows h - 2 - 2j, h - 1 - 2j) of an even-height picture: converts
// the mirrored block rows j (from d over c) and h/2 - 1 - j (from b over a) and exchanges the rows, chunk by chunk.
template <class K>
void FlipConvertRowQuad(std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d, int rowBytes,
                        int evenWidth, const BlockRowOut& top, const BlockRowOut& bottom) {
    constexpr int kBytes = K::kChunkBytes;
    int x = 0;
    for (; WholeChunkFits<K>(x, evenWidth, rowBytes); x += K::kPixels) {
        const int at = x * K::kBpp;
        // Each row piece is loaded once, into locals the compiler keeps in registers. The plane stores may alias
        // the rows as far as the compiler knows, so they also hold the loads of rows a and b back until the top
        // block row is done: fewer vectors live at once, fewer spills.
        alignas(32) std::uint8_t ta[K::kReadBytes], tb[K::kReadBytes], tc[K::kReadBytes], td[K::kReadBytes];
        const BlockRowOut t = top.Advanced(x);
        const BlockRowOut u = bottom.Advanced(x);
        std::memcpy(tc, c + at, K::kReadBytes);
        std::memcpy(td, d + at, K::kReadBytes);
        K::Run(td, tc, t.y0, t.y1, t.cb, t.cr);
        std::memcpy(ta, a + at, K::kReadBytes);
        std::memcpy(tb, b + at, K::kReadBytes);
        std::memcpy(a + at, td, kBytes);
        std::memcpy(b + at, tc, kBytes);
        K::Run(tb, ta, u.y0, u.y1, u.cb, u.cr);
        std::memcpy(c + at, tb, kBytes);
        std::memcpy(d + at, ta, kBytes);
    }
    // The rest of the row, the unconverted odd last pixel included.
    while (x * K::kBpp < rowBytes) {
        const int at = x * K::kBpp;
        const int pixels = Smaller(K::kPixels, evenWidth - x);
        const int bytes = Smaller(kBytes, rowBytes - at);
        alignas(32) std::uint8_t ta[K::kReadBytes] = {}, tb[K::kReadBytes] = {}, tc[K::kReadBytes] = {},
                                 td[K::kReadBytes] = {};
        std::memcpy(ta, a + at, bytes);
        std::memcpy(tb, b + at, bytes);
        std::memcpy(tc, c + at, bytes);
        std::memcpy(td, d + at, bytes);
        if (pixels > 0) {
            const BlockRowOut t = top.Advanced(x);
            const BlockRowOut u = bottom.Advanced(x);
            K::RunPart(td, tc, pixels, t.y0, t.y1, t.cb, t.cr);
            K::RunPart(tb, ta, pixels, u.y0, u.y1, u.cb, u.cr);
        }
        ExchangeRows(a + at, b + at, c + at, d + at, ta, tb, tc, td, bytes);
        x += bytes / K::kBpp;
    }
}

template <class K>
void FlipConvertFrame(std::uint8_t* src, std::ptrdiff_t srcStep, const Yuv420Planes& planes, int width, int height) {
    const int rowBytes = width * K::kBpp;
    if (height % 2 != 0) {
        // The block rows do not pair up with the exchanged rows: mirror first, then convert.
        MirrorInPlace(src, srcStep, rowBytes, height);
        ConvertFrame<K>(src, srcStep, planes, width, height);
        return;
    }
    for (int top = 0, bottom = height - 2; top <= bottom; top += 2, bottom -= 2) {
        std::uint8_t* a = src + top * srcStep;
        std::uint8_t* c = src + bottom * srcStep;
        FlipConvertRowQuad<K>(a, a + srcStep, c, c + srcStep, rowBytes, width & ~1, BlockRowOut::At(planes, top / 2),
                              BlockRowOut::At(planes, bottom / 2));
    }
}

template <class V>
Yuv420Forms MakeVectorForms() {
    using K32 = ChunkKernel<V, BgrLayout::Bgr32>;
    using K24 = ChunkKernel<V, BgrLayout::Bgr24>;
    using K555 = ChunkKernel<V, BgrLayout::Rgb555>;
    using K565 = ChunkKernel<V, BgrLayout::Rgb565>;
    return {
        {ConvertFrame<K32>, ConvertFrame<K24>, ConvertFrame<K555>, ConvertFrame<K565>},
        {FlipConvertFrame<K32>, FlipConvertFrame<K24>, FlipConvertFrame<K555>, FlipConvertFrame<K565>},
    };
}

}  // namespace
}  // namespace vqx::kit::detail
