// Resizing and rotating a large photo with the kit, beside OpenCV's resize
// and affine warp, one thread each. Counters report megapixels of output per second.

#include "kit/KitBitmapOps.h"
#include "kit/KitResize.h"
#include "kit/KitRotate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "OpenCvSupport.h"

namespace {

constexpr int kSide = 4096;
constexpr int kShrunk = 2896;   // about 1 / sqrt(2): no whole-number ratio
constexpr int kGrown = 5793;    // about sqrt(2)
constexpr int kAngle = 3000;    // 30 degrees

const KitBitmapHandle& Photo()
{
    static KitBitmapHandle photo = [] {
        KitBitmapHandle b{};
        KitAllocateBitmap(&b, kSide, kSide, 24);
        std::uint32_t seed = 777;
        for (int y = 0; y < kSide; ++y) {
            BYTE* row = b.Row(y);
            for (int x = 0; x < kSide * 3; ++x) {
                seed = seed * 1664525u + 1013904223u;
                row[x] = BYTE((x / 3 + y + int(seed >> 29)) & 255);
            }
        }
        return b;
    }();
    return photo;
}

void ReportRate(benchmark::State& state, double outputPixels)
{
    state.counters["MP/s"] =
        benchmark::Counter(outputPixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// The kit works in place, so each round starts from a fresh copy (not timed).
template <typename Op>
void RunOnCopy(benchmark::State& state, Op op)
{
    KitBitmapHandle work{};
    double pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KitCopyBitmap(&work, &Photo());
        state.ResumeTiming();
        op(&work);
        benchmark::DoNotOptimize(work.Bits());
        pixels = double(work.Width) * work.Height;
    }
    ReportRate(state, pixels);
    KitFreeBitmap(&work);
}

// Args: output width, flags (0 nearest, 2 smooth).
void BM_KitResize(benchmark::State& state)
{
    const int side = int(state.range(0)), flags = int(state.range(1));
    RunOnCopy(state, [&](KitBitmapHandle* b) { KitResizeBitmap(b, side, side, flags); });
}
BENCHMARK(BM_KitResize)->Args({kShrunk, 0})->Args({kShrunk, 2})->Args({kGrown, 2})->Unit(benchmark::kMillisecond);

// Args: flags (1 grow, 3 grow and smooth).
void BM_KitRotate(benchmark::State& state)
{
    const int flags = int(state.range(0));
    RunOnCopy(state, [&](KitBitmapHandle* b) { KitRotateBitmap(b, kAngle, flags, RGB(255, 255, 255)); });
}
BENCHMARK(BM_KitRotate)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

#if defined(MERPHOTO_BENCH_OPENCV)

// Args: output width, interpolation (INTER_NEAREST, INTER_AREA, INTER_LINEAR).
void BM_CvResize(benchmark::State& state)
{
    cv::setNumThreads(1);
    const int side = int(state.range(0)), interpolation = int(state.range(1));
    const cv::Mat src = CopyToMat(Photo());
    cv::Mat dst;
    for (auto _ : state) {
        cv::resize(src, dst, cv::Size(side, side), 0, 0, interpolation);
        benchmark::DoNotOptimize(dst.data);
    }
    ReportRate(state, double(side) * side);
}
BENCHMARK(BM_CvResize)
    ->Args({kShrunk, cv::INTER_NEAREST})
    ->Args({kShrunk, cv::INTER_AREA})
    ->Args({kGrown, cv::INTER_LINEAR})
    ->Unit(benchmark::kMillisecond);

// The same grown canvas as the kit's rotation. Arg: interpolation.
void BM_CvWarpAffine(benchmark::State& state)
{
    cv::setNumThreads(1);
    const cv::Mat src = CopyToMat(Photo());
    const double theta = kAngle / 100.0 * M_PI / 180.0;
    const int side = int(std::ceil(kSide * (std::cos(theta) + std::sin(theta)) - 1e-6));
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(kSide / 2.0f, kSide / 2.0f), -kAngle / 100.0, 1.0);
    m.at<double>(0, 2) += (side - kSide) / 2.0;
    m.at<double>(1, 2) += (side - kSide) / 2.0;
    cv::Mat dst;
    for (auto _ : state) {
        cv::warpAffine(src, dst, m, cv::Size(side, side), int(state.range(0)), cv::BORDER_CONSTANT,
                       cv::Scalar(255, 255, 255));
        benchmark::DoNotOptimize(dst.data);
    }
    ReportRate(state, double(side) * side);
}
BENCHMARK(BM_CvWarpAffine)->Arg(cv::INTER_NEAREST)->Arg(cv::INTER_LINEAR)->Unit(benchmark::kMillisecond);

#endif

} // namespace
