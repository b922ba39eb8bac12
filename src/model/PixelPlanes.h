#pragma once

// Sixteen blue, green, red pixels (48 bytes) split into three planes of 16
// bytes and merged back, by SSSE3 byte shuffles. Internal to the row-loop
// files that include it after their instruction-set pragma.

#include <immintrin.h>

#include "platform/WinTypes.h"

namespace compositor {
namespace {

// Byte shuffles between 48 bytes of blue, green, red pixels and three
// planes of 16 bytes, for pshufb (0x80 clears a byte).
struct Shuffles {
    alignas(16) BYTE split[3][3][16];  // [plane][chunk]
    alignas(16) BYTE merge[3][3][16];  // [chunk][plane]
};

constexpr Shuffles MakeShuffles()
{
    Shuffles s{};
    for (int plane = 0; plane < 3; ++plane)
        for (int chunk = 0; chunk < 3; ++chunk)
            for (int i = 0; i < 16; ++i) {
                const int at = 3 * i + plane - 16 * chunk;
                s.split[plane][chunk][i] = BYTE(at >= 0 && at < 16 ? at : 0x80);
                const int b = 16 * chunk + i;
                s.merge[chunk][plane][i] = BYTE(b % 3 == plane ? b / 3 : 0x80);
            }
    return s;
}

constexpr Shuffles kShuffles = MakeShuffles();

inline __m128i Shuffle(__m128i v, const BYTE* mask)
{
    return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}

inline void Split(const BYTE* pixels, __m128i planes[3])
{
    __m128i chunk[3];
    for (int j = 0; j < 3; ++j)
        chunk[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * j));
    for (int c = 0; c < 3; ++c)
        planes[c] = _mm_or_si128(_mm_or_si128(Shuffle(chunk[0], kShuffles.split[c][0]),
                                              Shuffle(chunk[1], kShuffles.split[c][1])),
                                 Shuffle(chunk[2], kShuffles.split[c][2]));
}

inline void Merge(const __m128i planes[3], BYTE* pixels)
{
    for (int j = 0; j < 3; ++j) {
        const __m128i chunk = _mm_or_si128(_mm_or_si128(Shuffle(planes[0], kShuffles.merge[j][0]),
                                                        Shuffle(planes[1], kShuffles.merge[j][1])),
                                           Shuffle(planes[2], kShuffles.merge[j][2]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 16 * j), chunk);
    }
}

} // namespace
} // namespace compositor
