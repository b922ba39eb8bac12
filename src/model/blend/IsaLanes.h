#pragma once

// The row loops' operations on lanes, one set per instruction set: the
// vector arithmetic of the separable estimates, VectorIsa<Wide::Avx2> (eight
// lanes) and VectorIsa<Wide::Avx512> (sixteen), and the table reads and
// channel moves of the component batches, ScalarBatchIsa for the baseline
// and GatherBatchIsa over a vector set. Included by every row-loop file
// after ISA_TARGET_BEGIN; internal linkage throughout. The sets are
// templates so that a file compiles only the one it uses, for its own
// instruction set.

#include <immintrin.h>

#include <cmath>

#include "model/blend/HsvTables.h"
#include "platform/WinTypes.h"

namespace compositor {
namespace {

enum class Wide { Avx2, Avx512 };

// The second parameter only keeps each set a template.
template <Wide Set, class = void>
struct VectorIsa;

// Byte shuffles of the eight-lane loads and stores, per 128-bit half (0x80
// clears a byte): spread[c] puts byte c of each of four pixels into a lane
// (the second half's pixels start at its byte 4), gather interleaves four
// pixels' planes of four bytes.
struct LaneShuffles {
    alignas(32) BYTE spread[3][32];
    alignas(32) BYTE gather[32];
};

constexpr LaneShuffles MakeLaneShuffles()
{
    LaneShuffles s{};
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 16; ++i) {
            for (int c = 0; c < 3; ++c)
                s.spread[c][16 * half + i] = BYTE(i % 4 == 0 ? 3 * (i / 4) + 4 * half + c : 0x80);
            s.gather[16 * half + i] = BYTE(i < 12 ? 4 * (i % 3) + i / 3 : 0x80);
        }
    return s;
}

constexpr LaneShuffles kLaneShuffles = MakeLaneShuffles();

// Eight lanes; masks are vectors of all-ones lanes.
template <class T>
struct VectorIsa<Wide::Avx2, T> {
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
    static I Load(const int* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(int* p, I v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
    // The bytes at the indices (the table is padded for 4-byte reads). The
    // masked form, with every lane enabled, starts from a defined register.
    static I Gather(const BYTE* table, I index)
    {
        const I v = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(table), index,
                                                _mm256_set1_epi32(-1), 1);
        return _mm256_and_si256(v, _mm256_set1_epi32(0xFF));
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

    // lanes[c][part]: channel c of sixteen blue, green, red pixels (48
    // bytes), pixels 8 part .. 8 part + 7. Each 128-bit half holds four
    // pixels, which one shuffle per channel spreads into lanes; the second
    // half reads from byte 8 on, so that nothing past the 48 bytes is read.
    static void LoadChannels(const BYTE* pixels, I lanes[3][2])
    {
        for (int part = 0; part < 2; ++part) {
            const BYTE* p = pixels + 24 * part;
            const I both =
                _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 8), reinterpret_cast<const __m128i*>(p));
            for (int c = 0; c < 3; ++c)
                lanes[c][part] = _mm256_shuffle_epi8(both, Shuffle(kLaneShuffles.spread[c]));
        }
    }

    // Each part's lanes are packed, with unsigned saturation, into planes of
    // four pixels per half and interleaved by one shuffle into 12 bytes per
    // half; permutes close the gaps.
    static void StoreChannels(const I lanes[3][2], BYTE* pixels)
    {
        I parts[2];
        for (int part = 0; part < 2; ++part) {
            const I words = _mm256_packus_epi32(lanes[0][part], lanes[1][part]);
            const I bytes = _mm256_packus_epi16(words, _mm256_packus_epi32(lanes[2][part], lanes[2][part]));
            parts[part] = _mm256_shuffle_epi8(bytes, Shuffle(kLaneShuffles.gather));
        }
        const I order = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 0, 1);
        const I first = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(parts[0], order),
                                           _mm256_permutevar8x32_epi32(parts[1], order), 0xC0);
        const I rest = _mm256_permutevar8x32_epi32(parts[1], _mm256_setr_epi32(2, 4, 5, 6, 0, 0, 0, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), first);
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

    static I Shuffle(const BYTE* mask) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(mask)); }
};

// Byte indices of the sixteen-lane permutes: plane p's byte i is pixel
// byte 3 i + p, and pixel byte b is plane b % 3's byte b / 3.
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

// Sixteen lanes, a whole block; masks are mask registers.
template <class T>
struct VectorIsa<Wide::Avx512, T> {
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
    static I Load(const int* p) { return _mm512_load_si512(p); }
    static void Store(int* p, I v) { _mm512_store_si512(p, v); }
    // As the eight-lane set's.
    static I Gather(const BYTE* table, I index)
    {
        const I v = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, index, table, 1);
        return _mm512_and_si512(v, _mm512_set1_epi32(0xFF));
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
    // bytes, by one byte permute each way (these two need VBMI).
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

    static constexpr __mmask64 kPixelBytes = (__mmask64(1) << 48) - 1;
    static I Indices(const Permutes& p) { return _mm512_load_si512(p.bytes); }
};

