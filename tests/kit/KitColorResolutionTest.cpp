/*
 * Exercises KitChangeColorResolution, which turns a bitmap into one of another depth with a chosen
 * palette and dither. The tests paint a small source and reduce it into a second bitmap. They then
 * widen the result back to 24 bits and compare pixels, or read its palette and row indexes
 * directly. The parameterised tests run once for each entry of the dither table; the others pin
 * down kernels, palette entries, the nearest-entry search, refusals and alpha. A return of 1 means
 * success, and a successful call replaces the target, so one bitmap can serve several calls in a
 * row.
 */
#include "KitTestBitmaps.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using kittest::At;
using kittest::Bitmap;
using kittest::SamePixels;

namespace {

// The name becomes the suffix of the test's name, so it must be unique in the table and made of
// letters, digits or underscores, as GoogleTest demands.
struct Dither {
    const char* name;
    int flag;
};

const Dither kAllDithers[] = {
    {"None", KIT_CRF_NO_DITHERING},          {"Ordered", KIT_CRF_ORDERED_DITHERING},
    {"FloydStein", KIT_CRF_FLOYD_STEINBERG_DITHERING}, {"Stucki", KIT_CRF_STUCKI_DITHERING},
    {"Burkes", KIT_CRF_BURKES_DITHERING},    {"Sierra", KIT_CRF_SIERRA_DITHERING},
    {"StevensonArce", KIT_CRF_STEVENSON_ARCE_DITHERING}, {"Jarvis", KIT_CRF_JARVIS_DITHERING},
    {"Clustered", KIT_CRF_CLUSTERED_DITHERING},
};

std::string DitherName(const testing::TestParamInfo<Dither>& info) { return info.param.name; }

// Reads red alone, so the result is the mean grey only where red, green and blue are equal. The
// bitmap must not be empty, since the sum is divided by its pixel count.
double MeanGrey(const KitBitmapHandle& b)
{
    double sum = 0;
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x)
            sum += GetRValue(KitGetPixel(&b, x, y));
    return sum / (double(b.Width) * b.Height);
}

class KitEveryDither : public testing::TestWithParam<Dither> {};

// With just two colours in the source and two palette entries, both colours fit exactly and a
// dither has no rounding error to hide. The way back to 24 bits must therefore give the source
// pixel for pixel.
TEST_P(KitEveryDither, TwoColourImageKeepsBothColoursAtOneBit)
{
    Bitmap src(7, 5, 24), reduced, back;
    // Channel k counts blue, green, red. Pixels with an odd x + y become RGB(230, 10, 10) and the
    // others RGB(40, 40, 200), a chessboard in which no neighbour to the right or below shares a
    // pixel's colour.
    kittest::Paint(src.h, [](int x, int y, int k) { return (x + y) % 2 ? (k == 2 ? 230 : 10) : (k == 0 ? 200 : 40); });
    ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 1, KIT_CRF_OPTIMIZED_PALETTE | GetParam().flag,
                                       nullptr, 0),
              1);
    EXPECT_EQ(reduced->BitsPerPixel, 1);
    EXPECT_EQ(reduced->PaletteCount, 2);
    ASSERT_EQ(KitChangeColorResolution(reduced.get(), back.get(), 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0), 1);
    EXPECT_TRUE(SamePixels(back.h, src.h));
}

TEST_P(KitEveryDither, GreyRampReducedToGreyLevelsStaysCloseToItsMean)
{
    Bitmap src(64, 16, 24), reduced;
    // Columns run from 0 to 63 * 4 = 252, so the source mean is 126.
    kittest::Paint(src.h, [](int x, int, int) { return x * 4; });
    for (int bits : {1, 2, 4}) {
        ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), bits, GetParam().flag, nullptr, 0), 1);
        // The grey palettes are full: 2, 4 and 16 entries for 1, 2 and 4 bits. At 1 bit the only
        // levels are 0 and 255, which is why the mean gets the wider tolerance there.
        EXPECT_EQ(reduced->PaletteCount, 1 << bits);
        EXPECT_EQ(KitIsGreyscale(reduced.get()), 1);
        // Plain rounding keeps the mean of a ramp too; every dither must.
        EXPECT_NEAR(MeanGrey(reduced.h), MeanGrey(src.h), bits == 1 ? 6.0 : 3.0) << bits;
    }
}

