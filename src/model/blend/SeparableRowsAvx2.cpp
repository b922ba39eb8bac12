// Compiled for AVX2 and FMA as a whole; called only when the processor has
// both. The shared headers come first so that their inline functions keep
// the baseline instruction set wherever they are emitted on their own.

#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "model/blend/BlendKernels.h"
#include "model/blend/Compositor.h"
#include "model/blend/EstimateLanes.h"
#include "model/blend/SeparableRows.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC target("avx2,fma")
#endif

#include <immintrin.h>

#include "model/blend/PixelLanes.h"

namespace compositor {
namespace {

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
    static F FromBytes(__m128i bytes, int part) { return ToFloat(Widen(bytes, part)); }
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

    static void LoadChannels(const BYTE* pixels, I lanes[3][2]) { LoadLanes(pixels, lanes); }
    static void StoreChannels(const I lanes[3][2], BYTE* pixels) { StoreLanes(lanes, pixels); }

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

#include "model/blend/SeparableEstimateImpl.h"

namespace compositor {

SeparableRowFn SeparableRowAvx2(int mode) { return EstimatedRowFor(mode); }

} // namespace compositor

#if defined(__clang__)
#pragma clang attribute pop
#endif
