// Compiled for AVX2 and FMA as a whole; called only when the processor has
// both. The shared headers come first so that their inline functions keep
// the baseline instruction set wherever they are emitted on their own.

#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "model/BlendKernels.h"
#include "model/Compositor.h"
#include "model/EstimateLanes.h"
#include "model/SeparableRows.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC target("avx2,fma")
#endif

#include <immintrin.h>

namespace compositor {
namespace {

// Shuffles of the channel loads and stores (0x80 clears a byte), the same
// in both 128-bit halves: spread[c] puts byte c of each of four pixels
// into a lane (the second half's pixels start at byte 4 of its 16), and
// gather interleaves four pixels' planes of four bytes.
struct ChannelShuffles {
    alignas(32) BYTE spread[3][32];
    alignas(32) BYTE gather[32];
};

constexpr ChannelShuffles MakeChannelShuffles()
{
    ChannelShuffles s{};
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 16; ++i) {
            for (int c = 0; c < 3; ++c)
                s.spread[c][16 * half + i] = BYTE(i % 4 == 0 ? 3 * (i / 4) + 4 * half + c : 0x80);
            s.gather[16 * half + i] = BYTE(i < 12 ? 4 * (i % 3) + i / 3 : 0x80);
        }
    return s;
}

constexpr ChannelShuffles kChannelShuffles = MakeChannelShuffles();

inline __m256i Load(const BYTE* mask) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(mask)); }

// Eight lanes; masks are vectors of all-ones lanes.
struct Isa {
    static constexpr int kLanes = 8;
    using F = __m256;
    using I = __m256i;
    using M = __m256;

    static F Set(float v) { return _mm256_set1_ps(v); }
    static I SetInt(int v) { return _mm256_set1_epi32(v); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    static F Min(F a, F b) { return _mm256_min_ps(a, b); }
    static F Max(F a, F b) { return _mm256_max_ps(a, b); }
    static F Fma(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }
    static F Fnma(F a, F b, F c) { return _mm256_fnmadd_ps(a, b, c); }
    static F Approximate(F x) { return _mm256_rcp_ps(x); }
    static F TruncateToZero(F a) { return _mm256_round_ps(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static F AbsoluteValue(F a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
    static I Convert(F a) { return _mm256_cvttps_epi32(a); }
    static F ToFloat(I a) { return _mm256_cvtepi32_ps(a); }
    // Bytes 8 * part .. 8 * part + 7 of a 16-byte vector.
    static F FromBytes(__m128i bytes, int part)
    {
        return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(part ? _mm_srli_si128(bytes, 8) : bytes));
    }
    static M Equal(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static M Less(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static M Or(M a, M b) { return _mm256_or_ps(a, b); }
    static M AndNot(M a, M b) { return _mm256_andnot_ps(a, b); }
    static M None() { return _mm256_setzero_ps(); }
    static F Select(M m, F a, F b) { return _mm256_blendv_ps(b, a, m); }
    static unsigned Bits(M m) { return unsigned(_mm256_movemask_ps(m)); }
    static I IAdd(I a, I b) { return _mm256_add_epi32(a, b); }
    static I IAnd(I a, I b) { return _mm256_and_si256(a, b); }
    static M IGreater(I a, I b) { return _mm256_castsi256_ps(_mm256_cmpgt_epi32(a, b)); }
    static I IShiftRight(I a, int n) { return _mm256_srli_epi32(a, n); }
    static I IShiftLeft(I a, int n) { return _mm256_slli_epi32(a, n); }
    static I ISelect(M m, I a, I b) { return _mm256_blendv_epi8(b, a, _mm256_castps_si256(m)); }
    static I Widen(__m128i bytes, int part) { return _mm256_cvtepu8_epi32(part ? _mm_srli_si128(bytes, 8) : bytes); }
    // The bytes at the indices (the table is padded for 4-byte reads).
    static I Gather(const BYTE* table, I index)
    {
        return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 1),
                                _mm256_set1_epi32(0xFF));
    }

    // (sa + da) - sa da in double, rounded to single, as the kernels do.
    static F ResultAlpha(F sa, F da)
    {
        const __m256d s0 = _mm256_cvtps_pd(_mm256_castps256_ps128(sa));
        const __m256d s1 = _mm256_cvtps_pd(_mm256_extractf128_ps(sa, 1));
        const __m256d d0 = _mm256_cvtps_pd(_mm256_castps256_ps128(da));
        const __m256d d1 = _mm256_cvtps_pd(_mm256_extractf128_ps(da, 1));
        const __m128 o0 = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_add_pd(s0, d0), _mm256_mul_pd(s0, d0)));
        const __m128 o1 = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_add_pd(s1, d1), _mm256_mul_pd(s1, d1)));
        return _mm256_set_m128(o1, o0);
    }

    // The three channels of 16 pixels, 8 to a part: each 128-bit half
    // holds four pixels, whose bytes one shuffle per channel spreads into
    // lanes. The second half reads from 8 bytes on, so that the last part
    // reads nothing past the block.
    static void LoadChannels(const BYTE* pixels, I lanes[3][2])
    {
        for (int part = 0; part < 2; ++part) {
            const BYTE* p = pixels + 24 * part;
            const I both = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 8),
                                               reinterpret_cast<const __m128i*>(p));
            for (int c = 0; c < 3; ++c)
                lanes[c][part] = _mm256_shuffle_epi8(both, Load(kChannelShuffles.spread[c]));
        }
    }
    // Each part's lanes packed (with unsigned saturation) into channel
    // planes of four pixels per half, interleaved by one shuffle into 12
    // bytes per half; two permutes then close the gaps.
    static void StoreChannels(const I lanes[3][2], BYTE* pixels)
    {
        I parts[2];
        for (int part = 0; part < 2; ++part) {
            const I words = _mm256_packus_epi32(lanes[0][part], lanes[1][part]);
            const I bytes = _mm256_packus_epi16(words, _mm256_packus_epi32(lanes[2][part], lanes[2][part]));
            parts[part] = _mm256_shuffle_epi8(bytes, Load(kChannelShuffles.gather));
        }
        const I order = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 0, 1);
        const I first = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(parts[0], order),
                                           _mm256_permutevar8x32_epi32(parts[1], order), 0xC0);
        const I rest = _mm256_permutevar8x32_epi32(parts[1], _mm256_setr_epi32(2, 4, 5, 6, 0, 0, 0, 0));
        _mm256_storeu_si256(reinterpret_cast<I*>(pixels), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 32), _mm256_castsi256_si128(rest));
    }

    // Two parts of lanes of 0..255 as 16 bytes.
    static __m128i PackBytes(const I parts[2])
    {
        __m128i words[2];
        for (int h = 0; h < 2; ++h)
            words[h] = _mm_packus_epi32(_mm256_castsi256_si128(parts[h]), _mm256_extracti128_si256(parts[h], 1));
        return _mm_packus_epi16(words[0], words[1]);
    }
};

} // namespace
} // namespace compositor

#include "model/SeparableEstimateImpl.h"

namespace compositor {

SeparableRowFn SeparableRowAvx2(int mode) { return EstimatedRowFor(mode); }

} // namespace compositor

#if defined(__clang__)
#pragma clang attribute pop
#endif
