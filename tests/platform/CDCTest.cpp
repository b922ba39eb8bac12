/*
 * Draws with a CDC on small QImages and compares the stored pixels with values worked out by hand.
 * A drawing test builds an image, attaches a context, selects pens, brushes, fonts or modes,
 * draws, then reads the image's rows back directly or through Lit, which turns them into a set of
 * points. Most surfaces are 8-bit masks, where one byte is one pixel; colour surfaces appear where
 * channel order, alpha or conversion matters. XOR drawing serves as a probe for pixels touched
 * twice, because a second touch cancels the first. The tests at the end check how GDI font names
 * and heights become Qt fonts.
 */
#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/CDC.h"
#include "platform/FontMap.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// One byte per pixel, so a test can compare stored values without any colour conversion.
QImage Gray(int w, int h, uchar value = 0)
{
    // A QImage built from a size has uninitialised pixels, so the fill is needed before anything
    // is compared.
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(value);
    return image;
}

// Points whose 8-bit value differs from background.
Pixels Lit(const QImage& image, uchar background = 0)
{
    // A set compares equal whatever order the pixels were drawn in, but it cannot show that a
    // pixel was drawn twice; tests that care about that draw with R2_XORPEN.
    Pixels lit;
    // Indexing a row by x assumes one byte per pixel, so this works on 8-bit images and not on
    // colour ones.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.constScanLine(y)[x] != background)
                lit.insert({x, y});
    return lit;
}

// The fixed seed makes a failure repeatable: the same size, format and seed give the same bytes on
// each run.
QImage Noise(int w, int h, QImage::Format format, unsigned seed)
{
    QImage image(w, h, format);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        uchar* row = image.scanLine(y);
        // Runs over bytesPerLine rather than the width, so colour channels, row padding and any
        // alpha byte all get random values. An RGB32 image therefore starts with arbitrary alpha
        // bytes, which SamePixels has to mask out.
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i)
            row[i] = uchar(rng());
    }
    return image;
}

// Pixels only: padding bytes and the unused alpha byte of RGB32 carry no picture.
bool SamePixels(const QImage& a, const QImage& b)
{
    // The loops take their bounds from a, so both images must have the same size. The mask
    // 0xFFFFFF drops the alpha byte that pixel() returns on top.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

} // namespace

// ---- lines leave out their end point

struct LineCase {
    // Becomes part of the test's name, so it must be unique in its list and made of characters
    // GoogleTest accepts there.
    const char* name;
    CPoint from, to;
    // The complete set of lit points: a missing pixel and an extra one both fail the comparison.
    Pixels expected;
};

class LineEndPoint : public testing::TestWithParam<LineCase> {};

// The current position must land exactly on the end point although that pixel is not drawn; the
// next LineTo then starts there and draws it.
TEST_P(LineEndPoint, DrawsEveryStepButTheLast)
{
    const LineCase& c = GetParam();
    QImage image = Gray(12, 12);
    CDC dc(&image);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    dc.SelectObject(&pen);
    dc.MoveTo(c.from);
    dc.LineTo(c.to);
    EXPECT_EQ(Lit(image), c.expected);
    EXPECT_EQ(dc.GetCurrentPosition(), c.to);
}

