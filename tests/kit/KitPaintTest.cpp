/*
 * Draws through device contexts that write into bitmap memory, then reads the pixels back to check
 * painting, clipping, raster operations and painting in bands of rows. The KitPaintBitmapTest
 * fixture prepares a small source, a grey target and a context on that target, so a test only has
 * to paint and compare. Separate tests cover the display mode word and the trip of an image
 * through the clipboard. Those two touch state outside the test's own bitmaps: the display mode is
 * put back at the end, while the clipboard is overwritten.
 */
#include "KitTestBitmaps.h"

#include "kit/KitBitmapDC.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitClipboard.h"
#include "kit/KitPaint.h"
#include "platform/Gdi.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using kittest::At;
using kittest::Bitmap;
using kittest::SamePixels;

namespace {

// Lets unique_ptr give the context back through KitDeleteBitmapDC instead of a plain delete, also
// when an ASSERT leaves the test early.
struct DCDeleter {
    void operator()(CDC* dc) const { KitDeleteBitmapDC(dc); }
};
using BitmapDC = std::unique_ptr<CDC, DCDeleter>;

TEST(KitBitmapDC, DrawsStraightIntoTheRows)
{
    // Nine pixels at one bit each need a second byte per row, which the last check relies on.
    Bitmap colour(5, 3, 24), mask(5, 3, 8), mono(9, 2, 1);
    {
        // The inner scope deletes the context before the rows are read, so the checks see what
        // stays in the bitmap.
        BitmapDC dc(KitCreateBitmapDC(colour.get()));
        ASSERT_TRUE(dc);
        // Covers x 1 to 3 and y 1 to 2. (3, 2) is therefore the last pixel inside, (4, 2) the
        // first one to its right, and (1, 0) lies just above.
        dc->FillSolidRect(1, 1, 3, 2, RGB(10, 20, 30));
    }
    EXPECT_EQ(KitGetPixel(colour.get(), 3, 2), RGB(10, 20, 30));
    EXPECT_EQ(KitGetPixel(colour.get(), 4, 2), RGB(0, 0, 0));
    EXPECT_EQ(KitGetPixel(colour.get(), 1, 0), RGB(0, 0, 0));
    {
        BitmapDC dc(KitCreateBitmapDC(mask.get()));
        ASSERT_TRUE(dc);
        dc->FillSolidRect(0, 0, 5, 3, RGB(200, 0, 0));  // the low byte is the value
    }
    EXPECT_EQ(mask->Row(2)[4], 200);
    {
        BitmapDC dc(KitCreateBitmapDC(mono.get()));
        ASSERT_TRUE(dc);
        dc->SetPixel(8, 1, RGB(255, 255, 255));
    }
    // Pixel 8 is the first pixel of byte 1, and the leftmost pixel is the highest bit.
    EXPECT_EQ(mono->Row(1)[1], 0x80);
}

TEST(KitBitmapDC, RefusesWhatItCannotWrap)
{
    Bitmap unallocated, rgba(2, 2, 32), empty(0, 0, 24);
    EXPECT_EQ(KitCreateBitmapDC(nullptr), nullptr);
    EXPECT_EQ(KitCreateBitmapDC(unallocated.get()), nullptr);
    EXPECT_EQ(KitCreateBitmapDC(rgba.get()), nullptr);
    BitmapDC dc(KitCreateBitmapDC(empty.get()));
    ASSERT_TRUE(dc);
    dc->FillSolidRect(0, 0, 3, 3, RGB(1, 1, 1));  // nothing to draw on, and no harm
    // unique_ptr does not call its deleter for a null pointer, so null has to be passed here
    // directly.
    KitDeleteBitmapDC(nullptr);
}

class KitPaintBitmapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // 2 x 2 source of four colours, painted into a 4 x 4 target twice its size.
        const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)};
        for (int i = 0; i < 4; ++i) {
            // i counts along the rows: 0 and 1 are the top row, 2 is (0, 1) and 3 is (1, 1).
            BYTE* p = At(source.h, i % 2, i / 2);
            // Pixels are stored blue first while COLORREF has red lowest, so the channels are
            // moved one by one.
            p[0] = GetBValue(colours[i]), p[1] = GetGValue(colours[i]), p[2] = GetRValue(colours[i]);
        }
        // This grey is none of the source colours, so a pixel still showing it has not been
        // painted.
        ASSERT_EQ(KitFillBitmap(target.get(), RGB(100, 100, 100)), 1);
        dc.reset(KitCreateBitmapDC(target.get()));
        ASSERT_TRUE(dc);
    }

    // What target holds at (x, y) when the whole source is painted over it.
    COLORREF Scaled(int x, int y) { return KitGetPixel(source.get(), x / 2, y / 2); }

    Bitmap source{2, 2, 24}, target{4, 4, 24};
    // Declared after the bitmaps and so destroyed before them: the context must be gone before the
    // rows it draws into are freed.
    BitmapDC dc;
    const RECT whole{0, 0, 2, 2}, big{0, 0, 4, 4};
};

