/*
 * Checks how the view converts between client and image coordinates and how its zoom commands,
 * wheel and print layout use such numbers. Most tests open a ViewWindow, set a zoom with SetZoomAt
 * and then read positions back; some call the photoview functions directly or build a view without
 * a frame. Client coordinates must have the scroll offset added before they are turned into image
 * coordinates, and taken off again on the way back. Expected values often depend on rounding, so
 * their order of calculation matters.
 */
#include <gtest/gtest.h>

#include "view/CMainFrameViewHost.h"
#include "ViewTestSupport.h"

using viewtest::ViewWindow;

namespace {

struct ConversionCase {
    const char* name;
    double zoom;
    int docSize;       // square document
    int client;        // client x to image
    int image;         // image x, or the truncated result
    int imageTrunc;
    int fromImage;     // image x to client
    int toClient;
};

// Documents of 4000 pixels are larger than the client at these zooms, so the
// centring offset is 0; the 60-pixel one is centred.
const ConversionCase kConversions[] = {
    {"Zoom2", 2.0, 4000, 3, 2, 1, 3, 6},
    {"ZoomHalf", 0.5, 4000, 3, 6, 6, 3, 2},
    {"CentredAtZoomEighth", 0.125, 4000, 5, -1960, -1960, 5, 251},
    {"NegativeTruncatesTowardZero", 1.5, 4000, -3, -1, -2, -3, -4},
    {"Zoom16", 16.0, 4000, 23, 1, 1, 2, 32},
    {"CentredAtZoom2", 2.0, 60, 3, -218, -219, 3, 446},
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class Conversions : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, FollowTheRoundingRules)
{
    const ConversionCase& c = GetParam();
    ViewWindow w(c.docSize, c.docSize, 1000, 800);
    w.view->SetZoomAt(c.zoom, 0, 0);
    // The offset depends on the zoom, so it is worked out after the zoom is set.
    w.view->CalcCentringOffset();
    ASSERT_EQ(w.view->GetZoom(), c.zoom);
    CPoint p(c.client, c.client);
    // FALSE rounds to the nearest image pixel; TRUE, used below, drops the fraction.
    w.view->ClientToImage(&p, FALSE);
    EXPECT_EQ(p.x, c.image);
    CPoint t(c.client, 0);
    w.view->ClientToImage(&t, TRUE);
    EXPECT_EQ(t.x, c.imageTrunc);
    CPoint q(c.fromImage, 0);
    w.view->ImageToClient(&q);
    EXPECT_EQ(q.x, c.toClient);
}

INSTANTIATE_TEST_SUITE_P(View, Conversions, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST(ViewCoordinates, CentringOffsetIsAddedOnceToRectangles)
{
    ViewWindow w(600, 400, 1000, 800);
    w.view->CalcCentringOffset();
    // The offset is negative: (1000 - 600) / 2 and (800 - 400) / 2 both leave 200 pixels before
    // the image, and adding -200 takes client 200 to image 0.
    EXPECT_EQ(w.view->GetCentringOffset(), CPoint(-200, -200));
    CPoint origin(200, 200);
    w.view->ClientToImage(&origin, FALSE);
    EXPECT_EQ(origin, CPoint(0, 0));
    CRect r(200, 200, 800, 600);
    w.view->ClientToImageRect(&r, FALSE);
    // Each corner is shifted once, so the size stays 600 x 400; an offset added twice would start
    // the rectangle at -200.
    EXPECT_EQ(r, CRect(0, 0, 600, 400));
    EXPECT_EQ(w.view->GetVisibleImageRect(), CRect(-200, -200, 800, 600));
    CRect back(0, 0, 600, 400);
    w.view->ImageToClientRect(&back);
    EXPECT_EQ(back, CRect(200, 200, 800, 600));
}

TEST(ViewCoordinates, ScrollPositionIsZeroWithoutTheFrame)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 100, 100);
    viewtest::FakeHost host;
    CPhotoView view(&doc, &host);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
    view.UpdateScrollBars();  // nothing to update, nothing to crash
}

