/*
 * Checks that the row loops for separate instruction sets give the same bytes as the blend kernel
 * run one pixel at a time. Both paths start from copies of the same generated rows and blend into
 * the target colour and coverage in place, so each run needs its own copy. The parameter supplies
 * a lookup from mode to loop and tells whether the processor can run it. One test covers coverage
 * pairs with sampled colours; the disabled one also walks the channel bytes, spread over threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/blend/BlendKernels.h"
#include "model/blend/BlendModes.h"
#include "model/blend/Compositor.h"
#include "model/blend/SeparableRows.h"

namespace {

// Pixel i has its coverage at index i of the masks and its three colour bytes from index 3 * i of
// source and target.
struct Rows {
    std::vector<BYTE> source, sourceMask, target, targetMask;
};

// Every pair of source and target coverage once, then every source
// coverage over a run of opaque and a run of clear target, with random
// colours and the 0 / 255 colour extremes mixed in.
Rows EveryCoveragePair(std::mt19937& rng)
{
    Rows rows;
    const int pairs = 65536, run = 4096;
    // Two of the six picks force an extreme, so about a third of the channel bytes are 0 or 255.
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 5);
    auto colour = [&] {
        const int k = pick(rng);
        return BYTE(k == 0 ? 0 : k == 1 ? 255 : byte(rng));
    };
    // In the first 65536 pixels the high byte of i is the source coverage and the low byte the
    // target's: i = 0x1234 gives 0x12 over 0x34. Each later run repeats source coverages 0 to 255
    // sixteen times, over target coverage 255 and then 0.
    for (int i = 0; i < pairs + 2 * run; ++i) {
        rows.sourceMask.push_back(i < pairs ? BYTE(i >> 8) : BYTE(i));
        rows.targetMask.push_back(i < pairs ? BYTE(i) : i < pairs + run ? BYTE(255) : BYTE(0));
        for (int c = 0; c < 3; ++c) {
            rows.source.push_back(colour());
            rows.target.push_back(colour());
        }
    }
    return rows;
}

void RunPlain(int mode, float opacity, Rows& rows)
{
    const BlendKernel kernel = GetBlendFunc(mode);
    // The kernel is called even where the source coverage is 0, so a loop that skips such pixels
    // must still end with the same bytes.
    for (std::size_t i = 0; i < rows.sourceMask.size(); ++i) {
        const BYTE* s = &rows.source[3 * i];
        BYTE* t = &rows.target[3 * i];
        float sa = compositor::SourceAlpha(rows.sourceMask[i], opacity);
        float da = compositor::TargetAlpha(rows.targetMask[i]);
        float oa;
        kernel(s[2], s[1], s[0], t[2], t[1], t[0], &t[2], &t[1], &t[0], &sa, &da, &oa);
        rows.targetMask[i] = compositor::CoverageOf(oa);
    }
}

void RunLoop(compositor::SeparableRowFn run, int mode, float opacity, Rows& rows)
{
    // Both tables are indexed by source * 256 + target, so source 2 over target 3 is entry 515.
    std::vector<BYTE> dodge(65536), burn(65536);
    for (int s = 0; s < 256; ++s)
        for (int d = 0; d < 256; ++d) {
            dodge[s * 256 + d] = BYTE(blend::DodgeTerm(s, d));
            burn[s * 256 + d] = BYTE(blend::BurnTerm(s, d));
        }
    // The row holds raw pointers into the vectors here and in the caller, which must all outlive
    // the call to run.
    compositor::SeparableRow row;
    row.source = rows.source.data();
    row.sourceMask = rows.sourceMask.data();
    row.target = rows.target.data();
    row.targetMask = rows.targetMask.data();
    // An odd width leaves a short last batch.
    row.width = int(rows.sourceMask.size()) - 5;
    row.opacity = opacity;
    row.dodgeTerms = dodge.data();
    row.burnTerms = burn.data();
    row.skipClear = compositor::TransparentSourceKeepsTarget(mode);
    // Held in a local because the row takes only the bare pointer.
    const auto clearTarget = compositor::ClearTargetBytes(mode, opacity);
    row.clearTarget = clearTarget.get();
    run(row);
}

struct LoopCase {
    const char* name;
    compositor::SeparableRowFn (*loopFor)(int);
    bool available;
};

class SeparableRowLoops : public testing::TestWithParam<LoopCase> {};

// Each instruction set's loop gives the kernel's bytes for every coverage
// pair of every separable mode.
TEST_P(SeparableRowLoops, MatchKernelsForEveryCoveragePair)
{
    if (!GetParam().available)
        GTEST_SKIP() << "processor lacks the instruction set";
    // The fixed seed gives every instruction set the same rows, so a mismatch can be repeated.
    std::mt19937 rng(5);
    const Rows start = EveryCoveragePair(rng);
    for (int mode = 100; mode <= 112; ++mode) {
        // Mode 101 has no separable loop; the lookup returns null for it, as checked at the end.
        if (mode == 101)
            continue;
        const auto run = GetParam().loopFor(mode);
        ASSERT_NE(run, nullptr) << mode;
        for (int percent : {100, 50, 1, 0}) {
            Rows plain = start, loop = start;
            const float opacity = compositor::OpacityFactor(percent);
            RunPlain(mode, opacity, plain);
            // The loop leaves the last five pixels alone.
            for (std::size_t i = start.sourceMask.size() - 5; i < start.sourceMask.size(); ++i) {
                // The plain run blended these pixels too. Putting their start values back lets
                // whole vectors be compared, which also catches a loop that writes past its width.
                plain.targetMask[i] = start.targetMask[i];
                for (int c = 0; c < 3; ++c)
                    plain.target[3 * i + c] = start.target[3 * i + c];
            }
            RunLoop(run, mode, opacity, loop);
            ASSERT_EQ(loop.target, plain.target) << g_BlendModeNames[mode - 100].toStdString() << " " << percent;
            ASSERT_EQ(loop.targetMask, plain.targetMask) << mode << " " << percent;
        }
    }
    EXPECT_EQ(GetParam().loopFor(101), nullptr);
    EXPECT_EQ(GetParam().loopFor(113), nullptr);
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, SeparableRowLoops,
                         testing::Values(LoopCase{"Sse2", compositor::SeparableRowSse2, true},
                                         LoopCase{"Avx2", compositor::SeparableRowAvx2, compositor::HasAvx2()},
                                         LoopCase{"Avx512", compositor::SeparableRowAvx512, compositor::HasAvx512()}),
                         [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// Every source and target coverage with every pair of channel bytes, for
// the opacities given; minutes of work, so run by hand:
// test_model --gtest_also_run_disabled_tests --gtest_filter='*Exhaustive*'
TEST_P(SeparableRowLoops, DISABLED_ExhaustiveAgainstTheKernels)
{
    if (!GetParam().available)
        GTEST_SKIP() << "processor lacks the instruction set";
    for (int mode = 100; mode <= 112; ++mode) {
        if (mode == 101)
            continue;
        for (int percent : {100, 50, 1, 73}) {
            const float opacity = compositor::OpacityFactor(percent);
            std::vector<std::thread> workers;
            std::vector<int> mismatches(256);
            // hardware_concurrency may return 0; without the minimum of one, no worker would start
            // and the zeroed counts would pass.
            const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
            for (unsigned t = 0; t < threads; ++t)
                workers.emplace_back([&, t] {
                    // Workers stride through the source coverages: with 8 threads, worker 1 takes
                    // 1, 9, 17 and so on. Each count therefore has a single writer and needs no
                    // lock.
                    for (unsigned sc = t; sc < 256; sc += threads) {
                        // One source coverage takes 256 * 21846 pixels at 8 bytes, about 45 MB,
                        // and each worker holds three such copies.
                        Rows start;
                        // 65536 channel pairs fill 21846 pixels; one row per target coverage.
                        for (int tc = 0; tc < 256; ++tc)
                            for (int pair = 0; pair < 65538; pair += 3) {
                                start.sourceMask.push_back(BYTE(sc));
                                start.targetMask.push_back(BYTE(tc));
                                for (int c = 0; c < 3; ++c) {
                                    // The pair number wraps in the last pixel, whose channels get
                                    // pairs 65535, 0 and 1.
                                    const int v = (pair + c) & 0xFFFF;
                                    start.source.push_back(BYTE(v >> 8));
                                    start.target.push_back(BYTE(v));
                                }
                            }
                        Rows plain = start, loop = start;
                        RunPlain(mode, opacity, plain);
                        RunLoop(GetParam().loopFor(mode), mode, opacity, loop);
                        // RunLoop stops five pixels short of the end, so those are not compared.
                        const std::size_t n = start.sourceMask.size() - 5;
                        for (std::size_t i = 0; i < 3 * n; ++i)
                            mismatches[sc] += loop.target[i] != plain.target[i];
                        for (std::size_t i = 0; i < n; ++i)
                            mismatches[sc] += loop.targetMask[i] != plain.targetMask[i];
                    }
                });
            // All workers must be joined before the counts are read, and before a failing
            // assertion can leave the function with threads still joinable.
            for (auto& w : workers)
                w.join();
            for (int sc = 0; sc < 256; ++sc)
                ASSERT_EQ(mismatches[sc], 0)
                    << g_BlendModeNames[mode - 100].toStdString() << " " << percent << " coverage " << sc;
        }
    }
}

} // namespace