// The slanted cases fix the rounding. For Steep, x advances 2/5 per row, giving 0.4, 0.8, 1.2 and
// 1.6 for rows 1 to 4, rounded to 0, 1, 1 and 2. Shallow is the same with the axes swapped.
// Leftward and anti-diagonal lines prove that the omitted pixel is the end of the stroke and not
// its right or lower end. A zero-length line starts on its end point and so lights nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineEndPoint,
    testing::Values(
        LineCase{"Horizontal", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        LineCase{"HorizontalLeftward", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        LineCase{"Vertical", {3, 0}, {3, 3}, {{3, 0}, {3, 1}, {3, 2}}},
        LineCase{"Diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"AntiDiagonal", {4, 0}, {0, 4}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
        LineCase{"Steep", {0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        LineCase{"Shallow", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{"ZeroLength", {3, 3}, {3, 3}, {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CDCLine, ConsecutiveLinesShareTheirJoints)
{
    // Each joint is drawn once, by the line that starts there, so an XOR
    // polyline has no holes at its corners.
    QImage image = Gray(8, 8);
    CDC dc(&image);
    dc.SelectStockObject(WHITE_PEN);
    // Under XOR a joint drawn by both of its lines would cancel back to black, and one drawn by
    // neither would stay black, so both mistakes show as a hole.
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    dc.LineTo(5, 5);
    dc.LineTo(0, 5);
    dc.LineTo(0, 0);
    Pixels expected;
    // Each side contributes five pixels beginning at its own starting corner, 20 in all, with no
    // point listed twice.
    for (int i = 0; i < 5; ++i)
        expected.insert({{i, 0}, {5, i}, {5 - i, 5}, {0, 5 - i}});
    EXPECT_EQ(Lit(image), expected);
}

// Each line spans 4,000,000,000 units, more than a 32-bit int can hold, so the slope and clipping
// arithmetic must be done in a wider type. Stepping through the invisible pixels would also take
// billions of iterations.
TEST(CDCLine, HugeCoordinatesDrawOnlyTheVisiblePart)
{
    QImage image = Gray(16, 4);
    CDC dc(&image);
    dc.SelectStockObject(WHITE_PEN);
    QElapsedTimer timer;
    timer.start();
    dc.MoveTo(-2000000000, 1);
    dc.LineTo(2000000000, 1);
    dc.MoveTo(7, -2000000000);
    dc.LineTo(7, 2000000000);
    // The row and the column cross at (7, 1). The set holds it once, giving 16 + 4 - 1 = 19
    // points, and the default copy mode leaves the crossing lit.
    Pixels expected;
    for (int x = 0; x < 16; ++x)
        expected.insert({x, 1});
    for (int y = 0; y < 4; ++y)
        expected.insert({7, y});
    EXPECT_EQ(Lit(image), expected);
}

TEST(CDCLine, DottedPenRunsThreeOnThreeOffAndFillsGapsWhenOpaque)
{
    // The starting value 0x40 differs from both the pen (255) and the background colour (0), so an
    // untouched gap can be told from a filled one.
    QImage image = Gray(14, 2, 0x40);
    CDC dc(&image);
    CPen dotted(PS_DOT, 1, RGB(255, 255, 255));
    dc.SelectObject(&dotted);
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 0);
    dc.LineTo(13, 0);
    // The same line is drawn again one row lower with only the background mode and colour changed,
    // so any difference between the rows comes from how gaps are treated.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.MoveTo(0, 1);
    dc.LineTo(13, 1);
    const uchar* transparent = image.constScanLine(0);
    const uchar* opaque = image.constScanLine(1);
    for (int x = 0; x < 13; ++x) {
        // Integer division groups x by threes: 0-2 on, 3-5 off, 6-8 on, 9-11 off, and 12 starts a
        // new dot.
        const bool on = (x / 3) % 2 == 0;
        EXPECT_EQ(transparent[x], on ? 255 : 0x40) << "x=" << x;
        EXPECT_EQ(opaque[x], on ? 255 : 0) << "x=" << x;
    }
    // x = 13 is the end point. It keeps 0x40 even in the opaque row, so the gap filling stops
    // where the line does.
    EXPECT_EQ(transparent[13], 0x40);
    EXPECT_EQ(opaque[13], 0x40);
}

TEST(CDCLine, WidePenCoversItsWidthAndMixes)
{
    QImage image = Gray(20, 20);
    CDC dc(&image);
    CPen wide(PS_SOLID, 3, RGB(255, 255, 255));
    dc.SelectObject(&wide);
    dc.MoveTo(5, 10);
    dc.LineTo(15, 10);
    // Width 3 around y = 10 covers rows 9 to 11. Column 10 is the middle of the stroke, away from
    // whatever shape its ends have. Rows 8 and 12 are not examined.
    for (int y = 9; y <= 11; ++y) {
        EXPECT_EQ(image.constScanLine(y)[10], 255) << y;
    }
    EXPECT_EQ(image.constScanLine(7)[10], 0);
    EXPECT_EQ(image.constScanLine(13)[10], 0);
    const QImage once = image;
    // The first stroke left 255, and 255 XOR 255 is 0. That works only if the second stroke covers
    // the same pixels and mixes each of them once; a pixel mixed twice would return to 255.
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(5, 10);
    dc.LineTo(15, 10);
    EXPECT_TRUE(Lit(image).empty()) << "XOR of the same wide line erases it";
    EXPECT_FALSE(Lit(once).empty());
}

// ---- rectangles and ellipses stay inside their right and bottom edges

TEST(CDCFigure, RectangleOutlinesPixelsUpToRightMinusOne)
{
    QImage image = Gray(6, 6);
    CDC dc(&image);
    dc.SelectStockObject(WHITE_PEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(0, 0, 4, 4);
    // The outline occupies columns and rows 0 to 3. The corners are inserted more than once but
    // the set keeps 12 points.
    Pixels expected;
    for (int i = 0; i < 4; ++i)
        expected.insert({{i, 0}, {i, 3}, {0, i}, {3, i}});
    EXPECT_EQ(Lit(image), expected);
}

// When a box is one pixel wide or high, opposite sides fall on the same pixels. Tracing four sides
// without care would XOR those pixels twice and leave them dark, so the count of lit pixels
// exposes it.
TEST(CDCFigure, ThinRectanglesLightEachPixelOnce)
{
    struct Case {
        CRect box;
        size_t pixels;
    };
    // The expected counts are the box areas: 1x1, 1x4, 5x1 and 2x2. Boxes this thin have no
    // interior, so every pixel belongs to the outline.
    for (const Case& c : {Case{{2, 2, 3, 3}, 1}, Case{{0, 0, 1, 4}, 4}, Case{{1, 0, 6, 1}, 5}, Case{{0, 0, 2, 2}, 4}}) {
        QImage image = Gray(8, 8);
        CDC dc(&image);
        dc.SelectStockObject(WHITE_PEN);
        dc.SelectStockObject(NULL_BRUSH);
        dc.SetROP2(R2_XORPEN);
        dc.Rectangle(&c.box);
        EXPECT_EQ(Lit(image).size(), c.pixels) << c.box.left << "," << c.box.top << "," << c.box.right;
        dc.Rectangle(&c.box);
        EXPECT_TRUE(Lit(image).empty());
    }
}

TEST(CDCFigure, RectangleFillsInsideThePenAndLessWithoutPen)
{
    QImage image = Gray(8, 8);
    CDC dc(&image);
    // Pen and brush get different red values, 100 and 200, because red is the byte an 8-bit mask
    // stores. The value read back then tells which of the two painted a pixel.
    CPen pen(PS_SOLID, 1, RGB(100, 0, 0));
    CBrush brush(RGB(200, 0, 0));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Rectangle(4, 4, 0, 0);  // corners in either order
    EXPECT_EQ(image.constScanLine(0)[0], 100);
    EXPECT_EQ(image.constScanLine(3)[3], 100);
    EXPECT_EQ(image.constScanLine(1)[1], 200);
    EXPECT_EQ(image.constScanLine(2)[2], 200);
    EXPECT_EQ(image.constScanLine(4)[4], 0);

    QImage bare = Gray(8, 8);
    CDC nopen(&bare);
    // Without a pen the fill does not grow into the place of the outline on the right and bottom:
    // the box 0..4 fills columns and rows 0 to 2, which is 9 pixels instead of 16.
    nopen.SelectStockObject(NULL_PEN);
    nopen.SelectObject(&brush);
    nopen.Rectangle(0, 0, 4, 4);
    Pixels expected;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            expected.insert({x, y});
    EXPECT_EQ(Lit(bare), expected);
}

// The box 5..15 has its outline on pixels 5 to 14. A 3-pixel solid pen adds one pixel on each
// side, so the ink spans 4 to 15, or CRect(4, 4, 16, 16) with exclusive edges. PS_INSIDEFRAME
// moves the whole width inward, so the ink keeps to the box.
TEST(CDCFigure, WidePenIsCentredOnTheOutlineUnlessInsideFrame)
{
    for (int style : {PS_SOLID, PS_INSIDEFRAME}) {
        QImage image = Gray(20, 20);
        CDC dc(&image);
        CPen pen(style, 3, RGB(255, 255, 255));
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(5, 5, 15, 15);
        const CRect expected = style == PS_SOLID ? CRect(4, 4, 16, 16) : CRect(5, 5, 15, 15);
        CRect ink;
        // Each lit pixel joins as a 1x1 rectangle, which makes the right and bottom of the result
        // exclusive, like those of the expected box.
        for (auto [x, y] : Lit(image))
            ink.UnionRect(ink, CRect(x, y, x + 1, y + 1));
        EXPECT_EQ(ink, expected) << style;
        // Row 10 crosses the left side well away from the corners. The third column of the stroke
        // must be lit and the fourth must be empty, since the brush is null.
        EXPECT_EQ(image.constScanLine(10)[expected.left + 2], 255) << "three pixels thick";
        EXPECT_EQ(image.constScanLine(10)[expected.left + 3], 0);
    }
}

// A box with its name, shared by the ellipse tests. The edges are half-open, so {2, 1, 11, 6} is 9
// pixels wide and 5 high.
struct BoxCase {
    const char* name;
    CRect box;
};

class EllipseBox : public testing::TestWithParam<BoxCase> {};

// Checks properties that hold for any box instead of fixed pixels: the outline fits the box
// exactly, mirrors in both directions, and is contained in the filled ellipse drawn with the same
// pen.
TEST_P(EllipseBox, StaysInsideTouchesEverySideAndIsSymmetric)
{
    const CRect box = GetParam().box;
    // The three spare columns and rows let ink that spills over the right or bottom edge show up,
    // instead of being cut off by the image.
    QImage image = Gray(box.right + 3, box.bottom + 3);
    CDC dc(&image);
    dc.SelectStockObject(WHITE_PEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(&box);
    const Pixels lit = Lit(image);
    ASSERT_FALSE(lit.empty());
    // Starts inside out, with a huge left and top and a negative right and bottom, so the first
    // lit pixel sets all four edges.
    CRect bounds(1 << 20, 1 << 20, -1, -1);
    for (auto [x, y] : lit) {
        bounds.SetRect(std::min<int>(bounds.left, x), std::min<int>(bounds.top, y),
                       std::max<int>(bounds.right, x + 1), std::max<int>(bounds.bottom, y + 1));
        // With exclusive right edges the mirror of x is left + right - 1 - x. In Odd9x5, x = 2
        // pairs with 2 + 11 - 1 - 2 = 10, the last column of the box.
        EXPECT_TRUE(lit.count({box.left + box.right - 1 - x, y})) << "mirror of " << x << "," << y;
        EXPECT_TRUE(lit.count({x, box.top + box.bottom - 1 - y})) << "flip of " << x << "," << y;
    }
    // Equality covers two demands at once: no pixel lies outside the box, and each side is touched
    // by at least one.
    EXPECT_EQ(bounds, box);

    // The outline is closed: filling the same box shows no outline pixel
    // outside the filled shape, and the interior is inside the outline.
    QImage filled = Gray(image.width(), image.height());
    CDC fill(&filled);
    fill.SelectStockObject(WHITE_PEN);
    fill.SelectStockObject(WHITE_BRUSH);
    fill.Ellipse(&box);
    const Pixels area = Lit(filled);
    for (const auto& p : lit) {
        EXPECT_TRUE(area.count(p));
    }
}

// Even extents have their centre between two pixels and odd ones on a pixel, which is where
// midpoint arithmetic tends to go off by one. Flat20x2 and Tall3x15 leave little or no interior,
// and the boxes that do not start at 0 catch a forgotten offset.
INSTANTIATE_TEST_SUITE_P(Boxes, EllipseBox,
                         testing::Values(BoxCase{"Circle10", {0, 0, 10, 10}}, BoxCase{"Square4", {0, 0, 4, 4}},
                                         BoxCase{"Odd9x5", {2, 1, 11, 6}}, BoxCase{"Flat20x2", {0, 0, 20, 2}},
                                         BoxCase{"Tall3x15", {1, 1, 4, 16}}, BoxCase{"Big64x40", {0, 0, 64, 40}}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// Symmetry and bounds would also accept a diamond or a rounded square, so one small circle is
// fixed pixel by pixel.
TEST(CDCFigure, SmallCircleHasTheRoundShape)
{
    QImage image = Gray(10, 10);
    CDC dc(&image);
    dc.SelectStockObject(WHITE_PEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(0, 0, 10, 10);
    const char* expected[] = {
        "...####...",
        "..#....#..",
        ".#......#.",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        ".#......#.",
        "..#....#..",
        "...####...",
    };
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 10; ++x)
            row += image.constScanLine(y)[x] ? '#' : '.';
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
}

TEST(CDCFigure, PolygonFillRuleAlternateLeavesTheStarCentreOpen)
{
    // The five points are listed so that the edges cross one another. The path winds twice around
    // the centre and once around each tip.
    const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING}) {
        QImage image = Gray(21, 21);
        CDC dc(&image);
        dc.SelectStockObject(NULL_PEN);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.SetPolyFillMode(mode);
        dc.Polygon(star, 5);
        // At the centre a ray crosses an even number of edges, so ALTERNATE leaves it open, while
        // the winding number 2 is not zero, so WINDING fills it. The tip at (10, 3) is wound once
        // and is filled under both rules.
        EXPECT_EQ(image.constScanLine(10)[10], mode == WINDING ? 255 : 0) << mode;
        EXPECT_EQ(image.constScanLine(3)[10], 255) << "a point of the star";
    }
}

TEST(CDCFigure, PolygonFillCoversPixelCentresAndOutlineReachesEveryVertex)
{
    const POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    QImage image = Gray(6, 6);
    CDC dc(&image);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    // Pixel centres lie at 0.5, 1.5, 2.5 and 3.5, all inside 0..4, so the fill is a full 4x4
    // block. Rectangle without a pen would fill only 3x3 for the same numbers.
    dc.Polygon(square, 4);
    Pixels inside;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            inside.insert({x, y});
    EXPECT_EQ(Lit(image), inside);

    QImage outlined = Gray(6, 6);
    CDC pen(&outlined);
    pen.SelectStockObject(WHITE_PEN);
    pen.SelectStockObject(NULL_BRUSH);
    pen.Polygon(square, 4);
    // Four sides of length 4, each leaving out its end point, make 16 pixels. Unlike Rectangle,
    // the outline reaches the vertex (4, 4) itself, so it lies one pixel beyond the fill on the
    // right and bottom.
    EXPECT_EQ(Lit(outlined).size(), 16u);
    EXPECT_TRUE(Lit(outlined).count({4, 4}));
}

// ---- mix modes

struct XorCase {
    const char* name;
    QImage::Format format;
    // Must be a mode that undoes itself when repeated, such as XOR, its complement or NOT. A mode
    // such as R2_COPYPEN would lose the old pixels.
    int rop2;
    int penStyle;
};

class XorRestores : public testing::TestWithParam<XorCase> {};

// The shapes overlap, but order and overlap do not matter with these modes: whatever change a
// pixel gathers in the first pass, the same change in the second pass cancels it. What must hold
// is that both passes touch the same pixels the same number of times.
TEST_P(XorRestores, SecondDrawingRestoresTheImageExactly)
{
    const XorCase& c = GetParam();
    // Random content exercises many destination values, so a mix that restores only black or white
    // would be noticed.
    const QImage original = Noise(40, 30, c.format, 7);
    QImage image = original;
    CDC dc(&image);
    CPen pen(c.penStyle, 1, RGB(0x3C, 0xA5, 0x0F));
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.SetROP2(c.rop2);
    auto draw = [&] {
        dc.MoveTo(2, 3);
        dc.LineTo(37, 26);
        dc.LineTo(5, 20);
        dc.Rectangle(4, 4, 30, 18);
        dc.Ellipse(10, 2, 39, 29);
    };
    draw();
    // Without this check a context that drew nothing at all would pass the test.
    EXPECT_FALSE(SamePixels(image, original));
    draw();
    EXPECT_TRUE(SamePixels(image, original));
}

// Each mix runs on colour and on 8-bit surfaces, since those store pixels differently. The dotted
// and dashed cases also need the pattern to begin at the same phase in both passes.
INSTANTIATE_TEST_SUITE_P(
    Mixes, XorRestores,
    testing::Values(XorCase{"NotXor24", QImage::Format_BGR888, R2_NOTXORPEN, PS_SOLID},
                    XorCase{"NotXor8", QImage::Format_Grayscale8, R2_NOTXORPEN, PS_SOLID},
                    XorCase{"Xor24", QImage::Format_BGR888, R2_XORPEN, PS_SOLID},
                    XorCase{"Xor8", QImage::Format_Grayscale8, R2_XORPEN, PS_SOLID},
                    XorCase{"Not24", QImage::Format_BGR888, R2_NOT, PS_SOLID},
                    XorCase{"Not8", QImage::Format_Grayscale8, R2_NOT, PS_SOLID},
                    XorCase{"NotXorDotted24", QImage::Format_BGR888, R2_NOTXORPEN, PS_DOT},
                    XorCase{"NotDotted8", QImage::Format_Grayscale8, R2_NOT, PS_DOT},
                    XorCase{"XorBackBuffer", QImage::Format_RGB32, R2_XORPEN, PS_DASH}),
    [](const testing::TestParamInfo<XorCase>& info) { return std::string(info.param.name); });

// Pen 0x0F and destination 0x35 contain all four pairings of a pen bit with a destination bit, and
// the ten results differ from one another. Swapping any two modes therefore fails.
TEST(CDCMix, Rop2CodesOnStoredValues)
{
    struct Case {
        int rop2;
        uchar expected;  // pen 0x0F over destination 0x35
    };
    // Worked on the bits: NOT 0x35 = 0xCA, 0x0F XOR 0x35 = 0x3A and its complement is 0xC5, AND
    // gives 0x05, OR gives 0x3F, and NOT 0x0F = 0xF0.
    const Case cases[] = {{R2_COPYPEN, 0x0F}, {R2_NOT, 0xCA},     {R2_XORPEN, 0x3A}, {R2_NOTXORPEN, 0xC5},
                          {R2_BLACK, 0x00},   {R2_WHITE, 0xFF},   {R2_NOP, 0x35},    {R2_MASKPEN, 0x05},
                          {R2_MERGEPEN, 0x3F}, {R2_NOTCOPYPEN, 0xF0}};
    for (const Case& c : cases) {
        // A fresh image per mode, because the destination value is an input to the result. The
        // line from 0 to 2 draws pixels 0 and 1 and leaves 2 as the control.
        QImage gray = Gray(3, 1, 0x35);
        CDC dc(&gray);
        CPen pen(PS_SOLID, 1, RGB(0x0F, 0x99, 0x99));  // only the low byte reaches a mask
        dc.SelectObject(&pen);
        dc.SetROP2(c.rop2);
        dc.MoveTo(0, 0);
        dc.LineTo(2, 0);
        EXPECT_EQ(gray.constScanLine(0)[1], c.expected) << "rop2 " << c.rop2;
        EXPECT_EQ(gray.constScanLine(0)[2], 0x35) << "end point left alone, rop2 " << c.rop2;
    }
}

TEST(CDCMix, NotInvertsEachChannelOfColourAndKeepsBackBuffersOpaque)
{
    // Format_BGR888 stores blue, green, red in memory, so the raw bytes are set and checked in
    // that order. 0x12, 0x34 and 0x56 invert to 0xED, 0xCB and 0xA9.
    QImage bgr(2, 1, QImage::Format_BGR888);
    bgr.scanLine(0)[0] = 0x12;  // blue
    bgr.scanLine(0)[1] = 0x34;  // green
    bgr.scanLine(0)[2] = 0x56;  // red
    CDC dc(&bgr);
    dc.SetROP2(R2_NOT);
    dc.MoveTo(0, 0);
    dc.LineTo(1, 0);
    EXPECT_EQ(bgr.constScanLine(0)[0], 0xED);
    EXPECT_EQ(bgr.constScanLine(0)[1], 0xCB);
    EXPECT_EQ(bgr.constScanLine(0)[2], 0xA9);

    QImage argb(2, 1, QImage::Format_ARGB32_Premultiplied);
    argb.fill(QColor(0x10, 0x20, 0x30));
    CDC back(&argb);
    back.SetROP2(R2_NOT);
    back.MoveTo(0, 0);
    back.LineTo(1, 0);
    // qRgb carries alpha 255, so the comparison covers the alpha byte too. Inverting all four
    // bytes would turn 255 into 0 and make the pixel transparent.
    EXPECT_EQ(argb.pixel(0, 0), qRgb(0xEF, 0xDF, 0xCF));
}

// ---- block transfers

TEST(CDCBlt, RasterOperationsOnStoredValues)
{
    const uchar src[] = {0x00, 0xFF, 0x0F, 0xF0, 0x5A};
    const uchar dst[] = {0xFF, 0x00, 0x3C, 0x3C, 0x99};
    struct Op {
        const char* name;
        DWORD rop;
        // Computes the expected byte from source and destination, so the table states each
        // operation as a formula. For DSna on the last pair, 0x99 AND NOT 0x5A = 0x81.
        uchar (*f)(uchar s, uchar d);
    };
    const Op ops[] = {
        {"SRCCOPY", SRCCOPY, [](uchar s, uchar) { return s; }},
        {"SRCAND", SRCAND, [](uchar s, uchar d) { return uchar(s & d); }},
        {"SRCPAINT", SRCPAINT, [](uchar s, uchar d) { return uchar(s | d); }},
        {"SRCINVERT", SRCINVERT, [](uchar s, uchar d) { return uchar(s ^ d); }},
        {"DSTINVERT", DSTINVERT, [](uchar, uchar d) { return uchar(~d); }},
        {"BLACKNESS", BLACKNESS, [](uchar, uchar) { return uchar(0); }},
        {"WHITENESS", WHITENESS, [](uchar, uchar) { return uchar(0xFF); }},
        {"DSna", 0x220326, [](uchar s, uchar d) { return uchar(d & ~s); }},
    };
    for (const Op& op : ops) {
        // Both images are rebuilt for each operation because the target is overwritten. The source
        // is also passed to DSTINVERT, BLACKNESS and WHITENESS, whose results do not depend on it.
        QImage source = Gray(5, 1), target = Gray(5, 1);
        std::copy(std::begin(src), std::end(src), source.scanLine(0));
        std::copy(std::begin(dst), std::end(dst), target.scanLine(0));
        CDC from(&source), to(&target);
        EXPECT_TRUE(to.BitBlt(0, 0, 5, 1, &from, 0, 0, op.rop)) << op.name;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(target.constScanLine(0)[i], op.f(src[i], dst[i])) << op.name << " at " << i;
        }
    }
}

TEST(CDCBlt, ColourSourceOnColourAndMaskTargets)
{
    QImage colour(2, 1, QImage::Format_BGR888);
    colour.setPixel(0, 0, qRgb(0xF0, 0x0F, 0x33));
    colour.setPixel(1, 0, qRgb(0x01, 0x02, 0x03));
    QImage target(2, 1, QImage::Format_BGR888);
    target.fill(QColor(0x0F, 0xFF, 0x30));
    CDC from(&colour), to(&target);
    // Channel by channel: 0xF0 AND 0x0F = 0x00, 0x0F AND 0xFF = 0x0F, 0x33 AND 0x30 = 0x30.
    to.BitBlt(0, 0, 2, 1, &from, 0, 0, SRCAND);
    EXPECT_EQ(target.pixel(0, 0), qRgb(0x00, 0x0F, 0x30));
    // Works on the result of the AND above: 0x00 XOR 0xF0 = 0xF0, 0x0F XOR 0x0F = 0x00, 0x30 XOR
    // 0x33 = 0x03.
    to.BitBlt(0, 0, 2, 1, &from, 0, 0, SRCINVERT);
    EXPECT_EQ(target.pixel(0, 0), qRgb(0xF0, 0x00, 0x03));

    // A back buffer stays opaque whatever the alpha of what is copied in.
    QImage clear(2, 1, QImage::Format_ARGB32);
    // Format_ARGB32 is not premultiplied, so the colour bytes survive next to an alpha of 0. A
    // premultiplied format would have reduced them to black.
    clear.fill(QColor(0x12, 0x34, 0x56, 0));
    QImage back(2, 1, QImage::Format_RGB32);
    back.fill(Qt::black);
    CDC c(&clear), b(&back);
    b.BitBlt(0, 0, 2, 1, &c, 0, 0, SRCCOPY);
    EXPECT_EQ(back.pixel(1, 0), qRgb(0x12, 0x34, 0x56));

    // Into an 8-bit mask a colour arrives as its low (red) byte.
    QImage mask = Gray(2, 1);
    CDC m(&mask);
    m.BitBlt(0, 0, 2, 1, &from, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.constScanLine(0)[0], 0xF0);
    EXPECT_EQ(mask.constScanLine(0)[1], 0x01);
}

TEST(CDCBlt, MonochromeMaskMakesAKeyColourTransparent)
{
    // The classic sequence: mask from the key colour, black out the key in
    // a colour copy, cut the mask out of the destination, paint the copy in.
    const QRgb key = qRgb(255, 0, 255), ink = qRgb(10, 200, 30), paper = qRgb(90, 90, 90);
    QImage bitmap(3, 1, QImage::Format_BGR888);
    bitmap.setPixel(0, 0, key);
    bitmap.setPixel(1, 0, ink);
    bitmap.setPixel(2, 0, key);
    QImage screen(3, 1, QImage::Format_BGR888);
    screen.fill(QColor(paper));

    CDC image(&bitmap);
    // The background colour of the source context chooses the key: source pixels equal to it
    // become white in the monochrome target and the others black.
    image.SetBkColor(RGB(255, 0, 255));
    QImage mono(3, 1, QImage::Format_Mono);
    CDC mask(&mono);
    mask.BitBlt(0, 0, 3, 1, &image, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(mask.GetPixel(1, 0), RGB(0, 0, 0));

    QImage copyBits = bitmap;
    CDC copy(&copyBits);
    // When a monochrome source goes to a colour surface, the target's text colour stands for the
    // black bits and its background colour for the white ones. Black and white here turn the mask
    // into 0x00 and 0xFF bytes, which the bitwise operations need.
    copy.SetTextColor(RGB(0, 0, 0));
    copy.SetBkColor(RGB(255, 255, 255));
    // Destination AND NOT source: key pixels meet 0xFF and become black, while the ink pixel meets
    // 0x00 and is kept.
    copy.BitBlt(0, 0, 3, 1, &mask, 0, 0, 0x220326);
    EXPECT_EQ(copyBits.pixel(0, 0) & 0xFFFFFF, 0u);

    CDC dest(&screen);
    dest.SetTextColor(RGB(0, 0, 0));
    dest.SetBkColor(RGB(255, 255, 255));
    // The AND must come before the SRCPAINT. It keeps the paper where the mask is white and blacks
    // out the ink's place, so the OR that follows adds to zero: red is 90 OR 0 = 90 at the key
    // pixels and 0 OR 10 = 10 at the ink pixel.
    dest.BitBlt(0, 0, 3, 1, &mask, 0, 0, SRCAND);
    dest.BitBlt(0, 0, 3, 1, &copy, 0, 0, SRCPAINT);
    EXPECT_EQ(screen.pixel(0, 0), paper);
    EXPECT_EQ(screen.pixel(1, 0), ink);
    EXPECT_EQ(screen.pixel(2, 0), paper);
}

TEST(CDCBlt, StretchTakesNearestPixelsAndMirrors)
{
    // Every pairing of the surfaces a view paints with: masks, 24-bit
    // bitmaps and 32-bit back buffers.
    const QImage::Format formats[] = {QImage::Format_Grayscale8, QImage::Format_BGR888, QImage::Format_RGB32};
    for (QImage::Format from : formats) {
        for (QImage::Format to : formats) {
            QImage source(2, 1, from);
            CDC src(&source);
            // Greys have three equal channels, so the value survives a mask, which keeps only the
            // low byte, and reading back the red channel is enough.
            src.SetPixel(0, 0, RGB(10, 10, 10));
            src.SetPixel(1, 0, RGB(20, 20, 20));
            QImage target(4, 2, to);
            target.fill(Qt::black);
            CDC dc(&target);
            dc.StretchBlt(0, 0, 4, 1, &src, 0, 0, 2, 1, SRCCOPY);
            // A negative width counts leftwards from x = 4, so columns 0 to 3 are covered in
            // mirrored order: 20, 20, 10, 10.
            dc.StretchBlt(4, 1, -4, 1, &src, 0, 0, 2, 1, SRCCOPY);
            std::vector<int> rows;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x)
                    rows.push_back(GetRValue(dc.GetPixel(x, y)));
            EXPECT_EQ(rows, (std::vector<int>{10, 10, 20, 20, 20, 20, 10, 10})) << from << " -> " << to;
            if (to == QImage::Format_RGB32) {
                EXPECT_EQ(qAlpha(target.pixel(1, 0)), 255);
            }
        }
    }
}

// Enlarged, reduced and plain copies of colour surfaces into a back buffer
// with a clip of several pieces, pixel by pixel against the nearest-pixel
// rule: rows enlarged from one source row, source columns off the surface
// (whose pixels stay as they were) and a source alpha of 0 included.
TEST(CDCBlt, ZoomedColourCopiesTakeTheNearestPixelEverywhere)
{
    struct Case {
        const char* name;
        QImage::Format from;
        // Edges are half-open. The source rectangle may reach beyond the surface, as PartlyOff32
        // does with its left edge at -2.
        CRect src, dst;
    };
    const Case cases[] = {
        {"Enlarged32", QImage::Format_ARGB32, {0, 0, 7, 5}, {1, 2, 22, 17}},
        {"Enlarged24", QImage::Format_BGR888, {0, 0, 7, 5}, {0, 0, 17, 19}},
        {"Reduced32", QImage::Format_ARGB32, {0, 0, 7, 5}, {2, 1, 5, 3}},
        {"Plain32", QImage::Format_ARGB32, {1, 1, 7, 5}, {3, 3, 9, 7}},
        {"PartlyOff32", QImage::Format_ARGB32, {-2, 0, 5, 5}, {0, 0, 20, 15}},
    };
    for (const Case& c : cases) {
        // Alpha bytes at random, some 0: the buffer stays opaque.
        const QImage source = Noise(7, 5, c.from, 5);
        // A different colour in every pixel, so that a pixel left alone shows.
        QImage target(24, 20, QImage::Format_RGB32);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                target.setPixel(x, y, qRgb(x, y, 7));
        // The context works on a copy, so the expected values are read from an image no context is
        // attached to.
        QImage copy = source;
        CDC src(&copy);
        CDC dc(&target);
        // Removing rows 6-7 and columns 10-11 leaves four separate pieces, so a source row may
        // have to be resumed in the middle on the far side of a gap.
        dc.ExcludeClipRect(0, 6, 24, 8);
        dc.ExcludeClipRect(10, 0, 12, 20);
        dc.StretchBlt(c.dst.left, c.dst.top, c.dst.Width(), c.dst.Height(), &src, c.src.left, c.src.top, c.src.Width(),
                      c.src.Height(), SRCCOPY);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                // Maps the centre of the destination pixel back to the source and rounds down.
                // Enlarging 7 to 21 columns, offset 2 gives 5 * 7 / 42 = 0 and offset 3 gives 7 *
                // 7 / 42 = 1. Reducing 7 to 3 picks columns 1, 3 and 5. In PartlyOff32, offsets 0
                // to 5 map to -2 and -1, so those six columns keep their old colour.
                const int sx = c.src.left + int((2LL * (x - c.dst.left) + 1) * c.src.Width() / (2LL * c.dst.Width()));
                const int sy = c.src.top + int((2LL * (y - c.dst.top) + 1) * c.src.Height() / (2LL * c.dst.Height()));
                // This test must come before the pixel lookup: outside the destination rectangle
                // the formula above is meaningless, and off the source surface there is no pixel
                // to read.
                const bool painted = c.dst.PtInRect(CPoint(x, y)) && !(y >= 6 && y < 8) && !(x >= 10 && x < 12) &&
                                     sx >= 0 && sx < source.width() && sy >= 0 && sy < source.height();
                // The source alpha is random, so it is forced to 255 to match a back buffer that
                // stays opaque.
                const QRgb expected = painted ? (source.pixel(sx, sy) | 0xFF000000u) : qRgb(x, y, 7);
                ASSERT_EQ(target.pixel(x, y), expected) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST(CDCBlt, OverlappingCopyWithinOneImageReadsTheOldPixels)
{
    QImage image = Gray(6, 1);
    for (int i = 0; i < 6; ++i)
        image.scanLine(0)[i] = uchar(i + 1);
    CDC dc(&image);
    // Source and target overlap by one pixel's shift. Copying left to right in place would read
    // pixels already overwritten and smear the first value across, giving 1, 1, 1, 1, 1, 1.
    dc.BitBlt(1, 0, 5, 1, &dc, 0, 0, SRCCOPY);
    // Widened to int so that a failure prints numbers and not characters.
    const std::vector<int> row(image.constScanLine(0), image.constScanLine(0) + 6);
    EXPECT_EQ(row, (std::vector<int>{1, 1, 2, 3, 4, 5}));
}

// ---- surfaces, pixels and fills

TEST(CDCSurface, DrawsIntoRowsOwnedElsewhere)
{
    // Three 24-bit pixels need 9 bytes, padded to 12.
    std::vector<uchar> rows(12 * 2, 0);
    // The QImage only refers to the vector's memory and does not free it, so the vector must
    // outlive both the image and the context.
    QImage wrapped(rows.data(), 3, 2, 12, QImage::Format_BGR888);
    CDC dc(&wrapped);
    dc.SetPixel(2, 1, RGB(0x11, 0x22, 0x33));
    // Row 1 starts at byte 12 because of the padding, and pixel 2 starts 6 bytes further on.
    EXPECT_EQ(rows[12 + 6], 0x33);  // blue first
    EXPECT_EQ(rows[12 + 7], 0x22);
    EXPECT_EQ(rows[12 + 8], 0x11);
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(0x11, 0x22, 0x33));
}

TEST(CDCSurface, MaskStoresTheLowByteAndAnswersGrey)
{
    QImage mask = Gray(2, 2);
    CDC dc(&mask);
    // SetPixel answers the colour the surface actually holds, not the one requested: of 0x80,
    // 0x10, 0x20 only the red byte is stored, and it reads back as a grey.
    EXPECT_EQ(dc.SetPixel(0, 0, RGB(0x80, 0x10, 0x20)), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(mask.constScanLine(0)[0], 0x80);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0x80, 0x80, 0x80));
    // Width 2 makes x = 2 the first column outside. Both reading and writing off the surface
    // answer CLR_INVALID.
    EXPECT_EQ(dc.GetPixel(2, 0), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(-1, 0, RGB(1, 1, 1)), CLR_INVALID);
}

TEST(CDCSurface, FillsAreHalfOpenAndIgnoreTheMixMode)
{
    QImage image = Gray(6, 6, 0x11);
    CDC dc(&image);
    // If fills obeyed this mode, 0x11 XOR 0x77 would store 0x66; the 0x77 checked below proves a
    // plain copy.
    dc.SetROP2(R2_XORPEN);
    CBrush brush(RGB(0x77, 0, 0));
    const CRect r(1, 2, 4, 5);
    dc.FillRect(&r, &brush);
    Pixels expected;
    for (int y = 2; y < 5; ++y)
        for (int x = 1; x < 4; ++x)
            expected.insert({x, y});
    EXPECT_EQ(Lit(image, 0x11), expected);
    EXPECT_EQ(image.constScanLine(2)[1], 0x77);

    dc.FillSolidRect(5, 5, -2, -2, RGB(0x22, 0, 0));  // negative extents fill towards the origin
    // Starting at 5 with an extent of -2 covers 3 and 4. Pixel 5 stays as it was, since the larger
    // edge is still the excluded one.
    EXPECT_EQ(image.constScanLine(3)[3], 0x22);
    EXPECT_EQ(image.constScanLine(4)[4], 0x22);
    EXPECT_EQ(image.constScanLine(5)[5], 0x11);
    EXPECT_EQ(dc.GetBkColor(), RGB(0x22, 0, 0)) << "the fill colour stays as background colour";
}

TEST(CDCSurface, UnsupportedOrMissingImageDrawsNothing)
{
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.fill(0);
    CDC dc(&indexed);
    dc.MoveTo(0, 0);
    dc.LineTo(3, 3);
    dc.Ellipse(0, 0, 4, 4);
    // An indexed image is refused as a surface, so even a position within its bounds reads as
    // CLR_INVALID.
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    CDC empty;
    // With no image a transfer reports failure, while TextOut still reports success; callers can
    // rely on that difference.
    EXPECT_FALSE(empty.BitBlt(0, 0, 1, 1, &dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(empty.TextOut(0, 0, QStringLiteral("x")));
}

// ---- coordinates, clipping and the state stack

TEST(CDCState, ViewportOriginMovesDrawingAndClipRectangles)
{
    QImage image = Gray(10, 10);
    CDC dc(&image);
    dc.SetViewportOrg(3, 2);
    // OffsetViewportOrg answers the origin before the move. The new origin is (4, 3), so logical
    // (0, 0) lands in row 3, column 4.
    EXPECT_EQ(dc.OffsetViewportOrg(1, 1), CPoint(3, 2));
    dc.SetPixel(0, 0, RGB(9, 0, 0));
    EXPECT_EQ(image.constScanLine(3)[4], 9);
    // The rectangle is given in logical units and covers device pixels (4, 3) to (5, 4).
    // GetClipBox converts back, so it answers the same numbers that were passed in.
    dc.IntersectClipRect(0, 0, 2, 2);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 2, 2));
    dc.FillSolidRect(-5, -5, 20, 20, RGB(1, 0, 0));
    // The pixel set earlier lies within the clip and is painted over, so the count is exactly the
    // 2x2 clip area.
    EXPECT_EQ(Lit(image).size(), 4u);
    EXPECT_EQ(image.constScanLine(4)[5], 1);
}

TEST(CDCState, ClipRectanglesIntersectExcludeAndReset)
{
    QImage image = Gray(8, 8);
    CDC dc(&image);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 8, 8));

    dc.IntersectClipRect(1, 1, 7, 7);
    dc.IntersectClipRect(3, 0, 8, 5);
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // The overlap of 1..7 by 1..7 with 3..8 by 0..5 is 3..7 by 1..5, or 16 pixels.
    EXPECT_EQ(box, CRect(3, 1, 7, 5));
    // The 2x2 hole lies inside the 4x4 box, so the region is no longer one rectangle, and 16 - 4 =
    // 12 pixels remain paintable.
    EXPECT_EQ(dc.ExcludeClipRect(4, 2, 6, 4), COMPLEXREGION);
    dc.FillSolidRect(0, 0, 8, 8, RGB(255, 0, 0));
    EXPECT_EQ(Lit(image).size(), 16u - 4u);
    EXPECT_EQ(image.constScanLine(2)[4], 0);
    EXPECT_FALSE(dc.PtVisible(0, 0));
    EXPECT_FALSE(dc.PtVisible(4, 2));
    EXPECT_TRUE(dc.PtVisible(3, 1));

    EXPECT_EQ(dc.IntersectClipRect(20, 20, 30, 30), NULLREGION);
    // Intersecting can only shrink the region, so once it is empty this reset is the way back to
    // the whole surface.
    dc.SelectClipRect(nullptr);
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 8, 8));
    dc.SetPixel(0, 0, RGB(5, 0, 0));
    EXPECT_EQ(image.constScanLine(0)[0], 5);
}

TEST(CDCState, ClipAppliesToLinesFiguresAndBlits)
{
    QImage image = Gray(10, 10);
    QImage source = Gray(10, 10, 0xAA);
    CDC dc(&image), from(&source);
    dc.SelectStockObject(WHITE_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.IntersectClipRect(2, 2, 5, 5);
    dc.MoveTo(0, 3);
    dc.LineTo(10, 3);
    dc.Ellipse(0, 0, 10, 10);
    // Inside the clip both outcomes stay visible: 255 XOR 0xAA is 0x55 and 0 XOR 0xAA is 0xAA. The
    // final check that something is lit therefore does not depend on what the line and ellipse
    // covered.
    dc.BitBlt(0, 0, 10, 10, &from, 0, 0, SRCINVERT);
    for (auto [x, y] : Lit(image)) {
        EXPECT_TRUE(x >= 2 && x < 5 && y >= 2 && y < 5) << x << "," << y;
    }
    EXPECT_FALSE(Lit(image).empty());
}

// Settings are changed in two layers, one after each SaveDC, so each restore can be checked to
// undo its own layer and leave the other alone.
TEST(CDCState, RestoreDCReturnsToASavedLevel)
{
    QImage image = Gray(8, 8);
    CDC dc(&image);
    CPen red(PS_SOLID, 1, RGB(0x40, 0, 0));
    const int level1 = dc.SaveDC();
    CPen* before = dc.SelectObject(&red);
    dc.SetROP2(R2_XORPEN);
    dc.SetViewportOrg(2, 2);
    dc.IntersectClipRect(0, 0, 1, 1);
    const int level2 = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(level2, level1 + 1);

    // -1 means the most recent save. Background mode and text colour were changed after it and go
    // back; the pen and mix mode were set before it and stay.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
    EXPECT_EQ(dc.GetCurrentPen(), &red);

    // Puts a second level on the stack again, so that restoring level1 has something to discard.
    dc.SaveDC();
    EXPECT_TRUE(dc.RestoreDC(level1));  // drops the deeper level too
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetCurrentPen(), before);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 8, 8));
    // Restoring level1 also used up that level, so the stack is empty and neither a relative nor
    // an old absolute number is accepted. 0 is not a valid level.
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(level2));
    EXPECT_FALSE(dc.RestoreDC(0));
}

TEST(CDCState, SelectObjectAnswersThePreviousObject)
{
    QImage image = Gray(4, 4);
    CDC dc(&image);
    EXPECT_EQ(dc.GetCurrentPen(), CGdiObject::GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentBrush(), CGdiObject::GetStockObject(WHITE_BRUSH));
    // SelectStockObject answers the general object type. The cast is right because selecting a
    // brush hands back the previously selected brush.
    CBrush* old = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    EXPECT_EQ(old, CGdiObject::GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectObject(old), CGdiObject::GetStockObject(NULL_BRUSH));

    CPen unmade;
    EXPECT_EQ(dc.SelectObject(&unmade), nullptr) << "an object without a description is refused";
    EXPECT_EQ(dc.SetROP2(0), 0) << "an unknown mix mode is refused";
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);

    // The context draws with what was selected even when the object is gone.
    {
        // The pen is deleted and then goes out of scope while still selected, so the context has
        // to keep its own hold on the pen's description and not depend on the CPen.
        CPen temporary(PS_SOLID, 1, RGB(0x66, 0, 0));
        dc.SelectObject(&temporary);
        temporary.DeleteObject();
    }
    dc.MoveTo(0, 1);
    dc.LineTo(2, 1);
    EXPECT_EQ(image.constScanLine(1)[0], 0x66);
    // Stock objects are shared, so deleting one must be refused and leave its handle in place.
    EXPECT_FALSE(CGdiObject::GetStockObject(BLACK_PEN)->DeleteObject());
    EXPECT_NE(CGdiObject::GetStockObject(BLACK_PEN)->GetSafeHandle(), nullptr);
}

