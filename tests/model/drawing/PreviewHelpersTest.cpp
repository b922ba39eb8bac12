/*
 * Checks how pictures are fitted, framed and painted into an owner-draw item, and that an
 * inverting line drawn twice cancels itself. FitPreviewRect leaves a margin of 3 pixels, scales
 * the picture into the rest with its shape kept and centres it. The painting tests wrap a QImage
 * in a CDC and a DRAWITEMSTRUCT, and ExpectLayout compares the result pixel by pixel with a frame
 * and a picture rectangle. The toolkit's display mode is not part of the CDC, so it is checked
 * separately.
 */
#include "model/drawing/PreviewHelpers.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitPaint.h"
#include "platform/CDC.h"
#include "platform/Gdi.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr QRgb kBack = 0xFF336699;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;

// Owns the handle from construction to the end of the scope. Hand on the address of the handle and
// do not copy the struct, as each copy would free the handle in its own destructor.
struct Bitmap {
    KitBitmapHandle handle{};
    Bitmap(int width, int height, COLORREF colour)
    {
        KitAllocateBitmap(&handle, width, height, 24);
        KitFillBitmap(&handle, colour);
    }
    ~Bitmap() { KitFreeBitmap(&handle); }
};

QImage Surface(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // None of the expected colours, so a pixel that was never painted fails the comparison.
    image.fill(0xFF123456);
    return image;
}

// What each pixel should be: the frame on the edge of framed, the picture
// inside painted, white in the rest of framed, back elsewhere.
void ExpectLayout(const QImage& image, const CRect& framed, const CRect& painted, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inFrame = x >= framed.left && x < framed.right && y >= framed.top && y < framed.bottom;
            const bool onEdge = inFrame && (x == framed.left || x == framed.right - 1 || y == framed.top ||
                                            y == framed.bottom - 1);
            const bool inPicture = x >= painted.left && x < painted.right && y >= painted.top && y < painted.bottom;
            // The order decides overlaps: the black edge wins over the picture, and the picture
            // over the white filling.
            const QRgb expected = onEdge ? kBlack : inPicture ? colour : inFrame ? kWhite : kBack;
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
}

// Width and height are the picture's size; item is the rectangle it has to fit into.
struct FitCase {
    const char* name;
    CRect item;
    int width, height;
    CRect fitted;
};

class FitPreview : public testing::TestWithParam<FitCase> {};

// Wide as an example: the margin leaves 100 x 100 of the 106 x 106 item, 200 x 100 shrinks to 100
// x 50, and centring puts its top at 3 + 25 = 28.
TEST_P(FitPreview, KeepsTheShapeInsideTheMargin)
{
    EXPECT_EQ(FitPreviewRect(GetParam().item, GetParam().width, GetParam().height), GetParam().fitted);
}

