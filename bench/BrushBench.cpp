// The brush engine on a 4096 x 4096 document: dabs per second along a
// stroke, and the time from one pointer move (one dab at 25 % spacing) to
// the repaint request for brush sizes 10, 100 and 500. The aim for size
// 100 is under 8 ms a move, so that painting keeps up with a 120 Hz pointer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchToolView.h"
#include "model/document/DocumentTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "tools/CBrushInfo.h"
#include "tools/CBrushTool.h"

namespace {

constexpr int kCanvas = 4096;

struct BrushDocument {
    BrushDocument() : view(&doc) { doctest::MakeNewDocument(doc, kCanvas, kCanvas); }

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

} // namespace
