// The undo history after 100 brush-sized strokes on a 4096 x 4096 document:
// the bytes it holds beside one whole layer, and the time of one undo.

#include <benchmark/benchmark.h>

#include <memory>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/IUndoViewHost.h"
#include "model/layers/LayerBitmaps.h"

namespace {

// Builds one document with a full undo history, once, and lets both benchmarks read it. The first
// reports the bytes the manager holds, in total and per stroke; the second times Undo and puts the
// stroke back with an untimed Redo, so the shared history is the same for the next round.
constexpr int kSize = 4096;
constexpr int kStrokes = 100;
constexpr int kBrush = 64;

class BenchHost : public IUndoViewHost {
public:
    explicit BenchHost(CPhotoDoc& doc) : m_doc(doc) {}
    CPhotoDoc* GetUndoDocument() override { return &m_doc; }

private:
    CPhotoDoc& m_doc;
};

// A one-layer document with a history of kStrokes strokes, each 64 x 64.
struct History {
    CPhotoDoc doc;
    BenchHost host{doc};
    // Declared last because it is attached to the host, which refers to the document; destruction
    // runs in reverse, so the manager goes first.
    CUndoManager manager{true};

    History()
    {
        DocumentEdit(doc).SetCanvasSize(kSize, kSize);
        DocumentEdit(doc).MaskChannel().CreateMask(kSize, kSize);
        DocumentEdit(doc).ToolLayer().Allocate(kSize, kSize);
        auto* layer = new CLayer;
        layer->Create(kSize, kSize, FILL_WHITE, 0);
        doc.AddLayer(layer, -1);
        doc.SelectLayer(layer);
        manager.SetLimit(kStrokes);
        manager.Attach(&host);
        for (int i = 0; i < kStrokes; ++i) {
            // The remainder keeps the 64-pixel square on the canvas: offsets stay below 4032.
            // Stroke 11 has x = 4367 % 4032 = 335 and y = 2321.
            const CRect stroke(CRect(0, 0, kBrush, kBrush) + CPoint((i * 397) % (kSize - kBrush), (i * 211) % (kSize - kBrush)));
            layerbits::Fill(layer->Image(), RGB(i, 255 - i, 7), stroke);
            layerbits::Fill(layer->Mask(), RGB(200, 200, 200), stroke);
            // The stroke's rectangle is set before the action is recorded, so that the record is
            // made with this stroke's area and not the previous one's.
            DocumentEdit(doc).ToolLayer().SetStrokeRect(stroke);
            manager.RecordAction(3);
        }
    }
};

History& Shared()
{
    static History history;
    return history;
}

void BM_UndoHistoryMemory(benchmark::State& state)
{
    History& history = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(history.manager.HeldBytes());
    // Three bytes of colour and one of mask a pixel, 64 MiB here. The per-stroke figure also takes
    // off 16 MiB for the one-byte channel.
    const double whole = double(kSize) * kSize * 4;
    const double held = double(history.manager.HeldBytes());
    state.counters["held_MiB"] = held / (1024.0 * 1024.0);
    state.counters["whole_layer_MiB"] = whole / (1024.0 * 1024.0);
    // The first state keeps one whole layer and channel; the strokes only their rows.
    state.counters["per_stroke_KiB"] = (held - whole - double(kSize) * kSize) / kStrokes / 1024.0;
}
BENCHMARK(BM_UndoHistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UndoOneStroke(benchmark::State& state)
{
    History& history = Shared();
    for (auto _ : state) {
        if (!history.manager.Undo())
            state.SkipWithError("undo refused");
        state.PauseTiming();
        history.manager.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoOneStroke)->Unit(benchmark::kMillisecond);

} // namespace
