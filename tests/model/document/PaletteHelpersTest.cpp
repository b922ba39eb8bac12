/*
 * Checks the palette helpers: entries per mode, the grey level of a colour, the search for the
 * nearest entry and the copying of a bitmap's palette. The search tests share a palette of four
 * distinct colours followed by one repeated green, so the colour returned tells how far the search
 * went. The sizes checked first are the ones the search falls back on when its count is -1.
 */
#include "model/document/PaletteHelpers.h"

#include "kit/KitBitmapOps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PaletteSizeForMode, IndexedModesHaveTheirSizes)
{
    const int expected[] = {256, 256, 256, 16, 4, 2, 256};
    for (int mode = 0; mode < 7; ++mode) {
        EXPECT_EQ(PaletteSizeForMode(mode), expected[mode]) << mode;
    }
}

TEST(GreyLevel, WeighsBlueGreenRedInDouble)
{
    // Fractions are dropped, not rounded: grey 23 comes out just below 23 and gives 22. For the
    // same reason the three pure colours add up to 254, while white still gives 255.
    const struct {
        COLORREF colour;
        int level;
    } cases[] = {
        {RGB(255, 0, 0), 76}, {RGB(0, 255, 0), 150}, {RGB(0, 0, 255), 28},
        {RGB(0, 0, 0), 0},    {RGB(255, 255, 255), 255},
        {RGB(23, 23, 23), 22},  // the weights' sum falls just short of 1 here
        {RGB(41, 41, 41), 40},  {RGB(128, 128, 128), 128}, {RGB(10, 20, 30), 18},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GreyLevel(c.colour), c.level) << std::hex << c.colour;
    }
}

class NearestPaletteColorTest : public testing::Test {
protected:
    // Runs before each test, so entries overwritten in one do not reach the next.
    void SetUp() override
    {
        m_palette.resize(256);
        // Four clear entries first; the rest a far-off colour the small sizes must not reach.
        const RGBQUAD first[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 200, 0}, {200, 0, 0, 0}};
        // RGBQUAD lists blue first, so {0, 0, 200, 0} is the red that the tests write as RGB(200,
        // 0, 0).
        for (int i = 0; i < 256; ++i)
            m_palette[size_t(i)] = i < 4 ? first[i] : RGBQUAD{10, 250, 10, 0};
    }
    std::vector<RGBQUAD> m_palette;
};

TEST_F(NearestPaletteColorTest, PicksTheClosestOfTheFirstCountEntries)
{
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, RGB(180, 20, 20), 4), RGB(200, 0, 0));
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, RGB(30, 30, 190), 4), RGB(0, 0, 200));
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, RGB(250, 240, 250), 4), RGB(255, 255, 255));
    // Entries past count do not take part, however close.
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, RGB(10, 250, 10), 2), RGB(0, 0, 0));
    // The first green entry is at index 4, so a count of 5 is the smallest that reaches it.
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, RGB(10, 250, 10), 5), RGB(10, 250, 10));
}

// Green starts at index 4, so modes with 2 or 4 entries miss it and black is the closest left,
// while 16 or 256 entries include it.
TEST_F(NearestPaletteColorTest, MinusOneTakesTheSizeOfTheMode)
{
    const COLORREF green = RGB(10, 250, 10);
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 5, green, -1), RGB(0, 0, 0));      // 2 entries
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 4, green, -1), RGB(0, 0, 0));      // 4 entries
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 3, green, -1), green);             // 16 entries
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, green, -1), green);             // 256 entries
}

TEST_F(NearestPaletteColorTest, TieGoesToTheFirstEntryAndNoEntriesGiveZero)
{
    m_palette[1] = m_palette[0] = RGBQUAD{0, 100, 0, 0};
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, RGB(0, 100, 0), 2), RGB(0, 100, 0));
    // Greens 90 and 110 are both 10 away from 100, and the lower index wins.
    m_palette[0] = RGBQUAD{0, 90, 0, 0};
    m_palette[1] = RGBQUAD{0, 110, 0, 0};
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, RGB(0, 100, 0), 2), RGB(0, 90, 0));
    // Zero is also the value of black, so the result alone does not tell "no entries" from a black
    // match.
    EXPECT_EQ(NearestPaletteColor(m_palette.data(), 1, RGB(1, 2, 3), 0), 0u);
    EXPECT_EQ(NearestPaletteColor(nullptr, 1, RGB(1, 2, 3), 4), 0u);
}

} // namespace

namespace {

TEST(GetKitBitmapPalette, FillsTheFirstEntriesAndClearsTheRest)
{
    KitBitmapHandle indexed{}, colour{};
    ASSERT_EQ(KitAllocateBitmap(&indexed, 2, 2, 8), 1);
    ASSERT_EQ(KitAllocateBitmap(&colour, 2, 2, 24), 1);
    const RGBQUAD own[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    ASSERT_EQ(KitSetBitmapColors(&indexed, 0, 3, own), 1);
    // Filled with another colour beforehand, so that cleared entries can be told from untouched
    // ones.
    std::vector<RGBQUAD> palette(256, RGBQUAD{50, 60, 70, 0});
    EXPECT_EQ(GetKitBitmapPalette(&indexed, palette.data(), 2), 1);
    EXPECT_EQ(palette[0], own[0]);
    EXPECT_EQ(palette[1], own[1]);
    // The bitmap has a colour at index 2, but the count of 2 stops before it. Clearing runs on to
    // index 255 whatever the count, so the caller's array needs 256 entries.
    EXPECT_EQ(palette[2], (RGBQUAD{0, 0, 0, 0}));
    EXPECT_EQ(palette[255], (RGBQUAD{0, 0, 0, 0}));
    EXPECT_EQ(GetKitBitmapPalette(nullptr, palette.data(), 2), -1);
    // A 24-bit bitmap has no palette and gets a different error code from a null one.
    EXPECT_EQ(GetKitBitmapPalette(&colour, palette.data(), 2), -27);
    KitFreeBitmap(&indexed);
    KitFreeBitmap(&colour);
}

} // namespace
