// The reduction of a 4096 x 4096 colour image to 256 colours as the mode
// change does it (reduce, read the palette, widen back to 24 bits), in
// megapixels per second: Floyd Stein with each palette kind, and the
// optimised palette without dithering and with the ordered map.

#include "imageops/ColorReduction.h"
#include "kit/KitBitmapOps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kSide = 4096;
constexpr int kMode256 = 1;

// Smooth ramps with a little noise, so the colours vary as in a photograph.
void PaintPhotoLike(KitBitmapHandle* image)
{
    std::uint32_t noise = 12345;
    for (int y = 0; y < image->Height; ++y) {
        BYTE* p = image->Row(y);
        for (int x = 0; x < image->Width; ++x, p += 3) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 28) - 8;
            p[0] = BYTE(std::clamp(x / 16 + n, 0, 255));
            p[1] = BYTE(std::clamp(y / 16 + n, 0, 255));
            p[2] = BYTE(std::clamp((x + y) / 32 + n, 0, 255));
        }
    }
}

void BM_Reduce256(benchmark::State& state)
{
    KitBitmapHandle source{}, result{};
    KitAllocateBitmap(&source, kSide, kSide, 24);
    PaintPhotoLike(&source);
    RGBQUAD palette[256] = {};
    const int dither = int(state.range(0)), kind = int(state.range(1));
    for (auto _ : state) {
        imageops::ReduceToMode(source, kMode256, dither, kind, &result, palette);
        benchmark::DoNotOptimize(result.Bits());
    }
    state.counters["MP/s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    KitFreeBitmap(&result);
    KitFreeBitmap(&source);
}

// Dither items 0 none, 1 ordered, 2 Floyd Stein; palette items 0 fixed, 1 optimised, 2 Windows.
BENCHMARK(BM_Reduce256)
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
