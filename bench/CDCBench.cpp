// Drawing on a window's back buffer as the view does it: painting the
// zoomed display bitmap, clearing, and rubber bands drawn in XOR.

#include "platform/CDC.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

QImage& BackBuffer()
{
    static QImage image(kWidth, kHeight, QImage::Format_RGB32);
    return image;
}

void BM_CDCFillSolidRect(benchmark::State& state)
{
    CDC dc(&BackBuffer());
    for (auto _ : state)
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(128, 128, 128));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CDCFillSolidRect);

// The display bitmap (24-bit) painted into the view at a zoom factor.
void BM_CDCStretchBltZoom(benchmark::State& state)
{
    const int zoom = int(state.range(0));
    QImage bitmap(kWidth / zoom, kHeight / zoom, QImage::Format_BGR888);
    bitmap.fill(QColor(10, 20, 30));
    CDC source(&bitmap), dc(&BackBuffer());
    for (auto _ : state)
        dc.StretchBlt(0, 0, kWidth, kHeight, &source, 0, 0, bitmap.width(), bitmap.height(), SRCCOPY);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CDCStretchBltZoom)->Arg(1)->Arg(2)->Arg(8);

// A full-window dotted rubber band, rectangle and ellipse, drawn and erased.
void BM_CDCXorRubberBand(benchmark::State& state)
{
    CDC dc(&BackBuffer());
    CPen dotted(PS_DOT, 1, RGB(0, 0, 255));
    dc.SelectObject(&dotted);
    dc.SelectStockObject(HOLLOW_BRUSH);
    dc.SetROP2(R2_NOTXORPEN);
    for (auto _ : state) {
        dc.Rectangle(10, 10, kWidth - 10, kHeight - 10);
        dc.Ellipse(10, 10, kWidth - 10, kHeight - 10);
    }
}
BENCHMARK(BM_CDCXorRubberBand);

} // namespace
