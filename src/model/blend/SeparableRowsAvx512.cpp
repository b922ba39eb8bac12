// Compiled for AVX-512 (foundation, byte and word, doubleword and
// quadword, vector length, byte permutes) as a whole; called only when the processor has
// them. The shared headers come first so that their inline functions keep
// the baseline instruction set wherever they are emitted on their own.

#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
// GCC 12 takes the intrinsics' deliberately undefined merge operands for
// uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "model/blend/BlendKernels.h"
#include "model/blend/Compositor.h"
#include "model/blend/EstimateLanes.h"
#include "model/blend/SeparableRows.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx2,fma"))), \
                             apply_to = function)
#else
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx2,fma")
#endif

#include <immintrin.h>

namespace compositor {
namespace {

// Byte indices of the permutes: plane p's byte i is pixel byte 3 i + p,
// and pixel byte b is plane b % 3's byte b / 3.
struct Permutes {
    alignas(64) BYTE bytes[64];
};

constexpr Permutes MakePermute(bool split)
{
    Permutes p{};
    for (int b = 0; b < 48; ++b)
        p.bytes[b] = BYTE(split ? 3 * (b % 16) + b / 16 : 16 * (b % 3) + b / 3);
    return p;
}

constexpr Permutes kSplit = MakePermute(true);
constexpr Permutes kMerge = MakePermute(false);
constexpr __mmask64 kPixelBytes = (__mmask64(1) << 48) - 1;

inline __m512i Indices(const Permutes& p) { return _mm512_load_si512(p.bytes); }

// Sixteen lanes, a whole block; masks are mask registers.
struct Isa {
    static constexpr int kLanes = 16;
    using F = __m512;
    using I = __m512i;
    using M = __mmask16;

    static F Set(float v) { return _mm512_set1_ps(v); }
    static I SetInt(int v) { return _mm512_set1_epi32(v); }
    static F Add(F a, F b) { return _mm512_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm512_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm512_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm512_div_ps(a, b); }
    static F Min(F a, F b) { return _mm512_min_ps(a, b); }
    static F Max(F a, F b) { return _mm512_max_ps(a, b); }
    static F Fma(F a, F b, F c) { return _mm512_fmadd_ps(a, b, c); }
    static F Fnma(F a, F b, F c) { return _mm512_fnmadd_ps(a, b, c); }
    static F Approximate(F x) { return _mm512_rcp14_ps(x); }
    static F TruncateToZero(F a) { return _mm512_roundscale_ps(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static F AbsoluteValue(F a) { return _mm512_abs_ps(a); }
    static I Convert(F a) { return _mm512_cvttps_epi32(a); }
    static F ToFloat(I a) { return _mm512_cvtepi32_ps(a); }
    static F FromBytes(__m128i bytes, int part) { return ToFloat(Widen(bytes, part)); }
    static M Equal(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    static M Less(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
    static M Or(M a, M b) { return M(a | b); }
    static M AndNot(M a, M b) { return M(~a & b); }
    static M None() { return 0; }
    static F Select(M m, F a, F b) { return _mm512_mask_blend_ps(m, b, a); }
    static unsigned Bits(M m) { return m; }
    static I IAdd(I a, I b) { return _mm512_add_epi32(a, b); }
    static I IAnd(I a, I b) { return _mm512_and_si512(a, b); }
    static M IGreater(I a, I b) { return _mm512_cmpgt_epi32_mask(a, b); }
    static I IShiftRight(I a, int n) { return _mm512_srli_epi32(a, unsigned(n)); }
    static I IShiftLeft(I a, int n) { return _mm512_slli_epi32(a, unsigned(n)); }
    static I ISelect(M m, I a, I b) { return _mm512_mask_blend_epi32(m, b, a); }
    static I Widen(__m128i bytes, int /*part*/) { return _mm512_cvtepu8_epi32(bytes); }
    // The bytes at the indices (the table is padded for 4-byte reads).
    static I Gather(const BYTE* table, I index)
    {
        return _mm512_and_si512(_mm512_i32gather_epi32(index, table, 1), _mm512_set1_epi32(0xFF));
    }

    // (sa + da) - sa da in double, rounded to single, as the kernels do.
    static F ResultAlpha(F sa, F da)
    {
        const __m512d s0 = _mm512_cvtps_pd(_mm512_castps512_ps256(sa));
        const __m512d s1 = _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(sa), 1)));
        const __m512d d0 = _mm512_cvtps_pd(_mm512_castps512_ps256(da));
        const __m512d d1 = _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(da), 1)));
        const __m256 o0 = _mm512_cvtpd_ps(_mm512_sub_pd(_mm512_add_pd(s0, d0), _mm512_mul_pd(s0, d0)));
        const __m256 o1 = _mm512_cvtpd_ps(_mm512_sub_pd(_mm512_add_pd(s1, d1), _mm512_mul_pd(s1, d1)));
        return _mm512_insertf32x8(_mm512_castps256_ps512(o0), o1, 1);
    }

    // 48 bytes of blue, green, red pixels and the three planes of 16
    // bytes, by one byte permute each way.
    static void Split(const BYTE* pixels, __m128i planes[3])
    {
        const __m512i all = _mm512_maskz_loadu_epi8(kPixelBytes, pixels);
        const __m512i split = _mm512_permutexvar_epi8(Indices(kSplit), all);
        planes[0] = _mm512_castsi512_si128(split);
        planes[1] = _mm512_extracti32x4_epi32(split, 1);
        planes[2] = _mm512_extracti32x4_epi32(split, 2);
    }
    static void Merge(const __m128i planes[3], BYTE* pixels)
    {
        __m512i all = _mm512_castsi128_si512(planes[0]);
        all = _mm512_inserti32x4(all, planes[1], 1);
        all = _mm512_inserti32x4(all, planes[2], 2);
        _mm512_mask_storeu_epi8(pixels, kPixelBytes, _mm512_permutexvar_epi8(Indices(kMerge), all));
    }

    // Lanes of 0..255 as 16 bytes.
    static __m128i PackBytes(const I parts[1]) { return _mm512_cvtepi32_epi8(parts[0]); }
};

} // namespace
} // namespace compositor

#include "model/blend/SeparableEstimateImpl.h"

namespace compositor {

SeparableRowFn SeparableRowAvx512(int mode) { return EstimatedRowFor(mode); }

} // namespace compositor

#if defined(__clang__)
#pragma clang attribute pop
#endif
