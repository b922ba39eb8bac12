/*
 * Pins the return codes and pixel results of the kit's bitmap calls on small bitmaps whose
 * contents can be worked out by hand. The calls answer 1 for success and an error code for a
 * missing bitmap or bad argument, and the tests check both, along with what a refused call leaves
 * behind. Most results are read back through KitGetPixel, which turns the supported depths into a
 * colour, so its own behaviour underlies many of the other checks.
 */
#include "KitTestBitmaps.h"

#include "kit/KitBitmapOps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

using kittest::At;
using kittest::Bitmap;
using kittest::SamePixels;

namespace {

// A const handle's pixels are read-only.
static_assert(std::is_same_v<decltype(std::declval<const KitBitmapHandle&>().Row(0)), const BYTE*>);
static_assert(std::is_same_v<decltype(std::declval<const KitBitmapHandle&>().Bits()), const BYTE*>);
// A handle that is not const still gives writable pixels.
static_assert(std::is_same_v<decltype(std::declval<KitBitmapHandle&>().Row(0)), BYTE*>);
// A copy of a const handle would hand out its pixels writable.
static_assert(!std::is_constructible_v<KitBitmapHandle, const KitBitmapHandle&>);
static_assert(!std::is_assignable_v<KitBitmapHandle&, const KitBitmapHandle&>);

TEST(KitBitmapOps, EveryCallRefusesAMissingOrUnallocatedBitmap)
{
    // A Bitmap made without a size holds an unallocated handle. The others are valid, so the
    // tested handle is the only reason a call can fail.
    Bitmap unallocated, other(2, 2, 24), alpha(2, 2, 8);
    RGBQUAD colours[2];
    // Wraps calls of different signatures into one shape so that a single loop can try both bad
    // handles. The two-bitmap copy of pixel data appears twice, once for each side.
    const std::function<int(KitBitmapHandle*)> calls[] = {
        [&](KitBitmapHandle* b) { return KitCopyBitmap(other.get(), b); },
        [&](KitBitmapHandle* b) { return KitCopyBitmapRect(other.get(), b, 0, 0, 1, 1); },
        [&](KitBitmapHandle* b) { return KitCopyBitmapData(b, other.get()); },
        [&](KitBitmapHandle* b) { return KitCopyBitmapData(other.get(), b); },
        [](KitBitmapHandle* b) { return KitFillBitmap(b, 0); },
        [](KitBitmapHandle* b) { return KitFlipBitmap(b); },
        [](KitBitmapHandle* b) { return KitMirrorBitmap(b); },
        [&](KitBitmapHandle* b) { return KitGetBitmapColors(b, 0, 2, colours); },
        [&](KitBitmapHandle* b) { return KitSetBitmapColors(b, 0, 2, colours); },
        [](KitBitmapHandle* b) { return KitIsGreyscale(b); },
        [](KitBitmapHandle* b) { return KitFixViewPerspective(b); },
        [&](KitBitmapHandle* b) { return KitGetBitmapAlpha(b, alpha.get()); },
        [&](KitBitmapHandle* b) { return KitSetBitmapAlpha(b, alpha.get()); },
        [](KitBitmapHandle* b) { return KitInvertBitmap(b); },
        [](KitBitmapHandle* b) { return KitColorCount(b); },
        [](KitBitmapHandle* b) { return KitLockBitmap(b); },
        [](KitBitmapHandle* b) { return KitUnlockBitmap(b); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        EXPECT_EQ(calls[i](nullptr), KIT_ERROR_BAD_BITMAP) << i;
        EXPECT_EQ(calls[i](unallocated.get()), KIT_ERROR_BAD_BITMAP) << i;
    }
    // KitGetPixel returns a colour and not a status, so it has its own failure value and stays out
    // of the table.
    EXPECT_EQ(KitGetPixel(unallocated.get(), 0, 0), KIT_NO_PIXEL);
    EXPECT_EQ(other->Width, 2);  // untouched by the failed copies
}

TEST(KitBitmapOps, FillSetsEveryPixelByDepth)
{
    struct Case {
        int bits;
        COLORREF colour;
        COLORREF read;  // what KitGetPixel answers afterwards
    };
    // Below 24 bits the low byte of the colour, its red part, is what counts. At 4 bits RGB(3, 0,
    // 0) stores index 3, which without a palette reads as grey 3 * 17 = 51.
    const Case cases[] = {
        {8, RGB(255, 255, 255), RGB(255, 255, 255)},  // white on a mask is 255
        {8, RGB(7, 200, 100), RGB(7, 7, 7)},          // the low byte
        {24, RGB(1, 2, 3), RGB(1, 2, 3)},
        {32, RGB(9, 8, 7), RGB(9, 8, 7)},
        {1, RGB(255, 255, 255), RGB(255, 255, 255)},
        {4, RGB(3, 0, 0), RGB(51, 51, 51)},
    };
    for (const Case& c : cases) {
        Bitmap b(5, 3, c.bits);
        ASSERT_EQ(KitFillBitmap(b.get(), c.colour), 1);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                ASSERT_EQ(KitGetPixel(b.get(), x, y), c.read) << c.bits << " bits at " << x;
            }
    }
    // Depth 0 behaves like an 8-bit mask: one byte per pixel, and white stores 255.
    Bitmap mask(3, 1, 0);
    ASSERT_EQ(KitFillBitmap(mask.get(), RGB(255, 255, 255)), 1);
    EXPECT_EQ(mask->Row(0)[2], 255);
}

TEST(KitBitmapOps, CopyRectClipsToTheSource)
{
    struct Case {
        int left, top, width, height;
        int result, x, y, w, h;  // the part copied
    };
    // The second case asks for columns -2 to 1 and rows 3 to 11 of a 5 x 5 source; clipping leaves
    // columns 0 to 1 and rows 3 to 4, so 2 x 2 at (0, 3). The fifth ends exactly where the source
    // begins, so nothing overlaps and the call is refused.
    const Case cases[] = {
        {1, 1, 3, 2, 1, 1, 1, 3, 2},
        {-2, 3, 4, 9, 1, 0, 3, 2, 2},
        {4, 0, 10, 1, 1, 4, 0, 1, 1},
        {5, 0, 2, 2, KIT_ERROR_BAD_ARGUMENT, 0, 0, 0, 0},
        {-3, -3, 3, 3, KIT_ERROR_BAD_ARGUMENT, 0, 0, 0, 0},
        {0, 0, 0, 3, KIT_ERROR_BAD_ARGUMENT, 0, 0, 0, 0},
    };
    // At 1 bit a copy that starts at column 1 or 4 begins inside a byte, so the bits must be
    // shifted and cannot be copied bytewise.
    for (int bits : {24, 8, 1}) {
        Bitmap src(5, 5, bits);
        if (bits == 1)
            for (int y = 0; y < 5; ++y)
                src->Row(y)[0] = BYTE(0x5A << (y % 2));
        else
            kittest::Paint(src.h, kittest::Distinct);
        for (const Case& c : cases) {
            Bitmap part;
            ASSERT_EQ(KitCopyBitmapRect(part.get(), src.get(), c.left, c.top, c.width, c.height), c.result);
            if (c.result != 1) {
                // A refused copy leaves the target unallocated.
                EXPECT_FALSE(part->Allocated);
                continue;
            }
            ASSERT_EQ(part->Width, c.w);
            ASSERT_EQ(part->Height, c.h);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    ASSERT_EQ(KitGetPixel(part.get(), x, y), KitGetPixel(src.get(), c.x + x, c.y + y)) << bits;
                }
        }
    }
}

