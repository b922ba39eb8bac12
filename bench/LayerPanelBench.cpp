// The layers page on a 4096 x 4096 document of 50 layers: building the page
// and its first paint should take under 200 ms, and repainting the list
// after one layer changed under 16 ms (one frame).

#include <benchmark/benchmark.h>

#include <QWidget>

#include "model/document/DocumentEdit.h"
#include "model/document/CPhotoDoc.h"
#include "panels/CLayerBarDlg.h"
#include "view/CPhotoView.h"
#include "view/IViewToolHost.h"

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 50;

class NoTools : public IViewToolHost {
public:
    int GetCurrentToolIndex() const override { return 2; }
    void StoreCurrentToolIndex(int) override {}
    int GetSelectedToolIndex() const override { return 2; }
    IViewTool* GetTool(int) const override { return nullptr; }
    void UpdateStatusBar(CPhotoDoc*, int, int, COLORREF, int, BOOL) override {}
    CSize GetFrameClientSize() const override { return CSize(1200, 900); }
};

// The layers cover a corner each: the list draws names, not pixels.
struct LayeredDocument {
    CPhotoDoc doc;
    NoTools host;
    // Declared last because it takes the addresses of doc and host, which must be built before it
    // and outlive it.
    CPhotoView view{&doc, &host};

    LayeredDocument()
    {
        DocumentEdit(doc).SetCanvasSize(kSide, kSide);
        for (int i = 0; i < kLayers; ++i) {
            auto* layer = new CLayer;
            // Each 256-pixel square is shifted by 16 from the one before: the first starts at 0
            // and the last, index 49, spans 784 to 1040, well inside the canvas.
            const CRect rect(i * 16, i * 16, i * 16 + 256, i * 16 + 256);
            layer->CreateFromRect(&rect, FILL_TRANSPARENT, 0);
            layer->SetName(QStringLiteral("ﾚｲﾔー %1").arg(i + 1));
            doc.AddLayer(layer, -1);
        }
    }
};

// Built on the first call, which both benchmarks make before their timed loop. They share one
// document, so changes made by one remain for the other.
LayeredDocument& Shared()
{
    static LayeredDocument document;
    return document;
}

struct Page {
    QWidget holder;
    CLayerBarDlg page;

    explicit Page(CPhotoView* view)
    {
        // The page is a member, not a heap child. Since holder is declared first, page is
        // destroyed first and leaves its parent, so holder never tries to delete it.
        page.setParent(&holder);
        page.resize(206, 600);
        holder.resize(206, 600);
        holder.show();
        page.OnInitDialog([view] { return view; });
        // No event loop runs here, so the paints are requested directly.
        page.UpdateWindow();
        page.GetList().UpdateWindow();
    }
};

void BM_LayerPageBuild(benchmark::State& state)
{
    LayeredDocument& document = Shared();
    for (auto _ : state) {
        // Destroyed at the end of each round, so the teardown is timed as well.
        Page built(&document.view);
        benchmark::DoNotOptimize(built.page.GetList().BackBuffer().constBits());
    }
}
BENCHMARK(BM_LayerPageBuild)->Unit(benchmark::kMillisecond);

void BM_LayerListRepaintAfterChange(benchmark::State& state)
{
    LayeredDocument& document = Shared();
    Page built(&document.view);
    CLayer* layer = DocumentEdit(document.doc).Layer(document.doc.GetUserLayerAt(kLayers / 2));
    for (auto _ : state) {
        // Toggling gives every round a real change to draw.
        layer->SetVisible(!layer->IsVisible());
        built.page.RepaintLayerList();
        built.page.GetList().UpdateWindow();
        benchmark::DoNotOptimize(built.page.GetList().BackBuffer().constBits());
    }
}
BENCHMARK(BM_LayerListRepaintAfterChange)->Unit(benchmark::kMillisecond);

} // namespace
