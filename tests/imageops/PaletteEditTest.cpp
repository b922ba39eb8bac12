/*
 * Tests palette editing at three levels: the table of swatches alone, the palette dialog on a
 * small bitmap of its own, and the menu command on a document reduced to two colours. Double
 * clicks on a swatch open the colour picker, which a ModalDialogHook answers with a chosen colour,
 * so the hook has to be in place before the click. RGBQUAD literals here list blue, green, red,
 * while RGB takes red first; the same colour therefore looks reversed between the two.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ImageCommandsFixture.h"
#include "imageops/CDitherDlg.h"
#include "imageops/CPaletteEditDlg.h"
#include "imageops/CPaletteTableButton.h"
#include "kit/KitBitmapOps.h"
#include "model/dialogs/DialogItems.h"
#include "panels/CColorPickerDlg.h"
#include "panels/ColorPickerModes.h"
#include "platform/widgets/ModalDialog.h"

namespace {

using imageops::CPaletteEditDlg;
using imageops::CPaletteTableButton;

constexpr UINT kTwoColours = 32956;
constexpr UINT kEditPalette = 32976;

// The centre of an entry's swatch.
QPoint SwatchCentre(int entry)
{
    // The table has 16 entries to a row: entry 37 is in column 5 of row 2, and 255 is the last
    // cell of the last row.
    return QPoint(entry % 16 * CPaletteTableButton::kCell + 12, entry / 16 * CPaletteTableButton::kCell + 12);
}

// Answers the colour picker with colour.
ModalDialogHook::Responder PickColour(COLORREF colour)
{
    // The colour is captured by value, since the responder runs after PickColour has returned.
    return [colour](QDialog* dialog) {
        auto* picker = dynamic_cast<CColorPickerDlg*>(dialog);
        EXPECT_TRUE(picker);
        // A dialog of another kind fails the expectation above but is still closed with OK, so the
        // test goes on instead of hanging or using a null pointer.
        if (picker)
            picker->TakeValues(
                CompletePickerValues({0, 0, 0, GetRValue(colour), GetGValue(colour), GetBValue(colour)}, true));
        return IDOK;
    };
}

// A two-colour table: two swatches, 254 crossed grey cells; only swatches
// answer the hit test and a double click beyond the count opens nothing.
TEST(PaletteTable, ShowsTheModesEntriesAndCrossesTheRest)
{
    RGBQUAD palette[256] = {};
    // In blue, green, red order entry 0 is red and entry 1 is blue, which the pixel checks below
    // rely on.
    palette[0] = RGBQUAD{0, 0, 255, 0};
    palette[1] = RGBQUAD{255, 0, 0, 0};
    CPaletteTableButton table;
    table.SetPalette(palette, 5);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.HitTest(12, 12), 0);
    EXPECT_EQ(table.HitTest(33, 2), -1) << "the margin of cell 1 is no swatch";
    // The hit test isn't limited to the two entries in use: a crossed cell answers with its index
    // too, and the double click has to check the count itself.
    EXPECT_EQ(table.HitTest(SwatchCentre(255).x(), SwatchCentre(255).y()), 255);
    table.Select(1);
    QImage shot(table.size(), QImage::Format_RGB32);
    table.render(&shot);
    EXPECT_EQ(shot.pixelColor(SwatchCentre(0)), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(SwatchCentre(1)), QColor(0, 0, 255));
    // Ten pixels above the centre is still cell 1, whose own colour is blue, so red there can only
    // be the selection frame.
    EXPECT_EQ(shot.pixelColor(SwatchCentre(1) + QPoint(0, -10)), QColor(255, 0, 0)) << "the selected entry's frame";
    // The offset (3, -2) is off both diagonals of the cell and shows the plain grey; (-1, -1) lies
    // on a diagonal and hits the cross.
    EXPECT_EQ(shot.pixelColor(SwatchCentre(37) + QPoint(3, -2)), QColor(150, 150, 150));
    EXPECT_EQ(shot.pixelColor(SwatchCentre(37) + QPoint(-1, -1)), QColor(0, 0, 0)) << "crossed";
    // The picker hook is there to count: entry 2 is the first one past the two in use, and its
    // double click must open no dialog.
    ModalDialogHook picker(PickColour(RGB(0, 255, 0)));
    QTest::mouseDClick(&table, Qt::LeftButton, Qt::NoModifier, SwatchCentre(2));
    EXPECT_EQ(picker.Count(), 0);
}

// Black pixels of the working image turn red at once; the document's
// palette changes only at OK; "再表示(&R)" takes the change back.
TEST(PaletteEditDialog, RecoloursTheEntrysPixelsAndWritesThePaletteOnlyAtOk)
{
    RGBQUAD palette[256] = {};
    palette[1] = RGBQUAD{255, 255, 255, 0};
    KitBitmapHandle image{}, mask{};
    ASSERT_EQ(KitAllocateBitmap(&image, 4, 1, 24), 1);
    ASSERT_EQ(KitAllocateBitmap(&mask, 4, 1, 8), 1);
    // At three bytes a pixel, offset 3 is the start of the second pixel, and the three bytes make
    // just that one white.
    std::fill_n(image.Bits() + 3, 3, BYTE(255));  // black, white, black, black
    std::vector<COLORREF> shown;
    auto view = [&](const KitBitmapHandle& b, const KitBitmapHandle&) {
        // The list starts afresh on each call, so shown holds the row as it was last passed to the
        // view.
        shown.clear();
        for (int x = 0; x < b.Width; ++x)
            shown.push_back(KitGetPixel(&b, x, 0));
    };
    CPaletteEditDlg dialog(palette, 5, image, mask, view);
    EXPECT_EQ(GetDlgItem<QLabel>(&dialog, CPaletteEditDlg::IDC_INDEX_TEXT)->text(),
              QStringLiteral("ﾆﾈｷｹﾆｮ ﾀﾎｵｦｽｺ : 0"));
    auto* redisplay = GetDlgItem<QPushButton>(&dialog, CPaletteEditDlg::IDC_REDISPLAY);
    EXPECT_FALSE(redisplay->isEnabled());
    {
        // The block limits the hook to this one double click, so its count belongs to this click
        // alone.
        ModalDialogHook picker(PickColour(RGB(255, 0, 0)));
        QTest::mouseDClick(dialog.GetTable(), Qt::LeftButton, Qt::NoModifier, SwatchCentre(0));
        ASSERT_EQ(picker.Count(), 1);
    }
    const std::vector<COLORREF> red{RGB(255, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 0, 0)};
    EXPECT_EQ(shown, red);
    EXPECT_EQ(GetDlgItem<QLabel>(&dialog, CPaletteEditDlg::IDC_COLOR_TEXT)->text(),
              QStringLiteral("R : 255, G :   0, B :   0"));
    // The view and the label already show red while the caller's palette is still black; the
    // dialog keeps the change to itself until it is accepted.
    EXPECT_EQ(palette[0], (RGBQUAD{0, 0, 0, 0})) << "not before OK";
    EXPECT_TRUE(redisplay->isEnabled());
    redisplay->click();
    EXPECT_EQ(shown, (std::vector<COLORREF>{0, RGB(255, 255, 255), 0, 0}));
    EXPECT_EQ(dialog.GetTable()->GetColor(0), RGB(0, 0, 0));
    {
        // Redisplay has undone the first change, so the entry is recoloured once more to give OK
        // something to write.
        ModalDialogHook picker(PickColour(RGB(255, 0, 0)));
        QTest::mouseDClick(dialog.GetTable(), Qt::LeftButton, Qt::NoModifier, SwatchCentre(0));
    }
    dialog.accept();
    EXPECT_EQ(palette[0], (RGBQUAD{0, 0, 255, 0}));
    EXPECT_EQ(palette[1], (RGBQUAD{255, 255, 255, 0}));
    KitFreeBitmap(&image);
    KitFreeBitmap(&mask);
}

// GoogleTest names the suite after the fixture class, so this empty subclass gives the test its
// own suite name with the same set-up.
class PaletteEdit : public ImageCommands {};

// Through the menu on a two-colour document: OK recolours the layer and
// writes the palette in one step that undo takes back; Cancel changes nothing.
TEST_F(PaletteEdit, TheCommandIsOneUndoStepAndCancelLeavesAll)
{
    EXPECT_FALSE(Run(kEditPalette)) << "disabled for an RGB document";
    // Set before the conversion, so that a message box raised on the way is answered with OK.
    boxes.Answer(IDOK);
    {
        ModalDialogHook dither([](QDialog*) { return IDOK; });
        ASSERT_TRUE(Run(kTwoColours));
    }
    // Taken after the conversion to two colours, so the undo at the end has to return to this
    // state and not to the RGB document.
    const QByteArray before = doctest::SaveToBytes(*doc);
    const int steps = Steps();
    {
        ModalDialogHook cancel([](QDialog*) { return IDCANCEL; });
        ASSERT_TRUE(Run(kEditPalette));
    }
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
    EXPECT_EQ(Steps(), steps);

    ModalDialogHook answers([](QDialog* dialog) {
        auto* edit = dynamic_cast<CPaletteEditDlg*>(dialog);
        // The same hook answers both dialogs. The double click below opens the picker while this
        // handler is still running for the palette dialog, and the nested call arrives here with a
        // dialog that fails the cast.
        if (!edit)
            return PickColour(RGB(0, 0, 255))(dialog);
        // Entry 1 of the fixed pair is white.
        QTest::mouseDClick(edit->GetTable(), Qt::LeftButton, Qt::NoModifier, SwatchCentre(1));
        return IDOK;
    });
    ASSERT_TRUE(Run(kEditPalette));
    EXPECT_EQ(doc->GetPalette()[1], (RGBQUAD{255, 0, 0, 0}));
    const CLayer* layer = doc->GetCurrentLayer();
    // (30, 20) lies outside the former red square, in the white background, and turns blue with
    // entry 1. {255, 0, 0, 0} above is the same blue in RGBQUAD order.
    EXPECT_EQ(KitGetPixel(layer->GetImage(), 30, 20), RGB(0, 0, 255)) << "the white pixels";
    EXPECT_EQ(doctest::UserLayerNames(*doc), (std::vector<std::string>{"背景"}));
    // A single undo has to bring back both the layer's pixels and the palette, as the saved bytes
    // are compared as a whole.
    Step(ID_EDIT_UNDO);
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
}

} // namespace
