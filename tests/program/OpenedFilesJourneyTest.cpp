// Pictures other programs wrote, opened and reworked: a layered PSD and a
// multi-page TIFF open; the TIFF is cropped with a turned frame, resized,
// given a larger canvas, turned into 256 colours and back, and saved, and
// reopens as it was saved.

#include "ProgramDriver.h"

#include "imageops/CCanvasSizeDlg.h"
#include "imageops/CDitherDlg.h"
#include "imageops/CImageSizeDlg.h"
#include "model/dialogs/DialogItems.h"
#include "model/document/CPhotoDoc.h"
#include "model/layers/CLayer.h"
#include "model/undo/CUndoManager.h"
#include "tools/ToolTable.h"
#include "view/CPhotoView.h"

#include <Magick++.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTest>

#include <list>
#include <vector>

namespace journey {
namespace {

constexpr UINT kTwoHundredFiftySixColours = 32960;
constexpr UINT kRgbMode = 32961;

// A picture of size in one colour (red, green, blue as 0..255).
Magick::Image Plain(int width, int height, int r, int g, int b)
{
    // Rows follow each other without padding, three bytes a pixel, as the "RGB" map with CharPixel
    // expects: 90 x 60 needs 16200 bytes. Image copies them, so the vector may go when the
    // function returns.
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {(unsigned char)r, (unsigned char)g, (unsigned char)b});
    return Magick::Image(size_t(width), size_t(height), "RGB", Magick::CharPixel, pixels.data());
}

// Green left of column split, blue from it on.
Magick::Image TwoColumns(int width, int height, int split)
{
    std::vector<unsigned char> pixels;
    // Rows outside and columns inside, the order in which the image reads the bytes. With split
    // 80, column 79 is green and column 80 blue.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(), {0, (unsigned char)(x < split ? 200 : 0), (unsigned char)(x < split ? 0 : 200)});
    return Magick::Image(size_t(width), size_t(height), "RGB", Magick::CharPixel, pixels.data());
}

class OpenedFilesJourney : public ProgramDriver {
protected:
    // Reads the first user layer whichever layer is current, in canvas coordinates, with the bytes
    // stored blue first. The point must lie inside that layer.
    COLORREF PixelAt(int x, int y) const
    {
        const CLayer* layer = Doc().GetUserLayerAt(0);
        const BYTE* p = layer->GetImage()->Row(y - layer->GetY()) + 3 * (x - layer->GetX());
        return RGB(p[2], p[1], p[0]);
    }
};

// The blocks work on one running program and each starts from what the one before left, so their
// order matters. From the second block on, Doc() is the TIFF.
TEST_F(OpenedFilesJourney, APsdAndAMultiPageTiffOpenAndTheTiffIsCroppedResizedAndSaved)
{
    {
        SCOPED_TRACE("a layered PSD");
        const QString psd = Path("layers.psd");
        // In a PSD the first image written is the merged picture and the others are its layers, so
        // the blue picture appears twice: once as the merged image, once as the bottom layer.
        std::list<Magick::Image> layers{Plain(90, 60, 0, 0, 255), Plain(90, 60, 0, 0, 255), Plain(40, 30, 255, 0, 0)};
        // Puts the red layer at (10, 10), so it covers columns 10 to 49 and rows 10 to 39; the
        // point checked below, (70, 50), is outside it.
        layers.back().page(Magick::Geometry(40, 30, 10, 10));
        Magick::writeImages(layers.begin(), layers.end(), psd.toStdString());
        ASSERT_TRUE(Choose(ID_FILE_OPEN, ChooseFile(psd)));
        ASSERT_NE(View(), nullptr) << "the PSD did not open";
        EXPECT_EQ(Doc().GetWidth(), 90);
        EXPECT_EQ(Doc().GetHeight(), 60);
        EXPECT_EQ(PixelAt(70, 50), RGB(0, 0, 255));
    }
    {
        SCOPED_TRACE("a multi-page TIFF opens at its first page");
        const QString tiff = Path("pages.tif");
        // The pages differ in size and colour, so a width of 160 and the two columns can only come
        // from the first page.
        std::list<Magick::Image> pages{TwoColumns(160, 120, 80), Plain(50, 50, 200, 0, 0)};
        Magick::writeImages(pages.begin(), pages.end(), tiff.toStdString());
        ASSERT_TRUE(Choose(ID_FILE_OPEN, ChooseFile(tiff)));
        ASSERT_EQ(Doc().GetWidth(), 160);
        EXPECT_EQ(PixelAt(70, 60), RGB(0, 200, 0));
        EXPECT_EQ(PixelAt(90, 60), RGB(0, 0, 200));
    }
    {
        SCOPED_TRACE("cropped with a turned frame");
        Frame().SetCurrentTool(TOOL_CROP);
        // The frame is 80 x 60 with its middle at (80, 60), right on the edge between green and
        // blue.
        Drag({{40, 30}, {120, 90}});
        ASSERT_TRUE(Doc().IsCropMode()) << "no crop frame";
        // Outside the frame a drag turns it.
        Drag({{130, 95}, {110, 110}});
        // Counted after the frame is drawn and turned, so that applying the crop alone has to add
        // exactly one step.
        const int steps = View()->GetUndoManager()->GetUndoCount();
        POINT inside{80, 60};
        // The mouse event needs a position in the view's widget, so the canvas point is converted
        // in place in two steps: to client coordinates, then by the scroll offset.
        View()->ImageToClient(&inside);
        View()->SubtractScrollOffset(&inside);
        QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(inside.x, inside.y));
        Settle();
        EXPECT_FALSE(Doc().IsCropMode()) << "the crop was not applied";
        EXPECT_EQ(View()->GetUndoManager()->GetUndoCount(), steps + 1);
        // A turned 80 x 60 frame crops to its own upright sides.
        EXPECT_NEAR(Doc().GetWidth(), 80, 2);
        // Two pixels of leeway allow for rounding in the turned frame.
        EXPECT_NEAR(Doc().GetHeight(), 60, 2);
        // The upright edge between the colours now runs aslant: left of the
        // middle it is one colour at the top and the other at the bottom.
        const int w = Doc().GetWidth(), h = Doc().GetHeight();
        // Seen from the frame's middle the drag goes from about 35 to about 59 degrees, a turn of
        // 24. Over the 27 rows from the middle to the top or bottom the edge moves about 12
        // columns, past the 8 columns used here. An upright edge would leave both points in one
        // colour.
        EXPECT_NE(PixelAt(w / 2 - 8, 3), PixelAt(w / 2 - 8, h - 4)) << "the frame was not turned";
    }
    {
        SCOPED_TRACE("image size");
        ASSERT_TRUE(Choose(32950, [](QDialog* dialog) {
            // The ratio lock has to go before the sizes are typed: 80 x 60 made 100 wide would be
            // 75 high, not 70.
            if (QCheckBox* keep = GetDlgItem<QCheckBox>(dialog, CImageSizeDlg::IDC_KEEP_RATIO))
                keep->setChecked(false);
            TypeInto(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH, "100");
            TypeInto(dialog, CImageSizeDlg::IDC_PIXEL_HEIGHT, "70");
            return int(IDOK);
        }));
        EXPECT_EQ(Doc().GetWidth(), 100);
        EXPECT_EQ(Doc().GetHeight(), 70);
    }
    {
        SCOPED_TRACE("canvas size");
        ASSERT_TRUE(Choose(32814, [](QDialog* dialog) {
            TypeInto(dialog, CCanvasSizeDlg::IDC_NEW_WIDTH, "140");
            TypeInto(dialog, CCanvasSizeDlg::IDC_NEW_HEIGHT, "90");
            return int(IDOK);
        }));
        // Grown from the 100 x 70 that the resize left, so both sides get larger.
        EXPECT_EQ(Doc().GetWidth(), 140);
        EXPECT_EQ(Doc().GetHeight(), 90);
    }
    {
        SCOPED_TRACE("256 colours with a dither, and back to RGB");
        ASSERT_TRUE(Choose(kTwoHundredFiftySixColours, [](QDialog* dialog) {
            GetDlgItem<QComboBox>(dialog, imageops::CDitherDlg::IDC_DITHER)->setCurrentIndex(2);
            return int(IDOK);
        }));
        // Mode 1 is 256 colours and mode 0, checked below, is RGB.
        EXPECT_EQ(Doc().GetColorMode(), 1);
        EXPECT_TRUE(MenuItem(kTwoHundredFiftySixColours)->isChecked());
        // Chosen without a function to answer a dialog, unlike the change to 256 colours.
        ASSERT_TRUE(Choose(kRgbMode));
        EXPECT_EQ(Doc().GetColorMode(), 0);
        EXPECT_EQ(Doc().GetWidth(), 140);
    }
    {
        SCOPED_TRACE("saved and reopened");
        // Taken after the last change, so the reopened file is compared with the result of the
        // crop, both resizes and the trip through 256 colours.
        const DocumentState reworked = StateOf(Doc());
        const QString native = Path("reworked.kpt");
        ASSERT_TRUE(Choose(ID_FILE_SAVE_AS, ChooseFile(native)));
        ASSERT_TRUE(Choose(ID_FILE_CLOSE));
        ASSERT_TRUE(Choose(ID_FILE_OPEN, ChooseFile(native)));
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(StateOf(Doc()), reworked);
    }
    // Opening, converting and saving must not have raised a message box; on failure its text is
    // shown.
    EXPECT_EQ(boxes.Count(), 0u) << qPrintable(boxes.Last().text);
}

} // namespace
} // namespace journey
