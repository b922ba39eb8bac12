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

#include "BenchPhoto.h"
#include "OpenCvSupport.h"

namespace {

using benchphoto::kSide;
using benchphoto::Photo;
using benchphoto::SetRate;

void BM_GaussianBlurBitmap(benchmark::State& state)
{
    const double radius = double(state.range(0));
    const KitBitmapHandle& photo = Photo();
    KitBitmapHandle work{};
    KitAllocateBitmap(&work, kSide, kSide, 24);
    for (auto _ : state) {
        // The blur overwrites its input, so each iteration refills the work bitmap with the clock
        // stopped; otherwise the second pass would blur an already blurred picture.
        state.PauseTiming();
        // One copy covers all the rows because both bitmaps are allocated with the same size and
        // depth and so share a row stride.
        std::memcpy(work.Bits(), photo.Bits(), size_t(photo.BytesPerLine) * kSide);
        state.ResumeTiming();
        GaussianBlurBitmap(&work, radius, radius);
        benchmark::DoNotOptimize(work.Bits());
    }
    SetRate(state);
    // Only the work copy is freed; the photo is a shared static that the other benchmarks still
    // read.
    KitFreeBitmap(&work);
}
BENCHMARK(BM_GaussianBlurBitmap)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(MERPHOTO_BENCH_OPENCV)
void BM_OpenCvGaussianBlur(benchmark::State& state)
{
    const double sigma = GaussianSigmaForRadius(double(state.range(0)));
    const KitBitmapHandle& photo = Photo();
    cv::setNumThreads(1);
    const cv::Mat source = CopyToMat(photo);
    cv::Mat result;
    for (auto _ : state) {
        // An empty Size makes OpenCV derive the kernel size from sigma. The source is left
        // untouched, so no refill is needed between iterations.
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
    // Rows are packed end to end, 4096 * 3 = 12288 bytes each, since the Magick++ constructor
    // below takes no row stride.
    for (int y = 0; y < kSide; ++y)
        std::memcpy(&packed[size_t(y) * kSide * 3], photo.Row(y), size_t(kSide) * 3);
    const Magick::Image source(kSide, kSide, "BGR", Magick::CharPixel, packed.data());
    for (auto _ : state) {
        state.PauseTiming();
        Magick::Image image(source);
        // Magick++ copies share one reference-counted image; this detaches the copy while the
        // clock is stopped, which keeps that step out of the blur's time.
        image.modifyImage();
        state.ResumeTiming();
        // The radius bounds the kernel here, so radius 8 gives 2 * 8 + 1 = 17 taps, whereas OpenCV
        // picks its extent from sigma.
        image.blur(radius, GaussianSigmaForRadius(radius));
        benchmark::DoNotOptimize(image);
    }
    SetRate(state);
}
BENCHMARK(BM_MagickBlur)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
