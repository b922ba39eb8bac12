// The 3-D text: a 20-character layer drawn at 1000 x 400 (plain and
// anti-aliased, which draws 16 samples a pixel), and the preview turning
// frame by frame at 300 x 200. Goals on llvmpipe with one thread: a layer
// under 200 ms, the preview at 20 frames a second or more.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "model/layers/C3DTextLayer.h"
#include "text/gl3d/C3DTextPreview.h"
#include "text/gl3d/CText3D.h"
#include "text/gl3d/Text3DRender.h"

namespace {

// llvmpipe reads its thread count when it first makes a context.
const bool kOneThread = [] {
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "1");
    return true;
}();

const QString kText = QStringLiteral("Twenty characters 3D");

void BM_Text3DLayer(benchmark::State& state)
{
    CText3D model;
    model.SetText(kText);
    model.m_fRotateY = 20.0f;
    model.m_fRotateX = -10.0f;
    C3DTextLayer layer;
    layer.Create(1000, 400, 0, 0);
    const bool antiAlias = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderText3DLayer(model, layer, 1000, 400, antiAlias));
    state.SetLabel(antiAlias ? "anti-aliased" : "plain");
}
BENCHMARK(BM_Text3DLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One drag step and its frame, as the dialog's preview draws while turning.
void BM_Text3DPreviewFrame(benchmark::State& state)
{
    C3DTextPreview preview;
    preview.resize(300, 200);
    preview.AttachGL();
    preview.Model().SetText(kText);
    for (auto _ : state) {
        C3DTextPreview::ApplyDrag(preview.Model(), 100, 3, 1);
        preview.Model().Render();
        benchmark::DoNotOptimize(preview.Model().GetFrontImage().constBits());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Text3DPreviewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