TEST_F(KitPaintBitmapTest, ScalesToTheNearestPixel)
{
    // Each source pixel becomes a 2 x 2 block; target (3, 1), for example, shows source (1, 0),
    // which is green.
    ASSERT_EQ(KitPaintBitmap(dc.get(), source.get(), &whole, nullptr, &big, nullptr, SRCCOPY), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(KitGetPixel(target.get(), x, y), Scaled(x, y)) << x << "," << y;
        }
}

TEST_F(KitPaintBitmapTest, BothClipsLimitWhatChanges)
{
    // The first clip is in source coordinates, the second in target coordinates. Source column 1
    // scales to target x 2 and 3, and the second clip keeps only row 0, so just (2, 0) and (3, 0)
    // change.
    const RECT rightColumn{1, 0, 2, 2}, topRows{0, 0, 4, 1};
    ASSERT_EQ(KitPaintBitmap(dc.get(), source.get(), &whole, &rightColumn, &big, &topRows, SRCCOPY), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(KitGetPixel(target.get(), x, y), x >= 2 && y < 1 ? Scaled(x, y) : RGB(100, 100, 100))
                << x << "," << y;
}

TEST_F(KitPaintBitmapTest, RasterOperationsMixWithTheTarget)
{
    // SRCINVERT combines source and target by exclusive or, channel by channel: 255 ^ 100 = 155, 0
    // ^ 100 = 100 and 9 ^ 100 = 109.
    ASSERT_EQ(KitPaintBitmap(dc.get(), source.get(), &whole, nullptr, &big, nullptr, SRCINVERT), 1);
    EXPECT_EQ(KitGetPixel(target.get(), 0, 0), RGB(255 ^ 100, 100, 100));
    EXPECT_EQ(KitGetPixel(target.get(), 3, 3), RGB(9 ^ 100, 9 ^ 100, 9 ^ 100));
}

TEST_F(KitPaintBitmapTest, IndexedBitmapsPaintInTheirPaletteColours)
{
    Bitmap indexed(2, 2, 8);
    // RGBQUAD lists blue, green, red, so this is RGB(0, 128, 128). Only entry 1 is set; the other
    // pixels stay at index 0 and are expected to paint black.
    const RGBQUAD teal{128, 128, 0, 0};
    ASSERT_EQ(KitSetBitmapColors(indexed.get(), 1, 1, &teal), 1);
    indexed->Row(1)[1] = 1;
    ASSERT_EQ(KitPaintBitmap(dc.get(), indexed.get(), &whole, nullptr, &big, nullptr, SRCCOPY), 1);
    EXPECT_EQ(KitGetPixel(target.get(), 3, 3), RGB(0, 128, 128));
    EXPECT_EQ(KitGetPixel(target.get(), 0, 0), RGB(0, 0, 0));
}

TEST_F(KitPaintBitmapTest, BandsOfRowsBuildTheWholePicture)
{
    // Row 0 as a band, then row 1 delivered bottom first (a band of one row).
    ASSERT_EQ(KitPaintBitmapRows(dc.get(), source.get(), &whole, &big, SRCCOPY, source->Row(0), 0, 1), 1);
    // Source row 0 fills target rows 0 and 1 only, so row 2 must still be grey after the first
    // band.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(KitGetPixel(target.get(), x, 2), RGB(100, 100, 100));
    }
    ASSERT_EQ(KitPaintBitmapRows(dc.get(), source.get(), &whole, &big, SRCCOPY, source->Row(1), 1, -1), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(KitGetPixel(target.get(), x, y), Scaled(x, y)) << x << "," << y;
        }
}

TEST_F(KitPaintBitmapTest, BottomFirstBandsAreTurnedTheRightWayUp)
{
    Bitmap tall(1, 3, 8);
    // The rows hold 10, 20, 30 and the flipped copy 30, 20, 10. The count of -3 says that the rows
    // arrive bottom first, so painting must restore 10, 20, 30.
    kittest::Paint(tall.h, [](int, int y, int) { return 10 * (y + 1); });
    Bitmap flipped;
    ASSERT_EQ(KitCopyBitmap(flipped.get(), tall.get()), 1);
    ASSERT_EQ(KitFlipBitmap(flipped.get()), 1);
    Bitmap out(1, 3, 8);
    BitmapDC outDC(KitCreateBitmapDC(out.get()));
    const RECT r{0, 0, 1, 3};
    ASSERT_EQ(KitPaintBitmapRows(outDC.get(), tall.get(), &r, &r, SRCCOPY, flipped->Row(0), 0, -3), 1);
    EXPECT_TRUE(SamePixels(out.h, tall.h));
}

