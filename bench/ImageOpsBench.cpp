// The image operations on a 4096 x 4096 photo, one thread each, beside
// OpenCV's equivalents and a plain copy of the pixels (the floor for the
// table-driven corrections).

#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchPhoto.h"
#include "OpenCvSupport.h"
#include "imageops/HueSaturation.h"
#include "imageops/Levels.h"
#include "kit/GrayscaleKitBitmap.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitResize.h"
#include "kit/KitRotate.h"

namespace {

using benchphoto::kSide;
using benchphoto::Photo;
using benchphoto::SetRate;

// A bitmap of the photo's size to write into, freed with the benchmark.
struct Target {
    KitBitmapHandle bitmap{};
    // The copy gives the target the photo's dimensions and starting pixels, which the benchmarks
    // that work in place rely on.
    Target() { KitCopyBitmap(&bitmap, &Photo()); }
    ~Target() { KitFreeBitmap(&bitmap); }
};

// Used by both BM_LevelsTables and BM_OpenCvLut, so the two apply the same mapping. Red has a
// gamma of its own, so the tables are not built from one setting for all three colours.
imageops::LevelsSettings SomeLevels()
{
    imageops::LevelsSettings s;
    s.channels[imageops::kLevelsMaster] = {1.4, 10, 240, 5, 250};
    s.channels[imageops::kLevelsRed].gamma = 0.8;
    return s;
}

void BM_MemoryCopy(benchmark::State& state)
{
    Target target;
    for (auto _ : state) {
        // One block of whole rows, stride padding included. This needs the target to have the
        // photo's stride, since the length comes from the photo alone.
        std::memcpy(target.bitmap.Bits(), Photo().Bits(), std::size_t(Photo().BytesPerLine) * kSide);
        benchmark::DoNotOptimize(target.bitmap.Bits());
    }
    SetRate(state);
}
BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelsTables(benchmark::State& state)
{
    Target target;
    // Built before the loop, so only applying the tables is timed.
    const imageops::ChannelTables tables = imageops::BuildLevelsTables(SomeLevels());
    for (auto _ : state) {
        imageops::ApplyChannelTables(Photo(), &target.bitmap, tables);
        benchmark::DoNotOptimize(target.bitmap.Bits());
    }
    SetRate(state);
}
BENCHMARK(BM_LevelsTables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HueSaturation(benchmark::State& state)
{
    Target target;
    for (auto _ : state) {
        // Reads the shared photo and writes the target, so the adjustment does not build up from
        // round to round.
        imageops::AdjustHueSaturation(Photo(), &target.bitmap, {30, 200, 0});
        benchmark::DoNotOptimize(target.bitmap.Bits());
    }
    SetRate(state);
}
BENCHMARK(BM_HueSaturation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Greyscale(benchmark::State& state)
{
    Target target;
    for (auto _ : state) {
        // Works in place with no fresh copy: from the second round on, the input is the grey
        // result of the round before.
        GrayscaleKitBitmap(&target.bitmap);
        benchmark::DoNotOptimize(target.bitmap.Bits());
    }
    SetRate(state);
}
BENCHMARK(BM_Greyscale)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0 top to bottom, 1 left to right.
void BM_Flip(benchmark::State& state)
{
    Target target;
    // Each call flips the previous round's result, so the target alternates between the photo and
    // its flipped image. The size never changes and no new copy is needed.
    for (auto _ : state) {
        if (state.range(0) == 0)
            KitFlipBitmap(&target.bitmap);
        else
            KitMirrorBitmap(&target.bitmap);
        benchmark::DoNotOptimize(target.bitmap.Bits());
    }
    SetRate(state);
}
BENCHMARK(BM_Flip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateRightAngle(benchmark::State& state)
{
    Target target;
    for (auto _ : state) {
        // Angles are in hundredths of a degree, so 9000 is a quarter turn. The bitmap is square,
        // so a right angle leaves it 4096 a side even with KIT_ROTATE_RESIZE, and the next round
        // can turn the same target again.
        KitRotateBitmap(&target.bitmap, int(state.range(0)), KIT_ROTATE_RESIZE, 0);
        benchmark::DoNotOptimize(target.bitmap.Bits());
    }
    SetRate(state);
}
BENCHMARK(BM_RotateRightAngle)->Arg(9000)->Arg(18000)->Arg(27000)->Unit(benchmark::kMillisecond)->UseRealTime();

// To 2048 (shrinking by area) and 6144 (growing, bilinear) a side.
void BM_Resize(benchmark::State& state)
{
    const int side = int(state.range(0));
    Target target;
    for (auto _ : state) {
        // The resize changes the target's own dimensions, so each round must start from a new
        // full-size copy, made off the clock. Without it the second round would resize, say, 2048
        // to 2048.
        state.PauseTiming();
        KitCopyBitmap(&target.bitmap, &Photo());
        state.ResumeTiming();
        KitResizeBitmap(&target.bitmap, side, side, KIT_RESIZE_SMOOTH);
        benchmark::DoNotOptimize(target.bitmap.Bits());
    }
    SetRate(state);
}
BENCHMARK(BM_Resize)->Arg(2048)->Arg(6144)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(MERPHOTO_BENCH_OPENCV)
// The OpenCV benchmarks here all get their source through this function, which is what holds them
// to one thread. The thread setting is global to the library, so it must be made before the timed
// calls.
cv::Mat PhotoMat()
{
    cv::setNumThreads(1);
    return CopyToMat(Photo());
}

void BM_OpenCvLut(benchmark::State& state)
{
    const cv::Mat source = PhotoMat();
    const imageops::ChannelTables tables = imageops::BuildLevelsTables(SomeLevels());
    cv::Mat lut(1, 256, CV_8UC3);
    // OpenCV keeps pixels as blue, green, red, so the tables go into the entry in that order. With
    // a three-channel table, cv::LUT looks each channel up in its own column.
    for (int i = 0; i < 256; ++i)
        lut.at<cv::Vec3b>(i) = cv::Vec3b(tables.blue[i], tables.green[i], tables.red[i]);
    // Declared outside the loop: OpenCV allocates it in the first round and reuses the buffer
    // afterwards, as size and type stay the same.
    cv::Mat result;
    for (auto _ : state) {
        cv::LUT(source, lut, result);
        benchmark::DoNotOptimize(result.data);
    }
    SetRate(state);
}
BENCHMARK(BM_OpenCvLut)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvHsvRoundTrip(benchmark::State& state)
{
    const cv::Mat source = PhotoMat();
    cv::Mat hsv, result;
    for (auto _ : state) {
        // The _FULL codes spread hue over the whole byte range instead of 0 to 179. Nothing is
        // adjusted between the two conversions, so this times the colour space round trip alone.
        cv::cvtColor(source, hsv, cv::COLOR_BGR2HSV_FULL);
        cv::cvtColor(hsv, result, cv::COLOR_HSV2BGR_FULL);
        benchmark::DoNotOptimize(result.data);
    }
    SetRate(state);
}
BENCHMARK(BM_OpenCvHsvRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// To one grey channel, and back to three as the greyscale command keeps them.
void BM_OpenCvGrey(benchmark::State& state)
{
    const cv::Mat source = PhotoMat();
    cv::Mat grey, result;
    for (auto _ : state) {
        cv::cvtColor(source, grey, cv::COLOR_BGR2GRAY);
        if (state.range(0) == 1)
            cv::cvtColor(grey, result, cv::COLOR_GRAY2BGR);
        // The grey image is written for both arguments, while result stays empty for 0.
        benchmark::DoNotOptimize(grey.data);
    }
    SetRate(state);
}
BENCHMARK(BM_OpenCvGrey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvFlip(benchmark::State& state)
{
    const cv::Mat source = PhotoMat();
    cv::Mat result;
    for (auto _ : state) {
        // OpenCV's code 0 swaps rows top to bottom and 1 swaps columns left to right, matching the
        // arguments of BM_Flip.
        cv::flip(source, result, state.range(0) == 0 ? 0 : 1);
        benchmark::DoNotOptimize(result.data);
    }
    SetRate(state);
}
BENCHMARK(BM_OpenCvFlip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvRotate(benchmark::State& state)
{
    const cv::Mat source = PhotoMat();
    // Maps the kit's angles to OpenCV's codes, taking them as clockwise: 27000 is three quarter
    // turns clockwise, the same as one counterclockwise. Any value other than 9000 and 18000 would
    // end up there too.
    const int code = state.range(0) == 9000 ? cv::ROTATE_90_CLOCKWISE
                     : state.range(0) == 18000 ? cv::ROTATE_180
                                               : cv::ROTATE_90_COUNTERCLOCKWISE;
    cv::Mat result;
    for (auto _ : state) {
        cv::rotate(source, result, code);
        benchmark::DoNotOptimize(result.data);
    }
    SetRate(state);
}
BENCHMARK(BM_OpenCvRotate)->Arg(9000)->Arg(18000)->Arg(27000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvResize(benchmark::State& state)
{
    const cv::Mat source = PhotoMat();
    const int side = int(state.range(0));
    cv::Mat result;
    for (auto _ : state) {
        // The zero scale factors make OpenCV derive them from the size: 2048 halves each side, so
        // area averaging takes 2 x 2 blocks, and 6144 is 1.5 times. The source is left untouched,
        // so no untimed copy is needed as in BM_Resize.
        cv::resize(source, result, cv::Size(side, side), 0, 0, side < kSide ? cv::INTER_AREA : cv::INTER_LINEAR);
        benchmark::DoNotOptimize(result.data);
    }
    SetRate(state);
}
BENCHMARK(BM_OpenCvResize)->Arg(2048)->Arg(6144)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
