// The 256-bit vector form (AVX2). This file alone is built with AVX2 code generation; it is called only when
// the processor reports AVX2.
#include "kit/pixel/yuv420_variants.h"

#if defined(__AVX2__)

#include <immintrin.h>

#include "kit/pixel/yuv420_vector_form.h"

namespace vqx::kit::detail {
namespace {

struct Avx2 {
    using Vec = __m256i;
    static constexpr int kLanes = 8;
    // Pixels 4 to 7 are loaded from byte 12 into the upper 128-bit lane.
    static constexpr int kReach24 = 28;
    static constexpr bool kHasByteShuffle = true;

    static Vec Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static Vec Load24(const std::uint8_t* p) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
        return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    }
    static Vec LoadWords(const std::uint8_t* p) {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static Vec ShuffleBytes(Vec v, Vec order) { return _mm256_shuffle_epi8(v, order); }
    static Vec Set1(int v) { return _mm256_set1_epi32(v); }
    static Vec Set4(int a, int b, int c, int d) { return _mm256_setr_epi32(a, b, c, d, a, b, c, d); }
    static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Add32(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
    static Vec Madd(Vec a, Vec b) { return _mm256_madd_epi16(a, b); }
    // Unsigned bytes of a times signed bytes of b, adjacent products summed into 16 bits.
    static Vec MaddBytes(Vec a, Vec b) { return _mm256_maddubs_epi16(a, b); }
    template <int n>
    static Vec Sll32(Vec v) { return _mm256_slli_epi32(v, n); }
    template <int n>
    static Vec Srl32(Vec v) { return _mm256_srli_epi32(v, n); }
    template <int n>
    static Vec ShiftBytesUp(Vec v) { return _mm256_slli_si256(v, n); }
    static Vec UnpackLo8(Vec v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static Vec UnpackHi8(Vec v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static Vec UnpackLo64(Vec a, Vec b) { return _mm256_unpacklo_epi64(a, b); }
    static Vec UnpackHi64(Vec a, Vec b) { return _mm256_unpackhi_epi64(a, b); }
    static Vec EvenDwords(Vec a, Vec b) {
        return _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    }
    static Vec OddDwords(Vec a, Vec b) {
        return _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    }
    // Gathers dwords 0 4 1 5 2 6 3 7: the first 64 bits of both 128-bit lanes, then the second.
    static Vec JoinLanes(Vec v) { return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)); }
    // Luma of 16 pixels of two rows: row 0 ends in the low 128-bit lane, row 1 in the high.
    static void StoreLumaRows(std::uint8_t* y0, std::uint8_t* y1, Vec first0, Vec second0, Vec first1,
                              Vec second1) {
        const Vec bytes =
            JoinLanes(_mm256_packus_epi16(_mm256_packs_epi32(first0, second0), _mm256_packs_epi32(first1, second1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y0), _mm256_castsi256_si128(bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y1), _mm256_extracti128_si256(bytes, 1));
    }
    // The per-lane dword shuffles leave the blocks in order 0 1 4 5 | 2 3 6 7; as 16-bit pairs after the first
    // pack they are put in order by JoinLanes, Cb in the low lane and Cr in the high.
    static void StoreChroma(std::uint8_t* cb, std::uint8_t* cr, Vec cbValues, Vec crValues) {
        const Vec words = JoinLanes(_mm256_packs_epi32(cbValues, crValues));
        const Vec bytes = _mm256_packus_epi16(words, words);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cb), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cr), _mm256_extracti128_si256(bytes, 1));
    }
};

const Yuv420Forms kAvx2Forms = MakeVectorForms<Avx2>();

}  // namespace

const Yuv420Forms* Avx2Forms() { return &kAvx2Forms; }

}  // namespace vqx::kit::detail

#else

namespace vqx::kit::detail {
const Yuv420Forms* Avx2Forms() { return nullptr; }
}  // namespace vqx::kit::detail

#endif