INSTANTIATE_TEST_SUITE_P(Dithers, KitEveryDither, testing::ValuesIn(kAllDithers), DitherName);

// Error diffusion hands each pixel's rounding error on to its neighbours, so the share of white
// follows the grey: for 100 about 100 / 255, or 39 percent. Error pushed over the edges is lost,
// hence the tolerance of 4 levels on a 96 x 96 picture.
TEST(KitColorResolution, ErrorDiffusionConservesTheBrightnessOfFlatGreys)
{
    for (int flag : {KIT_CRF_FLOYD_STEINBERG_DITHERING, KIT_CRF_STUCKI_DITHERING, KIT_CRF_BURKES_DITHERING,
                     KIT_CRF_SIERRA_DITHERING, KIT_CRF_STEVENSON_ARCE_DITHERING, KIT_CRF_JARVIS_DITHERING})
        for (int grey : {40, 100, 128, 211}) {
            Bitmap src(96, 96, 8), reduced;
            ASSERT_EQ(KitFillBitmap(src.get(), RGB(grey, grey, grey)), 1);
            ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 1, flag, nullptr, 0), 1);
            // std::hex stays in force on the stream, so std::dec must come before the grey or it
            // would print in hex as well.
            EXPECT_NEAR(MeanGrey(reduced.h), grey, 4.0) << std::hex << flag << std::dec << " grey " << grey;
        }
}

// Flat grey 100 in 5 x 2 to black and white, worked out by hand from each
// kernel's weights and the rounding the header gives; 1 marks white.
TEST(KitColorResolution, EachDiffusionKernelSpreadsItsOwnWeights)
{
    // Floyd-Steinberg's first row: 100 turns black and passes 7/16 of its error on, so the second
    // pixel stands near 144 and turns white. Its negative error pulls the third down to about 51,
    // black; the fourth reaches about 122, still black, and the fifth about 154, white: 01001.
    // Stevenson-Arce gives nothing to the direct right neighbour, so its first row only climbs to
    // about 118 and stays black.
    const struct {
        int flag;
        const char* rows[2];
    } kCases[] = {
        {KIT_CRF_FLOYD_STEINBERG_DITHERING, {"01001", "01010"}},
        {KIT_CRF_STUCKI_DITHERING, {"00100", "01010"}},
        {KIT_CRF_BURKES_DITHERING, {"00100", "10010"}},
        {KIT_CRF_SIERRA_DITHERING, {"00100", "01001"}},
        {KIT_CRF_STEVENSON_ARCE_DITHERING, {"00000", "01100"}},
        {KIT_CRF_JARVIS_DITHERING, {"00010", "10100"}},
    };
    Bitmap src(5, 2, 24), reduced;
    ASSERT_EQ(KitFillBitmap(src.get(), RGB(100, 100, 100)), 1);
    for (const auto& c : kCases) {
        ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 1, c.flag, nullptr, 0), 1);
        for (int y = 0; y < 2; ++y) {
            std::string row;
            for (int x = 0; x < 5; ++x)
                row += GetRValue(KitGetPixel(reduced.get(), x, y)) == 255 ? '1' : '0';
            EXPECT_EQ(row, c.rows[y]) << std::hex << c.flag << std::dec << " row " << y;
        }
    }
}

TEST(KitColorResolution, OrderedDitherOfFlatGreyGivesTheExpectedShareOfWhite)
{
    // The 0.0 must stay a double: the list's type is deduced, and that works only if the pairs are
    // of one type.
    for (auto [grey, share] : {std::pair{64, 0.25}, std::pair{128, 0.5}, std::pair{192, 0.75}, std::pair{0, 0.0}}) {
        Bitmap src(16, 16, 24), reduced;
        ASSERT_EQ(KitFillBitmap(src.get(), RGB(grey, grey, grey)), 1);
        ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 1, KIT_CRF_ORDERED_DITHERING, nullptr, 0), 1);
        // Pixels are 0 or 255 here, so the mean divided by 255 is the share of white. The
        // tolerance of 1/64 allows 4 pixels out of 256; grey 64 is really 0.251.
        EXPECT_NEAR(MeanGrey(reduced.h) / 255.0, share, 1.0 / 64) << grey;
    }
}

