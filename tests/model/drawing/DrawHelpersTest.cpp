/*
 * Paints with the bitmap, outline, text and tiling helpers on small in-memory canvases, then
 * checks the pixels and the context state left behind. The pixel loops work out the expected
 * colour from the position alone, so paint outside the intended area fails just like missing
 * paint. The toolkit bitmap tests share a fixture that allocates a 3 x 2 bitmap before each test
 * and frees it afterwards.
 */
#include "model/drawing/DrawHelpers.h"

#include "kit/KitPaint.h"
#include "platform/CDC.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// QRgb is laid out as alpha, red, green, blue, unlike COLORREF, which keeps red in the low byte.
// The three channels differ, so a mix-up of the two shows.
constexpr QRgb kBack = 0xFF336699;

QImage Canvas()
{
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(kBack);
    return image;
}

TEST(DrawTransparentBitmap, KeyColourLeavesTheDestination)
{
    QImage canvas = Canvas();
    QImage sprite(3, 2, QImage::Format_RGB32);
    const QRgb key = 0xFFFF00FF, red = 0xFFFF0000, white = 0xFFFFFFFF;
    const QRgb pixels[2][3] = {{key, red, key}, {white, key, red}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            sprite.setPixel(x, y, pixels[y][x]);
    CDC dc(&canvas);
    EXPECT_TRUE(DrawTransparentBitmap(4, 5, &dc, sprite, RGB(255, 0, 255)));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool onSprite = x >= 4 && x < 7 && y >= 5 && y < 7;
            // Outside the sprite the expected value is set to the key, so one comparison covers
            // both transparent sprite pixels and untouched canvas.
            const QRgb drawn = onSprite ? pixels[y - 5][x - 4] : key;
            EXPECT_EQ(canvas.pixel(x, y), drawn == key ? kBack : drawn) << x << "," << y;
        }
}

TEST(DrawRectOutline, OutlinesInsideTheEdgesAndRestoresTheContext)
{
    QImage canvas = Canvas();
    CDC dc(&canvas);
    // Differs from the R2_NOT passed below, so a mix mode that was not put back is noticed.
    dc.SetROP2(R2_NOTXORPEN);
    CGdiObject* brush = dc.GetCurrentBrush();
    DrawRectOutline(&dc, 1, 2, 6, 6, PS_SOLID, 1, RGB(0, 0, 0), R2_NOT);
    EXPECT_EQ(dc.GetROP2(), R2_NOTXORPEN);
    EXPECT_EQ(dc.GetCurrentBrush(), brush);
    // Inverting 0x336699 gives 0xCC9966; the alpha byte is forced back to FF.
    const QRgb inverted = 0xFF000000 | (~kBack & 0xFFFFFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x <= 5 && y >= 2 && y <= 5;
            // The right and bottom arguments are exclusive, so the ring runs along x = 1 and 5 and
            // y = 2 and 5. Each corner belongs to two edges but must be inverted once only: a
            // second R2_NOT would turn it back to the background.
            const bool ring = inside && (x == 1 || x == 5 || y == 2 || y == 5);
            EXPECT_EQ(canvas.pixel(x, y), ring ? inverted : kBack) << x << "," << y;
        }
    // Drawn again with R2_NOT it erases itself.
    DrawRectOutline(&dc, 1, 2, 6, 6, PS_SOLID, 1, RGB(0, 0, 0), R2_NOT);
    EXPECT_EQ(canvas, Canvas());
    // A pen that cannot be made draws nothing and still restores the mix mode.
    DrawRectOutline(&dc, 1, 2, 6, 6, PS_SOLID, -1, RGB(0, 0, 0), R2_NOT);
    EXPECT_EQ(canvas, Canvas());
    EXPECT_EQ(dc.GetROP2(), R2_NOTXORPEN);
}

TEST(DrawTransparentText, DrawsGlyphsOnlyAndRestoresTheContext)
{
    QImage canvas(60, 30, QImage::Format_RGB32);
    canvas.fill(kBack);
    CDC dc(&canvas);
    // Opaque mode and an unusual text colour are set so that the helper has to change both and put
    // both back.
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(RGB(1, 2, 3));
    EXPECT_TRUE(DrawTransparentText(&dc, 2, 2, QStringLiteral("Wm"), RGB(255, 255, 0)));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    int yellow = 0, other = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb p = canvas.pixel(x, y);
            yellow += p == 0xFFFFFF00;
            // Blending yellow into the background at glyph edges can only lower the blue value, as
            // yellow has none. More blue than the background therefore points to a filled box
            // behind the text.
            other += p != 0xFFFFFF00 && p != kBack && qBlue(p) > qBlue(kBack);
        }
    // The exact number depends on the font, so only its presence is checked.
    EXPECT_GT(yellow, 0);
    EXPECT_EQ(other, 0);  // no background box in the bk colour
}

} // namespace

