// Flattening a stack of ten 4096 x 4096 layers in each blend mode, and the
// same composite done by pixman on our pixel layout for comparison.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "model/blend/BlendModes.h"
#include "model/layers/CLayer.h"

#ifdef MERPHOTO_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kSize = 4096;
constexpr int kLayers = 10;
constexpr double kPixelsPerFlatten = double(kSize) * kSize * kLayers;

enum CoverageKind { RANDOM_COVERAGE = 0, OPAQUE_COVERAGE = 1 };

// Ten layers of random colours, built once per coverage kind and shared by
// every benchmark (a stack takes about 700 MB).
struct Stack {
    std::vector<std::unique_ptr<CLayer>> layers;
    CLayer background;  // opaque, for stacks composited over a background layer
    CLayer composite;

    explicit Stack(CoverageKind kind)
    {
        std::mt19937 rng(1234 + kind);
        for (int i = 0; i < kLayers; ++i) {
            auto layer = std::make_unique<CLayer>();
            layer->Create(kSize, kSize, FILL_TRANSPARENT, 0);
            for (int r = 0; r < kSize; ++r) {
                BYTE* p = layer->Image()->Row(r);
                BYTE* m = layer->Mask()->Row(r);
                for (int c = 0; c < kSize * 3; c += 4) {
                    const std::uint32_t v = rng();
                    for (int b = 0; b < 4 && c + b < kSize * 3; ++b)
                        p[c + b] = BYTE(v >> (8 * b));
                }
                for (int c = 0; c < kSize; ++c)
                    m[c] = kind == OPAQUE_COVERAGE ? 255 : BYTE(rng());
            }
            layers.push_back(std::move(layer));
        }
        background.Create(kSize, kSize, FILL_WHITE, 0);
        composite.Create(kSize, kSize, FILL_COLOR, RGB(0, 0, 0));
    }

    CLayerList List(int mode, int opacity, bool overBackground = false)
    {
        CLayerList list;
        if (overBackground) {
            background.SetBlendMode(100);
            background.SetOpacity(100);
            list.push_back(&background);
        }
        for (const auto& layer : layers) {
            layer->SetBlendMode(mode);
            layer->SetOpacity(opacity);
            list.push_back(layer.get());
        }
        return list;
    }
};

Stack& SharedStack(CoverageKind kind)
{
    static std::unique_ptr<Stack> stacks[2];
    if (!stacks[kind])
        stacks[kind] = std::make_unique<Stack>(kind);
    return *stacks[kind];
}

double MegapixelsPerSecond(double pixels, double seconds) { return pixels / seconds / 1e6; }

