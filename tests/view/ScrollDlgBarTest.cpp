/*
 * Drives the view's two scroll bars with raw scroll codes, zoom changes, layout and Qt slider
 * actions. A ViewWindow supplies the frame, its bars and the view, so a position given to a bar
 * can be followed into the view's update region, the frame's ruler and image coordinates. The
 * table-driven part sets range, page, position and line step before it sends a code, because the
 * outcome depends on them.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ViewTestSupport.h"

using viewtest::ViewWindow;

namespace {

// A bar with a range of 0..max and the view listening.
struct BarCase {
    const char* name;
    int lineStep;
    int start;
    UINT code;
    int track;
    int expectedPos;      // the bar's position afterwards
    bool notified;        // the view got a usable position
};

// With page 500 and maximum 99999 the highest position is 99999 - 500 + 1 = 99500, so paging from
// 99200 to 99700 ends at 99500. Snapping drops the remainder: 1000 - 1000 % 3 = 999.
const BarCase kBarCases[] = {
    {"ThumbSnapsToStep", 3, 0, SB_THUMBTRACK, 1000, 999, true},
    {"ThumbPast16Bits", 1, 0, SB_THUMBTRACK, 70000, 70000, true},
    {"LineDown", 4, 100, SB_LINEDOWN, 0, 104, true},
    {"LineUpStopsAtZero", 4, 2, SB_LINEUP, 0, 0, true},
    {"PageDown", 1, 100, SB_PAGEDOWN, 0, 600, true},
    {"PagePastTheEndIsClampedByTheBar", 1, 99200, SB_PAGEDOWN, 0, 99500, true},
    {"ThumbPositionMovesNothing", 3, 50, SB_THUMBPOSITION, 900, 50, false},
    {"EndScrollMovesNothing", 3, 50, SB_ENDSCROLL, 0, 50, false},
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class ScrollBarCodes : public testing::TestWithParam<BarCase> {};

TEST_P(ScrollBarCodes, SnapAndNotify)
{
    const BarCase& c = GetParam();
    ViewWindow w(100000, 100, 500, 100);
    CScrollDlgBar* bar = w.frame->GetHorzBar();
    ScrollInfo info;
    info.nMax = 99999;
    info.nPage = 500;
    info.nPos = c.start;
    bar->SetInfo(info, TRUE);
    bar->SetLineStep(c.lineStep);
    // The view repaints for a usable position; -1 leaves it alone.
    w.view->Invalidate(FALSE);
    // Paint now so that the update region is empty before the scroll; what is found there
    // afterwards comes from OnScroll.
    w.view->UpdateWindow();
    // -7 is no position in the bar's range, so finding it afterwards shows that the ruler was left
    // alone.
    w.frame->SetRulerOrigin(1, -7);
    bar->OnScroll(c.code, c.track);
    EXPECT_EQ(bar->GetPos(), c.expectedPos);
    EXPECT_EQ(!w.view->GetUpdateRegion().isEmpty(), c.notified);
    EXPECT_EQ(w.frame->GetRulerOrigin(1), c.notified ? c.expectedPos : -7);
}

INSTANTIATE_TEST_SUITE_P(View, ScrollBarCodes, testing::ValuesIn(kBarCases),
                         [](const testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST(ScrollBars, UpdateSetsRangePageAndStepForTheZoom)
{
    ViewWindow w(4000, 3000, 800, 600);
    w.view->SetZoomAt(1.5, 0, 0);
    w.view->UpdateScrollBars();
    const int cw = w.view->width(), ch = w.view->height();
    const ScrollInfo h = w.frame->GetHorzBar()->GetInfo();
    EXPECT_EQ(h.nMax, 6000 - 1);
    // The step is the zoom 1.5 rounded up to 2, and the page is cut to a multiple of it, so an odd
    // client width loses one pixel.
    EXPECT_EQ(h.nPage, cw - cw % 2);
    EXPECT_EQ(w.frame->GetHorzBar()->GetLineStep(), 2);
    const ScrollInfo v = w.frame->GetVertBar()->GetInfo();
    EXPECT_EQ(v.nMax, 4500 - 1);
    EXPECT_EQ(v.nPage, ch - ch % 2);
    EXPECT_TRUE(w.frame->GetHorzBar()->isVisibleTo(w.frame));
    // A zoomed image smaller than the client needs no bars.
    w.view->SetZoomAt(0.125, 0, 0);
    w.view->UpdateScrollBars();
    EXPECT_EQ(w.frame->GetHorzBar()->GetInfo().nMax, 0);
    EXPECT_FALSE(w.frame->GetHorzBar()->isVisibleTo(w.frame));
}

TEST(ScrollBars, ThumbTrackingPast65535ZoomedPixelsReachesTheView)
{
    ViewWindow w(5000, 5000, 800, 600);
    w.view->SetZoomAt(16.0, 0, 0);
    CScrollDlgBar* bar = w.frame->GetHorzBar();
    bar->OnScroll(SB_THUMBTRACK, 70000);
    // 70000 is 4375 * 16, so snapping keeps it whole and the view's left edge lands on image pixel
    // 4375. A position cut to 16 bits would be 4464 instead.
    EXPECT_EQ(bar->GetPos(), 70000 - 70000 % 16);
    CPoint p(0, 0);
    w.view->AddScrollOffset(&p);
    w.view->ClientToImage(&p, TRUE);
    EXPECT_EQ(p.x, (70000 - 70000 % 16) / 16);
}

TEST(ChildFrame, RecalcBarsLeavesTheCornerByWhichBarsScroll)
{
    ViewWindow w(100, 100, 400, 300);
    CScrollDlgBar* h = w.frame->GetHorzBar();
    CScrollDlgBar* v = w.frame->GetVertBar();
    auto setRange = [](CScrollDlgBar* bar, int max) {
        ScrollInfo info;
        info.nMax = max;
        info.nPage = 10;
        bar->SetInfo(info, FALSE);
    };
    setRange(h, 0);
    setRange(v, 999);
    // A bar that scrolls alone gives up one bar thickness at the corner; when both scroll, each
    // gives up kCornerReserve.
    w.frame->RecalcBars(400, 300);
    EXPECT_EQ(v->ScrollBar()->height(), 300 - CScrollDlgBar::kThickness);
    setRange(h, 999);
    w.frame->RecalcBars(400, 300);
    EXPECT_EQ(v->ScrollBar()->height(), 300 - CChildFrame::kCornerReserve);
    EXPECT_EQ(h->ScrollBar()->width(), 400 - CChildFrame::kCornerReserve);
    setRange(v, 0);
    w.frame->RecalcBars(500, 300);
    EXPECT_EQ(h->ScrollBar()->width(), 500 - CScrollDlgBar::kThickness);
}

TEST(ScrollBars, ClickingTheArrowStepsByTheLineStep)
{
    ViewWindow w(4000, 4000, 400, 300);
    w.view->SetZoomAt(3.0, 0, 0);
    CScrollDlgBar* bar = w.frame->GetHorzBar();
    ASSERT_TRUE(bar->isVisibleTo(w.frame));
    // Goes through the Qt scroll bar and not through OnScroll, so the link from the widget back to
    // the bar is exercised too.
    bar->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->GetPos(), 3);
    bar->ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->GetPos(), 3 + bar->ScrollBar()->pageStep());
}

} // namespace
