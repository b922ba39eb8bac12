/*
 * Checks how a region is built from a mask and a placing transform, then queried, moved, freed and
 * drawn as a dashed outline. The fixtures own a bitmap that sets the clipping size, a mask and the
 * region made from both. Bounds are half-open rectangles in bitmap pixels, and the region calls
 * take the row before the column. The frame tests draw into a grey image and turn it into rows of
 * text, so outlines compare as pictures.
 */
#include "kit/KitRegion.h"

#include "platform/CDC.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Mask {
public:
    Mask(int w, int h, int bits = 8) { KitAllocateBitmap(&m_b, w, h, bits); }
    ~Mask() { KitFreeBitmap(&m_b); }
    // Half-open like CRect: Fill(4, 3, 6, 5, 0) clears columns 4 and 5 of rows 3 and 4. Nothing is
    // clipped, so the caller must keep the rectangle inside an 8-bit bitmap.
    void Fill(int l, int t, int r, int b, BYTE v)
    {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                m_b.Row(y)[x] = v;
    }
    const KitBitmapHandle* get() const { return &m_b; }

private:
    KitBitmapHandle m_b{};
};

// Scales are numerator and denominator per axis and apply before the offset: with xn 3, xd 1 and x
// 1, mask column 1 starts at 1 * 3 + 1 = 4.
KitRegionTransform Placed(int x, int y, int xn = 1, int xd = 1, int yn = 1, int yd = 1)
{
    return {0, xn, xd, yn, yd, x, y};
}

// The call must report 1 even for a region with nothing in it, whose bounds then equal an empty
// CRect().
CRect BoundsOf(const KitRegion& region, const KitRegionTransform& t = Placed(0, 0))
{
    RECT r{};
    EXPECT_EQ(KitGetRegionBounds(&region, &t, &r), 1);
    return r;
}

// A 10 x 8 mask: a frame of selected pixels (any value but 0) around a 2 x 2 hole.
class KitRegionTest : public testing::Test {
protected:
    KitRegionTest() : m_bitmap(40, 30), m_mask(10, 8)
    {
        m_mask.Fill(1, 1, 9, 7, 255);
        m_mask.Fill(2, 2, 3, 3, 1);
        m_mask.Fill(4, 3, 6, 5, 0);
    }
    void Build(int x, int y)
    {
        const KitRegionTransform t = Placed(x, y);
        ASSERT_EQ(KitSetRegionFromMask(&m_region, m_bitmap.get(), &t, m_mask.get(), KitRegionSet), 1);
    }
    // The region call wants the row first; swapping here lets the tests write x, y.
    bool In(int x, int y) const { return KitIsPointInRegion(&m_region, y, x); }

    Mask m_bitmap, m_mask;
    KitRegion m_region;
};

