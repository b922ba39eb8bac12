// The rulers: the label step of each unit, the markers' hit areas and the
// right click that deletes a guide.

#include <gtest/gtest.h>

#include <QTest>

#include "ViewTestSupport.h"
#include "view/CChildFrame.h"
#include "view/CRuler.h"

namespace {

// Scales nothing, so in the table below the zoomed step equals the image step.
int AtZoom1(int v)
{
    return v;
}

TEST(Ruler, LabelStepOfEachUnit)
{
    // At 72 dpi a centimetre is 72 / 2.54 = 28.3 pixels, cut to 28, and an inch is 72. Points step
    // by 36, half an inch, and are the one unit with a point step other than 0.
    struct {
        int unit, dpi, image, zoomed, pointStep;
    } const cases[] = {
        {3, 72, 50, 50, 0},  // pixels at zoom 1
        {0, 72, 28, 28, 0},  // centimetres at 72 dpi
        {1, 72, 72, 72, 0},  // inches
        {2, 72, 36, 36, 36}, // points
        {0, 0, 28, 28, 0},   // no resolution counts as 72
    };
    for (const auto& c : cases) {
        const CRuler::Step s = CRuler::LabelStep(c.unit, c.dpi, AtZoom1);
        EXPECT_EQ(s.image, c.image) << "unit " << c.unit;
        EXPECT_EQ(s.zoomed, c.zoomed) << "unit " << c.unit;
        EXPECT_EQ(s.pointStep, c.pointStep) << "unit " << c.unit;
    }
    // At 1 dpi a centimetre is about 0.4 pixels, which would round down to a step of 0.
    EXPECT_GE(CRuler::LabelStep(0, 1, AtZoom1).image, 1) << "a step of no pixels never comes back";
    EXPECT_STREQ(CRuler::UnitName(3), "pixel");
    // A unit number outside the known 0 to 3 falls back to pixels.
    EXPECT_STREQ(CRuler::UnitName(7), "pixel");
}

TEST(Ruler, MarkersAreHitWithinFivePixelsOfTheirShape)
{
    CChildFrame frame;
    // Guide set 0 holds heights shown on the left ruler, and set 1 holds horizontal positions
    // shown on the top one. HitMarker gives the index of the guide hit, or -1.
    frame.SetRulerGuides(0, {50});
    frame.SetRulerGuides(1, {50});
    auto* left = static_cast<CRuler*>(frame.GetLeftRuler());
    auto* top = static_cast<CRuler*>(frame.GetTopRuler());
    // The left ruler's marker at y = 50: (8, 39) to (25, 61), right and bottom outside.
    EXPECT_EQ(left->HitMarker({8, 39}), 0);
    EXPECT_EQ(left->HitMarker({24, 60}), 0);
    EXPECT_EQ(left->HitMarker({25, 50}), -1);
    EXPECT_EQ(left->HitMarker({16, 61}), -1);
    // The top ruler's at x = 50: (41, -2) to (60, 22).
    EXPECT_EQ(top->HitMarker({41, 0}), 0);
    EXPECT_EQ(top->HitMarker({59, 21}), 0);
    EXPECT_EQ(top->HitMarker({40, 10}), -1);
    EXPECT_EQ(top->HitMarker({60, 10}), -1);
}

TEST(Ruler, ARightClickOnAMarkerDeletesItsGuideAndBesideItNothing)
{
    CChildFrame frame;
    frame.SetRulerGuides(0, {50});
    auto* left = static_cast<CRuler*>(frame.GetLeftRuler());
    left->resize(18, 200);
    // The miss comes first, because a hit removes the guide. The marker at 50 spans y 39 to 60, so
    // 90 is well clear of it.
    QTest::mouseClick(left, Qt::RightButton, {}, QPoint(16, 90));
    EXPECT_EQ(left->GuideCount(), 1);
    QTest::mouseClick(left, Qt::RightButton, {}, QPoint(16, 50));
    EXPECT_EQ(left->GuideCount(), 0);
}

TEST(Ruler, AClickAddsAGuideThatTheDragCarriesAndThePaintShowsTheScale)
{
    viewtest::ViewWindow w(200, 100, 200, 100);
    w.Init();
    auto* top = static_cast<CRuler*>(w.frame->GetTopRuler());
    top->resize(200, CChildFrame::kRulerThickness);
    QTest::mousePress(top, Qt::LeftButton, {}, QPoint(60, 10));
    ASSERT_EQ(w.doc.GetGuides(1).size(), 1u);
    EXPECT_EQ(w.doc.GetGuides(1)[0], 60);
    // The move itself is caused by no button, but the left one is listed as held, which makes this
    // a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 10), top->mapToGlobal(QPointF(80, 10)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(top, &move);
    // The release lies 10 pixels past the last move, so the guide has to follow the release
    // position too: 60, then 80, then 90.
    QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(w.doc.GetGuides(1)[0], 90);
    QImage image(top->size(), QImage::Format_RGB32);
    top->render(&image);
    // Comparing neighbouring pixels finds the tick without fixing its colour. 100 is a multiple of
    // the 50-pixel label step at zoom 1.
    EXPECT_NE(image.pixel(100, CChildFrame::kRulerThickness - 2), image.pixel(101, CChildFrame::kRulerThickness - 2))
        << "a labelled tick at pixel 100";
}

} // namespace
