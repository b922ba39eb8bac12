// The component modes' row loops alone, per instruction set, on rows of
// random colours and coverages small enough to stay in the caches: the
// arithmetic without the memory traffic of a whole flatten.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "model/ComponentRows.h"
#include "model/HsvTables.h"
#include "model/SeparableRows.h"

namespace {

constexpr int kWidth = 4096;
constexpr int kRows = 16;

struct RowData {
    std::vector<BYTE> source, sourceMask, target, targetMask;
    RowData()
        : source(kWidth * kRows * 3), sourceMask(kWidth * kRows), target(source.size()), targetMask(sourceMask.size())
    {
        std::mt19937 rng(21);
        for (auto* v : {&source, &sourceMask, &target, &targetMask})
            for (BYTE& b : *v)
                b = BYTE(rng());
    }
};

struct Isa {
    compositor::ComponentRowFn (*loopFor)(blend::Component);
    bool available;
};

// args: mode 113..116; 0 for SSE2, 1 for AVX2, 2 for AVX-512
void BM_ComponentRow(benchmark::State& state)
{
    const Isa isas[] = {
        {compositor::ComponentRowSse2, true},
        {compositor::ComponentRowAvx2, compositor::HasAvx2()},
        {compositor::ComponentRowAvx512, compositor::HasAvx512()},
    };
    const Isa& isa = isas[state.range(1)];
    if (!isa.available) {
        state.SkipWithError("processor lacks the instruction set");
        return;
    }
    const compositor::ComponentRowFn run = isa.loopFor(blend::Component(state.range(0) - 113));
    RowData data;
    compositor::ComponentRow row;
    row.hsv = &HsvTables::Get();
    row.width = kWidth;
    for (auto _ : state)
        for (int y = 0; y < kRows; ++y) {
            row.source = data.source.data() + y * kWidth * 3;
            row.sourceMask = data.sourceMask.data() + y * kWidth;
            // The same start every time, so that coverage does not creep to opaque.
            std::vector<BYTE> target(data.target.begin() + y * kWidth * 3, data.target.begin() + (y + 1) * kWidth * 3);
            std::vector<BYTE> mask(data.targetMask.begin() + y * kWidth, data.targetMask.begin() + (y + 1) * kWidth);
            row.target = target.data();
            row.targetMask = mask.data();
            run(row);
            benchmark::DoNotOptimize(target.data());
        }
    state.counters["MP/s"] =
        benchmark::Counter(double(kWidth) * kRows * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComponentRow)->ArgsProduct({{113, 114, 115, 116}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

} // namespace