TEST(KitColorResolution, OptimisedPaletteIsExactUpTo256Colours)
{
    Bitmap src(23, 11, 24), reduced, back;
    // Blue is the remainder itself, because k + 1 is 1 there, so different remainders give
    // different colours and there can be at most 251 of them. The two asserts below keep the test
    // meaningful if the pattern is changed.
    kittest::Paint(src.h, [](int x, int y, int k) { return ((x * 11 + y * 3) % 251) * (k + 1) % 256; });
    const int colours = KitColorCount(src.get());
    ASSERT_GT(colours, 200);
    ASSERT_LE(colours, 256);
    ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 8, KIT_CRF_OPTIMIZED_PALETTE, nullptr, 0), 1);
    // The palette holds just the colours in use and is not padded to 256.
    EXPECT_EQ(reduced->PaletteCount, colours);
    ASSERT_EQ(KitChangeColorResolution(reduced.get(), back.get(), 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0), 1);
    EXPECT_TRUE(SamePixels(back.h, src.h));
}

TEST(KitColorResolution, OptimisedPaletteOfManyColoursFitsAndStaysClose)
{
    Bitmap src(64, 64, 24), reduced, back;
    // Blue fixes x and green fixes y, so the 4096 pixels all differ and 16 entries can only
    // approximate them.
    kittest::Paint(src.h, [](int x, int y, int k) { return k == 0 ? x * 4 : k == 1 ? y * 4 : (x + y) * 2; });
    ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 4, KIT_CRF_OPTIMIZED_PALETTE, nullptr, 0), 1);
    EXPECT_EQ(reduced->PaletteCount, 16);
    ASSERT_EQ(KitChangeColorResolution(reduced.get(), back.get(), 24, 0, nullptr, 0), 1);
    // Sums the absolute difference over three channels of each pixel; dividing by 64 * 64 * 3
    // gives the mean error per channel.
    double error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int k = 0; k < 3; ++k)
                error += std::abs(At(back.h, x, y)[k] - At(src.h, x, y)[k]);
    EXPECT_LT(error / (64 * 64 * 3), 24.0);  // a fixed 16-colour palette is far worse on this ramp
}

TEST(KitColorResolution, NoPaletteFlagMeansGreyLevels)
{
    Bitmap src(5, 3, 24), reduced;
    kittest::Paint(src.h, [](int x, int y, int k) { return k == 2 ? x * 50 : y * 40 + k; });
    ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 8, 0, nullptr, 0), 1);
    EXPECT_EQ(reduced->PaletteCount, 256);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const BYTE* p = At(src.h, x, y);
            // The index is itself the grey level. The weights add up to 1000 and the 500 rounds to
            // nearest: at x = 1, y = 1 the pixel has red 50, green 41, blue 40, so (14950 + 24067
            // + 4560 + 500) / 1000 = 44.
            EXPECT_EQ(reduced->Row(y)[x], (299 * p[2] + 587 * p[1] + 114 * p[0] + 500) / 1000);
        }
    // A grey mask passes through unchanged.
    Bitmap mask(5, 3, 8), same;
    kittest::Paint(mask.h, kittest::Distinct);
    ASSERT_EQ(KitChangeColorResolution(mask.get(), same.get(), 8, KIT_CRF_BYTEORDER_BGR, nullptr, 0), 1);
    EXPECT_TRUE(SamePixels(same.h, mask.h));
}

