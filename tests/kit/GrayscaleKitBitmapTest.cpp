#include "kit/GrayscaleKitBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Where 11 B + 30 R + 59 G is a multiple of 100 the double sum lies at a
// whole number and its rounding decides the level: every such colour, four
// at a time and one by one, gives the level of the header's sum.
TEST(GrayscaleKitBitmapTest, ColoursOnAWholeLevelRoundAsTheDoubleSumDoes)
{
    std::vector<std::array<BYTE, 3>> colours;
    for (int b = 0; b < 256; ++b)
        for (int r = 0; r < 256; ++r)
            for (int g = 0; g < 256; ++g)
                if ((11 * b + 30 * r + 59 * g) % 100 == 0)
                    colours.push_back({BYTE(b), BYTE(g), BYTE(r)});
    const int width = 1001;
    const int height = int((colours.size() + width - 1) / width);
    KitBitmapHandle bitmap;
    InitBitmapHandle(&bitmap);
    ASSERT_EQ(KitAllocateBitmap(&bitmap, width, height, 24), 1);
    for (std::size_t i = 0; i < colours.size(); ++i)
        std::copy(colours[i].begin(), colours[i].end(), bitmap.Row(int(i / width)) + 3 * (i % width));
    EXPECT_EQ(GrayscaleKitBitmap(&bitmap), TRUE);
    int below = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto [b, g, r] = colours[i];
        const int level = int(b * 0.11 + r * 0.3 + g * 0.59);
        below += level < (11 * b + 30 * r + 59 * g) / 100;
        const BYTE* p = bitmap.Row(int(i / width)) + 3 * (i % width);
        ASSERT_EQ(p[0], level) << "colour " << int(r) << "," << int(g) << "," << int(b);
        ASSERT_EQ(p[2], level);
    }
    EXPECT_GT(below, 0) << "some of them do round down";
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
