/*
 * Flattens the visible layers into a composite, draws that over the checkerboard into a 24-bit
 * display and widens the result into a 32-bit copy. Update does this at once on the calling
 * thread, while StartRender fills a job and lets a worker and its helpers do it tile by tile; both
 * paths end in DrawDisplay and CopyToScreen. Whatever replaces the buffers or the job stops the
 * worker first. Tiles hold the pixel lock shared, and Paint and GetPixel hold it alone, so they
 * can run between the tiles of a render.
 */
#include "model/display/CDisplayCache.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "kit/KitPaint.h"
#include "kit/KitRotate.h"
#include "model/display/IPhotoViewSink.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/Gdi.h"

namespace displaycache {

// For a 300 x 300 rect at the origin with focusY 150, the rows start at 128, 0, 256 and -128, each
// with 3 columns. The row at -128 comes from the test on the top edge, so users of the tiles must
// clip them.
std::vector<CRect> TileOrder(const RECT& rect, int focusY)
{
    const int t = rect.top, b = rect.bottom;
    const int columns = (rect.right - rect.left + kTileSize - 1) / kTileSize;
    // The row grid starts at the top of rect, not at canvas 0; the integer division snaps the
    // focus down to it, 150 to 128 when the top is 0.
    const int focusTop = t + ((std::max(focusY, t) - t) / kTileSize) * kTileSize;
    std::vector<int> rows{focusTop};
    int up = focusTop - kTileSize, down = focusTop + kTileSize;
    bool upOpen = true, downOpen = true;
    while (upOpen || downOpen) {
        // A row above still counts while its bottom touches the top edge.
        upOpen = upOpen && up + kTileSize >= t;
        if (upOpen) {
            rows.push_back(up);
            up -= kTileSize;
        }
        downOpen = downOpen && down <= b;
        if (downOpen) {
            rows.push_back(down);
            down += kTileSize;
        }
    }
    std::vector<CRect> tiles;
    if (columns <= 0)
        return tiles;
    tiles.reserve(rows.size() * std::size_t(columns));
    for (const int top : rows)
        for (int i = 0; i < columns; ++i) {
            const int left = rect.left + kTileSize * i;
            tiles.emplace_back(left, top, left + kTileSize, top + kTileSize);
        }
    return tiles;
}

int CellSizeForZoom(double zoom)
{
    // Zoom 3 gives 5.83, cut to 5, and zoom 1/8 gives 128. The lower limit keeps a very large zoom
    // from yielding cells of 0 pixels. The zoom must not be 0, which is why only positive values
    // are ever stored by Redraw and StartRender.
    return std::max(1, int(16.0 / zoom + 0.5));
}

} // namespace displaycache

