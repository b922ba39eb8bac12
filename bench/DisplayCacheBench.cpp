// The display cache's tiled render of a ten-layer 4096 x 4096 document on
// one worker and on several, beside the single-threaded flatten of the same
// layers and the synchronous update (flatten plus checkerboard drawing);
// the time from a change of a 64 x 64 area of the top layer to the repaint
// request that shows it; and a copy of the layers' bytes on as many
// threads, which bounds any render.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstring>

#include <memory>
#include <random>
#include <tuple>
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
                BYTE* p = layer->Image()->Row(r);
                BYTE* m = layer->Mask()->Row(r);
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
        benchmark::DoNotOptimize(document.composite.GetImage()->Bits());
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

// A view that asks the cache, as the view's painting does, whether the
// changed pixel shows yet, and notes when it first does.
class WatchingView : public IPhotoViewSink {
public:
    WatchingView(CDisplayCache& cache, POINT at) : m_cache(cache), m_at(at) {}
    double GetZoom() const override { return 1.0; }
    void InvalidateView() override
    {
        int r, g, b, coverage;
        if (!m_shown.load() && m_cache.GetPixel(m_at.x, m_at.y, &r, &g, &b, &coverage) && RGB(r, g, b) == expected) {
            m_when = std::chrono::steady_clock::now();
            m_shown.store(true);
        }
    }
    LRESULT OnUserMessage(UINT, WPARAM, LPARAM) override { return 0; }

    void Expect(COLORREF colour)
    {
        expected = colour;
        m_shown.store(false);
    }
    bool Shown() const { return m_shown.load(); }
    std::chrono::steady_clock::time_point When() const { return m_when; }

private:
    CDisplayCache& m_cache;
    POINT m_at;
    std::atomic<COLORREF> expected{0};
    std::atomic<bool> m_shown{false};
    std::chrono::steady_clock::time_point m_when;
};

// The change: a 64 x 64 square of the top layer painted one colour, opaque.
void PaintSquare(CLayer& layer, const CRect& square, BYTE value)
{
    for (int y = square.top; y < square.bottom; ++y) {
        std::memset(layer.Image()->Row(y) + square.left * 3, value, std::size_t(square.Width()) * 3);
        std::memset(layer.Mask()->Row(y) + square.left, 255, std::size_t(square.Width()));
    }
}

COLORREF CompositeAt(CDisplayCache& cache, POINT p)
{
    int r, g, b, coverage;
    cache.GetPixel(p.x, p.y, &r, &g, &b, &coverage);
    return RGB(r, g, b);
}

// args: mode (0 mixed), workers (0 one per core). The render runs as a
// document's change gate starts it, over the whole canvas from the row
// the user works on; the square lies in the middle of that row.
void BM_ChangeToRepaint(benchmark::State& state)
{
    const int mode = int(state.range(0));
    Document& document = SharedDocument();
    const CLayerList list = document.List(mode);
    CDisplayCache& cache = document.cache;
    cache.SetRenderThreads(int(state.range(1)));
    const CRect square(kSize / 2 - 32, kSize / 2 - 32, kSize / 2 + 32, kSize / 2 + 32);
    const POINT at{square.left + 32, square.top + 32};
    cache.m_ptFocus = at;
    CLayer& top = *document.layers.back();
    // What each of the two squares composites to.
    COLORREF shows[2];
    for (int i = 0; i < 2; ++i) {
        PaintSquare(top, square, BYTE(40 + 160 * i));
        cache.Update(list, 1.0, &square);
        shows[i] = CompositeAt(cache, at);
    }
    if (shows[0] == shows[1]) {
        state.SkipWithError("the two changes composite alike");
        return;
    }
    WatchingView view(cache, at);
    double worst = 0;
    int i = 0;
    for (auto _ : state) {
        i ^= 1;
        const auto start = std::chrono::steady_clock::now();
        cache.StopRender();
        PaintSquare(top, square, BYTE(40 + 160 * i));
        view.Expect(shows[i]);
        cache.StartRender(&view, &list, nullptr);
        while (!view.Shown())
            std::this_thread::yield();
        const double seconds = std::chrono::duration<double>(view.When() - start).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    cache.StopRender();
    state.SetLabel(mode == MIXED_MODES ? "Mixed" : g_BlendModeNames[mode - 100].toStdString());
    state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_ChangeToRepaint)->Args({100, 1})->Args({100, 0})->Args({MIXED_MODES, 1})->Args({MIXED_MODES, 0})
    ->Unit(benchmark::kMillisecond)->UseManualTime();

// Every layer's bytes copied once, split in bands over the workers: no
// render of the stack can go faster than it reads them.
void BM_CopyLayerBytes(benchmark::State& state)
{
    Document& document = SharedDocument();
    const int workers = state.range(0) > 0 ? int(state.range(0)) : int(std::thread::hardware_concurrency());
    const std::size_t imageBytes = std::size_t(document.layers[0]->GetImage()->BytesPerLine) * kSize;
    const std::size_t maskBytes = std::size_t(document.layers[0]->GetMask()->BytesPerLine) * kSize;
    std::vector<BYTE> sink(imageBytes + maskBytes);
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([&, w] {
                for (const auto& layer : document.layers)
                    for (const auto& [from, to, bytes] :
                         {std::tuple{layer->GetImage()->Bits(), sink.data(), imageBytes},
                          std::tuple{layer->GetMask()->Bits(), sink.data() + imageBytes, maskBytes}}) {
                        const std::size_t first = bytes * std::size_t(w) / std::size_t(workers);
                        const std::size_t last = bytes * std::size_t(w + 1) / std::size_t(workers);
                        std::memcpy(to + first, from + first, last - first);
                    }
            });
        for (std::thread& thread : threads)
            thread.join();
        benchmark::DoNotOptimize(sink.data());
    }
    state.counters["MP/s"] =
        benchmark::Counter(kLayerPixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["workers"] = double(workers);
}
BENCHMARK(BM_CopyLayerBytes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