// ---- text

namespace {

// Smallest rectangle around the pixels that differ from the background, with exclusive right and
// bottom edges. It stays empty when there are none, which callers check before relying on its
// edges.
CRect InkBounds(const QImage& image, uchar background)
{
    CRect r;
    for (auto [x, y] : Lit(image, background))
        r.UnionRect(r, CRect(x, y, x + 1, y + 1));
    return r;
}

} // namespace

TEST(CDCText, OpaqueTextFillsItsCellWithTheBackgroundColour)
{
    // Three distinct values keep the layers apart: 0x10 untouched image, 0x80 text background,
    // 0xFF glyphs.
    QImage image = Gray(120, 40, 0x10);
    CDC dc(&image);
    CFont font;
    font.CreatePointFont(90, QStringLiteral("MS Sans Serif"));
    dc.SelectObject(&font);
    dc.SetBkColor(RGB(0x80, 0, 0));
    dc.SetTextColor(RGB(0xFF, 0, 0));
    const QString text = QStringLiteral("Ver 3.0");
    const CSize extent = dc.GetTextExtent(text);
    // Guards the comparison below: with a zero extent it would prove nothing about the cell.
    ASSERT_GT(extent.cx, 10);
    ASSERT_GT(extent.cy, 8);
    dc.TextOut(5, 6, text);
    EXPECT_EQ(InkBounds(image, 0x10), CRect(5, 6, 5 + extent.cx, 6 + extent.cy));
    int ink = 0;
    // Lit returns what is not background colour, which includes the untouched image around the
    // cell; the test against 0x10 removes that and leaves the glyph pixels.
    for (auto [x, y] : Lit(image, 0x80))
        ink += image.constScanLine(y)[x] != 0x10;
    EXPECT_GT(ink, 10) << "glyphs are drawn over the background";
}

