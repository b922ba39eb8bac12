// The brush engine on a 4096 x 4096 document: dabs per second along a
// stroke, and the time from one pointer move (one dab at 25 % spacing) to
// the repaint request for brush sizes 10, 100 and 500. The aim for size
// 100 is under 8 ms a move, so that painting keeps up with a 120 Hz pointer.
// Beside them, pixman compositing a soft dab of each size in one colour
// onto a canvas of our layout, the time a move is set against.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#ifdef MERPHOTO_HAVE_PIXMAN
#include <pixman.h>
#endif

#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/display/IPhotoViewSink.h"
#include "tools/CBrushInfo.h"
#include "tools/CBrushTool.h"
#include "tools/IToolView.h"

namespace {

constexpr int kCanvas = 4096;

class BenchSink : public IPhotoViewSink {
public:
    double GetZoom() const override { return 1.0; }
    void InvalidateView() override {}
    LRESULT OnUserMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

// A view at 100 % that only counts repaint requests.
class BenchView : public IToolView {
public:
    explicit BenchView(CPhotoDoc* doc) : m_doc(doc) {}
    CPhotoDoc* GetDocument() const override { return m_doc; }
    IPhotoViewSink* GetViewSink() override { return &m_sink; }
    CUndoManager* GetUndoManager() override { return nullptr; }
    double GetZoom() const override { return 1.0; }
    POINT GetCentringOffset() const override { return {0, 0}; }
    POINT GetScrollPosition() const override { return {0, 0}; }
    void InvalidateClient(const RECT*, BOOL) override { ++repaints; }
    void SetCapture() override { m_capture = true; }
    void ReleaseCapture() override { m_capture = false; }
    BOOL HasCapture() const override { return m_capture; }
    void SetViewTimer(UINT, UINT) override {}
    void KillViewTimer(UINT) override {}
    CDC* GetClientDC() override { return nullptr; }
    void ReleaseClientDC(CDC*) override {}
    BOOL IsKeyDown(UINT) const override { return FALSE; }
    void SetCursorById(UINT) override {}

    long repaints = 0;

private:
    CPhotoDoc* m_doc;
    BenchSink m_sink;
    bool m_capture = false;
};

struct BrushDocument {
    BrushDocument() : view(&doc)
    {
        DocumentEdit edit(doc);
        edit.SetCanvasSize(kCanvas, kCanvas);
        edit.MaskChannel().CreateMask(kCanvas, kCanvas);
        doc.GetDisplayCache().Create(kCanvas, kCanvas);
        edit.ToolLayer().Allocate(kCanvas, kCanvas);
        auto* layer = new CLayer;
        layer->Create(kCanvas, kCanvas, FILL_WHITE, 0);
        doc.AddLayer(layer, -1);
    }