TEST(KitColorResolution, PaletteKindsGiveTheirEntries)
{
    Bitmap src(4, 4, 24), reduced;
    kittest::Paint(src.h, kittest::Distinct);
    RGBQUAD e[256];
    ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 1, KIT_CRF_FIXED_PALETTE, nullptr, 0), 1);
    ASSERT_EQ(reduced->PaletteCount, 2);
    EXPECT_EQ(reduced->Palette[0], (RGBQUAD{0, 0, 0, 0}));
    EXPECT_EQ(reduced->Palette[1], (RGBQUAD{255, 255, 255, 0}));
    ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 8, KIT_CRF_WINDOWS_PALETTE, nullptr, 0), 1);
    ASSERT_EQ(reduced->PaletteCount, 256);
    EXPECT_EQ(reduced->Palette[0], (RGBQUAD{0, 0, 0, 0}));
    EXPECT_EQ(reduced->Palette[255], (RGBQUAD{255, 255, 255, 0}));
    ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 2, KIT_CRF_FIXED_PALETTE, nullptr, 0), 1);
    ASSERT_EQ(KitGetBitmapColors(reduced.get(), 0, 4, e), 1);
    EXPECT_EQ(reduced->PaletteCount, 4);
}

// Entries of each palette kind as the header writes them down.
TEST(KitColorResolution, PalettesHoldTheEntriesTheHeaderGives)
{
    // In the fixed 8-bit palette blue has 4 levels, so green steps every 4 entries and red every
    // 32. In the Windows palette ten static colours come first, the 6 x 6 x 6 cube fills 10 to 225
    // in steps of 51, the greys fill 226 to 245, and the other static colours start at 246.
    const struct {
        int bits, flags, index;
        RGBQUAD entry;  // blue, green, red
    } kCases[] = {
        {2, 0, 1, {85, 85, 85, 0}},                           // grey: (255 + 1) / 3
        {4, KIT_CRF_FIXED_PALETTE, 7, {192, 192, 192, 0}},    // the basic sixteen: 192 grey
        {4, KIT_CRF_FIXED_PALETTE, 9, {0, 0, 255, 0}},        // then full red
        {8, KIT_CRF_FIXED_PALETTE, 1, {85, 0, 0, 0}},         // 8 x 8 x 4, blue fastest
        {8, KIT_CRF_FIXED_PALETTE, 4, {0, 36, 0, 0}},         // green 1 of 8: 255 / 7
        {8, KIT_CRF_WINDOWS_PALETTE, 9, {240, 202, 166, 0}},  // the tenth static colour
        {8, KIT_CRF_WINDOWS_PALETTE, 11, {51, 0, 0, 0}},      // the cube, blue fastest
        {8, KIT_CRF_WINDOWS_PALETTE, 226, {12, 12, 12, 0}},   // the first of the twenty greys
        {8, KIT_CRF_WINDOWS_PALETTE, 246, {240, 251, 255, 0}},
    };
    // The source is left unpainted because none of these palettes depends on its pixels.
    Bitmap src(2, 2, 24), reduced;
    for (const auto& c : kCases) {
        ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), c.bits, c.flags, nullptr, 0), 1);
        EXPECT_EQ(reduced->Palette[c.index], c.entry) << c.bits << " bits, flags " << c.flags << ", " << c.index;
    }
}

