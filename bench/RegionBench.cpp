// The selection's region on a large canvas: built from its mask and outlined
// as marching ants, as every selection change and every ants step does.

#include "kit/KitRegion.h"
#include "model/selection/CRegion.h"
#include "model/selection/RegionHost.h"
#include "platform/CDC.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times two groups of selection work on a square canvas of this side. The first turns a shared
// ellipse mask into a region and draws that region's frame into an RGB32 image. The second drives
// a CRegion attached to a small host, which reports the canvas size, through an anti-aliased
// ellipse, a lasso and a feather. Inputs are built before the timed loops or while timing is
// paused, so the figures cover the operation alone.
constexpr int kSide = 4096;

// A filled ellipse touching the canvas edges: one run a row, edges on every row.
const KitBitmapHandle& EllipseMask()
{
    // Built on first use and kept for the life of the process, so no benchmark pays for it inside
    // its timed loop.
    static KitBitmapHandle mask = [] {
        KitBitmapHandle b{};
        KitAllocateBitmap(&b, kSide, kSide, 8);
        const double r = kSide / 2.0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Distances are taken from pixel centres and scaled to the radius. On the middle
                // rows, column 0 gives dx = -0.99976, which is just inside, so the ellipse reaches
                // the canvas edge.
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
        // The phase counts down through 7, 6, ... 0 and round again. The first step takes unsigned
        // 0 to its maximum, which the mask turns into 7.
        KitFrameRegion(&dc, &region, &placed, phase = (phase - 1) & 7);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_KitFrameRegion)->Unit(benchmark::kMillisecond);

// ---- the selection's own operations on a large document ------------------------

class BenchHost : public RegionHost {
public:
    CSize DocumentSize() const override { return {kSide, kSide}; }
    int ColorMode() const override { return 0; }
    BOOL DropFloatingSelection() override { return FALSE; }
    void SetStrokeGate(const KitBitmapHandle*) override {}
};

void BM_RegionAntiAliasedEllipse(benchmark::State& state)
{
    // Declared before the region so that it is destroyed after it, since the region is attached to
    // its address.
    BenchHost host;
    CRegion region;
    region.Attach(&host);
    for (auto _ : state)
        benchmark::DoNotOptimize(region.CreateEllipse(48, 48, kSide - 48, kSide - 48, TRUE, 0.0, REGION_NEW));
}
BENCHMARK(BM_RegionAntiAliasedEllipse)->Unit(benchmark::kMillisecond);

// A wavy closed lasso of 1000 points around the canvas centre.
std::vector<POINT> Lasso()
{
    std::vector<POINT> points;
    for (int i = 0; i < 1000; ++i) {
        // Thirteen waves go round the circle, with a radius between 0.35 and 0.45 of the side, or
        // about 1434 to 1843 pixels. The centre is at 2048, so all points stay on the canvas.
        const double angle = i * 2 * M_PI / 1000, r = kSide * (0.4 + 0.05 * std::sin(angle * 13));
        points.push_back(POINT{int(kSide / 2 + r * std::cos(angle)), int(kSide / 2 + r * std::sin(angle))});
    }
    return points;
}

void BM_RegionLasso1000(benchmark::State& state)
{
    BenchHost host;
    CRegion region;
    region.Attach(&host);
    const std::vector<POINT> points = Lasso();
    for (auto _ : state)
        benchmark::DoNotOptimize(region.CreatePolygon(points.data(), int(points.size()), TRUE, 0.0, REGION_NEW));
}
BENCHMARK(BM_RegionLasso1000)->Unit(benchmark::kMillisecond);

void BM_RegionFeather10(benchmark::State& state)
{
    BenchHost host;
    CRegion region;
    region.Attach(&host);
    for (auto _ : state) {
        // A fresh hard-edged ellipse for each round, outside the timing; otherwise each feather
        // would start from the previous round's softened edge.
        state.PauseTiming();
        region.CreateEllipse(48, 48, kSide - 48, kSide - 48, FALSE, 0.0, REGION_NEW);
        state.ResumeTiming();
        benchmark::DoNotOptimize(region.Feather(10.0));
    }
}
BENCHMARK(BM_RegionFeather10)->Unit(benchmark::kMillisecond);

} // namespace