namespace {

// A 3 x 2 toolkit bitmap of six distinct colours.
class ToolkitBitmapTest : public testing::Test {
protected:
    // A failed allocation ends SetUp with a fatal failure, and GoogleTest then skips the test
    // body. Pixels are three bytes each, in the order blue, green, red.
    void SetUp() override
    {
        ASSERT_EQ(KitAllocateBitmap(&m_bitmap, 3, 2, 24), 1);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                BYTE* p = m_bitmap.Row(y) + x * 3;
                p[0] = BYTE(10 + x);  // blue
                p[1] = BYTE(20 + y);  // green
                p[2] = 200;           // red
            }
    }
    void TearDown() override { KitFreeBitmap(&m_bitmap); }
    // Repeats the formula of SetUp and must change with it: pixel (2, 1) is red 200, green 21,
    // blue 12.
    static QRgb Colour(int x, int y) { return qRgb(200, 20 + y, 10 + x); }

    KitBitmapHandle m_bitmap{};
};

// The 3 x 2 bitmap fills a 6 x 4 rectangle, so each source pixel covers 2 x 2 canvas pixels. The
// clip ends at x = 5, which cuts off the third source column.
TEST_F(ToolkitBitmapTest, DrawKitBitmapScalesIntoTheClippedDestination)
{
    QImage canvas = Canvas();
    CDC dc(&canvas);
    // A known mode is set first, so that a change left behind by the helper shows up afterwards.
    KitSetDisplayMode(~0u, 0x20);
    const RECT clip{0, 0, 5, 8};
    EXPECT_TRUE(DrawKitBitmap(&m_bitmap, &dc, RECT{1, 2, 7, 6}, &clip));
    EXPECT_EQ(KitGetDisplayMode(), 0x20u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool painted = x >= 1 && x < 5 && y >= 2 && y < 6;
            EXPECT_EQ(canvas.pixel(x, y), painted ? Colour((x - 1) / 2, (y - 2) / 2) : kBack) << x << "," << y;
        }
}

// Tiles are drawn whole as long as they start inside the area, so the last column and row run past
// its right and bottom edges.
TEST_F(ToolkitBitmapTest, TilesCoverTheAreaFromItsCorner)
{
    QImage canvas = Canvas();
    CDC dc(&canvas);
    const RECT area{1, 1, 8, 4};
    PaintKitBitmapTiled(&dc, &m_bitmap, &area);
    // Tiles start at x = 1, 4, 7 and y = 1, 3; the last ones reach to x = 9 and y = 4.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool painted = x >= 1 && x < 10 && y >= 1 && y < 5;
            EXPECT_EQ(canvas.pixel(x, y), painted ? Colour((x - 1) % 3, (y - 1) % 2) : kBack) << x << "," << y;
        }
}

// The 1 x 1 area still gets a full tile, from (5, 5) to (7, 6). An inverted rectangle, a null
// rectangle and an empty bitmap must each paint nothing; they share one canvas, which is compared
// once at the end.
TEST_F(ToolkitBitmapTest, SmallAreaGetsOneWholeTileAndBadAreasNone)
{
    QImage canvas = Canvas();
    CDC dc(&canvas);
    const RECT small{5, 5, 6, 6};
    PaintKitBitmapTiled(&dc, &m_bitmap, &small);
    EXPECT_EQ(canvas.pixel(5, 5), Colour(0, 0));
    EXPECT_EQ(canvas.pixel(7, 6), Colour(2, 1));
    EXPECT_EQ(canvas.pixel(8, 6), kBack);

    QImage untouched = Canvas();
    CDC other(&untouched);
    const RECT inverted{6, 1, 2, 5};
    PaintKitBitmapTiled(&other, &m_bitmap, &inverted);
    PaintKitBitmapTiled(&other, &m_bitmap, nullptr);
    KitBitmapHandle empty{};
    const RECT area{0, 0, 4, 4};
    PaintKitBitmapTiled(&other, &empty, &area);
    EXPECT_EQ(untouched, Canvas());
}

} // namespace
