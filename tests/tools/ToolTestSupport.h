#pragma once

// A document ready for painting, a canvas view stand-in that records what
// the tools ask of it, a fake clock for the airbrush and brush presets with
// tips of a known shape.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QImage>

#include "model/document/DocumentEdit.h"
#include "model/document/DocumentTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "model/display/IPhotoViewSink.h"
#include "model/undo/IUndoViewHost.h"
#include "model/selection/RegionHost.h"
#include "platform/CDC.h"
#include "tools/CBrushInfo.h"
#include "tools/IToolTimer.h"
#include "tools/IToolView.h"

namespace tooltest {

using doctest::FakeColors;

class FakeRegionHost : public RegionHost {
public:
    CSize size;
    CSize DocumentSize() const override { return size; }
    int ColorMode() const override { return 0; }
    BOOL DropFloatingSelection() override { return FALSE; }
    void SetStrokeGate(const KitBitmapHandle*) override {}
};

class FakeUndoHost : public IUndoViewHost {
public:
    explicit FakeUndoHost(CPhotoDoc& doc) : m_doc(doc) {}
    CPhotoDoc* GetUndoDocument() override { return &m_doc; }

private:
    CPhotoDoc& m_doc;
};

class FakeSink : public IPhotoViewSink {
public:
    double zoom = 1.0;
    double GetZoom() const override { return zoom; }
    void InvalidateView() override {}
    LRESULT OnUserMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

// The view as the tools see it: plain conversions from zoom, centring
// offset and scroll position, and a record of the requests.
class FakeToolView : public IToolView {
public:
    FakeToolView(CPhotoDoc* doc, CUndoManager* undo) : doc(doc), undo(undo), buffer(64, 64, QImage::Format_RGB32)
    {
        buffer.fill(Qt::white);
    }

    CPhotoDoc* GetDocument() const override { return doc; }
    IPhotoViewSink* GetViewSink() override { return &sink; }
    CUndoManager* GetUndoManager() override { return undo; }
    double GetZoom() const override { return sink.zoom; }
    POINT GetCentringOffset() const override { return centre; }
    POINT GetScrollPosition() const override { return scroll; }
    void InvalidateClient(const RECT* rect, BOOL) override
    {
        if (rect)
            invalidated.push_back(CRect(*rect));
        else
            ++wholeRepaints;
    }
    void SetCapture() override { capture = true; }
    void ReleaseCapture() override { capture = false; }
    BOOL HasCapture() const override { return capture; }
    void SetViewTimer(UINT id, UINT) override { timers.insert(id); }
    void KillViewTimer(UINT id) override { timers.erase(id); }
    CDC* GetClientDC() override { return new CDC(&buffer); }
    void ReleaseClientDC(CDC* dc) override { delete dc; }
    BOOL IsKeyDown(UINT vk) const override { return keys.count(vk) != 0; }
    void SetCursorById(UINT id) override { cursor = id; }
    void SetStrokeMerged(bool merged) override { strokeMerged = merged; }
    BOOL IsInsideClient(POINT p) const override { return client.PtInRect(p); }
    const CPhotoDoc* CanvasDocumentAt(POINT p) const override { return canvas.PtInRect(p) ? canvasDoc : nullptr; }
    BOOL DropOnCanvasAt(POINT p, const CLayer* source, POINT offset) override
    {
        drops.push_back({CPoint(p), source, CPoint(offset)});
        return TRUE;
    }

    CPhotoDoc* doc;
    CUndoManager* undo;
    FakeSink sink;
    POINT centre{0, 0};
    POINT scroll{0, 0};
    bool capture = false;
    std::set<UINT> timers;
    std::vector<CRect> invalidated;
    int wholeRepaints = 0;
    std::set<UINT> keys;
    UINT cursor = 0;
    bool strokeMerged = false;
    QImage buffer;
    // The client area, and another document's canvas beside it.
    CRect client{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};
    CRect canvas;
    const CPhotoDoc* canvasDoc = nullptr;
    struct Drop {
        CPoint at;
        const CLayer* source;
        CPoint offset;
    };
    std::vector<Drop> drops;
};

// A clock the test moves on by hand.
class FakeTimer : public IToolTimer {
public:
    UINT Start(UINT elapseMs, std::function<void()> t) override
    {
        period = elapseMs;
        due = now + elapseMs;
        tick = std::move(t);
        ++starts;
        return UINT(starts);
    }
    void Stop() override { tick = nullptr; }
    bool IsRunning() const override { return bool(tick); }