TEST(CDCText, TransparentTextLeavesTheBackgroundAndHonoursAlignment)
{
    QImage image = Gray(120, 40);
    CDC dc(&image);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    // Makes (100, 30) the lower right corner of the text cell. The ink is checked against limits
    // and not exact positions, because the space around glyphs depends on the installed font.
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.TextOut(100, 30, QStringLiteral("ﾂｰﾙ"));
    const CRect ink = InkBounds(image, 0);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_LE(ink.right, 100);
    EXPECT_LE(ink.bottom, 30);
    EXPECT_GT(ink.right, 90);
}

TEST(CDCText, EscapementRunsTextUpwards)
{
    QImage image = Gray(40, 120);
    CDC dc(&image);
    LOGFONT lf;
    lf.lfHeight = -10;
    // Escapement is in tenths of a degree, counter-clockwise, so 900 turns the baseline to run
    // straight up from the starting point.
    lf.lfEscapement = 900;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfFaceName = QStringLiteral("Arial");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(10, 100, QStringLiteral("1000"));
    const CRect ink = InkBounds(image, 0);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GT(ink.Height(), ink.Width()) << "the run stands upright";
    // The run starts at y = 100 and climbs. The edge is exclusive, so 101 still allows ink in row
    // 100.
    EXPECT_LE(ink.bottom, 101);
    EXPECT_GE(ink.left, 9);
    EXPECT_LE(ink.right, 10 + 12);
}