    CPhotoDoc doc;
    BenchView view;
};

// A soft round preset of the given size at 25 % spacing.
std::unique_ptr<CBrushInfo> RoundPreset(int size)
{
    auto preset = std::make_unique<CBrushInfo>();
    const double r = size / 2.0;
    for (KitBitmapHandle* tip : {&preset->m_bmTipA, &preset->m_bmTipB}) {
        KitAllocateBitmap(tip, size, size, 8);
        for (int v = 0; v < size; ++v)
            for (int u = 0; u < size; ++u) {
                const double d = std::hypot(u + 0.5 - r, v + 0.5 - r) / r;
                tip->Row(v)[u] = BYTE(d >= 1.0 ? 255 : 255.0 * d);
            }
    }
    preset->m_nSize = size;
    preset->m_fSpacing = 0.25f;
    preset->m_bSpacing = TRUE;
    return preset;
}

BrushDocument& SharedDocument()
{
    static BrushDocument document;
    return document;
}

void Press(CBrushTool& tool, BenchView& view, POINT p)
{
    tool.OnLButtonDown(&view, MK_LBUTTON, &p);
}

void Release(CBrushTool& tool, BenchView& view, POINT p)
{
    tool.OnLButtonUp(&view, 0, &p);
}

// One stroke across the canvas per iteration, pointer moves of 8 pixels.
void BM_BrushDabsPerSecond(benchmark::State& state)
{
    const int size = int(state.range(0));
    BrushDocument& d = SharedDocument();
    auto preset = RoundPreset(size);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, FALSE);
    const int y = kCanvas / 2, step = 8;
    const int dabsPerStroke = int((kCanvas - 2 * size) / brush.m_fSpacing);
    for (auto _ : state) {
        Press(brush, d.view, {size, y});
        for (int x = size + step; x < kCanvas - size; x += step) {
            POINT p{x, y};
            brush.OnMouseMove(&d.view, MK_LBUTTON, &p);
        }
        state.PauseTiming();
        Release(brush, d.view, {kCanvas - size, y});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * dabsPerStroke);
}
BENCHMARK(BM_BrushDabsPerSecond)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// One pointer move that lays one dab and asks for the repaint; the stroke
// runs down the canvas in rows and is committed outside the timing.
void BM_MoveToRepaint(benchmark::State& state)
{
    const int size = int(state.range(0));
    BrushDocument& d = SharedDocument();
    auto preset = RoundPreset(size);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, FALSE);
    const int spacing = int(brush.m_fSpacing);
    POINT p{size, size};
    Press(brush, d.view, p);
    for (auto _ : state) {
        p.x += spacing;
        if (p.x >= kCanvas - size) {
            state.PauseTiming();
            Release(brush, d.view, p);
            p = {size, p.y + size < kCanvas - size ? p.y + size : size};
            Press(brush, d.view, p);
            state.ResumeTiming();
            continue;
        }
        brush.OnMouseMove(&d.view, MK_LBUTTON, &p);
    }
    Release(brush, d.view, p);
    state.counters["repaints"] = double(d.view.repaints);
}
BENCHMARK(BM_MoveToRepaint)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

#ifdef MERPHOTO_HAVE_PIXMAN
// One dab per iteration along the rows a stroke takes, each 25 % of the
// size from the last: a solid colour through the dab's coverage (full in
// the middle, falling to nothing at the rim) OVER a white r8g8b8 canvas.
void BM_PixmanDab(benchmark::State& state)
{
    const int size = int(state.range(0));
    static std::vector<BYTE> canvas(std::size_t(kCanvas) * kCanvas * 3, 255);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_r8g8b8, kCanvas, kCanvas,
                                                      reinterpret_cast<uint32_t*>(canvas.data()), kCanvas * 3);
    const int stride = (size + 3) / 4 * 4;
    std::vector<BYTE> coverage(std::size_t(stride) * size);
    const double r = size / 2.0;
    for (int v = 0; v < size; ++v)
        for (int u = 0; u < size; ++u)
            coverage[std::size_t(v * stride + u)] = BYTE(255.0 * std::max(0.0, 1.0 - std::hypot(u + 0.5 - r, v + 0.5 - r) / r));
    pixman_image_t* dab = pixman_image_create_bits(PIXMAN_a8, size, size, reinterpret_cast<uint32_t*>(coverage.data()),
                                                   stride);
    const pixman_color_t blue{0x1400, 0x2800, 0xC800, 0xFFFF};
    pixman_image_t* colour = pixman_image_create_solid_fill(&blue);
    const int spacing = std::max(1, size / 4);
    int x = 0, y = 0;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, colour, dab, target, 0, 0, 0, 0, x, y, size, size);
        x += spacing;
        if (x + size > kCanvas) {
            x = 0;
            y = y + size + size <= kCanvas ? y + size : 0;
        }
    }
    benchmark::DoNotOptimize(canvas.data());
    pixman_image_unref(colour);
    pixman_image_unref(dab);
    pixman_image_unref(target);
}
BENCHMARK(BM_PixmanDab)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