TEST_F(KitPaintBitmapTest, RefusesMissingArguments)
{
    Bitmap unallocated;
    // A missing context is reported like a bad bitmap; missing rectangles or row data give
    // KIT_ERROR_BAD_ARGUMENT.
    EXPECT_EQ(KitPaintBitmap(nullptr, source.get(), &whole, nullptr, &big, nullptr, SRCCOPY), KIT_ERROR_BAD_BITMAP);
    EXPECT_EQ(KitPaintBitmap(dc.get(), unallocated.get(), &whole, nullptr, &big, nullptr, SRCCOPY),
              KIT_ERROR_BAD_BITMAP);
    EXPECT_EQ(KitPaintBitmap(dc.get(), source.get(), nullptr, nullptr, &big, nullptr, SRCCOPY), KIT_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(KitPaintBitmapRows(dc.get(), source.get(), &whole, &big, SRCCOPY, nullptr, 0, 1), KIT_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(KitCreatePaintPalette(dc.get(), source.get()), 0u);
}

TEST(KitDisplayMode, PairsSetMaskedBitsAndTheOldWordRestores)
{
    // The mode outlives the test, so it is saved here and written back at the end.
    const UINT before = KitGetDisplayMode();
    const UINT pairs[][2] = {{8, 8}, {4, 4}, {1, 1}, {0x40, 0}, {0x10, 0x10}, {0x80, 0x80}};
    for (const auto& p : pairs)
        KitSetDisplayMode(p[0], p[1]);
    // 0xDD is the union of the masks above and 0x9D the union of their values; the difference is
    // 0x40, which was set to 0.
    EXPECT_EQ(KitGetDisplayMode() & 0xDD, 0x9Du);
    // The call returns the word from before the change, in which 0x40 was still clear.
    EXPECT_EQ(KitSetDisplayMode(0x40, 0x40) & 0x40, 0u);
    EXPECT_NE(KitGetDisplayMode() & 0x40, 0u);
    // A mask of all ones replaces the whole word, not just the bits touched above.
    KitSetDisplayMode(~0u, before);
    EXPECT_EQ(KitGetDisplayMode(), before);
}

TEST(KitClipboard, CopyAndPasteGiveBackPixelsTransparencyAndResolution)
{
    Bitmap image(5, 3, 24), transparency(5, 3, 8), pasted, alpha;
    kittest::Paint(image.h, kittest::Distinct);
    // The values run from 0 to 4 * 60 + 2 = 242, so they fit a byte and no two pixels share one.
    kittest::Paint(transparency.h, [](int x, int y, int) { return x * 60 + y; });
    ASSERT_EQ(KitSetBitmapAlpha(image.get(), transparency.get()), 1);
    // Different values for the two axes, so that swapping them would show.
    image->XResolution = 300;
    image->YResolution = 150;
    ASSERT_EQ(KitCopyToClipboard(image.get()), 1);
    EXPECT_TRUE(KitClipboardHasImage());
    // Other programs see ordinary alpha: 0 transparency is opaque.
    EXPECT_EQ(qAlpha(QGuiApplication::clipboard()->image().pixel(0, 0)), 255);

    ASSERT_EQ(KitPasteFromClipboard(pasted.get()), 1);
    EXPECT_TRUE(SamePixels(pasted.h, image.h));
    EXPECT_EQ(pasted->XResolution, 300);
    EXPECT_EQ(pasted->YResolution, 150);
    ASSERT_EQ(KitGetBitmapAlpha(pasted.get(), alpha.get()), 1);
    EXPECT_TRUE(SamePixels(alpha.h, transparency.h));
}

TEST(KitClipboard, ForeignImagesPasteOpaqueAndAnEmptyClipboardFails)
{
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(1, 2, 3));
    QGuiApplication::clipboard()->setImage(opaque);
    Bitmap pasted;
    ASSERT_EQ(KitPasteFromClipboard(pasted.get()), 1);
    EXPECT_EQ(KitGetPixel(pasted.get(), 1, 0), RGB(1, 2, 3));
    // The fourth byte holds transparency, not alpha, so an opaque pixel has 0 here where Qt would
    // say 255.
    EXPECT_EQ(At(pasted.h, 1, 0)[3], 0);  // no transparency

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(KitClipboardHasImage());
    EXPECT_EQ(KitPasteFromClipboard(pasted.get()), KIT_ERROR_NO_IMAGE);
    EXPECT_EQ(pasted->Width, 2);  // kept on failure
    EXPECT_EQ(KitCopyToClipboard(nullptr), KIT_ERROR_BAD_BITMAP);
}

} // namespace
