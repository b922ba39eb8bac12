// The bucket fill: what it fills by colour, tolerance, transparency,
// contiguity and selection, its coverage from the opacity, and its undo step.

#include <gtest/gtest.h>

#include <string>

#include "ToolTestSupport.h"
#include "tools/BucketFiller.h"
#include "tools/CBucketTool.h"

using namespace tooltest;

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

// A white background under a transparent layer "top" (the current one),
// both known to the history.
struct BucketFixture {
    BucketFixture() : f(30, 30)
    {
        top = new CLayer;
        f.doc.AddLayer(top, -1);
        f.doc.SetCurrentLayer(top);
        f.manager.RecordAction(45);
        f.colors.foreground = kBlue;
        tool.m_bContiguous = TRUE;
    }

    // top covers the canvas; rect gets colour at full coverage.
    void Paint(const CRect& rect, COLORREF colour)
    {
        if (!top->HasPixels()) {
            const RECT canvas{0, 0, 30, 30};
            top->CreateFromRect(&canvas, FILL_TRANSPARENT, 0);
        }
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                BYTE* px = top->Image()->Row(y) + x * 3;
                px[0] = GetBValue(colour);
                px[1] = GetGValue(colour);
                px[2] = GetRValue(colour);
                top->Mask()->Row(y)[x] = 255;
            }
    }
    void Click(POINT p)
    {
        tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
        tool.OnLButtonUp(&f.view, 0, &p);
    }
    bool Filled(int x, int y) const
    {
        return top->GetRect().PtInRect(CPoint(x, y)) && top->GetMask()->Row(y - top->GetY())[x - top->GetX()] != 0 &&
               PixelAt(top, x, y) == kBlue;
    }

    PaintDocument f;
    CLayer* top = nullptr;
    CBucketTool tool;
};

TEST(BucketTool, OnAnEmptyLayerFillsTheCanvasAndGrowsTheLayer)
{
    BucketFixture t;
    const int steps = t.f.manager.GetUndoCount();
    t.Click({3, 3});
    EXPECT_EQ(t.top->GetRect(), CRect(0, 0, 30, 30));
    EXPECT_TRUE(t.Filled(0, 0));
    EXPECT_TRUE(t.Filled(29, 29));
    ASSERT_EQ(t.f.manager.GetUndoCount(), steps + 1);
    EXPECT_EQ(t.f.manager.GetRecord(steps)->m_nAction, 13);
}

TEST(BucketTool, ContiguousStaysOnItsSideAndTheOtherModeReachesEverySimilarPixel)
{
    for (const BOOL contiguous : {TRUE, FALSE}) {
        BucketFixture t;
        t.tool.m_bContiguous = contiguous;
        // Two red squares apart on a transparent layer.
        t.Paint(CRect(2, 2, 8, 8), RGB(255, 0, 0));
        t.Paint(CRect(20, 20, 26, 26), RGB(255, 0, 0));
        t.Click({4, 4});
        EXPECT_TRUE(t.Filled(7, 7));
        EXPECT_EQ(t.Filled(22, 22), !contiguous) << "contiguous " << contiguous;
        EXPECT_FALSE(t.Filled(12, 12)) << "an opaque start never spreads onto transparency";
    }
}

TEST(BucketTool, ATransparentStartNeverSpreadsOntoOpaquePixels)
{
    BucketFixture t;
    t.Paint(CRect(10, 0, 12, 30), RGB(255, 0, 0));
    t.Click({3, 3});
    EXPECT_TRUE(t.Filled(9, 20));
    EXPECT_EQ(PixelAt(t.top, 10, 5), RGB(255, 0, 0));
    EXPECT_FALSE(t.Filled(15, 5)) << "the far side of the wall";
}

TEST(BucketTool, ToleranceIsPerChannelAndInclusive)
{
    struct {
        int tolerance;
        bool nearFilled;
    } const cases[] = {{0, false}, {9, false}, {10, true}, {250, true}};
    for (const auto& c : cases) {
        BucketFixture t;
        t.tool.m_nTolerance = c.tolerance;
        t.Paint(CRect(0, 0, 30, 30), RGB(100, 100, 100));
        t.Paint(CRect(10, 0, 20, 30), RGB(110, 100, 90));
        t.Click({3, 3});
        EXPECT_TRUE(t.Filled(3, 3));
        EXPECT_EQ(t.Filled(15, 5), c.nearFilled) << "tolerance " << c.tolerance;
    }
    EXPECT_TRUE(BucketFiller::WithinTolerance(110, 100, 10));
    EXPECT_FALSE(BucketFiller::WithinTolerance(111, 100, 10));
}

