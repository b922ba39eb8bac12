// The compositor's row loops alone, per instruction set, on rows of random
// colours and coverages small enough to stay in the caches: the arithmetic
// without the memory traffic of a whole flatten. The coverages are random,
// or the target is opaque (a flatten on an opaque background), or the
// source is clear (a layer's transparent areas), or the target is clear
// (under the first layer of every flatten).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "model/blend/BlendKernels.h"
#include "model/blend/ComponentRows.h"
#include "model/blend/Compositor.h"
#include "model/blend/HsvTables.h"
#include "model/blend/SeparableRows.h"

namespace {

constexpr int kWidth = 4096;
constexpr int kRows = 16;

enum Coverages { RANDOM = 0, OPAQUE_TARGET = 1, CLEAR_SOURCE = 2, CLEAR_TARGET = 3 };

struct RowData {
    std::vector<BYTE> source, sourceMask, target, targetMask;
    explicit RowData(Coverages coverages)
        : source(kWidth * kRows * 3), sourceMask(kWidth * kRows), target(source.size()), targetMask(sourceMask.size())
    {
        std::mt19937 rng(21);
        for (auto* v : {&source, &sourceMask, &target, &targetMask})
            for (BYTE& b : *v)
                b = BYTE(rng());
        if (coverages == OPAQUE_TARGET)
            targetMask.assign(targetMask.size(), 255);
        if (coverages == CLEAR_SOURCE)
            sourceMask.assign(sourceMask.size(), 0);
        if (coverages == CLEAR_TARGET)
            targetMask.assign(targetMask.size(), 0);
    }
};

// Every row from the same start, so that coverage does not creep to opaque.
template <class Row>
void RunRows(benchmark::State& state, const RowData& data, Row row, void (*run)(const Row&))
{
    row.width = kWidth;
    std::vector<BYTE> target(kWidth * 3), mask(kWidth);
    for (auto _ : state)
        for (int y = 0; y < kRows; ++y) {
            row.source = data.source.data() + y * kWidth * 3;
            row.sourceMask = data.sourceMask.data() + y * kWidth;
            std::copy_n(data.target.begin() + y * kWidth * 3, kWidth * 3, target.begin());
            std::copy_n(data.targetMask.begin() + y * kWidth, kWidth, mask.begin());
            row.target = target.data();
            row.targetMask = mask.data();
            run(row);
            benchmark::DoNotOptimize(target.data());
        }
    state.counters["MP/s"] =
        benchmark::Counter(double(kWidth) * kRows * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

const bool* Available()
{
    static const bool available[] = {true, compositor::HasAvx2(), compositor::HasAvx512()};
    return available;
}

// args: mode 100, 102..112; 0 for SSE2, 1 for AVX2, 2 for AVX-512; Coverages
void BM_SeparableRow(benchmark::State& state)
{
    using compositor::SeparableRowFn;
    SeparableRowFn (*const loops[])(int) = {compositor::SeparableRowSse2, compositor::SeparableRowAvx2,
                                            compositor::SeparableRowAvx512};
    if (!Available()[state.range(1)]) {
        state.SkipWithError("processor lacks the instruction set");
        return;
    }
    static const auto terms = [] {
        std::vector<BYTE> t(2 * 65536);
        for (int s = 0; s < 256; ++s)
            for (int d = 0; d < 256; ++d) {
                t[s * 256 + d] = BYTE(blend::DodgeTerm(s, d));
                t[65536 + s * 256 + d] = BYTE(blend::BurnTerm(s, d));
            }
        return t;
    }();
    const int mode = int(state.range(0));
    compositor::SeparableRow row;
    row.dodgeTerms = terms.data();
    row.burnTerms = terms.data() + 65536;
    row.skipClear = compositor::TransparentSourceKeepsTarget(mode);
    const auto clearTarget = compositor::ClearTargetBytes(mode, row.opacity);
    row.clearTarget = clearTarget.get();
    RunRows(state, RowData(Coverages(state.range(2))), row, loops[state.range(1)](mode));
}
BENCHMARK(BM_SeparableRow)
    ->ArgsProduct({{100, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}, {0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// args: mode 113..116; 0 for SSE2, 1 for AVX2, 2 for AVX-512; Coverages
void BM_ComponentRow(benchmark::State& state)
{
    compositor::ComponentRowFn (*const loops[])(blend::Component) = {
        compositor::ComponentRowSse2, compositor::ComponentRowAvx2, compositor::ComponentRowAvx512};
    if (!Available()[state.range(1)]) {
        state.SkipWithError("processor lacks the instruction set");
        return;
    }
    compositor::ComponentRow row;
    row.hsv = &HsvTables::Get();
    RunRows(state, RowData(Coverages(state.range(2))), row,
            loops[state.range(1)](blend::Component(state.range(0) - 113)));
}
BENCHMARK(BM_ComponentRow)->ArgsProduct({{113, 114, 115, 116}, {0, 1, 2}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

} // namespace
