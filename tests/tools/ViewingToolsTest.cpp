// The zoom, hand and eyedropper tools against the view stand-in: what a
// click, a drag and the modifiers ask of the view, and which colour is
// picked from the composite.

#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "platform/VirtualKey.h"
#include "tools/CHandTool.h"
#include "tools/CSpoidTool.h"
#include "tools/CZoomTool.h"

using namespace tooltest;

namespace {

// The stand-in with the zoom and scroll requests recorded.
class ZoomingView : public FakeToolView {
public:
    using FakeToolView::FakeToolView;
    void ZoomIn(const POINT* p) override { calls.push_back("in " + Text(*p)); }
    void ZoomOut(const POINT* p) override { calls.push_back("out " + Text(*p)); }
    void ZoomToRect(RECT* r) override
    {
        calls.push_back("rect " + Text({r->left, r->top}) + "-" + Text({r->right, r->bottom}));
    }
    // A shown bar takes the position as given, without clamping, so a test sees exactly what the
    // tool asked for. The stored value comes back through GetScrollPosition on the next event.
    BOOL ScrollTo(POINT p) override
    {
        if (!barsShown)
            return FALSE;
        scroll = p;
        return TRUE;
    }
    static std::string Text(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

    std::vector<std::string> calls;
    bool barsShown = true;
};

// The view keeps pointers to the document and history inside paint, so paint must be declared
// first: it is built before the view and destroyed after it.
struct ViewingFixture {
    explicit ViewingFixture(int w = 40, int h = 30) : paint(w, h), view(&paint.doc, &paint.manager) {}
    PaintDocument paint;
    ZoomingView view;
};

void Drag(CTool& tool, IToolView* view, POINT from, POINT to)
{
    tool.OnLButtonDown(view, MK_LBUTTON, &from);
    tool.OnMouseMove(view, MK_LBUTTON, &to);
    tool.OnLButtonUp(view, 0, &to);
}

} // namespace

TEST(ZoomTool, ClickDragAndAltTable)
{
    struct Case {
        const char* name;
        // The rounding row at zoom 2: 3 / 2 = 1.5 gives 2, 5 / 2 = 2.5 gives 3, 27 / 2 = 13.5
        // gives 14 and 31 / 2 = 15.5 gives 16; cutting off the fraction would give 1,2-13,15. The
        // drag from (30, 20) to (20, 40) runs leftwards, and its expected corners are put in
        // order.
        POINT from, to;
        bool alt;
        double zoom;
        std::string call;
    };
    // Points are scrolled client pixels; at zoom 2 image points are halved.
    const Case cases[] = {
        {"click zooms in at the release", {20, 20}, {20, 20}, false, 1.0, "in 20,20"},
        {"a 9-pixel drag is still a click", {20, 20}, {29, 11}, false, 1.0, "in 29,11"},
        {"a 10-pixel drag zooms to the rectangle", {30, 20}, {20, 40}, false, 1.0, "rect 20,20-30,40"},
        {"the rectangle in image pixels, rounded", {3, 5}, {27, 31}, false, 2.0, "rect 2,3-14,16"},
        {"Alt+click zooms out", {20, 20}, {20, 20}, true, 1.0, "out 20,20"},
        {"Alt+drag zooms out at the release", {10, 10}, {30, 36}, true, 2.0, "out 15,18"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each row keeps recorded calls and a held Alt key from reaching the
        // next row.
        ViewingFixture f;
        f.view.sink.zoom = c.zoom;
        if (c.alt)
            f.view.keys.insert(VK_MENU);
        CZoomTool zoom;
        Drag(zoom, &f.view, c.from, c.to);
        EXPECT_EQ(f.view.calls, std::vector<std::string>{c.call}) << c.name;
        EXPECT_FALSE(f.view.capture) << c.name;
    }
}

TEST(ZoomTool, RightButtonZoomsOutAndAltPicksTheCursor)
{
    ViewingFixture f;
    CZoomTool zoom;
    POINT p{12, 7};
    zoom.OnRButtonDown(&f.view, MK_RBUTTON, &p);
    EXPECT_EQ(f.view.calls, std::vector<std::string>{"out 12,7"});
    zoom.OnSetCursor(&f.view, 2, 303);
    EXPECT_EQ(f.view.cursor, kZoomInCursor);
    f.view.keys.insert(VK_MENU);
    // Only the held key differs from the call above, so the tool has to read Alt each time the
    // cursor is set.
    zoom.OnSetCursor(&f.view, 2, 303);
    EXPECT_EQ(f.view.cursor, kZoomOutCursor);
}

TEST(ZoomTool, ReleaseWithoutCaptureDoesNothing)
{
    ViewingFixture f;
    CZoomTool zoom;
    POINT p{5, 5};
    // No press came before, so the view has no capture and the release must not count as a click.
    zoom.OnLButtonUp(&f.view, 0, &p);
    EXPECT_TRUE(f.view.calls.empty());
}

TEST(HandTool, DragScrollsAgainstThePointerOnWholeImagePixels)
{
    ViewingFixture f;
    f.view.sink.zoom = 2.0;
    f.view.scroll = {40, 40};
    CHandTool hand;
    // Scrolled client points: the press at client (50, 50).
    POINT press{90, 90};
    hand.OnLButtonDown(&f.view, MK_LBUTTON, &press);
    // In client pixels the pointer goes from (50, 50) to (37, 44), as the scroll position is still
    // 40 when the move arrives.
    POINT move{90 - 13, 90 - 6};
    hand.OnMouseMove(&f.view, MK_LBUTTON, &move);
    // 40 + 13 = 53 -> 26.5 image pixels -> 27 -> 54; 40 + 6 = 46.
    EXPECT_EQ(f.view.scroll.x, 54);
    EXPECT_EQ(f.view.scroll.y, 46);
    hand.OnLButtonUp(&f.view, 0, &move);
    EXPECT_FALSE(f.view.capture);
}

TEST(HandTool, StopsAtTheTopLeftAndNeedsAShownBar)
{
    ViewingFixture f;
    CHandTool hand;
    POINT press{10, 10}, move{30, 25};
    hand.OnLButtonDown(&f.view, MK_LBUTTON, &press);
    hand.OnMouseMove(&f.view, MK_LBUTTON, &move);
    EXPECT_EQ(f.view.scroll.x, 0);
    EXPECT_EQ(f.view.scroll.y, 0);

    f.view.barsShown = false;
    f.view.scroll = {5, 5};
    POINT back{0, 0};
    // The drag is still on, and the pointer now goes up and left, which would raise the scroll
    // position if a bar were shown.
    hand.OnMouseMove(&f.view, MK_LBUTTON, &back);
    EXPECT_EQ(f.view.scroll.x, 5) << "the whole image fits: nothing scrolls";
}

namespace {

// Writes the colour in blue, green, red order and sets the mask to 255, which makes the pixel
// opaque. The coordinates count from the layer's own corner and must lie inside it.
void PutPixel(CLayer* layer, int x, int y, COLORREF c)
{
    BYTE* p = layer->Image()->Row(y) + 3 * x;
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
    layer->Mask()->Row(y)[x] = 255;
}

// A 6 x 4 composite: opaque red at (1, 1), opaque blue at (2, 1), the rest
// transparent.
void MakeComposite(PaintDocument& paint)
{
    paint.layer->Create(6, 4, FILL_TRANSPARENT, RGB(0, 0, 0));
    PutPixel(paint.layer, 1, 1, RGB(200, 0, 0));
    PutPixel(paint.layer, 2, 1, RGB(0, 0, 100));
    // Sampling reads the display cache and not the layer, so the cache is brought up to date after
    // the last pixel is set.
    paint.doc.GetDisplayCache().Update(paint.doc.GetLayers(), 1.0, nullptr);
}

} // namespace

TEST(SpoidTool, SampleTable)
{
    PaintDocument paint(6, 4);
    MakeComposite(paint);
    struct Case {
        POINT at;
        // A size of n takes the square reaching n pixels each way. At (1, 2) with size 1, columns
        // 0 to 2 and rows 1 to 3 hold both covered pixels: red is (200 + 0) / 2 = 100 and blue (0
        // + 100) / 2 = 50. At (4, 3), columns 3 to 5 miss both.
        int size;
        std::optional<COLORREF> expected;
    };
    const Case cases[] = {
        {{1, 1}, 0, RGB(200, 0, 0)},
        {{0, 0}, 0, std::nullopt},               // transparent: unchanged
        {{0, 0}, 1, RGB(200, 0, 0)},             // only the covered neighbour counts
        {{1, 2}, 1, RGB(100, 0, 50)},            // the mean of two
        {{3, 2}, 2, RGB(100, 0, 50)},            // 5 x 5
        {{4, 3}, 1, std::nullopt},               // no covered pixel near
        {{-3, 1}, 0, std::nullopt},              // outside the canvas
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSpoidTool::Sample(paint.doc.GetDisplayCache(), c.at, c.size), c.expected)
            << c.at.x << "," << c.at.y << " size " << c.size;
}

TEST(SpoidTool, LeftPicksForegroundRightBackgroundDragKeepsPicking)
{
    ViewingFixture f(6, 4);
    MakeComposite(f.paint);
    CSpoidTool spoid;
    POINT red{1, 1}, blue{2, 1}, clear{4, 3};
    // Pure red shows that a single pixel is sampled here: a 3 x 3 square around (1, 1) would take
    // in the blue one and give (100, 0, 50).
    spoid.OnLButtonDown(&f.view, MK_LBUTTON, &red);
    EXPECT_EQ(f.paint.colors.foreground, RGB(200, 0, 0));
    spoid.OnMouseMove(&f.view, MK_LBUTTON, &blue);
    EXPECT_EQ(f.paint.colors.foreground, RGB(0, 0, 100));
    spoid.OnMouseMove(&f.view, MK_LBUTTON, &clear);
    EXPECT_EQ(f.paint.colors.foreground, RGB(0, 0, 100)) << "a transparent pixel leaves the colour";
    spoid.OnLButtonUp(&f.view, 0, &clear);
    spoid.OnRButtonDown(&f.view, MK_RBUTTON, &red);
    EXPECT_EQ(f.paint.colors.background, RGB(200, 0, 0));
    spoid.OnMouseMove(&f.view, 0, &blue);
    EXPECT_EQ(f.paint.colors.background, RGB(200, 0, 0)) << "no button: no pick";
    EXPECT_EQ(f.paint.colors.foreground, RGB(0, 0, 100));
}