TEST(KitBitmapOps, CopiesCarryPixelsAndPalette)
{
    Bitmap src(3, 2, 8), copy, data(3, 2, 8), wrong(2, 3, 8);
    kittest::Paint(src.h, kittest::Distinct);
    const RGBQUAD red{0, 0, 255, 0};
    // Setting entry 1 alone also brings entry 0 into being, hence the count of 2 below.
    ASSERT_EQ(KitSetBitmapColors(src.get(), 1, 1, &red), 1);
    src->ViewPerspective = 1;
    ASSERT_EQ(KitCopyBitmap(copy.get(), src.get()), 1);
    EXPECT_TRUE(SamePixels(copy.h, src.h));
    EXPECT_EQ(copy->PaletteCount, 2);
    EXPECT_EQ(copy->Palette[1], red);
    EXPECT_EQ(copy->ViewPerspective, 1);
    // The copy has its own storage, so either bitmap can be changed or freed without the other.
    EXPECT_NE(copy->Bits(), src->Bits());

    // Unlike KitCopyBitmap, this call writes into the target's existing storage, so the pointer
    // must stay the same and the sizes must match. A 2 x 3 target is refused for a 3 x 2 source,
    // although both have 6 pixels.
    BYTE* storage = data->Bits();
    ASSERT_EQ(KitCopyBitmapData(data.get(), src.get()), 1);
    EXPECT_EQ(data->Bits(), storage);
    EXPECT_TRUE(SamePixels(data.h, src.h));
    EXPECT_EQ(KitCopyBitmapData(wrong.get(), src.get()), KIT_ERROR_BAD_ARGUMENT);
    // Copying a bitmap onto itself is refused.
    EXPECT_EQ(KitCopyBitmap(src.get(), src.get()), KIT_ERROR_BAD_BITMAP);
}