TEST(BucketTool, TheSelectionCutsTheFill)
{
    BucketFixture t;
    t.Paint(CRect(0, 0, 30, 30), RGB(255, 0, 0));
    t.f.Select(CRect(5, 5, 15, 15));
    t.Click({8, 8});
    EXPECT_TRUE(t.Filled(14, 14));
    EXPECT_FALSE(t.Filled(15, 15));
    EXPECT_FALSE(t.Filled(2, 2));
}

TEST(BucketTool, HalfOpacityGivesCoverage127)
{
    BucketFixture t;
    t.tool.m_nOpacity = 50;
    t.Click({3, 3});
    EXPECT_EQ(t.top->GetMask()->Row(3 - t.top->GetY())[3 - t.top->GetX()], 127);
}

TEST(BucketTool, UndoGivesTheLayerBackByteForByte)
{
    BucketFixture t;
    // The state before comes from a fill of its own, so the history holds it.
    t.f.colors.foreground = RGB(255, 0, 0);
    t.Click({3, 3});
    const std::string before = LayerBytes(t.top);
    t.f.colors.foreground = kBlue;
    t.f.Select(CRect(5, 5, 15, 15));
    t.Click({8, 8});
    ASSERT_TRUE(t.Filled(8, 8));
    ASSERT_TRUE(t.f.manager.Undo());
    EXPECT_TRUE(LayerBytes(t.f.doc.GetCurrentLayer()) == before);
}

TEST(BucketTool, AClickOutsideTheSelectionFillsNothingAndLetsGo)
{
    BucketFixture t;
    t.Paint(CRect(0, 0, 30, 30), RGB(255, 0, 0));
    t.f.Select(CRect(5, 5, 15, 15));
    const int steps = t.f.manager.GetUndoCount();
    t.Click({20, 20});
    EXPECT_EQ(t.f.manager.GetUndoCount(), steps);
    EXPECT_FALSE(t.f.view.capture);
}

} // namespace

namespace {

// The mask channel in use and edited: 0 on the left half, 200 on the right.
struct ChannelFixture : BucketFixture {
    ChannelFixture()
    {
        DocumentEdit edit(f.doc);
        KitBitmapHandle* mask = edit.MaskChannel().Mask();
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                mask->Row(y)[x] = x < 15 ? 0 : 200;
        f.doc.SetChannelUsed(TRUE);
        f.doc.SetChannelMode(TRUE);
        // The history knows the channel as it is now, as after a step of its own.
        f.manager.RecordAction(13);
    }
    BYTE Channel(int x, int y) const { return f.doc.GetMaskChannel().GetMask()->Row(y)[x]; }
};

struct ChannelCase {
    COLORREF colour;
    int opacity;
    POINT click;
    BYTE filled;     // the channel where the fill reached
    BYTE untouched;  // the other half
};

TEST(BucketTool, InChannelModeTheFillGoesByTheChannelAndSetsItToTheGreyOfTheColour)
{
    const ChannelCase cases[] = {
        {RGB(255, 255, 255), 100, {3, 3}, 255, 200},
        // grey 0.11 * 100 = 11: 11 * 0.5 + 0.5 * 0 = 5.5, truncated.
        {RGB(0, 0, 100), 50, {3, 3}, 5, 200},
        // Black gives 0, kept as 1 so that the pixel counts as filled.
        {RGB(0, 0, 0), 100, {20, 3}, 1, 0},
        // Opacity 0 keeps the channel's value, and 0 counts as 1.
        {RGB(255, 255, 255), 0, {3, 3}, 1, 200},
    };
    for (const ChannelCase& c : cases) {
        ChannelFixture t;
        const std::string layer = LayerBytes(t.top);
        t.f.colors.foreground = c.colour;
        t.tool.m_nOpacity = c.opacity;
        const int steps = t.f.manager.GetUndoCount();
        t.Click(c.click);
        const int far = c.click.x < 15 ? 25 : 5;
        EXPECT_EQ(t.Channel(c.click.x, 20), c.filled) << c.opacity;
        EXPECT_EQ(t.Channel(far, 20), c.untouched) << c.opacity;
        EXPECT_TRUE(LayerBytes(t.top) == layer) << "the layer is not painted";
        ASSERT_EQ(t.f.manager.GetUndoCount(), steps + 1);
        ASSERT_TRUE(t.f.manager.Undo());
        EXPECT_EQ(t.Channel(c.click.x, 20), c.click.x < 15 ? 0 : 200) << "undo gives the channel back";
    }
}

} // namespace
