#pragma once

// A 4096 x 4096 24-bit picture for the benchmarks of whole-image operations,
// and their rate.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "kit/KitBitmapHandle.h"

namespace benchphoto {

inline constexpr int kSide = 4096;

// Smooth gradients with a little noise: flat runs are rare, as in a photo.
inline const KitBitmapHandle& Photo()
{
    static KitBitmapHandle photo = [] {
        KitBitmapHandle b{};
        KitAllocateBitmap(&b, kSide, kSide, 24);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kSide; ++y) {
            BYTE* row = b.Row(y);
            for (int x = 0; x < kSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = int(seed >> 28) - 8;
                const double u = x / double(kSide), v = y / double(kSide);
                const int base[3] = {int(255 * u), int(255 * v), int(127.5 + 127.5 * std::sin(6 * u + 4 * v))};
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = BYTE(std::clamp(base[c] + noise, 0, 255));
            }
        }
        return b;
    }();
    return photo;
}

// Megapixels of the picture worked per second.
inline void SetRate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

} // namespace benchphoto
