/*
 * Checks how the preview composes an image and a mask over a checkerboard, and how zoom, centring
 * and panning map the canvas to the window. Create places the preview in the owner window, after
 * which DisplayPixel reads the composed copy directly, with no painting involved. Tests that read
 * the back buffer or drag with the mouse show the owner and wait for it to be exposed first.
 * Bitmaps must be filled before Create, which composes from them.
 */
#include "SaveDialogTestSupport.h"

#include "model/dialogs/CPreviewWnd.h"
#include "model/dialogs/PreviewComposition.h"
#include "platform/SysColors.h"

#include <QTest>
#include <QWidget>

using namespace savedlgtest;

namespace {

// An owner window with a preview over a placeholder at (0, 0).
class PreviewFixture : public testing::Test {
protected:
    // place gives the image's rectangle on the canvas, with right and bottom exclusive. A failed
    // ASSERT leaves only this function, not the test that called it.
    void Create(KitBitmapHandle* image, KitBitmapHandle* mask, int clientWidth, int clientHeight, RECT place,
                int canvasWidth, int canvasHeight, int opacity = 100)
    {
        owner.resize(clientWidth + 20, clientHeight + 20);
        const RECT rect{0, 0, clientWidth, clientHeight};
        ASSERT_TRUE(preview->Create(image, mask, &rect, &owner, 1537, place.left, place.top, place.right,
                                    place.bottom, canvasWidth, canvasHeight, opacity));
    }
    // x and y are canvas pixels, not screen pixels: the checker test reads x = 128 in a client
    // only 100 wide. The copy has 3 bytes per pixel and must be allocated.
    const BYTE* DisplayPixel(int x, int y) const { return preview->GetDisplayCopy().Row(y) + 3 * x; }

