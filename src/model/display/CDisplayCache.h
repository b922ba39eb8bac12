#pragma once

// What the canvas view shows of a document: the composite of all visible
// layers at document size, and a 24-bit display bitmap holding that
// composite over the transparency checkerboard, with the mask channel laid
// over it while the channel is in use. A 32-bit copy of the display, kept
// up to date with it, is what the view paints at 100 % and above: the
// screen's own layout, which it draws without converting a pixel. The composite is refreshed either at
// once for a changed rectangle (Update) or in 128 x 128 tiles on a worker
// (StartRender), starting at the row the user works on.
//
// The worker reads the layer list, its layers, the mask channel and the job
// and writes the composite and the display bitmap. Every operation that
// changes any of them stops the worker and waits for it first; so must a
// caller that changes the layers or the view while a render may run
// (StopRender), and the view before it is destroyed (DetachView).

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "kit/KitBitmapHandle.h"
#include "model/layers/CLayer.h"
#include "model/layers/CLayerList.h"
#include "model/layers/CMaskLayer.h"
#include "platform/UserMessage.h"
#include "platform/WinTypes.h"
#include "platform/WorkerThread.h"

class CDC;
class IPhotoViewSink;

namespace displaycache {

constexpr int kTileSize = 128;

// The tiles of a render of rect, in the order they are drawn: the row
// holding focusY (raised to the top row) first, then alternately the next
// row above and the next row below, each side going on alone when the other
// is used up. Tiles are not clipped to rect.
std::vector<CRect> TileOrder(const RECT& rect, int focusY);

// Checkerboard cells of 16 screen pixels: trunc(16 / zoom + 0.5) canvas pixels.
int CellSizeForZoom(double zoom);

} // namespace displaycache

class CDisplayCache {
public:
    CDisplayCache();
    virtual ~CDisplayCache();
    CDisplayCache(const CDisplayCache&) = delete;
    CDisplayCache& operator=(const CDisplayCache&) = delete;

    void Free();
    // Opaque black composite and a display bitmap of this size; FALSE and
    // an empty cache when an allocation fails.
    BOOL Create(int width, int height);
    // Keeps the buffers when the size is unchanged.
    BOOL Resize(int width, int height);
    // Flattens layers into the composite within rect (all when nullptr),
    // then redraws that part.
    void Update(const CLayerList& layers, double zoom, const RECT* rect);
    // zoom <= 0 keeps the stored zoom.
    void Redraw(double zoom, const RECT* rect);

    // Renders rect (the whole canvas when nullptr) on the worker, stopping a
    // running render first. The view is repainted after each tile and
    // receives UM_RENDER_DONE once every tile is drawn. FALSE, with nothing
    // started, for an empty cache or a list without a visible layer. The
    // list and its layers must stay unchanged until the render ends or is
    // stopped.
    BOOL StartRender(IPhotoViewSink* view, const CLayerList* layers, const RECT* rect);
    // Asks the worker to stop before its next tile and waits until it has.
    void StopRender();
    // Waits until a running render has drawn its last tile, so that the
    // whole composite may be read; the interface thread's readers call it.
    void WaitForRender();
    // Starts the last render's job again over the whole canvas, which may
    // have changed size meanwhile; FALSE, with nothing started, when its
    // view is gone or detached.
    BOOL RestartRender();
    // Stops a render for view and forgets the view; the view calls this
    // before it is destroyed.
    void DetachView(IPhotoViewSink* view);
    // A render was started and has not yet drawn its last tile or stopped.
    bool IsRendering() const { return m_bRendering.load(std::memory_order_acquire); }
    // The composite holds the whole canvas as the last update or finished
    // render left it: false after Create, a resize or a turn, and from the
    // start of a render until it has drawn its last tile.
    bool IsCurrent() const { return m_bCurrent.load(std::memory_order_acquire); }
    // The document's change gate: while an edit is open the composite may
    // no longer hold the canvas; a render the edit ends with takes back the
    // state it had before, so a render of the changed area keeps it current.
    bool MarkStale() { return m_bCurrent.exchange(false, std::memory_order_acq_rel); }
    void RestoreCurrent(bool current) { m_bCurrent.store(current, std::memory_order_release); }
    // 0: one worker per core (the default); otherwise that many workers.
    void SetRenderThreads(int count);

    // The composite's colour and coverage at a canvas point; FALSE outside.
    BOOL GetPixel(int x, int y, int* r, int* g, int* b, int* coverage) const;
    // Turns the display with the canvas (hundredths of a degree); the
    // document takes its new size from the display bitmap afterwards.
    BOOL Rotate(int angle, COLORREF unused);

    // Paints the part src of the display bitmap into dst (logical
    // coordinates of dc), scaled to the nearest pixel, changing only pixels
    // inside dstClip when given. Safe while a render runs.
    int Paint(CDC* dc, const RECT& src, const RECT& dst, const RECT* dstClip) const;

    const CLayer* GetComposite() const { return m_pComposite; }
    const KitBitmapHandle* GetDisplayBitmap() const { return m_pDisplay; }
    double GetZoom() const { return m_dZoom; }

    const CMaskLayer* m_pMaskChannel = nullptr;  // the document's; not owned
    double m_dZoom = 1.0;
    CMaskLayer m_OverlayCopy;              // the channel with a stroke in progress
    POINT m_ptFocus{0, 0};                 // canvas point where the user works

private:
    struct RenderJob {
        IPhotoViewSink* view = nullptr;
        CMessageTarget::Ref viewRef;  // tells whether view still exists
        const CLayerList* layers = nullptr;
        CRect rect;
        POINT focus{0, 0};
        int cellSize = 16;
        bool makesCurrent = false;  // the composite is current once the job is done
    };

    // Hands a finished render's notice to the job's view on the view's
    // thread. A notice still queued when the cache goes is dropped with it.
    class DoneRelay : public CMessageTarget {
    public:
        explicit DoneRelay(CDisplayCache& cache) : m_cache(cache) {}
        LRESULT OnUserMessage(UINT msg, WPARAM, LPARAM) override;

    private:
        CDisplayCache& m_cache;
    };

    void RenderThreadProc(const WorkerThread::StopFlag& stop);
    void RenderTile(const CRect& tile);
    // The display bitmap and its screen copy within rect from the composite
    // and the channel.
    void DrawDisplay(int cellSize, const RECT* rect);
    void CopyToScreen(const RECT* rect);
    int WorkerCount(std::size_t tiles) const;

    RenderJob m_job;
    CLayer* m_pComposite = nullptr;        // document size, at the origin
    KitBitmapHandle* m_pDisplay = nullptr;
    KitBitmapHandle* m_pScreen = nullptr;  // the display, 32-bit
    int m_nRenderThreads = 0;
    std::atomic<bool> m_bRendering{false};
    std::atomic<bool> m_bCurrent{false};
    // Tiles are drawn under a shared lock (they never overlap); painting and
    // reading the pixels from the interface thread take it exclusively.
    std::unique_lock<std::shared_mutex> LockPixels() const;
    mutable std::shared_mutex m_pixels;
    mutable std::atomic<int> m_nPaintersWaiting{0};
    DoneRelay m_relay{*this};
    WorkerThread m_worker;                 // last: stopped before the rest goes
};