TEST(ViewZoom, ClampKeepsEveryZoomInsideTheLadder)
{
    EXPECT_EQ(photoview::ClampZoom(0.0), 0.125);
    EXPECT_EQ(photoview::ClampZoom(-3.0), 0.125);
    // NaN fails each comparison, so a clamp written with plain comparisons alone could let it
    // through.
    EXPECT_EQ(photoview::ClampZoom(std::nan("")), 0.125);
    EXPECT_EQ(photoview::ClampZoom(40.0), 16.0);
    // A zoom between two ladder steps is kept; the function limits the range and does not snap.
    EXPECT_EQ(photoview::ClampZoom(1.5), 1.5);
}

TEST(ViewZoom, LineStepIsTheZoomRoundedUp)
{
    const std::pair<double, int> cases[] = {{0.25, 1}, {1.0, 1}, {1.5, 2}, {3.0, 3}, {16.0, 16}};
    for (const auto& [zoom, step] : cases) {
        EXPECT_EQ(photoview::ScrollStep(zoom), step) << zoom;
    }
}

TEST(ViewZoom, ZoomInAndOutKeepThePointInTheMiddleAndStopAtTheEnds)
{
    ViewWindow w(3000, 3000, 1000, 800);
    const CPoint c(1500, 1500);
    // ImageToClient leaves the scroll position out, so it is subtracted to get the place on the
    // visible client area.
    auto screenOf = [&] {
        CPoint p = c;
        w.view->ImageToClient(&p);
        w.view->SubtractScrollOffset(&p);
        return p;
    };
    w.view->SetZoomAt(1.0, c.x, c.y);
    // The second 16.0 is a further ZoomIn at the top, which must change nothing. The slack grows
    // with the zoom because one image pixel covers that many client pixels.
    for (double expected : {2.0, 4.0, 8.0, 16.0, 16.0}) {
        w.view->ZoomIn(&c);
        EXPECT_EQ(w.view->GetZoom(), expected);
        const CPoint s = screenOf();
        EXPECT_NEAR(s.x, w.view->width() / 2, expected + 1) << expected;
        EXPECT_NEAR(s.y, w.view->height() / 2, expected + 1) << expected;
    }
    for (double expected : {8.0, 4.0, 2.0, 1.0, 0.5}) {
        w.view->ZoomOut(&c);
        EXPECT_EQ(w.view->GetZoom(), expected);
        const CPoint s = screenOf();
        // The new position is taken while the bars are hidden, so the
        // middle may be off by half a bar's thickness.
        const int slack = CScrollDlgBar::kThickness / 2 + 1;
        EXPECT_NEAR(s.x, w.view->width() / 2, slack) << expected;
        EXPECT_NEAR(s.y, w.view->height() / 2, slack) << expected;
    }
    // At 0.25 the image is 750 pixels square and fits the client of 1000 x 800, so it no longer
    // scrolls and just the zoom is checked.
    for (double expected : {0.25, 0.125, 0.125}) {
        w.view->ZoomOut(&c);
        EXPECT_EQ(w.view->GetZoom(), expected);
    }
}

// At the top of the ladder the view stays where it is: the zoom command's
// centre point, rounded, would otherwise move it by an image pixel at
// client sizes such as these (less the vertical bar).
TEST(ViewZoom, ZoomingInAt16DoesNotMoveTheView)
{
    // The second command checks that small shifts do not add up either.
    for (const QSize client : {QSize(702, 500), QSize(731, 520)}) {
        ViewWindow w(1000, 1000, client.width(), client.height());
        w.view->SetZoomAt(16.0, 500, 500);
        const CPoint before = w.view->GetScrollPosition();
        w.view->OnViewZoomIn();
        w.view->OnViewZoomIn();
        EXPECT_EQ(w.view->GetScrollPosition(), before) << client.width() << " x " << client.height();
        EXPECT_EQ(w.view->GetZoom(), 16.0);
    }
}