// The component batches' table reads and channel interleave one lane at a
// time; rounding by adding and taking away 1.5 * 2^52.
struct ScalarBatchIsa {
    static double Nearest(double q) { return (q + 6755399441055744.0) - 6755399441055744.0; }
    static double MulSub(double a, double b, double c) { return c - a * b; }
    template <int N>
    static void Bytes(const BYTE* table, const int (&index)[N], int (&out)[N])
    {
        for (int p = 0; p < N; ++p)
            out[p] = table[index[p]];
    }
    template <int N>
    static void Quotients(const double* table, double, const int (&index)[N], double (&out)[N])
    {
        for (int p = 0; p < N; ++p)
            out[p] = table[index[p]];
    }
    template <int N>
    static void Interleave(const BYTE (&planes)[3][N], BYTE* pixels, int n)
    {
        for (int p = 0; p < n; ++p)
            for (int c = 0; c < 3; ++c)
                pixels[3 * p + c] = planes[2 - c][p];
    }
};

// Byte shuffles from three planes of 16 bytes into 48 bytes of pixels,
// for pshufb (0x80 clears a byte): [chunk][plane].
struct PlaneShuffles {
    alignas(16) BYTE merge[3][3][16];
};

constexpr PlaneShuffles MakePlaneShuffles()
{
    PlaneShuffles s{};
    for (int plane = 0; plane < 3; ++plane)
        for (int chunk = 0; chunk < 3; ++chunk)
            for (int i = 0; i < 16; ++i) {
                const int b = 16 * chunk + i;
                s.merge[chunk][plane][i] = BYTE(b % 3 == plane ? b / 3 : 0x80);
            }
    return s;
}

constexpr PlaneShuffles kPlaneShuffles = MakePlaneShuffles();

// The component batches' hue reads by the vector set's gathers (the hue
// table is padded for the 32-bit loads), the channels in and out by the
// eight-lane shuffles and the interleave by SSSE3 byte shuffles. The
// quotients come from arithmetic rather than gathers.
template <class Vectors>
struct GatherBatchIsa {
    using Shuffles = VectorIsa<Wide::Avx2>;

    static double Nearest(double q) { return std::nearbyint(q); }
    static double MulSub(double a, double b, double c) { return std::fma(-a, b, c); }

    template <int N>
    static void Bytes(const BYTE* table, const int (&index)[N], int (&out)[N])
    {
        for (int p = 0; p < N; p += Vectors::kLanes)
            Vectors::Store(out + p, Vectors::Gather(table, Vectors::Load(index + p)));
    }

    template <int N>
    static void Quotients(const double*, double divisor, const int (&index)[N], double (&out)[N])
    {
        for (int p = 0; p < N; ++p)
            out[p] = HsvTables::ByteQuotient(index[p], divisor);
    }

    // Lane c is memory channel 2 - c.
    template <int N>
    static void LoadChannels(const BYTE* pixels, int (&lanes)[3][N])
    {
        for (int p = 0; p < N; p += 16) {
            __m256i v[3][2];
            Shuffles::LoadChannels(pixels + 3 * p, v);
            for (int c = 0; c < 3; ++c)
                for (int part = 0; part < 2; ++part)
                    Shuffles::Store(lanes[2 - c] + p + 8 * part, v[c][part]);
        }
    }

    template <int N>
    static void StoreChannels(const int (&lanes)[3][N], BYTE* pixels)
    {
        for (int p = 0; p < N; p += 16) {
            __m256i v[3][2];
            for (int c = 0; c < 3; ++c)
                for (int part = 0; part < 2; ++part)
                    v[c][part] = Shuffles::Load(lanes[2 - c] + p + 8 * part);
            Shuffles::StoreChannels(v, pixels + 3 * p);
        }
    }

    // Sixteen pixels at a time, the rest one by one.
    template <int N>
    static void Interleave(const BYTE (&planes)[3][N], BYTE* pixels, int n)
    {
        // Memory channel c (blue first) is plane 2 - c.
        int p = 0;
        for (; p + 16 <= n; p += 16) {
            __m128i plane[3];
            for (int c = 0; c < 3; ++c)
                plane[c] = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2 - c] + p));
            Merge(plane, pixels + 3 * p);
        }
        for (; p < n; ++p)
            for (int c = 0; c < 3; ++c)
                pixels[3 * p + c] = planes[2 - c][p];
    }

    static void Merge(const __m128i planes[3], BYTE* pixels)
    {
        for (int j = 0; j < 3; ++j) {
            const __m128i chunk = _mm_or_si128(_mm_or_si128(PlaneShuffle(planes[0], kPlaneShuffles.merge[j][0]),
                                                            PlaneShuffle(planes[1], kPlaneShuffles.merge[j][1])),
                                               PlaneShuffle(planes[2], kPlaneShuffles.merge[j][2]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 16 * j), chunk);
        }
    }

    static __m128i PlaneShuffle(__m128i v, const BYTE* mask)
    {
        return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
    }
};

} // namespace
} // namespace compositor
