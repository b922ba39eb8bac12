// The magic wand's contiguous fill over a 4000 x 4000 layer (goal: under
// 100 ms on one core): one colour over the whole layer, and a maze of
// one-pixel walls where every run is short and the worklist is busiest.

#include "kit/KitBitmapHandle.h"
#include "tools/MagicWandFill.h"
#include "tools/OwnedBitmap.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 4000;

struct Layer {
    OwnedBitmap image, coverage;
};

// walls: every fourth column is blue except for a gap that alternates
// between the top and the bottom row, so the fill snakes through.
const Layer& MakeLayer(bool walls)
{
    static Layer layers[2];
    Layer& l = layers[walls ? 1 : 0];
    if (l.image->Bits())
        return l;
    KitAllocateBitmap(l.image.get(), kSide, kSide, 24);
    KitAllocateBitmap(l.coverage.get(), kSide, kSide, 8);
    for (int y = 0; y < kSide; ++y) {
        BYTE* p = l.image->Row(y);
        BYTE* c = l.coverage->Row(y);
        for (int x = 0; x < kSide; ++x) {
            const bool wall = walls && x % 4 == 3 && y != ((x / 4) % 2 ? 0 : kSide - 1);
            p[3 * x] = wall ? 220 : 10;
            p[3 * x + 2] = wall ? 0 : 200;
            c[x] = 255;
        }
    }
    return l;
}

void BM_MagicWandContiguous(benchmark::State& state)
{
    const Layer& layer = MakeLayer(state.range(0) != 0);
    const magicwand::Source source{layer.image.get(), layer.coverage.get(), {0, 0}};
    for (auto _ : state) {
        OwnedBitmap mask;
        POINT offset{0, 0};
        magicwand::Select(source, CSize(kSide, kSide), POINT{0, 0}, {16, true}, mask.get(), &offset);
        benchmark::DoNotOptimize(mask->Bits());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_MagicWandContiguous)->Arg(0)->Arg(1)->ArgName("maze")->Unit(benchmark::kMillisecond);

} // namespace