    void Advance(UINT ms)
    {
        const UINT end = now + ms;
        while (tick && due <= end) {
            now = due;
            due += period;
            const auto copy = tick;
            copy();
        }
        now = end;
    }

    UINT now = 0;
    UINT due = 0;
    UINT period = 0;
    int starts = 0;
    std::function<void()> tick;
};

// A document of width x height with one layer of the given fill kind over
// the canvas, an undo history holding its first state (synchronous unless
// asked for the worker) installed as the view installs it, and the view
// stand-in.
struct PaintDocument {
    PaintDocument(int width, int height, int fillKind = FILL_WHITE, COLORREF fill = RGB(255, 255, 255),
                  bool synchronousUndo = true)
        : undoHost(doc), manager(synchronousUndo), view(&doc, &manager)
    {
        doc.SetUndoSaveWait(&manager);
        doctest::SetUpCanvas(doc, width, height);
        regionHost.size = {width, height};
        DocumentEdit(doc).Region().Attach(&regionHost);
        DocumentEdit(doc).Region().SetDocumentSize(width, height);
        doc.SetPanels(DocumentPanels{&colors, nullptr, nullptr});
        layer = new CLayer;
        layer->Create(width, height, fillKind, fill);
        layer->SetName(QStringLiteral("背景"));
        doc.AddLayer(layer, -1);
        doc.SetPathName(QStringLiteral("/tmp/tools-test.mpd"));
        manager.Attach(&undoHost);
    }
    // The view stand-in goes first: a render the tools started must not reach it afterwards.
    ~PaintDocument()
    {
        doc.SetUndoSaveWait(nullptr);
        doc.GetDisplayCache().DetachView(&view.sink);
    }

    void Select(CRect rect) { DocumentEdit(doc).Region().CreateRect(rect.left, rect.top, rect.right, rect.bottom, 0.0, 0); }

    CPhotoDoc doc;
    FakeColors colors;
    FakeRegionHost regionHost;
    FakeUndoHost undoHost;
    CUndoManager manager;
    FakeToolView view;
    CLayer* layer = nullptr;
};

// A preset whose two tips are the given rows ('#' full paint, '.' none),
// with the spacing fraction given (size = the tip's width).
inline std::unique_ptr<CBrushInfo> MakePreset(const std::vector<std::string>& rows, float spacing, BOOL spacingOn)
{
    auto preset = std::make_unique<CBrushInfo>();
    const int w = int(rows[0].size()), h = int(rows.size());
    for (KitBitmapHandle* tip : {&preset->m_bmTipA, &preset->m_bmTipB}) {
        KitAllocateBitmap(tip, w, h, 8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                tip->Row(y)[x] = rows[size_t(y)][size_t(x)] == '#' ? 0 : 255;
    }
    preset->m_nSize = w;
    preset->m_fSpacing = spacing;
    preset->m_bSpacing = spacingOn;
    return preset;
}

// A solid square preset of side size.
inline std::unique_ptr<CBrushInfo> SquarePreset(int size, float spacing, BOOL spacingOn = TRUE)
{
    return MakePreset(std::vector<std::string>(size_t(size), std::string(size_t(size), '#')), spacing, spacingOn);
}

inline std::string LayerBytes(const CLayer* layer)
{
    std::string out = std::to_string(layer->GetX()) + "," + std::to_string(layer->GetY()) + " " +
                      std::to_string(layer->GetWidth()) + "x" + std::to_string(layer->GetHeight()) + ":";
    for (const KitBitmapHandle* b : {layer->GetImage(), layer->GetMask()}) {
        if (!b || !b->Bits())
            continue;
        for (int y = 0; y < b->Height; ++y)
            out.append(reinterpret_cast<const char*>(b->Row(y)), size_t(b->Width * b->BitsPerPixel / 8));
    }
    return out;
}

inline COLORREF PixelAt(const CLayer* layer, int x, int y)
{
    const BYTE* p = layer->GetImage()->Row(y - layer->GetY()) + (x - layer->GetX()) * 3;
    return RGB(p[2], p[1], p[0]);
}

} // namespace tooltest