TEST(KitColorResolution, UserPaletteSnapsToItsNearestEntries)
{
    // RGBQUAD starts with blue, so {0, 0, 255, 0} is red, while RGB() takes red first.
    const RGBQUAD palette[3] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};  // red, green, blue
    Bitmap src(3, 1, 24), reduced;
    const COLORREF colours[3] = {RGB(20, 200, 30), RGB(10, 10, 250), RGB(240, 20, 0)};
    for (int x = 0; x < 3; ++x)
        At(src.h, x, 0)[0] = GetBValue(colours[x]), At(src.h, x, 0)[1] = GetGValue(colours[x]),
        At(src.h, x, 0)[2] = GetRValue(colours[x]);
    // In place, as the writers convert their export bitmap.
    ASSERT_EQ(KitCopyBitmap(reduced.get(), src.get()), 1);
    // Source and target are the same handle. The count stays at the 3 entries given, although 4
    // bits could address 16. RGB(20, 200, 30) lies 400 + 3025 + 900 = 4325 from green and much
    // further from the other two.
    ASSERT_EQ(KitChangeColorResolution(reduced.get(), reduced.get(), 4, KIT_CRF_USER_PALETTE, palette, 3), 1);
    EXPECT_EQ(reduced->PaletteCount, 3);
    EXPECT_EQ(KitGetPixel(reduced.get(), 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(KitGetPixel(reduced.get(), 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(KitGetPixel(reduced.get(), 2, 0), RGB(255, 0, 0));
}

// The search by colour cells must give the full search's entry, the lower
// index on a tie, for any palette.
TEST(KitColorResolution, NearestEntryIsTheFullSearchsOnRandomPalettes)
{
    std::uint32_t seed = 2024;
    // A fixed seed and unsigned wrap-around make the same palettes and pixels on each run. The top
    // byte is taken because the low bits of such a generator repeat quickly.
    const auto next = [&seed] { return BYTE((seed = seed * 1664525u + 1013904223u) >> 24); };
    for (int count : {2, 7, 256}) {
        RGBQUAD palette[256];
        for (int i = 0; i < count; ++i)
            palette[i] = RGBQUAD{next(), next(), next(), 0};
        // With 7 colours entry 6 repeats entry 3, and with 256 entry 255 repeats entry 128.
        palette[count - 1] = palette[count / 2];  // a tie: the lower index wins
        Bitmap src(96, 64, 24), reduced;
        kittest::Paint(src.h, [&](int, int, int) { return next(); });
        ASSERT_EQ(KitChangeColorResolution(src.get(), reduced.get(), 8, KIT_CRF_USER_PALETTE, palette, count), 1);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) {
                const BYTE* p = At(src.h, x, y);
                // The start value lies above the largest possible distance, 3 * 255 * 255 =
                // 195075, so the first entry is always taken.
                int best = 0, bestDistance = 1 << 30;
                for (int i = 0; i < count; ++i) {
                    const int db = p[0] - palette[i].rgbBlue, dg = p[1] - palette[i].rgbGreen,
                              dr = p[2] - palette[i].rgbRed;
                    // The strict comparison keeps the earlier entry on equal distance; with <= the
                    // later one would win and the tie rule would not be tested.
                    if (db * db + dg * dg + dr * dr < bestDistance) {
                        bestDistance = db * db + dg * dg + dr * dr;
                        best = i;
                    }
                }
                ASSERT_EQ(reduced->Row(y)[x], best) << count << " colours at " << x << ", " << y;
            }
    }
}

// Bad depth, missing user palette and bad flags count as argument errors; an unallocated source or
// a null target counts as a bitmap error. The same target goes through the failing calls, so its
// size and depth at the end show that none of them touched it.
TEST(KitColorResolution, RefusesBadRequestsAndLeavesTheTargetAlone)
{
    Bitmap src(4, 4, 24), dst(2, 2, 8), unallocated;
    EXPECT_EQ(KitChangeColorResolution(src.get(), dst.get(), 3, 0, nullptr, 0), KIT_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(KitChangeColorResolution(src.get(), dst.get(), 8, KIT_CRF_USER_PALETTE, nullptr, 16),
              KIT_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(KitChangeColorResolution(src.get(), dst.get(), 8, 0x90000, nullptr, 0), KIT_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(KitChangeColorResolution(unallocated.get(), dst.get(), 8, 0, nullptr, 0), KIT_ERROR_BAD_BITMAP);
    EXPECT_EQ(KitChangeColorResolution(src.get(), nullptr, 8, 0, nullptr, 0), KIT_ERROR_BAD_BITMAP);
    EXPECT_EQ(dst->Width, 2);
    EXPECT_EQ(dst->BitsPerPixel, 8);
}

TEST(KitColorResolution, WideningKeepsAlphaOfA32BitSource)
{
    Bitmap src(3, 2, 32), wide;
    kittest::Paint(src.h, kittest::Distinct);
    ASSERT_EQ(KitChangeColorResolution(src.get(), wide.get(), 32, 0, nullptr, 0), 1);
    EXPECT_TRUE(SamePixels(wide.h, src.h));
    // Going to 24 bits drops the alpha, so only the colour can be compared. The target still holds
    // the 32-bit result and must be replaced.
    ASSERT_EQ(KitChangeColorResolution(src.get(), wide.get(), 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0), 1);
    EXPECT_EQ(KitGetPixel(wide.get(), 2, 1), KitGetPixel(src.get(), 2, 1));
}

} // namespace
