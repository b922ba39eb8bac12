// The bucket fill's connected fill on square canvases up to 4000 x 4000:
// the time per filled pixel stays flat, as the fill is linear in its area.
// The layer holds a comb of opaque walls, so the spans turn at every wall.

#include "kit/KitBitmapOps.h"
#include "model/layers/CLayer.h"
#include "tools/BucketFiller.h"

#include <benchmark/benchmark.h>

namespace {

// A transparent layer with a vertical wall every 16 columns, each open at
// the top or the bottom in turn: one winding region of transparent pixels.
void MakeComb(CLayer* layer, int side)
{
    const RECT r{0, 0, side, side};
    layer->CreateFromRect(&r, FILL_TRANSPARENT, 0);
    for (int x = 15; x < side; x += 16) {
        const bool openAtTop = (x / 16) % 2 == 0;
        for (int y = openAtTop ? 4 : 0; y < (openAtTop ? side : side - 4); ++y)
            layer->Mask()->Row(y)[x] = 255;
    }
}

void BM_BucketFillConnected(benchmark::State& state)
{
    const int side = int(state.range(0));
    CLayer source;
    MakeComb(&source, side);
    KitBitmapHandle image{}, coverage{};
    KitAllocateBitmap(&image, side, side, 24);
    KitAllocateBitmap(&coverage, side, side, 8);
    for (auto _ : state) {
        BucketFiller filler(source, &image, &coverage);
        filler.SetStart(POINT{0, 0});
        filler.SetPaint(RGB(0, 0, 255), 255);
        filler.FillConnected(POINT{0, 0}, CRect(0, 0, side, side));
        benchmark::DoNotOptimize(coverage.Bits());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
    state.SetComplexityN(int64_t(side) * side);
    KitFreeBitmap(&image);
    KitFreeBitmap(&coverage);
}
BENCHMARK(BM_BucketFillConnected)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