TEST(KitBitmapOps, PixelsAndPalettes)
{
    Bitmap colour(2, 2, 24), mask(2, 2, 8), indexed(9, 1, 4);
    // Pixel bytes lie in the order blue, green, red, so 3, 2, 1 reads back as RGB(1, 2, 3).
    At(colour.h, 1, 0)[0] = 3, At(colour.h, 1, 0)[1] = 2, At(colour.h, 1, 0)[2] = 1;
    mask->Row(1)[0] = 77;
    EXPECT_EQ(KitGetPixel(colour.get(), 1, 0), RGB(1, 2, 3));
    EXPECT_EQ(KitGetPixel(mask.get(), 0, 1), RGB(77, 77, 77));
    // One step outside each of the four edges.
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        EXPECT_EQ(KitGetPixel(colour.get(), x, y), KIT_NO_PIXEL);
    }

    RGBQUAD entries[16];
    ASSERT_EQ(KitGetBitmapColors(indexed.get(), 0, 16, entries), 1);
    EXPECT_EQ(entries[15], (RGBQUAD{255, 255, 255, 0}));  // no palette: grey levels
    const RGBQUAD set[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    // Writing entries 3 and 4 creates a palette of 5. Entries 0 to 2 were not given and must keep
    // their grey levels, so entry 2 is 2 * 17 = 34.
    ASSERT_EQ(KitSetBitmapColors(indexed.get(), 3, 2, set), 1);
    ASSERT_EQ(KitGetBitmapColors(indexed.get(), 0, 16, entries), 1);
    EXPECT_EQ(entries[2], (RGBQUAD{34, 34, 34, 0}));  // kept what it stood for
    EXPECT_EQ(entries[4], set[1]);
    EXPECT_EQ(indexed->PaletteCount, 5);
    // Entries 10 to 16 would pass the last index of a 4-bit palette, 15.
    EXPECT_EQ(KitGetBitmapColors(indexed.get(), 10, 7, entries), KIT_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(KitGetBitmapColors(indexed.get(), -1, 2, entries), KIT_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(KitGetBitmapColors(colour.get(), 0, 1, entries), KIT_ERROR_BAD_BITMAP);
    indexed->Row(0)[4] = 0x40;  // pixel 8 is index 4
    // Entry 4 is stored as blue 40, green 50, red 60, so the colour comes out as RGB(60, 50, 40).
    EXPECT_EQ(KitGetPixel(indexed.get(), 8, 0), RGB(60, 50, 40));
}

TEST(KitBitmapOps, GreyscaleTestAndColourCount)
{
    Bitmap grey(5, 3, 24), mask(4, 4, 8);
    // Ignores the channel, so the three bytes are equal, and the 15 pixels get 15 different
    // levels.
    kittest::Paint(grey.h, [](int x, int y, int) { return x * 40 + y; });
    EXPECT_EQ(KitIsGreyscale(grey.get()), 1);
    EXPECT_EQ(KitColorCount(grey.get()), 15);
    EXPECT_EQ(KitIsGreyscale(mask.get()), 1);
    EXPECT_EQ(KitColorCount(mask.get()), 1);
    // Turns the green of one pixel from 162 to 163. That pixel is no longer grey, but it is still
    // unlike the other 14, so the count stays.
    At(grey.h, 4, 2)[1] ^= 1;
    EXPECT_EQ(KitIsGreyscale(grey.get()), 0);
    EXPECT_EQ(KitColorCount(grey.get()), 15);
    At(grey.h, 4, 2)[1] = 0;
    EXPECT_EQ(KitColorCount(grey.get()), 15);

    const RGBQUAD tinted{0, 0, 200, 0};
    // The mask's pixels are index 0, so tinting that entry alone makes the picture coloured.
    ASSERT_EQ(KitSetBitmapColors(mask.get(), 0, 1, &tinted), 1);
    EXPECT_EQ(KitIsGreyscale(mask.get()), 0);
    Bitmap empty(0, 0, 24);
    EXPECT_EQ(KitColorCount(empty.get()), 0);
}

TEST(KitBitmapOps, AlphaGoesOutToAMaskAndBackIn)
{
    Bitmap image(3, 2, 24), alpha(3, 2, 8), out, small(2, 2, 8);
    kittest::Paint(image.h, kittest::Distinct);
    kittest::Paint(alpha.h, [](int x, int y, int) { return 250 - x * 60 - y * 7; });
    Bitmap original;
    ASSERT_EQ(KitCopyBitmap(original.get(), image.get()), 1);
    EXPECT_EQ(KitGetBitmapAlpha(image.get(), out.get()), KIT_ERROR_BAD_BITMAP);  // 24 bits hold no alpha
    // Storing alpha widens the image from 24 to 32 bits in place; the colours must survive, which
    // the loop checks on row 1 against the earlier copy.
    ASSERT_EQ(KitSetBitmapAlpha(image.get(), alpha.get()), 1);
    EXPECT_EQ(image->BitsPerPixel, 32);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(KitGetPixel(image.get(), x, 1), KitGetPixel(original.get(), x, 1));
    }
    ASSERT_EQ(KitGetBitmapAlpha(image.get(), out.get()), 1);
    EXPECT_TRUE(SamePixels(out.h, alpha.h));
    EXPECT_EQ(KitSetBitmapAlpha(image.get(), small.get()), KIT_ERROR_BAD_ARGUMENT);
}

TEST(KitBitmapOps, InvertComplementsValuesAndKeepsAlpha)
{
    Bitmap mask(5, 1, 8), rgba(2, 1, 32);
    kittest::Paint(mask.h, [](int x, int, int) { return x * 60; });
    ASSERT_EQ(KitInvertBitmap(mask.get()), 1);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(mask->Row(0)[x], 255 - x * 60);
    }
    // The bytes of a pixel are 0, 50, 100, 150. The first three are complemented, giving 255, 205,
    // 155, while the fourth, alpha, stays 150.
    kittest::Paint(rgba.h, [](int, int, int k) { return k * 50; });
    ASSERT_EQ(KitInvertBitmap(rgba.get()), 1);
    EXPECT_EQ(rgba->Row(0)[0], 255);
    EXPECT_EQ(rgba->Row(0)[2], 155);
    EXPECT_EQ(rgba->Row(0)[3], 150);
}

TEST(KitBitmapOps, ViewPerspectiveIsNormalisedOnce)
{
    Bitmap b(1, 3, 8);
    kittest::Paint(b.h, [](int, int y, int) { return y + 1; });
    b->ViewPerspective = 1;
    // Reverses the rows and clears the flag. Without the clearing, the second call would turn the
    // picture back and the top row would be 1 again.
    ASSERT_EQ(KitFixViewPerspective(b.get()), 1);
    EXPECT_EQ(b->Row(0)[0], 3);
    EXPECT_EQ(b->ViewPerspective, 0);
    ASSERT_EQ(KitFixViewPerspective(b.get()), 1);
    EXPECT_EQ(b->Row(0)[0], 3);
}

} // namespace
