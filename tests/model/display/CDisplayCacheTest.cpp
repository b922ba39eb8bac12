#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/layers/LayerTestSupport.h"
#include "kit/KitBitmapDC.h"
#include "kit/KitBitmapOps.h"
#include "model/display/CDisplayCache.h"
#include "model/layers/CRgnLayer.h"
#include "model/display/IPhotoViewSink.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/CDC.h"
#include "platform/Event.h"

using namespace layertest;

namespace {

void ProcessUntil(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void ProcessFor(int ms)
{
    ProcessUntil([] { return false; }, ms);
}

// Counts repaints and render notices.
class FakeView : public IPhotoViewSink {
public:
    double GetZoom() const override { return zoom; }
    void InvalidateView() override { invalidations.fetch_add(1); }
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(lParam, 0);
        if (msg == UM_RENDER_DONE) {
            ++done;
            if (doneElsewhere)
                ++*doneElsewhere;
        }
        return 0;
    }

    double zoom = 1.0;
    std::atomic<int> invalidations{0};
    int done = 0;
    int* doneElsewhere = nullptr;  // a count that outlives the view
};

// Once armed, every composite of this layer waits (up to a time-out) before
// it reads the pixels, so a render can be caught in the middle of a tile.
class SlowLayer : public CLayer {
public:
    void Composite(CLayer* target, const RECT* clip) const override
    {
        if (calls.fetch_add(1) >= blockFrom.load()) {
            reached.SetEvent();
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        CLayer::Composite(target, clip);
    }

    // A render composites through const layers.
    mutable std::atomic<int> calls{0};
    std::atomic<int> blockFrom{1 << 30};
    mutable CEvent reached;
};

// A document's layers: offsets partly off the canvas, Dissolve, hidden and
// excluded layers and a floating selection over a moved lift.
struct Stack {
    std::vector<std::unique_ptr<CLayer>> owned;
    CRgnLayer floating;
    CLayerList list;
    int width, height;

    Stack(int w, int h, std::unique_ptr<CLayer> first = nullptr) : width(w), height(h)
    {
        std::mt19937 rng(w * 7 + h);
        struct Spec {
            CRect rect;
            int mode, opacity, fillKind;
        };
        const Spec specs[] = {
            {{0, 0, w, h}, 100, 100, FILL_WHITE},
            {{-37, 23, w / 2 + 13, h / 2 + 23}, 101, 60, FILL_TRANSPARENT},
            {{w / 3, -15, w / 3 + w, h / 3 + 5}, 102, 100, FILL_TRANSPARENT},
            {{5, 5, w - 5, h - 5}, 103, 100, FILL_TRANSPARENT},
            {{0, 0, w, h}, 111, 100, FILL_TRANSPARENT},
            {{w - 40, h - 30, w + 50, h + 40}, 101, 100, FILL_TRANSPARENT},
        };
        int id = 1;
        for (const Spec& s : specs) {
            auto layer = first && id == 1 ? std::move(first) : std::make_unique<CLayer>();
            MakeLayer(*layer, s.rect.left, s.rect.top, s.rect.Width(), s.rect.Height(), {0, 0, 0}, 0);
            FillRandom(*layer, rng);
            layer->SetBlendMode(s.mode);
            layer->SetOpacity(s.opacity);
            layer->SetFillKind(s.fillKind);
            layer->SetID(id++);
            list.push_back(layer.get());
            owned.push_back(std::move(layer));
        }
        owned[3]->SetVisible(false);
        owned[4]->SetExcluded(TRUE);
        const CRect bounds(w / 3 + 4, 2, w / 3 + 60, 50);
        floating.LiftFromLayer(owned[2].get(), &bounds, nullptr, w, h, TRUE, RGB(0, 0, 0));
        floating.Offset(13, 17);
        list.insert(std::next(list.begin(), 3), &floating);
    }

    std::unique_ptr<CLayer> Flattened() const
    {
        auto composite = std::make_unique<CLayer>();
        composite->Create(width, height, FILL_COLOR, RGB(0, 0, 0));
        composite->Flatten(list, nullptr);
        return composite;
    }

