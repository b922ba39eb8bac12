// Repainting a full 1920 x 1080 canvas view of a 10000 x 10000 document
// at zooms 1/8, 1 and 16, and a scroll by 100 pixels: the view paints only
// the visible part of the display cache, so a frame should take well under
// 16 ms (60 frames per second) at every zoom. Beside them, Qt drawing the
// same part from an image of the canvas in its fastest format (RGB32) and
// in the display's 24-bit one, the rates a frame is set against.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "model/display/CDisplayCache.h"
#include "model/layers/CLayer.h"
#include "platform/CDC.h"
#include "view/CPhotoView.h"

namespace {

constexpr int kDoc = 10000;
constexpr int kClientW = 1920;
constexpr int kClientH = 1080;

struct Canvas {
    CLayer layer;
    CLayerList layers;
    CDisplayCache cache;

    Canvas()
    {
        layer.Create(kDoc, kDoc, FILL_TRANSPARENT, 0);
        layers.push_back(&layer);
        cache.Create(kDoc, kDoc);
    }
};

Canvas& SharedCanvas()
{
    static Canvas canvas;
    return canvas;
}

// One frame as the view paints it: the part of the display bitmap under the
// client area, scaled into the back buffer.
void PaintFrame(Canvas& canvas, CDC& dc, double zoom, CPoint scroll)
{
    const CRect clip(0, 0, kClientW, kClientH);
    photoview::PaintRects rects;
    if (photoview::CompositePaintRects(kDoc, kDoc, zoom, CPoint(0, 0), scroll, clip, &rects))
        canvas.cache.Paint(&dc, rects.src, rects.dst, &clip);
}

void BM_ViewRepaint(benchmark::State& state)
{
    const double zoom = double(state.range(0)) / 8.0;
    Canvas& canvas = SharedCanvas();
    canvas.cache.Update(canvas.layers, zoom, nullptr);
    QImage buffer(kClientW, kClientH, QImage::Format_RGB32);
    CDC dc(&buffer);
    const CPoint scroll(int(kDoc * zoom / 4), int(kDoc * zoom / 4));
    for (auto _ : state) {
        PaintFrame(canvas, dc, zoom, scroll);
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ViewRepaint)->Arg(1)->Arg(8)->Arg(128)->ArgName("zoom_x8")->Unit(benchmark::kMillisecond);

// args: zoom times 8, image format (0 RGB32, 1 BGR888).
void BM_QtDrawImage(benchmark::State& state)
{
    const double zoom = double(state.range(0)) / 8.0;
    const bool rgb32 = state.range(1) == 0;
    static QImage canvas;
    const QImage::Format format = rgb32 ? QImage::Format_RGB32 : QImage::Format_BGR888;
    if (canvas.format() != format) {
        canvas = QImage();
        canvas = QImage(kDoc, kDoc, format);
        canvas.fill(Qt::white);
    }
    QImage buffer(kClientW, kClientH, QImage::Format_RGB32);
    const CRect clip(0, 0, kClientW, kClientH);
    const CPoint scroll(int(kDoc * zoom / 4), int(kDoc * zoom / 4));
    photoview::PaintRects rects;
    photoview::CompositePaintRects(kDoc, kDoc, zoom, CPoint(0, 0), scroll, clip, &rects);
    const QRect src(rects.src.left, rects.src.top, rects.src.Width(), rects.src.Height());
    const QRect dst(rects.dst.left, rects.dst.top, rects.dst.Width(), rects.dst.Height());
    for (auto _ : state) {
        QPainter painter(&buffer);
        painter.setClipRect(0, 0, kClientW, kClientH);
        painter.drawImage(dst, canvas, src);
        painter.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.SetLabel(rgb32 ? "RGB32" : "BGR888");
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QtDrawImage)->ArgsProduct({{1, 8, 128}, {0, 1}})->ArgNames({"zoom_x8", "bgr888"})
    ->Unit(benchmark::kMillisecond);

void BM_ViewScroll100(benchmark::State& state)
{
    const double zoom = double(state.range(0)) / 8.0;
    Canvas& canvas = SharedCanvas();
    canvas.cache.Update(canvas.layers, zoom, nullptr);
    QImage buffer(kClientW, kClientH, QImage::Format_RGB32);
    CDC dc(&buffer);
    int y = 0;
    for (auto _ : state) {
        y = (y + 100) % int(kDoc * zoom / 2 + 1);
        PaintFrame(canvas, dc, zoom, CPoint(0, y));
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ViewScroll100)->Arg(8)->Arg(128)->ArgName("zoom_x8")->Unit(benchmark::kMillisecond);

} // namespace