// args: mode, coverage kind, opacity
void BM_Flatten(benchmark::State& state)
{
    const int mode = int(state.range(0));
    Stack& stack = SharedStack(CoverageKind(state.range(1)));
    const CLayerList list = stack.List(mode, int(state.range(2)));
    for (auto _ : state) {
        stack.composite.Flatten(list, nullptr);
        benchmark::DoNotOptimize(stack.composite.GetImage()->Bits());
    }
    state.SetLabel(g_BlendModeNames[mode - 100].toStdString());
    state.counters["MP/s"] = benchmark::Counter(kPixelsPerFlatten * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

void FlattenArgs(benchmark::internal::Benchmark* b)
{
    for (int mode = 100; mode <= 116; ++mode)
        for (int coverage : {RANDOM_COVERAGE, OPAQUE_COVERAGE})
            for (int opacity : {100, 50})
                b->Args({mode, coverage, opacity});
}
BENCHMARK(BM_Flatten)->Apply(FlattenArgs)->Unit(benchmark::kMillisecond)->MinTime(0.1)->UseRealTime();

#ifdef MERPHOTO_HAVE_PIXMAN

pixman_op_t PixmanOp(int mode)
{
    switch (mode) {
    case 102: return PIXMAN_OP_MULTIPLY;
    case 103: return PIXMAN_OP_SCREEN;
    case 104: return PIXMAN_OP_OVERLAY;
    case 105: return PIXMAN_OP_SOFT_LIGHT;
    case 106: return PIXMAN_OP_HARD_LIGHT;
    case 107: return PIXMAN_OP_COLOR_DODGE;
    case 108: return PIXMAN_OP_COLOR_BURN;
    case 109: return PIXMAN_OP_DARKEN;
    case 110: return PIXMAN_OP_LIGHTEN;
    case 111: return PIXMAN_OP_DIFFERENCE;
    case 112: return PIXMAN_OP_EXCLUSION;
    case 113: return PIXMAN_OP_HSL_HUE;
    case 114: return PIXMAN_OP_HSL_SATURATION;
    case 115: return PIXMAN_OP_HSL_COLOR;
    case 116: return PIXMAN_OP_HSL_LUMINOSITY;
    default: return PIXMAN_OP_OVER;
    }
}

pixman_image_t* Wrap(pixman_format_code_t format, KitBitmapHandle* bitmap)
{
    return pixman_image_create_bits(format, bitmap->Width, bitmap->Height,
                                    reinterpret_cast<uint32_t*>(bitmap->Bits()), bitmap->BytesPerLine);
}

// Ten layers composited by pixman onto the composite, our rows as r8g8b8
// with the coverage as an a8 mask.
double PixmanSeconds(Stack& stack, pixman_op_t op)
{
    pixman_image_t* dst = Wrap(PIXMAN_r8g8b8, stack.composite.Image());
    std::vector<std::pair<pixman_image_t*, pixman_image_t*>> sources;
    for (const auto& layer : stack.layers)
        sources.emplace_back(Wrap(PIXMAN_r8g8b8, layer->Image()), Wrap(PIXMAN_a8, layer->Mask()));
    const auto start = std::chrono::steady_clock::now();
    for (auto& [image, mask] : sources)
        pixman_image_composite32(op, image, mask, dst, 0, 0, 0, 0, 0, 0, kSize, kSize);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    for (auto& [image, mask] : sources) {
        pixman_image_unref(image);
        pixman_image_unref(mask);
    }
    pixman_image_unref(dst);
    return took.count();
}

// pixman's best case for Normal: x8r8g8b8 rows, where its SIMD paths
// apply, one random source and coverage, built once.
struct PixmanBestCase {
    std::vector<uint32_t> src, dst;
    std::vector<uint8_t> mask;
    pixman_image_t *s, *m, *d;

    PixmanBestCase() : src(std::size_t(kSize) * kSize), dst(src.size()), mask(src.size())
    {
        std::mt19937 rng(9);
        for (auto& v : src)
            v = rng();
        for (auto& v : mask)
            v = BYTE(rng());
        s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSize, kSize, src.data(), kSize * 4);
        m = pixman_image_create_bits(PIXMAN_a8, kSize, kSize, reinterpret_cast<uint32_t*>(mask.data()), kSize);
        d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSize, kSize, dst.data(), kSize * 4);
    }
    ~PixmanBestCase()
    {
        pixman_image_unref(s);
        pixman_image_unref(m);
        pixman_image_unref(d);
    }
    void Composite() { pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kSize, kSize); }
    double Seconds(int composites)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < composites; ++i)
            Composite();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

PixmanBestCase& SharedBestCase()
{
    static PixmanBestCase best;
    return best;
}

// Ours against pixman on the same stack, coverage random, opacity 100: the
// best of three runs of each, taken in turn, so that a busy machine slows
// both alike; Normal is also set against pixman's best case run the same
// way. pixman's r8g8b8 target has no coverage, so it composites as onto an
// opaque target; ours starts from a clear one (0) or, as pixman, from an
// opaque background layer below the ten (1), whose own composite is timed
// but not counted.
void BM_VersusPixman(benchmark::State& state)
{
    const int mode = int(state.range(0));
    Stack& stack = SharedStack(RANDOM_COVERAGE);
    const CLayerList list = stack.List(mode, 100, state.range(1) != 0);
    const double never = std::numeric_limits<double>::infinity();
    double ours = never, pixman = never, best = never;
    for (auto _ : state)
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            stack.composite.Flatten(list, nullptr);
            ours = std::min(ours, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            pixman = std::min(pixman, PixmanSeconds(stack, PixmanOp(mode)));
            if (mode == 100)
                best = std::min(best, SharedBestCase().Seconds(kLayers));
        }
    const double oursRate = MegapixelsPerSecond(kPixelsPerFlatten, ours);
    const double pixmanRate = MegapixelsPerSecond(kPixelsPerFlatten, pixman);
    state.SetLabel(g_BlendModeNames[mode - 100].toStdString());
    state.counters["ours_MP/s"] = oursRate;
    state.counters["pixman_MP/s"] = pixmanRate;
    state.counters["ratio"] = oursRate / pixmanRate;
    if (mode == 100)
        state.counters["ratio_to_best"] = oursRate / MegapixelsPerSecond(kPixelsPerFlatten, best);
}
void VersusPixmanArgs(benchmark::internal::Benchmark* b)
{
    for (int background : {0, 1}) {
        for (int mode = 102; mode <= 116; ++mode)
            b->Args({mode, background});
        b->Args({100, background});
    }
}
BENCHMARK(BM_VersusPixman)
    ->Apply(VersusPixmanArgs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_PixmanBestNormal(benchmark::State& state)
{
    PixmanBestCase& best = SharedBestCase();
    for (auto _ : state)
        best.Composite();
    state.counters["MP/s"] =
        benchmark::Counter(double(kSize) * kSize * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PixmanBestNormal)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace
