// The gradient fills on a 4096 x 4096 colour canvas beside a plain fill of
// the same canvas, in megapixels per second. Goals: linear at least half
// the fill's rate, conic at least a quarter.

#include "kit/KitBitmapOps.h"
#include "kit/KitGradient.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kSide = 4096;
const std::array<GradientStop, 3> kStops{{{0x000000, 0}, {0x2080FF, 40}, {0xFFFFFF, 100}}};

template <typename Op>
void RunOnCanvas(benchmark::State& state, Op op)
{
    KitBitmapHandle canvas{};
    KitAllocateBitmap(&canvas, kSide, kSide, 24);
    const GradientRamp ramp(kStops, RampKind::Color, 255);
    for (auto _ : state) {
        op(&canvas, ramp);
        benchmark::DoNotOptimize(canvas.Bits());
    }
    state.counters["MP/s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    KitFreeBitmap(&canvas);
}

void BM_PlainFill(benchmark::State& state)
{
    RunOnCanvas(state, [](KitBitmapHandle* b, const GradientRamp&) { KitFillBitmap(b, RGB(32, 128, 255)); });
}

void BM_LinearGradient(benchmark::State& state)
{
    RunOnCanvas(state, [](KitBitmapHandle* b, const GradientRamp& ramp) {
        KitDrawLinearGradient(b, ramp, POINT{300, 200}, POINT{3900, 3000});
    });
}

void BM_ConicGradient(benchmark::State& state)
{
    RunOnCanvas(state, [](KitBitmapHandle* b, const GradientRamp& ramp) {
        KitDrawConicGradient(b, ramp, ConicGeometry{RECT{0, 0, kSide, kSide}, 40, 60, 30});
    });
}

} // namespace

BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConicGradient)->Unit(benchmark::kMillisecond);
