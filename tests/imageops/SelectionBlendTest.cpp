#include <gtest/gtest.h>

#include "imageops/SelectionBlend.h"
#include "kit/KitBitmapOps.h"

namespace {

using imageops::SelectionPlacement;

struct Bitmap {
    KitBitmapHandle handle;
    Bitmap(int w, int h, int bits, BYTE fill)
    {
        KitAllocateBitmap(&handle, w, h, bits);
        for (int y = 0; y < h; ++y)
            std::fill_n(handle.Row(y), handle.BytesPerLine, fill);
    }
    ~Bitmap() { KitFreeBitmap(&handle); }
    BYTE* At(int x, int y) { return handle.Row(y) + x * handle.BitsPerPixel / 8; }
};

// A 4 x 3 image at canvas (10, 20) under a 3 x 3 selection at (12, 19):
// the work area is canvas (12, 20)-(14, 22), image columns 2 and 3, rows 0 and 1.
struct Fixture {
    Bitmap image{4, 3, 24, 200};
    Bitmap mask{3, 3, 8, 0};
    SelectionPlacement Placement() { return {&mask.handle, CRect(12, 19, 15, 22), CPoint(10, 20)}; }
};

TEST(SelectionBlend, TheWorkAreaIsWhereSelectionAndImageMeet)
{
    Fixture f;
    EXPECT_EQ(imageops::WorkArea(f.image.handle, f.Placement()), CRect(12, 20, 14, 22));
    SelectionPlacement apart = f.Placement();
    apart.bounds = CRect(0, 0, 10, 20);
    EXPECT_TRUE(imageops::WorkArea(f.image.handle, apart).IsRectEmpty());
}

// The rule (invert: 200 becomes 55) blended by weight, truncated:
// 255 takes it all, 128 gives (int)(200 * 127/255 + 55 * 128/255) = 127, 0 none.
TEST(SelectionBlend, EachPixelTakesTheRuleByItsSelectionWeight)
{
    Fixture f;
    // Mask row 1 lies over image row 0 (canvas row 20), column 0 over canvas column 12.
    f.mask.At(0, 1)[0] = 255;
    f.mask.At(1, 1)[0] = 128;
    f.mask.At(0, 2)[0] = 1;
    f.mask.At(2, 1)[0] = 255;  // canvas column 14: beyond the image
    ASSERT_TRUE(imageops::ApplyWithinSelection(&f.image.handle, f.Placement(),
                                               [](KitBitmapHandle* b) { KitInvertBitmap(b); }));
    const struct {
        int x, y;
        BYTE value;
    } expected[] = {{2, 0, 55}, {3, 0, 127}, {2, 1, 199}, {3, 1, 200}, {0, 0, 200}, {1, 1, 200}, {2, 2, 200}};
    for (const auto& e : expected)
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(f.image.At(e.x, e.y)[b], e.value) << e.x << ", " << e.y << " byte " << b;
        }
}

} // namespace
