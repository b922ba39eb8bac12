/*
 * Checks the geometry behind a three by three anchor grid, whose cells are numbered row by row
 * from 0 to 8: how an image and a canvas of different sizes are aligned by a cell, and which
 * rectangle each cell covers.
 */
#include <gtest/gtest.h>

#include "imageops/CAnchorButton.h"

namespace {

// A 10 x 6 image on a 20 x 10 canvas (growing) and on a 4 x 2 one (cut).
TEST(AnchorButton, TheSmallerRectangleSitsInTheLargerAtTheCell)
{
    const struct {
        int cell;
        CRect canvas, image;
    } cases[] = {
        {0, CRect(0, 0, 20, 10), CRect(0, 0, 10, 6)},
        {4, CRect(0, 0, 20, 10), CRect(5, 2, 15, 8)},
        {8, CRect(0, 0, 20, 10), CRect(10, 4, 20, 10)},
        {0, CRect(0, 0, 4, 2), CRect(0, 0, 10, 6)},
        {4, CRect(3, 2, 7, 4), CRect(0, 0, 10, 6)},
        {5, CRect(6, 2, 10, 4), CRect(0, 0, 10, 6)},
    };
    for (const auto& c : cases) {
        // Both start at the origin; the call moves the smaller. For cell 5, right column and
        // middle row, the canvas goes to x = 10 - 4 = 6, y = (6 - 2) / 2 = 2.
        CRect canvas(0, 0, c.canvas.Width(), c.canvas.Height());
        CRect image(0, 0, 10, 6);
        CAnchorButton::PlaceByAnchor(c.cell, &canvas, &image);
        EXPECT_EQ(canvas, c.canvas) << "cell " << c.cell;
        EXPECT_EQ(image, c.image) << "cell " << c.cell;
    }
}

TEST(AnchorButton, TheLastColumnAndRowReachTheEdge)
{
    // 163 / 3 is 54, so the last column takes the remainder, 108 to 163.
    EXPECT_EQ(CAnchorButton::GetCellRect(0, CSize(163, 164)), CRect(0, 0, 54, 54));
    EXPECT_EQ(CAnchorButton::GetCellRect(4, CSize(163, 164)), CRect(54, 54, 108, 108));
    EXPECT_EQ(CAnchorButton::GetCellRect(8, CSize(163, 164)), CRect(108, 108, 163, 164));
}

} // namespace
