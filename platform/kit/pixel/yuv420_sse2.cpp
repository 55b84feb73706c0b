// The 128-bit vector form (SSE2, the x86-64 baseline).
#include "kit/pixel/yuv420_variants.h"

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))

#include <emmintrin.h>

#include "kit/pixel/yuv420_vector_form.h"

namespace vqx::kit::detail {
namespace {

// Operations for the shared vector body on four 32-bit lanes. One chunk is 8 pixels of two rows,
// giving 8 luma bytes per row plus 4 Cb and 4 Cr.
struct Sse2 {
    using Vec = __m128i;
    static constexpr int kLanes = 4;
    // The second Load24 of a chunk starts 12 bytes in and reads 16, so a Bgr24 row is read 12 + 16
    // = 28 bytes past the chunk start.
    static constexpr int kReach24 = 16;
    // With this flag false, the body places 24-bit pixels by shifts and masks, doubles G by a
    // shift for luma, and sums blocks by unpacking to 16 bits.
    static constexpr bool kHasByteShuffle = false;

    static Vec Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // Only the first 12 bytes, the four 3-byte pixels, are used; the shared body moves each one
    // into its lane.
    static Vec Load24(const std::uint8_t* p) { return Load(p); }
    static Vec LoadWords(const std::uint8_t* p) {
        // Reads 8 bytes, four 16-bit pixels, and zero-extends each to a 32-bit lane.
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    static Vec Set1(int v) { return _mm_set1_epi32(v); }
    static Vec Set4(int a, int b, int c, int d) { return _mm_setr_epi32(a, b, c, d); }
    static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Add32(Vec a, Vec b) { return _mm_add_epi32(a, b); }
    static Vec Madd(Vec a, Vec b) { return _mm_madd_epi16(a, b); }
    template <int n>
    static Vec Sll32(Vec v) { return _mm_slli_epi32(v, n); }
    template <int n>
    static Vec Srl32(Vec v) { return _mm_srli_epi32(v, n); }
    template <int n>
    static Vec ShiftBytesUp(Vec v) { return _mm_slli_si128(v, n); }
    static Vec UnpackLo8(Vec v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static Vec UnpackHi8(Vec v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static Vec UnpackLo64(Vec a, Vec b) { return _mm_unpacklo_epi64(a, b); }
    static Vec UnpackHi64(Vec a, Vec b) { return _mm_unpackhi_epi64(a, b); }
    // Blocks 0 and 1 come from a, and 2 and 3 from b. Dwords 0 and 2 of each hold (sB, sG), so the
    // block order is kept.
    static Vec EvenDwords(Vec a, Vec b) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    }
    // The (sR, sX) pairs, in the same block order.
    static Vec OddDwords(Vec a, Vec b) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    }
    static void StoreLumaRows(std::uint8_t* y0, std::uint8_t* y1, Vec first0, Vec second0, Vec first1,
                              Vec second1) {
        // Luma lies in 16..235, so neither pack clips. Row 0's 8 bytes come first, then row 1's 8
        // bytes.
        const Vec bytes = _mm_packus_epi16(_mm_packs_epi32(first0, second0), _mm_packs_epi32(first1, second1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(y0), bytes);
        // The upper 8 bytes are row 1's luma.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(y1), _mm_srli_si128(bytes, 8));
    }
    static void StoreChroma(std::uint8_t* cb, std::uint8_t* cr, Vec cbValues, Vec crValues) {
        const Vec words = _mm_packs_epi32(cbValues, crValues);
        // Bytes 0-3 are the Cb of the chunk's four blocks, and bytes 4-7 are their Cr.
        const Vec bytes = _mm_packus_epi16(words, words);
        const int cbBytes = _mm_cvtsi128_si32(bytes);
        const int crBytes = _mm_cvtsi128_si32(_mm_srli_si128(bytes, 4));
        // memcpy writes the four bytes with no alignment needed at cb or cr.
        std::memcpy(cb, &cbBytes, 4);
        std::memcpy(cr, &crBytes, 4);
    }
};

// Built once, at static initialisation, from the shared body.
const Yuv420Forms kSse2Forms = MakeVectorForms<Sse2>();

}  // namespace

const Yuv420Forms* Sse2Forms() { return &kSse2Forms; }

}  // namespace vqx::kit::detail

#else

namespace vqx::kit::detail {
// A null result makes the dispatcher use the scalar table.
const Yuv420Forms* Sse2Forms() { return nullptr; }
}  // namespace vqx::kit::detail

#endif
