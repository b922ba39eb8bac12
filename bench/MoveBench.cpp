// The move tool dragging a 2000 x 2000 floating selection over a 3000 x 3000
// document: one pointer move of one pixel, from the tool's step to the
// finished render of the composite the view shows, on one render worker
// and on as many as the machine has (argument 0). The aim is under 33 ms a
// step, so the view keeps above 30 frames per second while dragging.

#include <benchmark/benchmark.h>

#include "BenchToolView.h"
#include "model/document/DocumentTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "model/selection/RegionHost.h"
#include "tools/CMoveTool.h"

namespace {

constexpr int kCanvas = 3000;
constexpr int kSelection = 2000;

class BenchRegionHost : public RegionHost {
public:
    CSize DocumentSize() const override { return {kCanvas, kCanvas}; }
    int ColorMode() const override { return 0; }
    BOOL DropFloatingSelection() override { return FALSE; }
    void SetStrokeGate(const KitBitmapHandle*) override {}
};

void BM_MoveFloatingSelectionStep(benchmark::State& state)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, kCanvas, kCanvas);
    doc.GetDisplayCache().SetRenderThreads(int(state.range(0)));
    BenchRegionHost host;
    BenchView view(&doc);
    {
        DocumentEdit edit(doc);
        edit.Region().Attach(&host);
        // A half-transparent layer of colour under the whole canvas, so the
        // floating pixels composite over something on every tile.
        auto* layer = new CLayer;
        layer->Create(kCanvas, kCanvas, FILL_TRANSPARENT, 0);
        KitFillBitmap(layer->Image(), RGB(200, 60, 20));
        KitFillBitmap(layer->Mask(), 128);
        doc.AddLayer(layer, -1);
        edit.Region().CreateRect(100, 100, 100 + kSelection, 100 + kSelection, 0, REGION_NEW);
        doc.FloatSelectionForMove(TRUE);
    }
    CMoveTool tool;
    POINT p{500, 500};
    tool.OnLButtonDown(&view, MK_LBUTTON, &p);
    int direction = -1;
    for (auto _ : state) {
        // Back and forth within the canvas.
        if (p.x >= 1200 || p.x <= 500)
            direction = -direction;
        p.x += direction;
        tool.OnMouseMove(&view, MK_LBUTTON, &p);
        doc.GetDisplayCache().WaitForRender();
    }
    tool.OnLButtonUp(&view, 0, &p);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoveFloatingSelectionStep)->Arg(1)->Arg(0)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
