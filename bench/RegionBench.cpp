// The selection's region on a large canvas: built from its mask and outlined
// as marching ants, as every selection change and every ants step does.

#include "kit/KitRegion.h"
#include "platform/CDC.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 4096;

// A filled ellipse touching the canvas edges: one run a row, edges on every row.
const KitBitmapHandle& EllipseMask()
{
    static KitBitmapHandle mask = [] {
        KitBitmapHandle b{};
        KitAllocateBitmap(&b, kSide, kSide, 8);
        const double r = kSide / 2.0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double dx = (x + 0.5 - r) / r, dy = (y + 0.5 - r) / r;
                b.Row(y)[x] = dx * dx + dy * dy <= 1 ? 255 : 0;
            }
        return b;
    }();
    return mask;
}

void BM_KitSetRegionFromMask(benchmark::State& state)
{
    const KitBitmapHandle& mask = EllipseMask();
    const KitRegionTransform placed{};
    KitRegion region;
    for (auto _ : state) {
        KitSetRegionFromMask(&region, &mask, &placed, &mask, KitRegionSet);
        benchmark::DoNotOptimize(region);
    }
}
BENCHMARK(BM_KitSetRegionFromMask)->Unit(benchmark::kMillisecond);

void BM_KitFrameRegion(benchmark::State& state)
{
    const KitBitmapHandle& mask = EllipseMask();
    const KitRegionTransform placed{};
    KitRegion region;
    KitSetRegionFromMask(&region, &mask, &placed, &mask, KitRegionSet);
    QImage screen(kSide, kSide, QImage::Format_RGB32);
    screen.fill(Qt::gray);
    CDC dc(&screen);
    UINT phase = 0;
    for (auto _ : state) {
        KitFrameRegion(&dc, &region, &placed, phase = (phase - 1) & 7);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_KitFrameRegion)->Unit(benchmark::kMillisecond);

} // namespace