namespace {

// count pixels of blue, green and red to blue, green, red and 255.
void WidenRow(const BYTE* s, BYTE* d, int count)
{
    for (int i = 0; i < count; ++i) {
        d[4 * i] = s[3 * i];
        d[4 * i + 1] = s[3 * i + 1];
        d[4 * i + 2] = s[3 * i + 2];
        d[4 * i + 3] = 255;
    }
}

// Four pixels a step by a byte shuffle; the last step reads no further
// than the row's last byte.
__attribute__((target("ssse3"))) void WidenRowSsse3(const BYTE* s, BYTE* d, int count)
{
    // An index of -1 makes the shuffle write a zero byte, so the OR with the opaque mask can set
    // the fourth byte to 255.
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    // A step uses 12 bytes but loads 16, which five remaining pixels (15 bytes) would not cover,
    // hence the 6. With count 10 the steps start at 0 and 4, and the plain loop below does the
    // last 2 pixels.
    for (; i + 6 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
    WidenRow(s + 3 * i, d + 4 * i, count - i);
}

bool AnyVisible(const CLayerList& layers)
{
    return std::any_of(layers.begin(), layers.end(), [](const CLayer* layer) { return layer->IsVisible(); });
}

} // namespace

CDisplayCache::CDisplayCache() = default;

CDisplayCache::~CDisplayCache()
{
    Free();
}

void CDisplayCache::Free()
{
    // The worker writes to these bitmaps and reads the overlay copy, so it has to be gone before
    // they are freed.
    StopRender();
    m_bCurrent.store(false, std::memory_order_release);
    layerbits::DeleteBitmap(m_pDisplay);
    layerbits::DeleteBitmap(m_pScreen);
    delete m_pComposite;
    m_pComposite = nullptr;
    m_OverlayCopy.FreeBitmaps();
}

BOOL CDisplayCache::Create(int width, int height)
{
    Free();
    m_pDisplay = layerbits::NewBitmap(width, height, 24);
    m_pScreen = layerbits::NewBitmap(width, height, 32);
    m_pComposite = new CLayer;
    // The null tests stand before the composite's Create, and any failure goes through Free, so
    // the cache holds either all of its buffers or none. Resize relies on this when it looks at
    // the display alone.
    if (!m_pDisplay || !m_pScreen || !m_pComposite->Create(width, height, FILL_COLOR, RGB(0, 0, 0)) ||
        !m_OverlayCopy.CreateMask(width, height)) {
        Free();
        return FALSE;
    }
    return TRUE;
}

BOOL CDisplayCache::Resize(int width, int height)
{
    if (m_pDisplay && m_pDisplay->Width == width && m_pDisplay->Height == height)
        return TRUE;
    return Create(width, height);
}

void CDisplayCache::Update(const CLayerList& layers, double zoom, const RECT* rect)
{
    StopRender();
    if (!m_pComposite)
        return;
    m_pComposite->Flatten(layers, rect);
    // A partial update leaves the flag as it was: if it cut short a render, the flag is already
    // false and the rest of the canvas is still out of date.
    if (!rect)
        m_bCurrent.store(true, std::memory_order_release);
    Redraw(zoom, rect);
}

void CDisplayCache::Redraw(double zoom, const RECT* rect)
{
    StopRender();
    if (zoom > 0)
        m_dZoom = zoom;
    DrawDisplay(displaycache::CellSizeForZoom(m_dZoom), rect);
}

void CDisplayCache::DrawDisplay(int cellSize, const RECT* rect)
{
    if (!m_pComposite || !m_pDisplay)
        return;
    // This pass overwrites the area with checker and composite, so the mask channel has to be
    // drawn after it.
    m_pComposite->DrawOverCheckerboard(m_pDisplay, cellSize, rect);
    if (m_pMaskChannel && m_pMaskChannel->IsInUse()) {
        const CMaskLayer& channel = m_pMaskChannel->HasPendingStroke() ? m_OverlayCopy : *m_pMaskChannel;
        channel.DrawOverCheckerboard(m_pDisplay, cellSize, rect);
    }
    CopyToScreen(rect);
}

void CDisplayCache::CopyToScreen(const RECT* rect)
{
    // A copy that could not follow the display's new size stays empty.
    if (!m_pScreen->Bits() || m_pScreen->Width != m_pDisplay->Width || m_pScreen->Height != m_pDisplay->Height)
        return;
    // Tiles may reach past the canvas: on a width of 300 the third tile spans 256 to 384, and only
    // 44 pixels of each row are copied.
    CRect area(0, 0, m_pDisplay->Width, m_pDisplay->Height);
    if (rect)
        area &= CRect(*rect);
    // Chosen once, on the first call; the language makes this initialisation safe when several
    // render threads arrive together.
    static const auto widen = __builtin_cpu_supports("ssse3") ? &WidenRowSsse3 : &WidenRow;
    for (int y = area.top; y < area.bottom; ++y)
        widen(m_pDisplay->Row(y) + area.left * 3, m_pScreen->Row(y) + area.left * 4, area.Width());
}

BOOL CDisplayCache::StartRender(IPhotoViewSink* view, const CLayerList* layers, const RECT* rect)
{
    StopRender();
    if (!m_pComposite || !m_pDisplay || !view || !layers || !AnyVisible(*layers))
        return FALSE;
    // The job is written only here, with no worker running; the worker
    // reads it from its start.
    if (const double zoom = view->GetZoom(); zoom > 0)
        m_dZoom = zoom;
    m_job.view = view;
    m_job.viewRef = view->GetRef();
    m_job.layers = layers;
    m_job.rect = rect ? CRect(*rect) : CRect(0, 0, m_pDisplay->Width, m_pDisplay->Height);
    m_job.focus = m_ptFocus;
    m_job.cellSize = displaycache::CellSizeForZoom(m_dZoom);
    const CRect canvas(0, 0, m_pDisplay->Width, m_pDisplay->Height);
    // Must be worked out before the flag is cleared below. A render of part of the canvas leaves
    // the composite current only if it was so before; one that covers the canvas makes it current
    // in either case.
    m_job.makesCurrent = IsCurrent() || (m_job.rect & canvas) == canvas;
    m_bCurrent.store(false, std::memory_order_release);
    // Set before the worker starts, since a short render could otherwise clear the flag first and
    // leave it stuck at true.
    m_bRendering.store(true, std::memory_order_release);
    m_worker.Start([this](const WorkerThread::StopFlag& stop) { RenderThreadProc(stop); });
    return TRUE;
}

void CDisplayCache::StopRender()
{
    m_worker.Stop();
    m_bRendering.store(false, std::memory_order_release);
}

void CDisplayCache::WaitForRender()
{
    m_worker.Join();
    m_bRendering.store(false, std::memory_order_release);
}

BOOL CDisplayCache::RestartRender()
{
    if (!m_job.view || !m_job.viewRef.IsAlive())
        return FALSE;
    // Passing no rectangle takes the display's present size, not the one stored in the old job.
    return StartRender(m_job.view, m_job.layers, nullptr);
}

void CDisplayCache::DetachView(IPhotoViewSink* view)
{
    if (m_job.view != view)
        return;
    // RenderTile calls the job's view after each tile, so the pointer may be cleared only once the
    // worker has stopped.
    StopRender();
    m_job.view = nullptr;
}

void CDisplayCache::SetRenderThreads(int count)
{
    StopRender();
    m_nRenderThreads = std::max(0, count);
}

int CDisplayCache::WorkerCount(std::size_t tiles) const
{
    // hardware_concurrency may answer 0 when the number is unknown. With 8 cores and 3 tiles the
    // result is 3, and it is at least 1 because the calling worker counts as one.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int wanted = m_nRenderThreads > 0 ? m_nRenderThreads : cores;
    return int(std::min<std::size_t>(std::size_t(wanted), std::max<std::size_t>(tiles, 1)));
}

void CDisplayCache::RenderThreadProc(const WorkerThread::StopFlag& stop)
{
    const std::vector<CRect> tiles = displaycache::TileOrder(m_job.rect, m_job.focus.y);
    // Tiles are handed out in their order, so with several workers the
    // area under the pointer still comes first. Each tile reads only the
    // layers and writes only its own pixels, and the noise of Dissolve is
    // fixed by layer and pixel, so the pixels do not depend on the split.
    std::atomic<std::size_t> next{0}, drawn{0};
    auto work = [&] {
        // The stop flag is tested before an index is taken, so a stopped worker claims no further
        // tile. The counter hands each index out once but runs past the end, so finished tiles are
        // counted separately.
        for (std::size_t i; !stop.IsSet() && (i = next.fetch_add(1)) < tiles.size();) {
            RenderTile(tiles[i]);
            drawn.fetch_add(1);
        }
    };
    std::vector<std::thread> helpers;
    try {
        // Starts at 1 because this thread draws tiles too.
        for (int i = 1; i < WorkerCount(tiles.size()); ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers only make the render slower.
    }
    work();
    // The helpers use this function's local variables by reference, so they must end before it
    // returns.
    for (std::thread& helper : helpers)
        helper.join();
    // Fails only when a stop left tiles undrawn; a stop that comes after the last tile changes
    // nothing. The current flag is set before the notice is posted, so the view finds it up to
    // date.
    if (drawn.load() == tiles.size()) {
        m_bCurrent.store(m_job.makesCurrent, std::memory_order_release);
        PostUserMessage(m_relay.GetRef(), UM_RENDER_DONE);
    }
    m_bRendering.store(false, std::memory_order_release);
}

void CDisplayCache::RenderTile(const CRect& tile)
{
    {
        // A painter waiting for the pixels goes first, so it waits one tile
        // at most however many workers take turns.
        while (m_nPaintersWaiting.load(std::memory_order_acquire) > 0)
            std::this_thread::yield();
        // One lock spans both steps, so a reader never meets a new composite with an old display
        // in the same tile.
        std::shared_lock lock(m_pixels);
        m_pComposite->Flatten(*m_job.layers, &tile);
        DrawDisplay(m_job.cellSize, &tile);
    }
    m_job.view->InvalidateView();
}

LRESULT CDisplayCache::DoneRelay::OnUserMessage(UINT msg, WPARAM, LPARAM)
{
    // Runs on the interface thread, where the view is destroyed too: a view
    // still alive here stays alive for the call.
    const RenderJob& job = m_cache.m_job;
    if (msg == UM_RENDER_DONE && job.view && job.viewRef.IsAlive())
        SendUserMessage(job.view, UM_RENDER_DONE, 0, 0);
    return 0;
}

std::unique_lock<std::shared_mutex> CDisplayCache::LockPixels() const
{
    // Announced before waiting for the lock, which makes RenderTile hold back new tiles; a shared
    // mutex alone does not promise that a waiting exclusive owner gets its turn soon. The count
    // drops once the lock is held, and the caller keeps the lock until its own scope ends.
    m_nPaintersWaiting.fetch_add(1, std::memory_order_acq_rel);
    std::unique_lock lock(m_pixels);
    m_nPaintersWaiting.fetch_sub(1, std::memory_order_acq_rel);
    return lock;
}

BOOL CDisplayCache::GetPixel(int x, int y, int* r, int* g, int* b, int* coverage) const
{
    const auto lock = LockPixels();
    if (!m_pComposite || !m_pComposite->HasPixels() || x < 0 || y < 0 || x >= m_pComposite->GetWidth() ||
        y >= m_pComposite->GetHeight())
        return FALSE;
    const BYTE* p = m_pComposite->GetImage()->Row(y) + x * 3;
    *r = p[2];
    *g = p[1];
    *b = p[0];
    *coverage = m_pComposite->GetMask()->Row(y)[x];
    return TRUE;
}

BOOL CDisplayCache::Rotate(int angle, COLORREF)
{
    if (angle % 18000 == 0 && angle >= -36000 && angle <= 36000)
        return TRUE;
    StopRender();
    if (!m_pDisplay || !m_pComposite)
        return TRUE;
    m_bCurrent.store(false, std::memory_order_release);
    // The old centre is taken here because the next call changes the display's size.
    const int cx = m_pDisplay->Width / 2, cy = m_pDisplay->Height / 2;
    KitRotateBitmap(m_pDisplay, angle, KIT_ROTATE_RESIZE, RGB(255, 255, 255));
    KitAllocateBitmap(m_pScreen, m_pDisplay->Width, m_pDisplay->Height, 32);
    CopyToScreen(nullptr);
    // The composite is not turned but made anew, empty, at the new size; the current flag stays
    // false until a full update or render fills it.
    m_pComposite->Create(m_pDisplay->Width, m_pDisplay->Height, FILL_TRANSPARENT, 0);
    m_OverlayCopy.RotateMask(angle, cx, cy, TRUE, 0, 0);
    return TRUE;
}

int CDisplayCache::Paint(CDC* dc, const RECT& src, const RECT& dst, const RECT* dstClip) const
{
    const auto lock = LockPixels();
    if (!m_pScreen || !m_pDisplay)
        return KIT_ERROR_BAD_BITMAP;
    // Reduced, a frame reads one source pixel in several: the 24-bit rows
    // bring fewer bytes through the memory for it.
    const bool reduced = std::abs(dst.right - dst.left) < std::abs(src.right - src.left);
    // Only the widths decide: 400 source pixels into 200 take this path, equal or larger targets
    // the 32-bit copy.
    if (reduced)
        return KitPaintBitmap(dc, m_pDisplay, &src, nullptr, &dst, dstClip, SRCCOPY);
    return KitPaintOpaqueBitmap(dc, m_pScreen, &src, &dst, dstClip);
}
