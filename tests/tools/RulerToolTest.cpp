// The measure tool: lines and protractors by drag and Alt-drag, moving
// them, the numbers in every unit, and clicks that keep a measurement.

#include <gtest/gtest.h>

#include <cmath>

#include "ToolTestSupport.h"
#include "tools/CRulerTool.h"

using namespace tooltest;

namespace {

// Measures by press, move and release on a 200 by 200 document and checks the numbers stored
// there. The subclass makes the unit a plain field, and the fixture sets the resolution before the
// first drag, as both enter into the length. Of the three values, the first is the length of the
// line, the second that of the other arm and the third the angle, with -1 where there is none. The
// measurement is read from the document, so one tool can serve several.
class TestRulerTool : public CRulerTool {
public:
    int unit = 3;

protected:
    int RulerUnit() const override { return unit; }
};

struct RulerFixture {
    // At 72 dpi and unit 3 a length equals its distance in pixels, so a drag from x 10 to 50 reads
    // 40.
    explicit RulerFixture(int dpi = 72) : f(200, 200) { DocumentEdit(f.doc).SetResolution(dpi); }

    void Drag(POINT from, POINT to, BOOL alt = FALSE)
    {
        tool.m_bAlt = alt;
        POINT p = from;
        tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
        p = to;
        tool.OnMouseMove(&f.view, MK_LBUTTON, &p);
        tool.OnLButtonUp(&f.view, 0, &p);
    }
    CPhotoDoc::Measurement M() const { return f.doc.GetMeasurement(); }

    PaintDocument f;
    TestRulerTool tool;
};

TEST(RulerTool, LengthInEveryUnit)
{
    struct {
        // Each drag covers 72 pixels. In unit 1 that is 1.0 at 72 dpi and 0.5 at 144; a resolution
        // of 0 gives the same result as 72.
        int unit, dpi;
        double length;
    } const cases[] = {{0, 72, 2.54}, {1, 72, 1.0}, {2, 72, 72.0}, {3, 72, 72.0}, {1, 144, 0.5}, {1, 0, 1.0}};
    for (const auto& c : cases) {
        RulerFixture t(c.dpi);
        t.tool.unit = c.unit;
        t.Drag({10, 10}, {82, 10});
        EXPECT_TRUE(t.M().valid);
        EXPECT_NEAR(t.M().values[0], c.length, 1e-9) << "unit " << c.unit << " dpi " << c.dpi;
        EXPECT_EQ(t.M().values[1], -1.0);
        EXPECT_EQ(t.M().values[2], -1.0);
    }
}

TEST(RulerTool, AClickWithoutADragKeepsTheMeasurement)
{
    RulerFixture t;
    t.Drag({10, 10}, {50, 10});
    t.Drag({100, 100}, {100, 100});
    EXPECT_EQ(t.M().a.x, 10);
    EXPECT_EQ(t.M().b.x, 50);
    EXPECT_NEAR(t.M().values[0], 40.0, 1e-9);
}

TEST(RulerTool, EachDocumentKeepsItsOwnMeasurement)
{
    RulerFixture a, b;
    // One tool works on both views, so anything it carried over from the first document would turn
    // up in the second.
    TestRulerTool& tool = a.tool;
    POINT p{10, 10}, q{60, 10};
    tool.OnLButtonDown(&a.f.view, MK_LBUTTON, &p);
    tool.OnMouseMove(&a.f.view, MK_LBUTTON, &q);
    tool.OnLButtonUp(&a.f.view, 0, &q);
    POINT c{100, 100};
    tool.OnLButtonDown(&b.f.view, MK_LBUTTON, &c);
    tool.OnLButtonUp(&b.f.view, 0, &c);
    EXPECT_FALSE(b.M().valid) << "a click in the second document brings nothing of the first";
    EXPECT_TRUE(a.M().valid);
}

TEST(RulerTool, AltDragFromAnEndMakesAProtractor)
{
    RulerFixture t;
    t.Drag({10, 10}, {50, 10});
    t.Drag({50, 10}, {50, 40}, TRUE);
    // Kind 2 has its vertex at B, the end the arm was pulled from; pulling from A gives kind 1.
    EXPECT_EQ(t.M().kind, 2);
    EXPECT_NEAR(t.M().values[1], 30.0, 1e-9);
    EXPECT_NEAR(t.M().values[2], 90.0, 1e-9);
    // A straight continuation of the line.
    t.Drag({50, 40}, {90, 10});
    EXPECT_NEAR(t.M().values[2], 180.0, 1e-9);
    // The Alt-drag starts at A, which is not the vertex now, so it moves that end instead of
    // starting a new arm.
    t.Drag({10, 10}, {10, 60}, TRUE);
    EXPECT_EQ(t.M().kind, 2) << "A of a protractor at B is a plain end";
}

TEST(RulerTool, AngleLiesBetween0And180)
{
    // The first argument is the vertex. The points (-10,1) and (-10,-1) lie just to either side of
    // a straight angle, where a result beyond 180 or below 0 would show; (10,0) lies on the other
    // arm.
    for (const POINT c : {POINT{0, -10}, POINT{-10, 1}, POINT{-10, -1}, POINT{10, 0}, POINT{3, 9}}) {
        const double angle = CRulerTool::AngleAt(POINT{0, 0}, POINT{10, 0}, c);
        EXPECT_GE(angle, 0.0);
        EXPECT_LE(angle, 180.0);
    }
    EXPECT_EQ(CRulerTool::AngleAt(POINT{5, 5}, POINT{5, 5}, POINT{9, 9}), -1.0) << "a zero arm has no angle";
}

TEST(RulerTool, ZeroLengthArmsGiveNoNumberThatIsNotANumber)
{
    RulerFixture t;
    t.Drag({10, 10}, {50, 10});
    POINT b{50, 10};
    t.tool.m_bAlt = TRUE;
    t.tool.OnLButtonDown(&t.f.view, MK_LBUTTON, &b);
    // The pointer never leaves B, so the second arm has no length, and the angle must be reported
    // as -1 and not computed.
    t.tool.OnMouseMove(&t.f.view, MK_LBUTTON, &b);
    t.tool.OnLButtonUp(&t.f.view, 0, &b);
    for (double v : t.M().values) {
        EXPECT_FALSE(std::isnan(v));
    }
    EXPECT_EQ(t.M().values[2], -1.0);
}

TEST(RulerTool, ADragOnTheVertexOrTheLineMovesEverything)
{
    RulerFixture t;
    t.Drag({10, 10}, {50, 10});
    t.Drag({10, 10}, {10, 50}, TRUE);
    ASSERT_EQ(t.M().kind, 1);
    // A is the vertex, so all three points shift by (10,5): A to (20,15), B to (60,15) and C to
    // (20,55).
    t.Drag({10, 10}, {20, 15});
    EXPECT_EQ(t.M().a.x, 20);
    EXPECT_EQ(t.M().b.x, 60);
    EXPECT_EQ(t.M().c.y, 55);
    // (40,15) is the middle of the line, 20 pixels from either end, so this grabs the line and not
    // an end. Moving everything leaves the angle at 90.
    t.Drag({40, 15}, {40, 25});
    EXPECT_EQ(t.M().a.y, 25);
    EXPECT_EQ(t.M().b.y, 25);
    EXPECT_NEAR(t.M().values[2], 90.0, 1e-9);
}

} // namespace
