#pragma once

// Sixteen blue, green, red pixels (48 bytes) and their channels as 32-bit
// lanes, eight pixels to a vector, by AVX2 byte shuffles. Internal to the
// row-loop files that include it after their instruction-set pragma.

#include <immintrin.h>

#include "platform/WinTypes.h"

namespace compositor {
namespace {

// Byte shuffles of the loads and stores, per 128-bit half (0x80 clears a
// byte): spread[c] puts byte c of each of four pixels into a lane (the
// second half's pixels start at its byte 4), gather interleaves four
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

inline __m256i LoadShuffle(const BYTE* mask) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(mask)); }

// lanes[c][part]: channel c of pixels 8 part .. 8 part + 7. Each 128-bit
// half holds four pixels, which one shuffle per channel spreads into
// lanes; the second half reads from byte 8 on, so that nothing past the
// 48 bytes is read.
inline void LoadLanes(const BYTE* pixels, __m256i lanes[3][2])
{
    for (int part = 0; part < 2; ++part) {
        const BYTE* p = pixels + 24 * part;
        const __m256i both =
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 8), reinterpret_cast<const __m128i*>(p));
        for (int c = 0; c < 3; ++c)
            lanes[c][part] = _mm256_shuffle_epi8(both, LoadShuffle(kLaneShuffles.spread[c]));
    }
}

// Each part's lanes are packed, with unsigned saturation, into planes of
// four pixels per half and interleaved by one shuffle into 12 bytes per
// half; permutes close the gaps.
inline void StoreLanes(const __m256i lanes[3][2], BYTE* pixels)
{
    __m256i parts[2];
    for (int part = 0; part < 2; ++part) {
        const __m256i words = _mm256_packus_epi32(lanes[0][part], lanes[1][part]);
        const __m256i bytes = _mm256_packus_epi16(words, _mm256_packus_epi32(lanes[2][part], lanes[2][part]));
        parts[part] = _mm256_shuffle_epi8(bytes, LoadShuffle(kLaneShuffles.gather));
    }
    const __m256i order = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 0, 1);
    const __m256i first = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(parts[0], order),
                                             _mm256_permutevar8x32_epi32(parts[1], order), 0xC0);
    const __m256i rest = _mm256_permutevar8x32_epi32(parts[1], _mm256_setr_epi32(2, 4, 5, 6, 0, 0, 0, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 32), _mm256_castsi256_si128(rest));
}

} // namespace
} // namespace compositor