TEST(CDCText, DrawTextMeasuresCentresAndClips)
{
    QImage image = Gray(100, 30);
    CDC dc(&image);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    const QString title = QStringLiteral("&Layer");
    // Starts with no width or height; DT_CALCRECT grows the rectangle from its left and top edge
    // and draws nothing.
    CRect measured(6, 0, 6, 0);
    const int height = dc.DrawText(title, &measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    EXPECT_EQ(measured.left, 6);
    EXPECT_EQ(measured.Width(), dc.GetTextExtent(QStringLiteral("Layer")).cx) << "the prefix mark takes no room";
    EXPECT_EQ(height, measured.Height());
    EXPECT_TRUE(Lit(image).empty()) << "measuring draws nothing";

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect box(10, 2, 90, 28);
    dc.DrawText(title, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const CRect ink = InkBounds(image, 0);
    ASSERT_FALSE(ink.IsRectEmpty());
    // The box 10..90 by 2..28 has its centre at (50, 15). The tolerances are needed because the
    // cell is centred, not the ink, which need not fill its cell evenly.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 50.0, 3.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 15.0, 4.0);

    QImage clipped = Gray(100, 30);
    CDC small(&clipped);
    small.SelectStockObject(DEFAULT_GUI_FONT);
    small.SetBkMode(TRANSPARENT);
    small.SetTextColor(RGB(255, 255, 255));
    // Ten pixels cannot hold eight wide letters, so the ink must be cut at the rectangle, as
    // DT_NOCLIP is not given.
    CRect narrow(10, 0, 20, 30);
    small.DrawText(QStringLiteral("WWWWWWWW"), &narrow, DT_LEFT | DT_SINGLELINE);
    const CRect clippedInk = InkBounds(clipped, 0);
    EXPECT_GE(clippedInk.left, 10);
    EXPECT_LE(clippedInk.right, 20);
}

TEST(CDCText, WordBreakWrapsIntoSeveralLines)
{
    QImage image = Gray(60, 100);
    CDC dc(&image);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    const int lineHeight = dc.GetTextExtent(QStringLiteral("A")).cy;
    CRect r(0, 0, 60, 0);
    // The width of 60 is the limit for wrapping and only the height is free to grow. The exact
    // number of lines depends on the font, so at least two are required.
    const int h = dc.DrawText(QStringLiteral("one two three four five"), &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(h, 2 * lineHeight);
    EXPECT_LE(r.Width(), 60);
    CRect lines(0, 0, 60, 0);
    // Explicit breaks count even without DT_WORDBREAK, and "\r\n" is one break and not two, so the
    // text has exactly three lines.
    EXPECT_EQ(dc.DrawText(QStringLiteral("a\nb\r\nc"), &lines, DT_CALCRECT), 3 * lineHeight);
}

// ---- fonts

TEST(FontMap, GdiFacesGoToInstalledFamilies)
{
    struct Case {
        const char* face;
        BYTE charSet;
        const char* family;
    };
    // A known face wins over the character set: Arial stays a Latin family even with
    // SHIFTJIS_CHARSET. Only an unknown face falls back on the character set, which is why the
    // same made-up name appears twice with different results. The lower-case entry shows that case
    // is ignored.
    const Case cases[] = {
        {"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, "IPAPGothic"},
        {"ＭＳ ゴシック", SHIFTJIS_CHARSET, "IPAGothic"},
        {"ＭＳ 明朝", SHIFTJIS_CHARSET, "IPAMincho"},
        {"ms sans serif", ANSI_CHARSET, "DejaVu Sans"},
        {"Arial", SHIFTJIS_CHARSET, "DejaVu Sans"},
        {"No Such Face", SHIFTJIS_CHARSET, "IPAPGothic"},
        {"No Such Face", ANSI_CHARSET, "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        const QString family = MapFontFamily(QString::fromUtf8(c.face), c.charSet);
        // Liberation and Nimbus are preferred metric twins when installed.
        const QString expected = QString::fromUtf8(c.family);
        // For Latin faces the result depends on what is installed, so any of the three families
        // passes. The Japanese families must match exactly.
        if (expected == QLatin1String("DejaVu Sans")) {
            EXPECT_TRUE(QStringList({"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}).contains(family)) << c.face;
        }
        else
            EXPECT_EQ(family, expected) << c.face;
    }
}

TEST(FontMap, HeightsWeightsAndPointSizes)
{
    LOGFONT lf;
    // A negative height gives the character height without the internal leading, so it maps
    // directly to a pixel size of 15.
    lf.lfHeight = -15;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfFaceName = QStringLiteral("Ms Sans Serif");
    const QFont f = FontFromLogFont(lf);
    EXPECT_EQ(f.pixelSize(), 15);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());

    lf.lfHeight = 20;  // a cell height: the characters come out smaller
    EXPECT_LT(FontFromLogFont(lf).pixelSize(), 20);

    CFont nine, ten;
    ASSERT_TRUE(nine.CreatePointFont(90, QStringLiteral("ＭＳ Ｐゴシック")));
    ASSERT_TRUE(ten.CreatePointFont(100, QStringLiteral("ＭＳ Ｐゴシック")));
    // Point sizes are passed in tenths: 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels,
    // and 10 points give 13.33, rounded to 13. The minus sign marks a character height.
    EXPECT_EQ(nine.LogFont().lfHeight, -12);
    EXPECT_EQ(ten.LogFont().lfHeight, -13);
    EXPECT_FALSE(nine.CreatePointFont(80, QStringLiteral("Arial"))) << "one description per object";
}