// SquareOffset shows that small pictures are enlarged, from 5 x 5 to 14 x 14. In OddRounding, 44
// wide at 3 to 1 gives a height of 14.67, rounded to 15. A picture without width or height gives
// an empty rectangle, as it has no shape to keep.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FitPreview,
    testing::Values(FitCase{"Wide", CRect(0, 0, 106, 106), 200, 100, CRect(3, 28, 103, 78)},
                    FitCase{"Tall", CRect(0, 0, 106, 106), 100, 200, CRect(28, 3, 78, 103)},
                    FitCase{"SquareOffset", CRect(10, 20, 30, 40), 5, 5, CRect(13, 23, 27, 37)},
                    FitCase{"OddRounding", CRect(0, 0, 50, 40), 3, 1, CRect(3, 13, 47, 28)},
                    FitCase{"NoWidth", CRect(0, 0, 50, 40), 0, 5, CRect()},
                    FitCase{"NoHeight", CRect(0, 0, 50, 40), 5, 0, CRect()}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(DrawKitBitmapItem, PaintsFittedAndFramedAndRestoresTheDisplayMode)
{
    QImage image = Surface(106, 106);
    CDC dc(&image);
    const Bitmap bitmap(200, 100, RGB(255, 0, 0));
    // The call returns the previous mode, which is put back at the end so that later tests do not
    // inherit this one.
    const UINT before = KitSetDisplayMode(~0u, 0x40 | 0x2);
    const DRAWITEMSTRUCT item{&dc, CRect(0, 0, 106, 106)};
    DrawKitBitmapItem(&item, &bitmap.handle, RGB(0x33, 0x66, 0x99));
    // The picture fills its whole frame, so both rectangles are the same and no white is expected.
    ExpectLayout(image, CRect(3, 28, 103, 78), CRect(3, 28, 103, 78), kRed);
    EXPECT_EQ(KitGetDisplayMode(), 0x40u | 0x2u);
    KitSetDisplayMode(~0u, before);
}

TEST(DrawKitBitmapItem, NothingWithoutABitmap)
{
    QImage image = Surface(20, 20);
    // QImage copies share their pixels until one of them is written to, so this one keeps the old
    // content while the other is painted on.
    const QImage untouched = image;
    CDC dc(&image);
    const DRAWITEMSTRUCT item{&dc, CRect(0, 0, 20, 20)};
    DrawKitBitmapItem(&item, nullptr, RGB(1, 2, 3));
    const SIZE canvas{10, 10};
    const POINT at{0, 0};
    DrawDocumentPreview(&item, nullptr, &canvas, &at, RGB(1, 2, 3));
    EXPECT_EQ(image, untouched);
}

// A 50 x 50 frame at (50, 0) of a 100 x 100 canvas: the right half of the top half.
TEST(DrawDocumentPreview, PlacesTheFrameOnTheCanvas)
{
    QImage image = Surface(106, 106);
    CDC dc(&image);
    const Bitmap frame(50, 50, RGB(0, 255, 0));
    const UINT before = KitGetDisplayMode();
    const DRAWITEMSTRUCT item{&dc, CRect(0, 0, 106, 106)};
    const SIZE canvas{100, 100};
    const POINT at{50, 0};
    // The canvas maps one to one onto (3, 3)-(103, 103), so the frame's (50, 0) lands at (53, 3).
    // It touches the top and right edges, where the black outline must still show.
    DrawDocumentPreview(&item, &frame.handle, &canvas, &at, RGB(0x33, 0x66, 0x99));
    ExpectLayout(image, CRect(3, 3, 103, 103), CRect(53, 3, 103, 53), kGreen);
    EXPECT_EQ(KitGetDisplayMode(), before);
}

TEST(DrawDocumentPreview, EmptyCanvasDrawsNothing)
{
    QImage image = Surface(20, 20);
    const QImage untouched = image;
    CDC dc(&image);
    const Bitmap frame(5, 5, RGB(0, 255, 0));
    const DRAWITEMSTRUCT item{&dc, CRect(0, 0, 20, 20)};
    // A canvas without width cannot be scaled, and not even the background may be filled in.
    const SIZE canvas{0, 10};
    const POINT at{0, 0};
    DrawDocumentPreview(&item, &frame.handle, &canvas, &at, RGB(1, 2, 3));
    EXPECT_EQ(image, untouched);
}

class DrawXorLineTwice : public testing::TestWithParam<int> {};

TEST_P(DrawXorLineTwice, RestoresThePixelsAndTheContext)
{
    QImage image(12, 9, QImage::Format_RGB32);
    // The colours change with x and y, so a pixel restored from the wrong place is noticed.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, qRgb(x * 20, y * 25, 100));
    const QImage before = image;
    CDC dc(&image);
    CPen pen(PS_SOLID, 3, RGB(9, 9, 9));
    CPen* original = dc.SelectObject(&pen);
    // Neither of the modes under test, so a mix mode left behind by DrawXorLine shows up.
    dc.SetROP2(R2_COPYPEN);
    const POINT from{1, 1}, to{10, 7};
    DrawXorLine(&dc, &from, &to, GetParam());
    EXPECT_NE(image, before);
    EXPECT_NE(image.pixel(1, 1), before.pixel(1, 1));
    DrawXorLine(&dc, &from, &to, GetParam());
    EXPECT_EQ(image, before);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    // The pen is declared after dc and is destroyed before it, so it has to be deselected first.
    dc.SelectObject(original);
}

INSTANTIATE_TEST_SUITE_P(Rops, DrawXorLineTwice, testing::Values(R2_NOT, R2_NOTXORPEN),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == R2_NOT ? "Not" : "NotXorPen");
                         });

} // namespace