    QWidget owner;
    CPreviewWnd* preview = new CPreviewWnd;  // the owner deletes it
    Bitmap image;
    Bitmap mask;
};

// Fills whole rows including their padding. With the same value in all three channels, a 24-bit
// bitmap comes out grey.
void Solid(KitBitmapHandle* bitmap, int width, int height, int bits, BYTE value)
{
    ASSERT_EQ(KitAllocateBitmap(bitmap, width, height, bits), 1);
    for (int y = 0; y < height; ++y)
        std::fill_n(bitmap->Row(y), bitmap->BytesPerLine, value);
}

TEST(PreviewThresholdTest, OpacityGivesTheCoverageThreshold)
{
    // The figures fit 255 - opacity * 255 / 100 in whole numbers: 99 gives 255 - 252 = 3 and 1
    // gives 255 - 2 = 253.
    const struct {
        int opacity;
        int threshold;
    } cases[] = {{100, 0}, {50, 128}, {0, 255}, {1, 253}, {99, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(preview::OpacityThreshold(c.opacity), c.threshold) << c.opacity;
    }
}

// coverage is the mask less the opacity's threshold, and 0 at or below it. At opacity 50 the
// threshold is 128, so 200 gives 72, 129 gives 1 and 128 gives 0.
struct CoverageCase {
    int opacity;
    int mask;
    int coverage;
};

class PreviewCoverageTest : public PreviewFixture, public testing::WithParamInterface<CoverageCase> {};

// A black image over the white cell shows 255 - coverage.
TEST_P(PreviewCoverageTest, MaskAboveTheThresholdCoversTheChecker)
{
    const CoverageCase c = GetParam();
    Solid(image.get(), 4, 4, 24, 0);
    Solid(mask.get(), 4, 4, 8, BYTE(c.mask));
    Create(image.get(), mask.get(), 50, 50, RECT{0, 0, 4, 4}, 4, 4, c.opacity);
    // Pixel (2, 2) lies in the first checker cell, which is white. Coverage 72 leaves 255 - 72 =
    // 183 of it.
    EXPECT_EQ(DisplayPixel(2, 2)[0], 255 - c.coverage);
    EXPECT_EQ(DisplayPixel(2, 2)[2], 255 - c.coverage);
}

INSTANTIATE_TEST_SUITE_P(Opacities, PreviewCoverageTest,
                         testing::Values(CoverageCase{100, 200, 200}, CoverageCase{100, 255, 255},
                                         CoverageCase{50, 200, 72}, CoverageCase{50, 128, 0},
                                         CoverageCase{50, 129, 1}, CoverageCase{0, 255, 0}),
                         [](const testing::TestParamInfo<CoverageCase>& info) {
                             // gtest needs unique names, and the pair of opacity and mask differs
                             // in each case.
                             return "Opacity" + std::to_string(info.param.opacity) + "Mask"
                                 + std::to_string(info.param.mask);
                         });

TEST_F(PreviewFixture, OutsideThePlaceRectangleOnlyTheCheckerShows)
{
    Solid(image.get(), 16, 16, 24, 40);
    Solid(mask.get(), 16, 16, 8, 255);
    Create(image.get(), mask.get(), 64, 64, RECT{16, 16, 32, 32}, 64, 64);
    // The coordinates below count on cells of 16. A cell is white when its column and row add up
    // to an even number: (40, 40) is in cell (2, 2), (32, 31) in cell (2, 1).
    ASSERT_EQ(preview->GetCheckerCell(), 16);
    EXPECT_EQ(DisplayPixel(0, 0)[1], 255);   // white cell
    EXPECT_EQ(DisplayPixel(16, 0)[1], 191);  // grey cell
    EXPECT_EQ(DisplayPixel(0, 16)[1], 191);
    EXPECT_EQ(DisplayPixel(40, 40)[1], 255);
    EXPECT_EQ(DisplayPixel(16, 16)[1], 40);  // the image, fully covered
    EXPECT_EQ(DisplayPixel(31, 31)[1], 40);
    EXPECT_EQ(DisplayPixel(32, 31)[1], 191);
}

TEST_F(PreviewFixture, CheckerCellsStaySixteenScreenPixels)
{
    Solid(image.get(), 2, 2, 24, 0);
    // A mask of 0 hides the image, so the checker shows even inside the place rectangle.
    Solid(mask.get(), 2, 2, 8, 0);
    // The canvas is 260 wide so that two cells of 128 fit side by side at the smallest zoom.
    Create(image.get(), mask.get(), 100, 100, RECT{0, 0, 2, 2}, 260, 2);
    const struct {
        float zoom;
        int cell;
    } cases[] = {{16.0f, 1}, {8.0f, 2}, {1.0f, 16}, {0.5f, 32}, {0.125f, 128}};
    // The cell is 16 / zoom canvas pixels, for example 16 / 0.125 = 128. The pixels on both sides
    // of the first cell's end show that SetZoom has already recomposed the copy.
    for (const auto& c : cases) {
        preview->SetZoom(c.zoom, FALSE);
        EXPECT_EQ(preview->GetCheckerCell(), c.cell) << c.zoom;
        EXPECT_EQ(DisplayPixel(c.cell - 1, 0)[0], 255) << c.zoom;
        EXPECT_EQ(DisplayPixel(c.cell, 0)[0], 191) << c.zoom;
    }
}

TEST_F(PreviewFixture, MaskHandedOverLaterGetsADisplayCopy)
{
    Solid(image.get(), 8, 8, 24, 10);
    Solid(mask.get(), 8, 8, 8, 255);
    Create(image.get(), nullptr, 50, 50, RECT{0, 0, 8, 8}, 8, 8);
    // Without a mask there is nothing to blend, so no copy is allocated until Refresh brings one.
    EXPECT_FALSE(preview->GetDisplayCopy().Allocated);
    EXPECT_TRUE(preview->Refresh(image.get(), mask.get()));
    ASSERT_TRUE(preview->GetDisplayCopy().Allocated);
    EXPECT_EQ(DisplayPixel(3, 3)[0], 10);
}

TEST_F(PreviewFixture, TinyMaskComposesNothing)
{
    Solid(image.get(), 1, 1, 24, 10);
    Solid(mask.get(), 1, 1, 8, 255);
    Create(image.get(), mask.get(), 50, 50, RECT{0, 0, 1, 1}, 1, 1);
    // 1 x 1 is refused although both bitmaps are allocated; the 2 x 2 mask of the checker test is
    // still composed.
    EXPECT_FALSE(preview->ComposeDisplay());
}

TEST_F(PreviewFixture, SmallCanvasIsCentredWithAFrameOnButtonFace)
{
    Solid(image.get(), 50, 40, 24, 90);
    Create(image.get(), nullptr, 200, 200, RECT{0, 0, 50, 40}, 50, 40);
    const CRect dest = preview->GetDestinationRect();
    // (200 - 50) / 2 = 75 and (200 - 40) / 2 = 80.
    EXPECT_EQ(dest, CRect(75, 80, 125, 120));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // The back buffer is filled by painting, so a repaint is forced before it is read.
    preview->Invalidate(TRUE);
    preview->UpdateWindow();
    const QImage& shown = preview->BackBuffer();
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    // COLORREF and QRgb keep red and blue in opposite places, so the colour is rebuilt channel by
    // channel.
    const QRgb faceRgb = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    EXPECT_EQ(shown.pixel(10, 10), faceRgb);
    EXPECT_EQ(shown.pixel(74, 100), faceRgb);
    EXPECT_EQ(shown.pixel(125, 100), faceRgb);
    // The frame covers the outermost pixels of the destination itself: 124 and 119 are the last
    // ones before the exclusive edges 125 and 120.
    for (QPoint corner : {QPoint(75, 80), QPoint(124, 80), QPoint(124, 119), QPoint(75, 119), QPoint(100, 80)}) {
        EXPECT_EQ(shown.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(shown.pixel(100, 100), qRgb(90, 90, 90));
}

// Canvas 400 x 300 in a 100 x 100 client: at zoom 1 the pan starts centred
// at (150, 100) and stays within 0..300 and 0..200.
TEST_F(PreviewFixture, DraggingPansWithinTheCanvas)
{
    Solid(image.get(), 400, 300, 24, 0);
    Create(image.get(), nullptr, 100, 100, RECT{0, 0, 400, 300}, 400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    EXPECT_EQ(preview->GetPan(), CPoint(150, 100));
    // The drags build on each other, so their order matters. From (50, 50) to (80, 60) is 30 right
    // and 10 down, which takes the pan from (150, 100) to (120, 90); the second drag undoes that,
    // and the last two run into the limits.
    const struct {
        QPoint to;
        CPoint pan;
    } moves[] = {{{80, 60}, {120, 90}}, {{20, 40}, {150, 100}}, {{1000, 1000}, {0, 0}}, {{-1000, -1000}, {300, 200}}};
    for (const auto& move : moves) {
        QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(preview, move.to);
        QTest::mouseRelease(preview, Qt::LeftButton, {}, move.to);
        EXPECT_EQ(preview->GetPan(), move.pan) << move.to.x();
        EXPECT_EQ(CRect(preview->GetSourceRect()), CRect(move.pan.x, move.pan.y, move.pan.x + 100, move.pan.y + 100));
        // Released: moves without the button pan no more.
        QTest::mouseMove(preview, QPoint(10, 10));
        EXPECT_EQ(preview->GetPan(), move.pan);
        QTest::mouseMove(preview, QPoint(50, 50));
    }
    preview->SetZoom(2.0f, TRUE);
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(preview, QPoint(10, 30));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(10, 30));
    // 40 and 20 screen pixels are 20 and 10 canvas pixels at zoom 2; the
    // pan was at its maximum (300, 200), now 350 and 250 at this zoom.
    EXPECT_EQ(preview->GetPan(), CPoint(320, 210));
}

TEST_F(PreviewFixture, ZoomingOutKeepsTheTopLeftCornerWhereTheCanvasAllows)
{
    Solid(image.get(), 400, 300, 24, 0);
    Create(image.get(), nullptr, 100, 100, RECT{0, 0, 400, 300}, 400, 300);
    preview->SetZoom(4.0f, FALSE);
    EXPECT_EQ(preview->GetPan(), CPoint(150, 100));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(preview, QPoint(-5000, -5000));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(-5000, -5000));
    // At zoom 4 the client shows 25 x 25 canvas pixels, so the pan ends at 400 - 25 and 300 - 25.
    EXPECT_EQ(preview->GetPan(), CPoint(375, 275));
    preview->SetZoom(0.5f, FALSE);
    // At zoom 0.5 it shows 200 x 200, which leaves at most (200, 100).
    EXPECT_EQ(preview->GetPan(), CPoint(200, 100));
    EXPECT_EQ(CRect(preview->GetSourceRect()), CRect(200, 100, 400, 300));
    preview->SetZoom(1.0f, FALSE);
    // Zooming in again widens the limits but does not bring the earlier pan back.
    EXPECT_EQ(preview->GetPan(), CPoint(200, 100));
    preview->SetZoom(0.125f, FALSE);
    // 800 x 800 canvas pixels would fit now, more than there are, so the pan drops to 0 and the
    // source is the whole canvas.
    EXPECT_EQ(preview->GetPan(), CPoint(0, 0));
    EXPECT_EQ(CRect(preview->GetSourceRect()), CRect(0, 0, 400, 300));
}

} // namespace
