// Dabs per second of a 100-pixel soft brush along a long stroke on a
// 4096 x 4096 stroke buffer: plain, through a selection's gate, Dissolve,
// with a pattern source, and the blur tool's dab with its in-place pass.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "kit/KitBitmapHandle.h"
#include "model/blend/BlendModes.h"
#include "model/stroke/CToolLayer.h"

namespace {

constexpr int kSize = 4096;
constexpr int kTip = 100;

enum Variant { PLAIN = 0, GATED = 1, DISSOLVE = 2, PATTERN = 3, BLUR = 4 };

struct OwnedBitmap {
    KitBitmapHandle handle;
    OwnedBitmap(int w, int h, int bits) { KitAllocateBitmap(&handle, w, h, bits); }
    ~OwnedBitmap() { KitFreeBitmap(&handle); }
};

// Full in the middle, falling smoothly to nothing at the rim.
void MakeSoftTip(KitBitmapHandle* tip)
{
    const double r = kTip / 2.0;
    for (int v = 0; v < kTip; ++v)
        for (int u = 0; u < kTip; ++u) {
            const double d = std::hypot(u + 0.5 - r, v + 0.5 - r) / r;
            const double a = std::clamp(1.0 - d, 0.0, 1.0);
            tip->Row(v)[u] = BYTE(255.0 * a * a * (3 - 2 * a));
        }
}

// A long wavy stroke over the whole canvas, dabs a quarter of the tip apart.
std::vector<POINT> StrokePath()
{
    std::vector<POINT> path;
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < kSize; x += kTip / 4) {
            const int y = 256 + row * 480 + int(180 * std::sin(x / 300.0));
            path.push_back(POINT{x, y});
        }
    return path;
}

struct Scene {
    CToolLayer buffer;
    CLayer target;
    OwnedBitmap tip{kTip, kTip, 8};
    OwnedBitmap gate{kSize, kSize, 8};
    OwnedBitmap pattern{64, 64, 24};
    std::vector<POINT> path = StrokePath();

    Scene()
    {
        buffer.Allocate(kSize, kSize);
        target.Create(kSize, kSize, FILL_WHITE, 0);
        MakeSoftTip(&tip.handle);
        // An elliptical selection over most of the canvas.
        for (int y = 0; y < kSize; ++y) {
            const double dy = (y - kSize / 2.0) / (kSize * 0.45);
            for (int x = 0; x < kSize; ++x) {
                const double dx = (x - kSize / 2.0) / (kSize * 0.45);
                gate.handle.Row(y)[x] = dx * dx + dy * dy <= 1.0 ? 255 : 0;
            }
        }
        for (int y = 0; y < 64; ++y)
            for (int i = 0; i < 64 * 3; ++i)
                pattern.handle.Row(y)[i] = BYTE(i * 7 + y * 3);
    }
};

Scene& SharedScene()
{
    static Scene scene;
    return scene;
}

void BM_ToolLayerDabs(benchmark::State& state)
{
    const auto variant = Variant(state.range(0));
    Scene& s = SharedScene();
    s.buffer.SetGateMask(variant == GATED ? &s.gate.handle : nullptr);
    s.buffer.SetSourceMode(variant == PATTERN ? SOURCE_PATTERN : SOURCE_PAINT);
    const int mode = variant == DISSOLVE ? int(BLEND_DISSOLVE) : variant == BLUR ? int(STROKE_BLUR) : int(BLEND_NORMAL);
    if (!s.buffer.BeginStroke(&s.tip.handle, RGB(20, 40, 200), 100, mode, variant == GATED, &s.pattern.handle)) {
        state.SkipWithError("the stroke buffer could not start a stroke");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const POINT& centre = s.path[next];
        s.buffer.ApplyDab(&centre);
        if (variant == BLUR) {
            const CRect dab = s.buffer.GetDabRect(&centre);
            s.buffer.Apply(&s.target, &dab);
        }
        next = next + 1 == s.path.size() ? 0 : next + 1;
    }
    benchmark::DoNotOptimize(s.buffer.GetMask()->Bits());
    s.buffer.EndStroke();
    state.counters["dabs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ToolLayerDabs)->ArgName("plain0_gated1_dissolve2_pattern3_blur4")->DenseRange(PLAIN, BLUR)
    ->Unit(benchmark::kMicrosecond);

} // namespace
