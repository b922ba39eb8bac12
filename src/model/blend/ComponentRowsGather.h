#pragma once

// The component row loops' hue reads by AVX2 gathers and their channel
// loads and stores by byte shuffles. Included, after ComponentRowsImpl.h,
// only by the source files compiled for AVX2 or wider; internal linkage,
// as there.

#include <immintrin.h>

#include <cmath>

#include "model/blend/ComponentRowsImpl.h"
#include "model/blend/PixelLanes.h"
#include "model/blend/PixelPlanes.h"

namespace compositor {
namespace {

// Eight lanes per gather; the hue table is padded for the 32-bit loads.
// The masked form, with every lane enabled, starts from a defined
// register. The quotients come from arithmetic rather than gathers.
struct GatherIsa {
    static double Nearest(double q) { return std::nearbyint(q); }
    static double MulSub(double a, double b, double c) { return std::fma(-a, b, c); }

    static void Bytes(const BYTE* table, const int* index, int* out)
    {
        const __m256i low = _mm256_set1_epi32(0xFF);
        const __m256i all = _mm256_set1_epi32(-1);
        for (int p = 0; p < kBatch; p += 8) {
            const __m256i i = _mm256_load_si256(reinterpret_cast<const __m256i*>(index + p));
            const __m256i v =
                _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(table), i, all, 1);
            _mm256_store_si256(reinterpret_cast<__m256i*>(out + p), _mm256_and_si256(v, low));
        }
    }

    static void Quotients(const double*, double divisor, const int* index, double* out)
    {
        for (int p = 0; p < kBatch; ++p)
            out[p] = HsvTables::ByteQuotient(index[p], divisor);
    }

    static void LoadChannels(const BYTE* pixels, int (&lanes)[3][kBatch])
    {
        for (int p = 0; p < kBatch; p += 16) {
            __m256i v[3][2];
            LoadLanes(pixels + 3 * p, v);
            for (int c = 0; c < 3; ++c)
                for (int part = 0; part < 2; ++part)
                    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[2 - c] + p + 8 * part), v[c][part]);
        }
    }

    static void StoreChannels(const int (&lanes)[3][kBatch], BYTE* pixels)
    {
        for (int p = 0; p < kBatch; p += 16) {
            __m256i v[3][2];
            for (int c = 0; c < 3; ++c)
                for (int part = 0; part < 2; ++part)
                    v[c][part] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[2 - c] + p + 8 * part));
            StoreLanes(v, pixels + 3 * p);
        }
    }

    // Sixteen pixels at a time, the rest one by one.
    static void Interleave(const BYTE (&planes)[3][kBatch], BYTE* pixels, int n)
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
};

} // namespace
} // namespace compositor