TEST_F(KitRegionTest, PointsInsideInTheHoleAndOnTheEdges)
{
    // The selection spans mask columns 1 to 8 and rows 1 to 6, so this offset puts it at columns 6
    // to 13 and rows 3 to 8, with the hole at columns 9 and 10, rows 5 and 6.
    Build(5, 2);
    ASSERT_TRUE(KitHasRegion(&m_region));
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {6, 3, true},    // top-left pixel of the selection
        {13, 8, true},   // bottom-right pixel
        {7, 4, true},    // the pixel of value 1
        {14, 8, false},  // right of the last column
        {13, 9, false},  // below the last row
        {5, 3, false},   // left of the first column
        {6, 2, false},   // above the first row
        {9, 5, false},   // inside the hole
        {10, 6, false},  // the hole's last pixel
        {11, 6, true},   // right of the hole
        {9, 7, true},    // below the hole
        {-1, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(In(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    EXPECT_EQ(BoundsOf(m_region), CRect(6, 3, 14, 9));
}

TEST_F(KitRegionTest, ClippedToTheBitmap)
{
    // Columns 1 to 8 move to -2 to 5 and rows 1 to 6 to 26 to 31; the 40 x 30 bitmap keeps columns
    // 0 to 5 and rows 26 to 29.
    Build(-3, 25);
    EXPECT_EQ(BoundsOf(m_region), CRect(0, 26, 6, 30));
    EXPECT_TRUE(In(0, 26));
    EXPECT_FALSE(In(0, 30));
    // Wholly right of the bitmap: building still succeeds, and the earlier region is gone.
    Build(50, 0);
    EXPECT_FALSE(KitHasRegion(&m_region));
    EXPECT_EQ(BoundsOf(m_region), CRect());
}

TEST_F(KitRegionTest, OffsetMovesPointsAndBounds)
{
    Build(5, 2);
    ASSERT_EQ(KitOffsetRegion(&m_region, -2, 3), 1);  // rows, then columns
    EXPECT_EQ(BoundsOf(m_region), CRect(9, 1, 17, 7));
    EXPECT_TRUE(In(9, 1));
    EXPECT_FALSE(In(6, 3));
    EXPECT_FALSE(In(12, 3));  // the hole moved along
    // Bounds through a transform: placed at an offset and scaled.
    EXPECT_EQ(BoundsOf(m_region, Placed(100, 10)), CRect(109, 11, 117, 17));
    // Halving rounds down: rows 1 and 7 become 0 and 3, while columns 9 and 17 double to 18 and
    // 34.
    EXPECT_EQ(BoundsOf(m_region, Placed(0, 0, 2, 1, 1, 2)), CRect(18, 0, 34, 3));
}

TEST_F(KitRegionTest, FreeLeavesNoRegion)
{
    Build(0, 0);
    KitFreeRegion(&m_region);
    EXPECT_FALSE(KitHasRegion(&m_region));
    EXPECT_FALSE(In(1, 1));
    EXPECT_EQ(BoundsOf(m_region), CRect());
    EXPECT_FALSE(KitHasRegion(nullptr));
}

TEST_F(KitRegionTest, BadArgumentsKeepTheRegion)
{
    Build(5, 2);
    Mask colour(4, 4, 24);
    const KitRegionTransform t = Placed(0, 0), flat = Placed(0, 0, 1, 0);
    // The four calls break one rule each: a 24-bit mask, an unknown operation, a zero denominator,
    // no transform. The unchanged bounds at the end show that a refused call leaves the old region
    // alone.
    EXPECT_EQ(KitSetRegionFromMask(&m_region, m_bitmap.get(), &t, colour.get(), KitRegionSet), 0);
    EXPECT_EQ(KitSetRegionFromMask(&m_region, m_bitmap.get(), &t, m_mask.get(), 2), 0);
    EXPECT_EQ(KitSetRegionFromMask(&m_region, m_bitmap.get(), &flat, m_mask.get(), KitRegionSet), 0);
    EXPECT_EQ(KitSetRegionFromMask(&m_region, m_bitmap.get(), nullptr, m_mask.get(), KitRegionSet), 0);
    EXPECT_EQ(BoundsOf(m_region), CRect(6, 3, 14, 9));
}

TEST(KitRegionScale, TransformScalesAndPlacesTheMask)
{
    Mask bitmap(40, 30), mask(4, 4);
    mask.Fill(1, 0, 2, 1, 255);
    KitRegion region;
    const KitRegionTransform up = Placed(1, 1, 3, 1, 2, 1);
    ASSERT_EQ(KitSetRegionFromMask(&region, bitmap.get(), &up, mask.get(), KitRegionSet), 1);
    EXPECT_EQ(BoundsOf(region), CRect(4, 1, 7, 3));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(KitIsPointInRegion(&region, y, x), x >= 4 && x < 7 && y >= 1 && y < 3) << x << "," << y;
        }

    mask.Fill(0, 0, 4, 4, 9);
    const KitRegionTransform down = Placed(0, 0, 1, 2, 1, 2);
    ASSERT_EQ(KitSetRegionFromMask(&region, bitmap.get(), &down, mask.get(), KitRegionSet), 1);
    EXPECT_EQ(BoundsOf(region), CRect(0, 0, 2, 2));
}

// Ants are drawn on the region's own edge pixels in a dash of four black and
// four white pixels along x + y.
class KitFrameRegionTest : public testing::Test {
protected:
    KitFrameRegionTest() : m_image(12, 9, QImage::Format_Grayscale8), m_bitmap(12, 9), m_mask(6, 5)
    {
        m_mask.Fill(0, 0, 6, 5, 255);
        const KitRegionTransform t = Placed(2, 2);
        KitSetRegionFromMask(&m_region, m_bitmap.get(), &t, m_mask.get(), KitRegionSet);
    }
    std::vector<std::string> Draw(UINT phase, const KitRegionTransform& t = Placed(0, 0))
    {
        // Mid-grey matches neither dash colour, so a pixel left at 128 was not drawn and prints as
        // a dot.
        m_image.fill(128);
        CDC dc(&m_image);
        EXPECT_EQ(KitFrameRegion(&dc, &m_region, &t, phase), 1);
        std::vector<std::string> rows;
        for (int y = 0; y < m_image.height(); ++y) {
            std::string row;
            for (int x = 0; x < m_image.width(); ++x) {
                const int v = m_image.constScanLine(y)[x];
                row += v == 0 ? '#' : v == 255 ? 'o' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    QImage m_image;
    Mask m_bitmap, m_mask;
    KitRegion m_region;
};

TEST_F(KitFrameRegionTest, PhaseZeroOutlinesTheRegionOnItsEdgePixels)
{
    // At phase 0 a pixel is black where (x + y) mod 8 is 0 to 3 and white from 4 to 7: the top
    // left corner has 2 + 2 = 4, white, and x = 6 on that row has 8, black.
    const std::vector<std::string> expected = {
        "............",
        "............",
        "..oooo##....",
        "..o....#....",
        "..o....#....",
        "..o....o....",
        "..####oo....",
        "............",
        "............",
    };
    EXPECT_EQ(Draw(0), expected);
}

TEST_F(KitFrameRegionTest, EachPhaseMovesTheDashOnePixel)
{
    const std::vector<std::string> first = Draw(0);
    std::vector<std::string> previous = first;
    for (UINT phase = 1; phase < 8; ++phase) {
        const std::vector<std::string> next = Draw(phase);
        // Along the top edge the dash comes one pixel left, along the left edge one pixel up.
        for (int x = 2; x < 7; ++x) {
            EXPECT_EQ(next[2][size_t(x)], previous[2][size_t(x + 1)]) << "phase " << phase << " x " << x;
        }
        // Both loops stop one short of the corner, because the neighbour they read must lie on the
        // outline too.
        for (int y = 2; y < 6; ++y) {
            EXPECT_EQ(next[size_t(y)][2], previous[size_t(y + 1)][2]) << "phase " << phase << " y " << y;
        }
        // The same pixels are drawn in every phase.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                EXPECT_EQ(next[size_t(y)][size_t(x)] == '.', first[size_t(y)][size_t(x)] == '.');
            }
        previous = next;
    }
    EXPECT_EQ(Draw(8), first);
}

TEST_F(KitFrameRegionTest, TransformZoomsAndClipEdgesAreNoOutline)
{
    // Twice the size, moved left and up: only the right and bottom edges are in view.
    const std::vector<std::string> zoomed = Draw(0, Placed(-6, -6, 2, 1, 2, 1));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // Columns 2 and 8 double to 4 and 16 and shift to -2 and 10, so the right edge is
            // column 9; rows 2 and 7 become -2 and 8, so the bottom edge is row 7. Where the image
            // border merely cuts the region, no line may appear.
            const bool edge = (x == 9 && y <= 7) || (y == 7 && x <= 9);
            EXPECT_EQ(zoomed[size_t(y)][size_t(x)] != '.', edge) << x << "," << y;
        }
    EXPECT_EQ(zoomed[8], "............");

    KitRegion empty;
    const KitRegionTransform t = Placed(0, 0);
    m_image.fill(128);
    CDC dc(&m_image);
    // Having nothing to outline counts as success.
    EXPECT_EQ(KitFrameRegion(&dc, &empty, &t, 0), 1);
    EXPECT_EQ(m_image.constScanLine(2)[2], 128);
}

} // namespace
