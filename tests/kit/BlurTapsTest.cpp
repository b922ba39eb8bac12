/*
 * Runs the SSE2 and AVX2 convolutions on random lines and compares each output byte with a scalar
 * sum. The parameter pairs a function with whether the processor can run it. For each accepted
 * kernel the test builds one line per used tap, passes the line pointers, and expects the weighted
 * sum divided by the total, truncated.
 */
#include "kit/BlurTaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Version {
    const char* name;
    decltype(&blur::ConvolveSse2) run;
    bool available;
};

class BlurTapsTest : public testing::TestWithParam<Version> {};

// Both instruction sets against the plain sum, over kernels on either side
// of the two division limits, with and without the last tap (small radii
// round it to 0), and line lengths around the vector widths.
TEST_P(BlurTapsTest, MatchesThePlainSum)
{
    const Version& v = GetParam();
    // Calling AVX2 code on a processor without it would end the run with an illegal instruction.
    if (!v.available)
        GTEST_SKIP() << v.name << " is not available on this processor";
    std::mt19937 rng(99);
    for (const int half : {1, 2, 3, 8, 9, 40, 100, 300}) {
        for (const auto [peak, lastTap] : {std::pair{1, true}, {255, true}, {255, false}}) {
            std::vector<int> taps(size_t(2 * half + 1));
            long long total = 0;
            for (int d = -half; d <= half; ++d) {
                const bool left = d == -half && !lastTap;
                // With peak 1 the side taps truncate to 0 and the total is 255; with peak 255 and
                // half 1 they are 124.
                const int k = d == 0 ? 255 : left ? 0 : int(peak * std::exp(-double(d) * d / (0.4 * half * half + 1)));
                taps[size_t(d + half)] = k;
                // Tap +half stays out of the total, as it has no line.
                total += d < half ? k : 0;
            }
            if (total > blur::kMaxVectorTotal)
                continue;
            // The kernel points at the centre tap, so indices run from -half.
            const blur::TapKernel kernel{taps.data() + half, half, int(total)};
            for (const int count : {1, 15, 16, 17, 31, 32, 33, 100}) {
                std::vector<std::vector<unsigned char>> lines(size_t(2 * half), std::vector<unsigned char>(size_t(count)));
                std::vector<const unsigned char*> pointers;
                for (auto& line : lines) {
                    // Extra 255s push the sums towards their upper end.
                    for (auto& byte : line)
                        byte = (unsigned char)(rng() % 4 == 0 ? 255 : rng());
                    pointers.push_back(line.data());
                }
                std::vector<unsigned char> out(static_cast<size_t>(count));
                v.run(kernel, pointers.data(), out.data(), count);
                for (int i = 0; i < count; ++i) {
                    long long sum = 0;
                    for (int d = -half; d < half; ++d)
                        sum += (long long)taps[size_t(d + half)] * lines[size_t(d + half)][size_t(i)];
                    ASSERT_EQ(out[size_t(i)], sum / total) << "half " << half << " T " << total << " count " << count << " at " << i;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, BlurTapsTest,
                         testing::Values(Version{"SSE2", blur::ConvolveSse2, true},
                                         Version{"AVX2", blur::ConvolveAvx2, bool(__builtin_cpu_supports("avx2"))}),
                         [](const testing::TestParamInfo<Version>& info) { return std::string(info.param.name); });

} // namespace
