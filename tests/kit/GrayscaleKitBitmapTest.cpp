#include "kit/GrayscaleKitBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct GreyCase {
    BYTE r, g, b, grey;
};

// The pinned levels, white and black, and a colour where the order of the
// sum decides the result (another order gives 4).
const GreyCase kGreyCases[] = {
    {255, 0, 0, 76}, {0, 255, 0, 150}, {0, 0, 255, 28}, {11, 1, 1, 3}, {255, 255, 255, 255}, {0, 0, 0, 0},
};

TEST(GrayscaleKitBitmapTest, EachPixelBecomesItsGreyLevelInAllThreeBytes)
{
    const int n = int(std::size(kGreyCases));
    KitBitmapHandle bitmap;
    InitBitmapHandle(&bitmap);
    ASSERT_EQ(KitAllocateBitmap(&bitmap, n, 2, 24), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < n; ++x) {
            BYTE* p = bitmap.Row(y) + 3 * x;
            p[0] = kGreyCases[x].b;
            p[1] = kGreyCases[x].g;
            p[2] = kGreyCases[x].r;
        }
    EXPECT_EQ(GrayscaleKitBitmap(&bitmap), TRUE);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < n; ++x) {
            const BYTE* p = bitmap.Row(y) + 3 * x;
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(p[0], kGreyCases[x].grey);
            EXPECT_EQ(p[1], kGreyCases[x].grey);
            EXPECT_EQ(p[2], kGreyCases[x].grey);
        }
    KitFreeBitmap(&bitmap);
}

TEST(GrayscaleKitBitmapTest, OtherDepthsAndNoPixelsAreRefusedUnchanged)
{
    KitBitmapHandle mask;
    InitBitmapHandle(&mask);
    ASSERT_EQ(KitAllocateBitmap(&mask, 5, 1, 8), 1);
    const BYTE values[5] = {255, 0, 0, 10, 20};
    std::copy(values, values + 5, mask.Row(0));
    EXPECT_EQ(GrayscaleKitBitmap(&mask), FALSE);
    EXPECT_EQ(std::vector<BYTE>(mask.Row(0), mask.Row(0) + 5), std::vector<BYTE>(values, values + 5));
    KitFreeBitmap(&mask);

    KitBitmapHandle empty;
    InitBitmapHandle(&empty);
    EXPECT_EQ(GrayscaleKitBitmap(&empty), FALSE);
    EXPECT_EQ(GrayscaleKitBitmap(nullptr), FALSE);
}

} // namespace
