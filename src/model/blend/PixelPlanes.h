#pragma once

// Three planes of 16 bytes merged into sixteen blue, green, red pixels
// (48 bytes) by SSSE3 byte shuffles. Internal to the row-loop files that
// include it after their instruction-set pragma.

#include <immintrin.h>

#include "platform/WinTypes.h"

namespace compositor {
namespace {

// Byte shuffles from three planes of 16 bytes into 48 bytes of pixels,
// for pshufb (0x80 clears a byte): [chunk][plane].
struct Shuffles {
    alignas(16) BYTE merge[3][3][16];
};

constexpr Shuffles MakeShuffles()
{
    Shuffles s{};
    for (int plane = 0; plane < 3; ++plane)
        for (int chunk = 0; chunk < 3; ++chunk)
            for (int i = 0; i < 16; ++i) {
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