TEST(ViewZoom, ZoomToRectangleFillsTheClientAndIgnoresDegenerateOnes)
{
    ViewWindow w(2000, 2000, 800, 600);
    w.view->SetZoomAt(1.0, 0, 0);
    // Height 0 would mean dividing by zero for the vertical factor, so the zoom has to stay at 1.
    CRect flat(100, 100, 400, 100);
    w.view->ZoomToRect(&flat);
    EXPECT_EQ(w.view->GetZoom(), 1.0);
    const double before = w.view->GetZoom();
    CRect r(100, 100, 300, 200);
    // Read before ZoomToRect, which changes the visible part. Leaving the bars aside, the factors
    // are 800 / 200 = 4 and 600 / 100 = 6, so the width decides.
    const CRect visible = w.view->GetVisibleImageRect();
    w.view->ZoomToRect(&r);
    // The tighter dimension fills the client area.
    const double fx = double(visible.Width()) / 200, fy = double(visible.Height()) / 100;
    EXPECT_DOUBLE_EQ(w.view->GetZoom(), before * std::min(fx, fy));
    w.view->SetZoomAt(16.0, 0, 0);
    // Two image pixels would need far more than 16 to fill the client, so the zoom is held at the
    // top.
    CRect small(0, 0, 2, 2);
    w.view->ZoomToRect(&small);
    EXPECT_EQ(w.view->GetZoom(), 16.0);
}

TEST(ViewZoom, FitZoomPicksTheLadderStepThatFitsTheMainWindow)
{
    struct Case {
        int w, h;
        double zoom;
    };
    // The fit counts 2 pixels on top of the scaled size. When not even the lowest step fits, as
    // with 100000 / 8 = 12500, that step is returned all the same.
    const Case cases[] = {
        {600, 400, 1.0},       // fits at full size
        {2000, 1000, 0.5},     // 1002 x 502 fits 1200 x 900, 2002 x 1002 does not
        {100000, 10, 0.125},   // wider than the window even at 1/8
    };
    for (const Case& c : cases) {
        CPhotoDoc doc;
        doctest::SetUpCanvas(doc, c.w, c.h);
        viewtest::FakeHost host;
        CPhotoView view(&doc, &host);
        EXPECT_EQ(view.CalcFitZoom(), c.zoom) << c.w << " x " << c.h;
    }
}

TEST(ViewZoom, WheelScrollsByFiveAndIgnoresModifiers)
{
    ViewWindow w(4000, 4000, 800, 600);
    w.view->SetZoomAt(1.0, 2000, 2000);
    const int y = w.view->GetScrollPosition().y;
    // The view has to be scrolled well off the top, so that a movement in either direction would
    // show.
    ASSERT_GT(y, 10);
    w.view->OnMouseWheel(0, -120, CPoint());
    EXPECT_EQ(w.view->GetScrollPosition().y, y + 5);
    // With Control held the wheel neither scrolls nor zooms, so the position stays at y + 5.
    w.view->OnMouseWheel(MK_CONTROL, 120, CPoint());
    EXPECT_EQ(w.view->GetScrollPosition().y, y + 5);
    w.host.Select(VIEW_TOOL_ZOOM);
    w.view->OnMouseWheel(0, 120, CPoint());  // forward zooms out
    EXPECT_EQ(w.view->GetZoom(), 0.5);
}

TEST(ViewPrint, ResolutionAndZoomZeroNeverDivide)
{
    photoview::PrintLayout layout;
    layout.zoomPercent = 0;
    // Resolution 0 counts as 72 and zoom 0 as 100 percent. The result is in hundredths of an inch
    // with y pointing up, so 720 pixels give 1000 across and 360 pixels give 500 down, which puts
    // the other edge at -500.
    const CRect zero = photoview::PrintDestination(720, 360, 0, layout, 850, -1100);
    // 720 pixels at 72 per inch are 10 inches.
    EXPECT_EQ(zero, CRect(0, -500, 1000, 0));
    layout.fitToPaper = TRUE;
    const CRect fit = photoview::PrintDestination(720, 360, 0, layout, 850, -1100);
    // The paper is 850 wide and the image 1000 at full size, so fitting shrinks it to the paper's
    // width.
    EXPECT_EQ(fit.Width(), 850);
    EXPECT_EQ(fit.left, 0);
}

} // namespace
