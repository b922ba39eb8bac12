/*
 * Checks how capture keys translate to X key symbols and how a dragged or traced shape turns into
 * bounds, a mask and a cut-out image. The helpers play the mouse: Dragged handles shapes made with
 * one drag, Traced those made from a list of points. The finished shape then goes to ExpectMask or
 * is cut from a test image.
 */
#include "app/CaptureShape.h"
#include "app/VirtualKeys.h"

#include <gtest/gtest.h>
#include <xcb/xproto.h>

#include <vector>

namespace {

TEST(VirtualKeys, TheCaptureKeysMapToTheirKeySymbols)
{
    struct Case {
        int virtualKey;
        std::uint32_t keySym;
    };
    // Letters map to the lower-case symbol, 'A' to 0x61, and function keys count up from F1: 121
    // is 112 + 9, giving 0xffbe + 9 = 0xffc7. The cases with 0 have no symbol; several sit just
    // outside a valid range, such as 47 before '0', '@' before 'A' and 124 after F12.
    const Case cases[] = {
        {'0', 0x30},  {'9', 0x39},  {'A', 0x61},   {'Z', 0x7a}, {112, 0xffbe},  // F1
        {121, 0xffc7},  // F10
        {123, 0xffc9},  // F12
        {27, 0xff1b},   // Esc
        {32, 0},        {124, 0},   {'a', 0},      {'@', 0},    {47, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyToKeySym(c.virtualKey), c.keySym) << c.virtualKey;
    }
    EXPECT_EQ(ModifierBitsToMask(1), XCB_MOD_MASK_1);
    // 6 is 2 + 4, so two modifier bits are combined in one mask.
    EXPECT_EQ(ModifierBitsToMask(6), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    EXPECT_EQ(ModifierBitsToMask(8), 0) << "no bit of the profile's";
}

KitCaptureAreaOptions Shape(int type)
{
    KitCaptureAreaOptions options;
    options.RegionType = type;
    // Pure blue would come out red if the red and blue bytes were swapped on the way to the image.
    options.FillColor = RGB(0, 0, 255);
    return options;
}

CaptureShape Dragged(int type, QPoint from, QPoint to)
{
    CaptureShape shape(Shape(type));
    shape.Press(from);
    shape.Move((from + to) / 2);
    shape.Release(to);
    return shape;
}

// A polygon gets a press for each vertex and ends with Close; the other types get one press, moves
// and a release at the last point. The list must not be empty, as its first and last points are
// read.
CaptureShape Traced(int type, const std::vector<QPoint>& points)
{
    CaptureShape shape(Shape(type));
    for (const QPoint& point : points) {
        if (type == CaptureShape::Polygon)
            shape.Press(point);
        else if (&point == &points.front())
            shape.Press(point);
        else
            shape.Move(point);
    }
    if (type == CaptureShape::Polygon)
        shape.Close();
    else
        shape.Release(points.back());
    return shape;
}

// A mask's pixels named by where they are in the shape's box.
struct Probe {
    QPoint at;
    bool inside;
};

void ExpectMask(const CaptureShape& shape, QRect bounds, const std::vector<Probe>& probes, const char* name)
{
    ASSERT_EQ(shape.Bounds(), bounds) << name;
    const QImage mask = shape.Mask(bounds);
    for (const Probe& probe : probes) {
        // Probes are given in the shape's coordinates, the mask starts at 0,0: with bounds at 3,4
        // the probe 12,10 reads mask pixel 9,6.
        const QPoint at = probe.at - bounds.topLeft();
        EXPECT_EQ(mask.constScanLine(at.y())[at.x()], probe.inside ? 255 : 0)
            << name << " at " << probe.at.x() << "," << probe.at.y();
    }
}

// Both end points of a drag belong to the shape, so x from 3 to 12 is 10 pixels wide and y from 4
// to 10 is 7 high.
TEST(CaptureShape, EachShapeCoversItsOwnPixelsOfItsBox)
{
    // Dragged from the bottom right corner up to the top left.
    ExpectMask(Dragged(CaptureShape::Rectangle, QPoint(12, 10), QPoint(3, 4)), QRect(3, 4, 10, 7),
               {{{3, 4}, true}, {{12, 10}, true}, {{3, 10}, true}}, "rectangle");
    ExpectMask(Dragged(CaptureShape::Triangle, QPoint(0, 0), QPoint(10, 9)), QRect(0, 0, 11, 10),
               {{{0, 0}, false}, {{10, 0}, false}, {{5, 0}, true}, {{0, 9}, true}, {{10, 9}, true}, {{1, 3}, false}},
               "triangle");
    ExpectMask(Dragged(CaptureShape::RoundedRectangle, QPoint(0, 0), QPoint(39, 29)), QRect(0, 0, 40, 30),
               {{{0, 0}, false}, {{39, 29}, false}, {{20, 0}, true}, {{0, 15}, true}, {{20, 15}, true}},
               "rounded rectangle");
    // The circle is dragged from its centre.
    ExpectMask(Dragged(CaptureShape::Circle, QPoint(20, 20), QPoint(20, 25)), QRect(15, 15, 11, 11),
               {{{15, 15}, false}, {{25, 25}, false}, {{15, 20}, true}, {{20, 25}, true}, {{20, 20}, true}},
               "circle");
    // A square with a notch cut up into it from the bottom edge.
    const std::vector<QPoint> notched{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
    // At y = 8 the notch reaches from about x = 2 to x = 8, so 1 and 9 lie in the square's legs
    // and 5 lies in the gap, though inside the box.
    const std::vector<Probe> notch{{{1, 8}, true}, {{9, 8}, true}, {{5, 8}, false}, {{5, 2}, true}};
    ExpectMask(Traced(CaptureShape::Polygon, notched), QRect(0, 0, 11, 11), notch, "polygon");
    ExpectMask(Traced(CaptureShape::FreeHand, notched), QRect(0, 0, 11, 11), notch, "free hand");
}

TEST(CaptureShape, AShapeWithoutAreaChoosesNothing)
{
    EXPECT_TRUE(Traced(CaptureShape::Polygon, {{0, 0}, {10, 10}}).Bounds().isEmpty()) << "two vertices";
    CaptureShape open(Shape(CaptureShape::Polygon));
    for (QPoint point : {QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)})
        open.Press(point);
    // Releasing on the last vertex must not finish the shape; Traced calls Close for that.
    open.Release(QPoint(10, 10));
    EXPECT_FALSE(open.IsDone()) << "a polygon ends only when closed";
    EXPECT_TRUE(open.Bounds().isEmpty());
    EXPECT_TRUE(Dragged(CaptureShape::Rectangle, QPoint(4, 4), QPoint(4, 9)).CutFrom(QImage(20, 20, QImage::Format_RGB32)).width() <= 1);
}

TEST(CaptureShape, TheCutKeepsTheScreenInsideAndTheFillColourOutside)
{
    QImage screen(40, 30, QImage::Format_RGB32);
    // The colours stay below 256 (39 * 6 = 234, 29 * 8 = 232) and differ at each pixel, so a cut
    // shifted by one pixel is noticed.
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            screen.setPixel(x, y, qRgb(x * 6, y * 8, 100));
    // Radius 4 around 20,15 gives a box from 16,11 to 24,19, which is 9 by 9; cut pixel 4,4 is
    // therefore the centre.
    const QImage cut = Dragged(CaptureShape::Circle, QPoint(20, 15), QPoint(24, 15)).CutFrom(screen);
    ASSERT_EQ(cut.size(), QSize(9, 9));
    EXPECT_EQ(cut.pixel(0, 0), qRgb(0, 0, 255)) << "outside: the fill colour";
    EXPECT_EQ(cut.pixel(4, 4), screen.pixel(20, 15));
    EXPECT_EQ(cut.pixel(0, 4), screen.pixel(16, 15));

    // Past the screen's edge only what lies on the screen is cut.
    const QImage edge = Dragged(CaptureShape::Rectangle, QPoint(30, 20), QPoint(60, 50)).CutFrom(screen);
    // The screen ends at 39,29, so from 30,20 only 10 by 10 pixels remain.
    ASSERT_EQ(edge.size(), QSize(10, 10));
    EXPECT_EQ(edge.pixel(9, 9), screen.pixel(39, 29));
}

} // namespace
