#pragma once

// The hue and chroma step of HueSaturation.h, written once for a float and
// for the compiler's vector types, with the same operations in the same
// order, so every lane count gives the same bytes. A row runs kLanes pixels
// at a time (their channels gathered into planes) and the rest one by one.
// Included by one source file per instruction set: everything here has
// internal linkage, so the versions for different processors never mix.

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/WinTypes.h"

namespace imageops::huerow {
namespace {

template <class T>
T Min(T a, T b)
{
    return a < b ? a : b;
}

template <class T>
T Max(T a, T b)
{
    return a < b ? b : a;
}

// Four and eight lanes: the vector types of a lane count.
template <int kLanes>
struct Lanes;
template <>
struct Lanes<4> {
    typedef float Floats __attribute__((vector_size(16)));
    typedef int Ints __attribute__((vector_size(16)));
};
template <>
struct Lanes<8> {
    typedef float Floats __attribute__((vector_size(32)));
    typedef int Ints __attribute__((vector_size(32)));
};

// One channel from the hue (0..6), the value and the chroma: n is 5 for
// red, 3 for green, 1 for blue (the standard HSV formula).
template <class T>
T Channel(float n, T hue, T value, T chroma)
{
    const T zero{}, one = zero + 1.0f, six = zero + 6.0f;
    T k = hue + n;
    k = k < six ? k : k - six;
    return value - chroma * Max(zero, Min(Min(k, 4.0f - k), one));
}

// Every candidate is worked out and one picked, without a branch. A grey's
// hue means nothing; its chroma 0 leaves it as it was.
template <class T>
void ShiftColour(T* b, T* g, T* r, float turn, float chromaScale)
{
    const T zero{}, one = zero + 1.0f, six = zero + 6.0f;
    const T max = Max(*r, Max(*g, *b));
    const T delta = max - Min(*r, Min(*g, *b));
    const T inverse = one / Max(delta, one);
    const T fromRed = (*g - *b) * inverse, fromGreen = (*b - *r) * inverse + 2.0f,
            fromBlue = (*r - *g) * inverse + 4.0f;
    T hue = *r == max ? fromRed : (*g == max ? fromGreen : fromBlue);
    hue = hue + turn;
    hue = hue < zero ? hue + six : hue;
    hue = hue < six ? hue : hue - six;
    const T chroma = Min(delta * chromaScale, max);
    *b = Channel(1.0f, hue, max, chroma) + 0.5f;
    *g = Channel(3.0f, hue, max, chroma) + 0.5f;
    *r = Channel(5.0f, hue, max, chroma) + 0.5f;
}

// Each pixel is read as the 32-bit word at its first byte (blue low,
// little-endian) and its three bytes written back lane by lane. The group
// always leaves a pixel to the tail, so no word read reaches past the row.
template <int kLanes>
void ShiftRow(const BYTE* s, BYTE* t, int width, float turn, float chromaScale)
{
    static_assert(std::endian::native == std::endian::little);
    using Floats = typename Lanes<kLanes>::Floats;
    using Ints = typename Lanes<kLanes>::Ints;
    int x = 0;
    for (; x + kLanes < width; x += kLanes, s += 3 * kLanes, t += 3 * kLanes) {
        Ints words;
        for (int i = 0; i < kLanes; ++i) {
            std::uint32_t word;
            std::memcpy(&word, s + 3 * i, 4);
            words[i] = int(word);
        }
        Floats b = __builtin_convertvector(words & 255, Floats), g = __builtin_convertvector((words >> 8) & 255, Floats),
               r = __builtin_convertvector((words >> 16) & 255, Floats);
        ShiftColour(&b, &g, &r, turn, chromaScale);
        words = __builtin_convertvector(b, Ints) | (__builtin_convertvector(g, Ints) << 8) |
                (__builtin_convertvector(r, Ints) << 16);
        for (int i = 0; i < kLanes; ++i) {
            // A vector's element has no address in every compiler; copy it out first.
            const std::uint32_t word = std::uint32_t(words[i]);
            std::memcpy(t + 3 * i, &word, 3);
        }
    }
    for (; x < width; ++x, s += 3, t += 3) {
        float b = s[0], g = s[1], r = s[2];
        ShiftColour(&b, &g, &r, turn, chromaScale);
        t[0] = BYTE(int(b)), t[1] = BYTE(int(g)), t[2] = BYTE(int(r));
    }
}

} // namespace
} // namespace imageops::huerow