    void Remove(CLayer* layer)
    {
        list.remove(layer);
        std::erase_if(owned, [layer](const auto& l) { return l.get() == layer; });
    }
};

bool SameBitmap(const KitBitmapHandle* a, const KitBitmapHandle* b)
{
    if (a->Width != b->Width || a->Height != b->Height || a->BitsPerPixel != b->BitsPerPixel)
        return false;
    for (int r = 0; r < a->Height; ++r)
        if (std::memcmp(a->Row(r), b->Row(r), std::size_t(a->Width * a->BitsPerPixel / 8)) != 0)
            return false;
    return true;
}

// Equal coverage everywhere and equal colour wherever something shows: a
// flatten leaves the colour under coverage 0 as the composite held it.
bool SameVisiblePixels(const CLayer& a, const CLayer& b)
{
    if (a.GetRect() != b.GetRect())
        return false;
    for (int r = 0; r < a.GetHeight(); ++r)
        for (int c = 0; c < a.GetWidth(); ++c)
            if (CoverageAt(a, c, r) != CoverageAt(b, c, r) ||
                (CoverageAt(a, c, r) > 0 && !(ColourAt(a, c, r) == ColourAt(b, c, r))))
                return false;
    return true;
}

std::size_t TileCount(int w, int h, int focusY)
{
    return displaycache::TileOrder(CRect(0, 0, w, h), focusY).size();
}

// The display equals what a synchronous update of the stack draws.
bool ShowsWhatAnUpdateDraws(const CDisplayCache& cache, const Stack& stack, double zoom)
{
    CDisplayCache reference;
    if (!reference.Create(stack.width, stack.height))
        return false;
    reference.Update(stack.list, zoom, nullptr);
    return SameBitmap(cache.GetDisplayBitmap(), reference.GetDisplayBitmap());
}

// Painted at zoom 1, the view shows the display bitmap pixel for pixel.
bool PaintsTheDisplay(const CDisplayCache& cache)
{
    const KitBitmapHandle* display = cache.GetDisplayBitmap();
    QImage surface(display->Width, display->Height, QImage::Format_RGB32);
    surface.fill(Qt::magenta);
    CDC dc(&surface);
    const CRect whole(0, 0, display->Width, display->Height);
    if (cache.Paint(&dc, whole, whole, nullptr) != 1)
        return false;
    for (int y = 0; y < display->Height; ++y)
        for (int x = 0; x < display->Width; ++x) {
            const BYTE* p = display->Row(y) + x * 3;
            if (surface.pixel(x, y) != qRgb(p[2], p[1], p[0]))
                return false;
        }
    return true;
}

// Waits up to 20 s for the render to end; true when it has.
bool WaitUntilIdle(const CDisplayCache& cache)
{
    QDeadlineTimer deadline(20000);
    while (cache.IsRendering() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return !cache.IsRendering();
}

// A render caught in the middle of a tile: the stack's first layer blocks
// from its blockFrom-th composite on.
struct CaughtRender {
    SlowLayer* slow;
    Stack stack;
    FakeView view;
    // Last, so that it goes first: its workers read the stack.
    std::unique_ptr<CDisplayCache> cache = std::make_unique<CDisplayCache>();

    CaughtRender(int w, int h) : CaughtRender(std::make_unique<SlowLayer>(), w, h) {}

    // True once a worker waits in the slow layer; threads 0 is every core.
    bool Start(int blockFrom, int threads = 0)
    {
        if (!cache->Create(stack.width, stack.height))
            return false;
        cache->SetRenderThreads(threads);
        slow->blockFrom = blockFrom;
        return cache->StartRender(&view, &stack.list, nullptr) && slow->reached.Wait(20000);
    }

private:
    CaughtRender(std::unique_ptr<SlowLayer> layer, int w, int h) : slow(layer.get()), stack(w, h, std::move(layer)) {}
};

// --- tile order ---

struct OrderCase {
    const char* name;
    CRect rect;
    int focusY;
    std::vector<int> rowTops;
    int columns;
};

class TileOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(TileOrder, StartsAtTheFocusRowAndGrowsOutwards)
{
    const OrderCase& c = GetParam();
    const std::vector<CRect> tiles = displaycache::TileOrder(c.rect, c.focusY);
    ASSERT_EQ(tiles.size(), c.rowTops.size() * std::size_t(c.columns));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int row = int(i) / c.columns, column = int(i) % c.columns;
        const int left = c.rect.left + 128 * column;
        EXPECT_EQ(tiles[i], CRect(left, c.rowTops[row], left + 128, c.rowTops[row] + 128)) << "tile " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileOrder,
    testing::Values(OrderCase{"AboveFirstWhileBothSidesLast", {0, 0, 300, 700}, 300,
                              {256, 128, 384, 0, 512, -128, 640}, 3},
                    OrderCase{"FocusAboveIsRaisedToTheTopRow", {10, 50, 138, 300}, -500, {50, -78, 178}, 1},
                    OrderCase{"UpwardsGoesOnAloneAtTheBottom", {0, 0, 129, 700}, 650,
                              {640, 512, 384, 256, 128, 0, -128}, 2},
                    OrderCase{"EmptyRectangleHasNoTiles", {5, 5, 5, 100}, 0, {}, 0}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// --- rendering ---

struct RenderCase {
    const char* name;
    int width, height, threads;
    double zoom;
};

class RenderEqualsFlatten : public testing::TestWithParam<RenderCase> {};

// The tiles put together are the whole flatten, and the display is what a
// synchronous update draws; one notice arrives, after the last tile.
TEST_P(RenderEqualsFlatten, ForAnyWorkerCount)
{
    const RenderCase& c = GetParam();
    Stack stack(c.width, c.height);
    FakeView view;
    view.zoom = c.zoom;
    CDisplayCache cache;
    ASSERT_TRUE(cache.Create(c.width, c.height));
    cache.SetRenderThreads(c.threads);
    cache.m_ptFocus = {c.width / 2, c.height / 2};

    ASSERT_TRUE(cache.StartRender(&view, &stack.list, nullptr));
    ProcessUntil([&] { return view.done > 0; });
    ProcessFor(50);
    EXPECT_EQ(view.done, 1);
    EXPECT_EQ(std::size_t(view.invalidations.load()), TileCount(c.width, c.height, c.height / 2));
    EXPECT_FALSE(cache.IsRendering());

    EXPECT_TRUE(SamePixels(*cache.GetComposite(), *stack.Flattened()));
    EXPECT_TRUE(ShowsWhatAnUpdateDraws(cache, stack, c.zoom));
    EXPECT_TRUE(PaintsTheDisplay(cache));
    EXPECT_EQ(cache.GetZoom(), c.zoom);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderEqualsFlatten,
                         testing::Values(RenderCase{"OddSizeOneWorker", 301, 259, 1, 2.0},
                                         RenderCase{"OddSizeFourWorkers", 301, 259, 4, 0.5},
                                         RenderCase{"AllCores", 640, 515, 0, 1.0},
                                         RenderCase{"SmallerThanATile", 77, 3, 3, 16.0}),
                         [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

// Stopped in the middle of a tile, the render has finished with the layers
// by the time the stop returns (a sanitizer build sees any later read of
// the deleted layer), sends no notice, and a new render is complete.
TEST(CDisplayCacheRender, StoppedMidwayAndRestartedIsComplete)
{
    CaughtRender render(700, 600);
    FakeView& view = render.view;
    CDisplayCache& cache = *render.cache;
    ASSERT_TRUE(render.Start(3, 4));
    cache.StopRender();
    EXPECT_FALSE(cache.IsRendering());
    EXPECT_LT(std::size_t(view.invalidations.load()), TileCount(700, 600, 0));
    render.stack.Remove(render.slow);

    ProcessFor(50);
    EXPECT_EQ(view.done, 0);
    ASSERT_TRUE(cache.StartRender(&view, &render.stack.list, nullptr));
    ProcessUntil([&] { return view.done > 0; });
    EXPECT_EQ(view.done, 1);
    EXPECT_TRUE(SameVisiblePixels(*cache.GetComposite(), *render.stack.Flattened()));
    EXPECT_TRUE(ShowsWhatAnUpdateDraws(cache, render.stack, 1.0));
}

// A new render stops the old one, which sends nothing; so do changes to the
// cache, and a cache or view going away.
TEST(CDisplayCacheRender, EveryChangeStopsTheWorkerWithoutANotice)
{
    const std::function<void(CDisplayCache&, Stack&, FakeView&)> changes[] = {
        [](CDisplayCache& cache, Stack& stack, FakeView& view) { cache.StartRender(&view, &stack.list, nullptr); },
        [](CDisplayCache& cache, Stack& stack, FakeView&) { cache.Update(stack.list, -1.0, nullptr); },
        [](CDisplayCache& cache, Stack&, FakeView&) { cache.Redraw(2.0, nullptr); },
        [](CDisplayCache& cache, Stack&, FakeView&) { cache.Resize(64, 64); },
        [](CDisplayCache& cache, Stack&, FakeView&) { cache.Rotate(9000, 0); },
        [](CDisplayCache& cache, Stack&, FakeView& view) { cache.DetachView(&view); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        CaughtRender render(400, 300);
        ASSERT_TRUE(render.Start(1, 2));
        render.slow->blockFrom = 1 << 30;
        changes[i](*render.cache, render.stack, render.view);
        const bool restarted = i == 0;
        if (!restarted) {
            EXPECT_FALSE(render.cache->IsRendering()) << "change " << i;
        }
        ProcessUntil([&] { return render.view.done > 0; }, restarted ? 20000 : 100);
        EXPECT_EQ(render.view.done, restarted ? 1 : 0) << "change " << i;
    }
}

// A notice still queued when the cache goes is dropped with it.
TEST(CDisplayCacheRender, NoNoticeAfterTheCacheIsDestroyed)
{
    Stack stack(300, 200);
    FakeView view;
    auto cache = std::make_unique<CDisplayCache>();
    ASSERT_TRUE(cache->Create(300, 200));
    ASSERT_TRUE(cache->StartRender(&view, &stack.list, nullptr));
    ASSERT_TRUE(WaitUntilIdle(*cache));
    cache.reset();
    ProcessFor(100);
    EXPECT_EQ(view.done, 0);
}

// A view that went without detaching itself gets nothing, and nothing
// touches it.
TEST(CDisplayCacheRender, NoNoticeForAViewThatIsGone)
{
    Stack stack(300, 200);
    auto view = std::make_unique<FakeView>();
    int done = 0;
    view->doneElsewhere = &done;
    CDisplayCache cache;
    ASSERT_TRUE(cache.Create(300, 200));
    ASSERT_TRUE(cache.StartRender(view.get(), &stack.list, nullptr));
    ASSERT_TRUE(WaitUntilIdle(cache));
    view.reset();
    ProcessFor(100);
    EXPECT_EQ(done, 0);
}

TEST(CDisplayCacheRender, DestroyedMidRenderWaitsForTheWorker)
{
    CaughtRender render(500, 400);
    ASSERT_TRUE(render.Start(2));
    render.cache.reset();
    render.stack.Remove(render.slow);
    ProcessFor(50);
    EXPECT_EQ(render.view.done, 0);
}

// With nothing visible no worker starts and the display keeps what it showed.
TEST(CDisplayCacheRender, AllHiddenRendersNothing)
{
    Stack stack(200, 150);
    for (CLayer* layer : stack.list)
        layer->SetVisible(false);
    FakeView view;
    CDisplayCache cache;
    ASSERT_TRUE(cache.Create(200, 150));
    cache.Redraw(1.0, nullptr);
    KitBitmapHandle before;
    KitCopyBitmap(&before, cache.GetDisplayBitmap());

    EXPECT_FALSE(cache.StartRender(&view, &stack.list, nullptr));
    EXPECT_FALSE(cache.IsRendering());
    ProcessFor(50);
    EXPECT_EQ(view.done, 0);
    EXPECT_EQ(view.invalidations.load(), 0);
    EXPECT_TRUE(SameBitmap(&before, cache.GetDisplayBitmap()));
    KitFreeBitmap(&before);
}

// --- drawing and queries ---

// Over a transparent composite the display is the checkerboard: cells of
// 16 screen pixels at every zoom, the one at the origin white.
TEST(CDisplayCacheRedraw, CheckerboardCellsFollowTheZoom)
{
    struct Case {
        double zoom;
        int cell;
    };
    const Case cases[] = {{1.0, 16}, {2.0, 8}, {0.125, 128}, {16.0, 1}, {-1.0, 1}};
    CDisplayCache cache;
    ASSERT_TRUE(cache.Create(300, 20));
    cache.Update(CLayerList{}, 1.0, nullptr);
    for (const Case& c : cases) {
        cache.Redraw(c.zoom, nullptr);
        const KitBitmapHandle* display = cache.GetDisplayBitmap();
        const BYTE* row = display->Row(0);
        EXPECT_EQ(row[(c.cell - 1) * 3], 255) << "zoom " << c.zoom;
        EXPECT_EQ(row[c.cell * 3], 191) << "zoom " << c.zoom;
        EXPECT_EQ(row[c.cell * 2 * 3], 255) << "zoom " << c.zoom;
    }
    EXPECT_EQ(cache.GetZoom(), 16.0);
}

// The channel is laid over the picture while it is in use, and the overlay
// copy takes its place while a stroke is pending.
TEST(CDisplayCacheRedraw, MaskChannelOverlay)
{
    struct Case {
        BOOL inUse, pending;
        BYTE expected;  // the white cell at the origin, over an opaque black composite
    };
    const Case cases[] = {{FALSE, FALSE, 0}, {TRUE, FALSE, 255}, {TRUE, TRUE, 0}, {FALSE, TRUE, 0}};
    CMaskLayer channel;
    ASSERT_TRUE(channel.CreateMask(32, 32));
    layerbits::Fill(channel.Mask(), 255, CRect(0, 0, 32, 32));
    CDisplayCache cache;
    ASSERT_TRUE(cache.Create(32, 32));
    cache.m_pMaskChannel = &channel;
    for (const Case& c : cases) {
        channel.SetInUse(c.inUse);
        channel.SetPendingStroke(c.pending);
        cache.Redraw(1.0, nullptr);
        EXPECT_EQ(cache.GetDisplayBitmap()->Row(0)[0], c.expected) << c.inUse << c.pending;
    }
}

TEST(CDisplayCacheQuery, GetPixelReadsTheCompositeInsideTheCanvas)
{
    CLayer layer;
    MakeLayer(layer, 0, 0, 10, 6, {30, 20, 10}, 255);
    SetPixel(layer, 9, 5, {3, 2, 1}, 77);
    CDisplayCache cache;
    int r = -1, g = -1, b = -1, a = -1;
    EXPECT_FALSE(cache.GetPixel(0, 0, &r, &g, &b, &a));
    ASSERT_TRUE(cache.Create(10, 6));
    cache.Update(CLayerList{&layer}, 1.0, nullptr);
    for (const POINT p : {POINT{-1, 0}, POINT{10, 0}, POINT{0, -1}, POINT{0, 6}}) {
        EXPECT_FALSE(cache.GetPixel(p.x, p.y, &r, &g, &b, &a)) << p.x << "," << p.y;
    }
    EXPECT_EQ(r, -1);
    ASSERT_TRUE(cache.GetPixel(9, 5, &r, &g, &b, &a));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(a, 77);
}

TEST(CDisplayCacheGeometry, ResizeKeepsBuffersAndRotateTurnsTheDisplay)
{
    CDisplayCache cache;
    ASSERT_TRUE(cache.Create(40, 30));
    const KitBitmapHandle* display = cache.GetDisplayBitmap();
    EXPECT_TRUE(cache.Resize(40, 30));
    EXPECT_EQ(cache.GetDisplayBitmap(), display);

    cache.Redraw(1.0, nullptr);
    KitBitmapHandle before;
    KitCopyBitmap(&before, cache.GetDisplayBitmap());
    for (int angle : {0, 18000, -18000, 36000, -36000}) {
        EXPECT_TRUE(cache.Rotate(angle, 0));
    }
    EXPECT_TRUE(SameBitmap(&before, cache.GetDisplayBitmap()));
    KitFreeBitmap(&before);

    EXPECT_TRUE(cache.Rotate(9000, 0));
    EXPECT_EQ(cache.GetDisplayBitmap()->Width, 30);
    EXPECT_EQ(cache.GetDisplayBitmap()->Height, 40);
    EXPECT_TRUE(PaintsTheDisplay(cache));
    EXPECT_EQ(cache.GetComposite()->GetRect(), CRect(0, 0, 30, 40));

    EXPECT_TRUE(cache.Resize(50, 20));
    EXPECT_EQ(cache.GetDisplayBitmap()->Width, 50);
    EXPECT_EQ(cache.GetComposite()->GetRect(), CRect(0, 0, 50, 20));
}

// Painting at zoom 2 doubles every display pixel, within the clip; at
// zoom 1/2 it takes every other one.
TEST(CDisplayCachePaint, ScalesIntoADeviceContext)
{
    CLayer layer;
    MakeLayer(layer, 0, 0, 4, 4, {0, 0, 255}, 255);
    SetPixel(layer, 1, 0, {0, 255, 0}, 255);
    SetPixel(layer, 1, 1, {0, 255, 0}, 255);
    CDisplayCache cache;
    ASSERT_TRUE(cache.Create(4, 4));
    cache.Update(CLayerList{&layer}, 2.0, nullptr);
    QImage surface(8, 8, QImage::Format_RGB32);
    surface.fill(Qt::black);
    CDC dc(&surface);
    const CRect clip(0, 0, 8, 6);
    EXPECT_EQ(cache.Paint(&dc, CRect(0, 0, 4, 4), CRect(0, 0, 8, 8), &clip), 1);
    EXPECT_EQ(surface.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(2, 1), qRgb(0, 255, 0));
    EXPECT_EQ(surface.pixel(3, 1), qRgb(0, 255, 0));
    EXPECT_EQ(surface.pixel(4, 0), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(0, 6), qRgb(0, 0, 0));

    surface.fill(Qt::black);
    EXPECT_EQ(cache.Paint(&dc, CRect(0, 0, 4, 4), CRect(0, 0, 2, 2), nullptr), 1);
    EXPECT_EQ(surface.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(surface.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(0, 2), qRgb(0, 0, 0));
}

} // namespace
