// The blur of brush tips and feathered selections on a large photo, beside
// OpenCV's and ImageMagick's Gaussian blurs at the same sigma, one thread each.

#include "kit/GaussianBlur.h"

// Magick++ pulls <assert.h> in inside its own namespace; include it first so assert stays global.
#include <cassert>
#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "OpenCvSupport.h"

namespace {

constexpr int kSide = 4096;

// Smooth gradients with a little noise: flat runs are rare, as in a photo.
const KitBitmapHandle& Photo()
{
    static KitBitmapHandle photo = [] {
        KitBitmapHandle b{};
        KitAllocateBitmap(&b, kSide, kSide, 24);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kSide; ++y) {
            BYTE* row = b.Row(y);
            for (int x = 0; x < kSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = int(seed >> 28) - 8;
                const double u = x / double(kSide), v = y / double(kSide);
                const int base[3] = {int(255 * u), int(255 * v), int(127.5 + 127.5 * std::sin(6 * u + 4 * v))};
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = BYTE(std::clamp(base[c] + noise, 0, 255));
            }
        }
        return b;
    }();
    return photo;
}

void SetRate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_GaussianBlurBitmap(benchmark::State& state)
{
    const double radius = double(state.range(0));
    const KitBitmapHandle& photo = Photo();
    KitBitmapHandle work{};
    KitAllocateBitmap(&work, kSide, kSide, 24);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.Data, photo.Data, size_t(photo.BytesPerLine) * kSide);
        state.ResumeTiming();
        GaussianBlurBitmap(&work, radius, radius);
        benchmark::DoNotOptimize(work.Data);
    }
    SetRate(state);
    KitFreeBitmap(&work);
}
BENCHMARK(BM_GaussianBlurBitmap)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(MERPHOTO_BENCH_OPENCV)
void BM_OpenCvGaussianBlur(benchmark::State& state)
{
    const double sigma = GaussianSigmaForRadius(double(state.range(0)));
    const KitBitmapHandle& photo = Photo();
    cv::setNumThreads(1);
    const cv::Mat source(kSide, kSide, CV_8UC3, photo.Data, size_t(photo.BytesPerLine));
    cv::Mat result;
    for (auto _ : state) {
        cv::GaussianBlur(source, result, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(result.data);
    }
    SetRate(state);
}
BENCHMARK(BM_OpenCvGaussianBlur)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_MagickBlur(benchmark::State& state)
{
    const double radius = double(state.range(0));
    const KitBitmapHandle& photo = Photo();
    Magick::InitializeMagick(nullptr);
    Magick::ResourceLimits::thread(1);
    std::vector<BYTE> packed(size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y)
        std::memcpy(&packed[size_t(y) * kSide * 3], photo.Row(y), size_t(kSide) * 3);
    const Magick::Image source(kSide, kSide, "BGR", Magick::CharPixel, packed.data());
    for (auto _ : state) {
        state.PauseTiming();
        Magick::Image image(source);
        image.modifyImage();
        state.ResumeTiming();
        image.blur(radius, GaussianSigmaForRadius(radius));
        benchmark::DoNotOptimize(image);
    }
    SetRate(state);
}
BENCHMARK(BM_MagickBlur)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
