// The display cache's tiled render of a ten-layer 4096 x 4096 document on
// one worker and on several, beside the single-threaded flatten of the same
// layers and the synchronous update (flatten plus checkerboard drawing).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "model/blend/BlendModes.h"
#include "model/display/CDisplayCache.h"
#include "model/layers/CLayer.h"
#include "model/display/IPhotoViewSink.h"

namespace {

constexpr int kSize = 4096;
constexpr int kLayers = 10;
constexpr double kLayerPixels = double(kSize) * kSize * kLayers;
constexpr int MIXED_MODES = 0;

// Ten layers of random colours over random coverage with clear and opaque
// runs, an opaque background at the bottom; built once (about 700 MB).
struct Document {
    std::vector<std::unique_ptr<CLayer>> layers;
    CDisplayCache cache;
    CLayer composite;

    Document()
    {
        std::mt19937 rng(4096);
        for (int i = 0; i < kLayers; ++i) {
            auto layer = std::make_unique<CLayer>();
            layer->Create(kSize, kSize, i == 0 ? FILL_WHITE : FILL_TRANSPARENT, 0);
            layer->SetID(i + 1);
            for (int r = 0; r < kSize; ++r) {
                BYTE* p = layer->GetImage()->Row(r);
                BYTE* m = layer->GetMask()->Row(r);
                for (int c = 0; c < kSize * 3; ++c)
                    p[c] = BYTE(rng());
                if (i == 0)
                    continue;
                int run = 0;
                BYTE value = 0;
                for (int c = 0; c < kSize; ++c) {
                    if (run-- == 0) {
                        run = int(rng() % 64);
                        const unsigned kind = rng() % 3;
                        value = kind == 0 ? 0 : kind == 1 ? 255 : BYTE(rng());
                    }
                    m[c] = value;
                }
            }
            layers.push_back(std::move(layer));
        }
        cache.Create(kSize, kSize);
        composite.Create(kSize, kSize, FILL_COLOR, RGB(0, 0, 0));
    }

    CLayerList List(int mode)
    {
        static constexpr int kMixed[] = {100, 102, 101, 105, 103, 109, 111, 113, 100, 116};
        CLayerList list;
        for (int i = 0; i < kLayers; ++i) {
            layers[i]->SetBlendMode(mode == MIXED_MODES ? kMixed[i] : mode);
            list.push_back(layers[i].get());
        }
        return list;
    }
};

// Never destroyed: the cache's message target must not outlive the
// application object, which goes before static objects do.
Document& SharedDocument()
{
    static Document* document = new Document;
    return *document;
}

class BenchView : public IPhotoViewSink {
public:
    double GetZoom() const override { return 1.0; }
    void InvalidateView() override {}
    LRESULT OnUserMessage(UINT msg, WPARAM, LPARAM) override
    {
        done += msg == UM_RENDER_DONE;
        return 0;
    }
    int done = 0;
};

void Label(benchmark::State& state, int mode)
{
    state.SetLabel(mode == MIXED_MODES ? "Mixed" : g_BlendModeNames[mode - 100].toStdString());
    state.counters["MP/s"] =
        benchmark::Counter(kLayerPixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// args: mode (0 mixed), workers (0 one per core); time to the render notice.
void BM_DisplayCacheRender(benchmark::State& state)
{
    const int mode = int(state.range(0));
    Document& document = SharedDocument();
    const CLayerList list = document.List(mode);
    document.cache.SetRenderThreads(int(state.range(1)));
    document.cache.m_ptFocus = {kSize / 2, kSize / 2};
    BenchView view;
    for (auto _ : state) {
        const int before = view.done;
        document.cache.StartRender(&view, &list, nullptr);
        while (view.done == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    Label(state, mode);
    state.counters["workers"] = double(state.range(1) > 0 ? state.range(1) : std::thread::hardware_concurrency());
}

void RenderArgs(benchmark::internal::Benchmark* b)
{
    for (int mode : {100, 101, MIXED_MODES})
        for (int workers : {1, 2, 4, 8, 0})
            b->Args({mode, workers});
}
BENCHMARK(BM_DisplayCacheRender)->Apply(RenderArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole flatten, single-threaded, as the layers are composited for
// saving and merging.
void BM_FlattenWhole(benchmark::State& state)
{
    const int mode = int(state.range(0));
    Document& document = SharedDocument();
    const CLayerList list = document.List(mode);
    for (auto _ : state) {
        document.composite.Flatten(list, nullptr);
        benchmark::DoNotOptimize(document.composite.GetImage()->Data);
    }
    Label(state, mode);
}
BENCHMARK(BM_FlattenWhole)->Arg(100)->Arg(101)->Arg(MIXED_MODES)->Unit(benchmark::kMillisecond)->UseRealTime();

// The synchronous update: the same flatten plus the checkerboard drawing.
void BM_DisplayCacheUpdate(benchmark::State& state)
{
    const int mode = int(state.range(0));
    Document& document = SharedDocument();
    const CLayerList list = document.List(mode);
    for (auto _ : state)
        document.cache.Update(list, 1.0, nullptr);
    Label(state, mode);
}
BENCHMARK(BM_DisplayCacheUpdate)->Arg(100)->Arg(101)->Arg(MIXED_MODES)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
