/*
 * Checks the change of a document's colour mode, from the Image menu command through the merge
 * question and the dither dialog to the document and its undo steps. Most tests save the document
 * to bytes, run a command and compare the bytes again after undo, which covers far more than the
 * few pixels looked at directly. Answers to boxes and dialogs are prepared before the command
 * runs, since it opens them itself. The last test drives CDitherDlg alone, on bitmaps of its own.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#include <set>

#include "ImageCommandsFixture.h"
#include "imageops/CDitherDlg.h"
#include "kit/KitBitmapOps.h"
#include "app/CMainFrame.h"
#include "model/dialogs/DialogItems.h"
#include "platform/Commands.h"
#include "platform/widgets/ModalDialog.h"

namespace {

using imageops::CDitherDlg;

constexpr UINT kTwoColours = 32956;
constexpr UINT kSixteenColours = 32958;
constexpr UINT kGreyMode = 32959;
constexpr UINT k256Colours = 32960;
constexpr UINT kRgbMode = 32961;

// Searches depth first. An entry with a submenu is only descended into and its own id is not
// compared; null means that no entry carries the id.
QAction* FindCommand(const QList<QAction*>& actions, UINT id)
{
    for (QAction* action : actions) {
        if (action->menu()) {
            if (QAction* found = FindCommand(action->menu()->actions(), id))
                return found;
        } else if (GetCommandId(action) == id) {
            return action;
        }
    }
    return nullptr;
}

class ColorModes : public ImageCommands {
protected:
    // The Image menu's mode items that carry the check mark now.
    std::vector<UINT> CheckedModes()
    {
        // Brings the check marks up to date before they are read; otherwise they could still show
        // the state before the last command.
        app.GetRouter().UpdateAllActions();
        std::vector<UINT> checked;
        // Walks the whole id range, including one id without a constant above; ids not found in
        // the menus are passed over.
        for (UINT id = kTwoColours; id <= kRgbMode; ++id) {
            QAction* action = FindCommand(app.GetMainFrame()->menuBar()->actions(), id);
            if (action && action->isChecked())
                checked.push_back(id);
        }
        return checked;
    }
    COLORREF Pixel(int x, int y) const
    {
        // Takes document coordinates and subtracts the corner of the current layer. Nothing checks
        // the range, so the point has to lie within that layer. The bytes are stored blue, green,
        // red, hence the reversed order in RGB.
        const CLayer* layer = doc->GetCurrentLayer();
        const BYTE* p = layer->GetImage()->Row(y - layer->GetY()) + (x - layer->GetX()) * 3;
        return RGB(p[2], p[1], p[0]);
    }
    std::set<COLORREF> Colours() const
    {
        // Reads each pixel of the document through the current layer, so it needs a layer that
        // covers the whole document, as the flattened background does.
        std::set<COLORREF> colours;
        for (int y = 0; y < doc->GetHeight(); ++y)
            for (int x = 0; x < doc->GetWidth(); ++x)
                colours.insert(Pixel(x, y));
        return colours;
    }
    std::set<COLORREF> PaletteColours(int count) const
    {
        // Equal entries fall together in the set, so a size of 16 for 16 entries means that all of
        // them differ.
        std::set<COLORREF> colours;
        for (int i = 0; i < count; ++i) {
            const RGBQUAD& e = doc->GetPalette()[i];
            colours.insert(RGB(e.rgbRed, e.rgbGreen, e.rgbBlue));
        }
        return colours;
    }
};

// Answers the dither dialog with the list items given.
ModalDialogHook::Responder Choose(int dither, int palette, int answer = IDOK)
{
    // Captures by value, because the responder runs only after Choose has returned.
    return [=](QDialog* dialog) {
        GetDlgItem<QComboBox>(dialog, CDitherDlg::IDC_DITHER)->setCurrentIndex(dither);
        GetDlgItem<QComboBox>(dialog, CDitherDlg::IDC_PALETTE)->setCurrentIndex(palette);
        return answer;
    };
}

TEST_F(ColorModes, SixteenColoursFlattenIntoOneBackgroundThatUndoAndRedoSwap)
{
    const QByteArray before = doctest::SaveToBytes(*doc);
    EXPECT_EQ(CheckedModes(), std::vector<UINT>{kRgbMode});
    // Accepts the question about merging the layers; the dither dialog comes up only after that.
    boxes.Answer(IDOK);
    ModalDialogHook dialog(Choose(0, 0));
    ASSERT_TRUE(Run(kSixteenColours));
    EXPECT_EQ(CheckedModes(), std::vector<UINT>{kSixteenColours});
    ASSERT_EQ(boxes.Count(), 1u) << "two layers: the merge is asked first";
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾓｰﾄﾞの変更はﾚｲﾔｰ構成に影響します。\nﾚｲﾔｰを1つに結合して下さい。"));
    EXPECT_EQ(doc->GetColorMode(), 3);
    EXPECT_EQ(doctest::UserLayerNames(*doc), (std::vector<std::string>{"背景"}));
    EXPECT_EQ(Pixel(6, 6), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(30, 20), RGB(255, 255, 255));
    // The fixed sixteen: black, the 128 colours, 192 and 128 grey, the 255 colours, white.
    EXPECT_EQ(PaletteColours(16).size(), 16u);
    EXPECT_TRUE(PaletteColours(16).count(RGB(192, 192, 192)));
    EXPECT_EQ(doc->GetPalette()[16].rgbRed, 0) << "entries past the mode's are cleared";
    EXPECT_TRUE(doc->IsModified());
    const QByteArray after = doctest::SaveToBytes(*doc);

    Step(ID_EDIT_UNDO);
    EXPECT_EQ(doctest::SaveToBytes(*doc), before) << "undo brings the document back byte for byte";
    // The very same layer object is current again, not a copy of it: square still points to it.
    EXPECT_EQ(doc->GetCurrentLayer(), square);
    EXPECT_EQ(CheckedModes(), std::vector<UINT>{kRgbMode});
    Step(ID_EDIT_REDO);
    EXPECT_EQ(doctest::SaveToBytes(*doc), after);
}

// The hidden middle layer takes no part in the image but leaves with the
// others, and undo brings all three back as they were.
TEST_F(ColorModes, AHiddenLayerIsLeftOutOfTheImageAndComesBackOnUndo)
{
    CLayer* hidden = doctest::AddPlainLayer(*doc, QStringLiteral("青"), CRect(20, 10, 30, 20), RGB(0, 0, 255));
    // Moves the new layer from the top to between the other two, so that the flattening has to
    // leave out one in the middle.
    doc->MoveLayer(2, 1);
    hidden->SetVisible(false);
    doc->SetCurrentLayer(doc->GetUserLayerAt(0));
    // Makes the prepared layers an undo step of their own, so that undoing the conversion comes
    // back to this state and not to an earlier one.
    Record(UNDO_BRUSH);
    const QByteArray before = doctest::SaveToBytes(*doc);
    ModalDialogHook dialog(Choose(2, 1));
    ASSERT_TRUE(Run(k256Colours));
    EXPECT_EQ(doc->GetLayerCount(), 1);
    // The point lies inside the hidden layer's rectangle, 20 to 30 across and 10 to 20 down, so
    // blue would show here if the layer had been merged in.
    EXPECT_EQ(Pixel(25, 15), RGB(255, 255, 255)) << "the hidden blue is not in the image";
    EXPECT_EQ(Colours(), (std::set<COLORREF>{RGB(255, 0, 0), RGB(255, 255, 255)}));
    EXPECT_EQ(PaletteColours(2), Colours()) << "an optimised palette of an image of two colours";
    Step(ID_EDIT_UNDO);
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
    // The pointer taken before the conversion is used again: undo brings back the layer object
    // itself, still hidden.
    EXPECT_FALSE(hidden->IsVisible());
}

// Refusing the merge or cancelling the dialog leaves everything and records nothing.
TEST_F(ColorModes, ARefusedOrCancelledConversionChangesNothing)
{
    const QByteArray before = doctest::SaveToBytes(*doc);
    const int steps = Steps();
    // The first run ends at the merge question, so no dialog hook is needed yet; the second
    // accepts the merge and cancels in the dialog.
    boxes.Answer(IDCANCEL);
    ASSERT_TRUE(Run(kTwoColours));
    boxes.Answer(IDOK);
    {
        // The block limits the hook to this one run.
        ModalDialogHook dialog(Choose(2, 1, IDCANCEL));
        ASSERT_TRUE(Run(kTwoColours));
        EXPECT_EQ(dialog.Count(), 1);
    }
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
    EXPECT_EQ(doc->GetCurrentLayer(), square);
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(doc->IsModified());
    // The mode the document has already: nothing at all.
    ASSERT_TRUE(Run(kRgbMode));
    // The step count shows that choosing the current mode does not even record an empty undo step.
    EXPECT_EQ(Steps(), steps);
}

// OK takes the reduced image also when the view was showing the unreduced one.
TEST_F(ColorModes, OkTakesTheReducedImageWithThePreviewOff)
{
    boxes.Answer(IDOK);
    ModalDialogHook dialog([](QDialog* d) {
        // Only the preview is switched off; the dither and palette lists stay as the dialog sets
        // them.
        GetDlgItem<QCheckBox>(d, CDitherDlg::IDC_PREVIEW)->setChecked(false);
        return IDOK;
    });
    ASSERT_TRUE(Run(kTwoColours));
    EXPECT_EQ(Pixel(6, 6), RGB(0, 0, 0)) << "red is nearer black than white";
    EXPECT_EQ(Colours(), (std::set<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255)}));
}

// The floating pixels go into the flattened image only; undo lifts them again.
TEST_F(ColorModes, AFloatingSelectionFloatsAgainAfterUndo)
{
    // The region covers 5 to 10 in both directions, a part of the red square. Moved by (20, 10) it
    // lies at (25, 15, 30, 20), so pixel (26, 16) below shows what was at (6, 6).
    ASSERT_TRUE(DocumentEdit(*doc).Region().CreateRect(5, 5, 10, 10, 0, 0));
    doc->FloatSelectionForMove(0);
    DocumentEdit(*doc).FloatingLayer().Offset(20, 10);
    // Records the moved selection, so that undoing the conversion returns to the floating state
    // instead of to the time before the move.
    Record(UNDO_MOVE);
    const QByteArray before = doctest::SaveToBytes(*doc);
    boxes.Answer(IDOK);
    ModalDialogHook dialog(Choose(0, 1));
    ASSERT_TRUE(Run(k256Colours));
    EXPECT_FALSE(doc->IsFloating());
    EXPECT_EQ(Pixel(26, 16), RGB(255, 0, 0)) << "the floating pixels where they were moved";
    Step(ID_EDIT_UNDO);
    ASSERT_TRUE(doc->IsFloating());
    EXPECT_EQ(doc->GetFloatingLayer().GetRect(), CRect(25, 15, 30, 20));
    // The saved file merges a floating selection, so the layer is checked too.
    EXPECT_EQ(square->GetRect(), CRect(5, 5, 15, 15)) << "the layer it floats over is as it was";
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
}

// Grey copies replace every layer; a hidden one stays hidden; RGB then
// changes only the mode. Undo takes both back.
TEST_F(ColorModes, GreyReplacesEveryLayerByAGreyCopyAndRgbOnlyTheMode)
{
    CLayer* hidden = doctest::AddPlainLayer(*doc, QStringLiteral("青"), CRect(20, 10, 30, 20), RGB(0, 0, 255));
    hidden->SetVisible(false);
    doc->SetCurrentLayer(square);
    Record(UNDO_BRUSH);
    const QByteArray before = doctest::SaveToBytes(*doc);
    ASSERT_TRUE(Run(kGreyMode));
    EXPECT_EQ(doc->GetColorMode(), 2);
    EXPECT_EQ(doctest::UserLayerNames(*doc), (std::vector<std::string>{"背景", "赤", "青"}));
    // The grey layer is a new object, so pointers to the old layers do not lead to the current
    // ones until undo brings those back.
    EXPECT_NE(doc->GetCurrentLayer(), square);
    EXPECT_EQ(doc->GetCurrentLayer()->GetName(), QStringLiteral("赤")) << "the copy of the current layer is current";
    // 0.3 * 255 is 76.5, and the fraction is cut off; rounding up would give 77.
    EXPECT_EQ(Pixel(6, 6), RGB(76, 76, 76)) << "trunc(0.3 * 255)";
    EXPECT_FALSE(doc->GetUserLayerAt(2)->IsVisible()) << "the hidden layer's copy stays hidden";
    const QByteArray grey = doctest::SaveToBytes(*doc);
    ASSERT_TRUE(Run(kRgbMode));
    EXPECT_EQ(doc->GetColorMode(), 0);
    // Going back to RGB does not bring back the red: the grey copies hold no colour to restore.
    EXPECT_EQ(Pixel(6, 6), RGB(76, 76, 76));
    // Each mode change is one step: the first undo returns to the grey document, the second to the
    // coloured one.
    Step(ID_EDIT_UNDO);
    EXPECT_EQ(doctest::SaveToBytes(*doc), grey);
    Step(ID_EDIT_UNDO);
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
    EXPECT_EQ(doc->GetCurrentLayer(), square);
}

// Every choice reduces at once: the dithers change only pixels, the palette
// kind changes the entries; unticking the preview shows the unreduced image
// in the view while the dialog's own preview keeps the reduced one.
TEST_F(ColorModes, TheDitherDialogAppliesEachChoiceAndThePreviewBoxSwitchesTheView)
{
    // Becomes a grey ramp with 32 levels, from 0 at the left to 31 * 8 = 248 at the right, so that
    // the dither methods have enough shades to differ on.
    KitBitmapHandle ramp{}, mask{};
    ASSERT_EQ(KitAllocateBitmap(&ramp, 32, 8, 24), 1);
    ASSERT_EQ(KitAllocateBitmap(&mask, 32, 8, 8), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x)
            std::fill_n(ramp.Row(y) + 3 * x, 3, BYTE(x * 8));
    KitFillBitmap(&mask, RGB(255, 255, 255));
    // Handed to the dialog, which writes the entries of each reduction into it; the checks below
    // read it without asking the dialog.
    RGBQUAD palette[256] = {};
    std::vector<BYTE> shown;
    // Stands in for the document view and keeps a copy of the last image the dialog handed over.
    auto view = [&](const KitBitmapHandle& image, const KitBitmapHandle&) {
        shown.assign(image.Bits(), image.Bits() + image.BytesPerLine * image.Height);
    };
    CDitherDlg dialog(5, ramp, mask, RECT{0, 0, 32, 8}, 32, 8, palette, view, 100);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("2色"));
    // Reductions do not finish within the call that starts them, so each check of pixels or
    // palette has to wait first.
    dialog.WaitForResult();
    const auto result = [&] {
        const KitBitmapHandle& r = dialog.GetResult();
        return std::vector<BYTE>(r.Bits(), r.Bits() + r.BytesPerLine * r.Height);
    };
    EXPECT_EQ(palette[0], (RGBQUAD{0, 0, 0, 0})) << "None with the fixed palette: black and white at once";
    EXPECT_EQ(palette[1], (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(shown, result());
    auto* dither = GetDlgItem<QComboBox>(&dialog, CDitherDlg::IDC_DITHER);
    // Starts with the result of the first item. A method whose pixels equalled those of another
    // would add nothing, and the count at the end would fall short.
    std::set<std::vector<BYTE>> images{result()};
    for (int item = 1; item < dither->count(); ++item) {
        dither->setCurrentIndex(item);
        dialog.WaitForResult();
        images.insert(result());
        // The fixed palette stays black and white whichever dither is chosen.
        EXPECT_EQ(palette[1], (RGBQUAD{255, 255, 255, 0})) << item;
    }
    EXPECT_EQ(images.size(), std::size_t(dither->count())) << "each method its own pixels";
    // Choices made while a reduction runs: only the last one is shown.
    dither->setCurrentIndex(0);
    // Follows the previous choice without waiting, so the first reduction may still be running;
    // what counts afterwards is the optimised palette.
    GetDlgItem<QComboBox>(&dialog, CDitherDlg::IDC_PALETTE)->setCurrentIndex(1);
    dialog.WaitForResult();
    EXPECT_NE(palette[1], (RGBQUAD{255, 255, 255, 0})) << "the ramp's own two colours";
    const std::vector<BYTE> reduced = result();
    GetDlgItem<QCheckBox>(&dialog, CDitherDlg::IDC_PREVIEW)->setChecked(false);
    // The view gets the ramp back unreduced, while GetResult still returns the reduced pixels that
    // OK would take.
    EXPECT_EQ(shown, std::vector<BYTE>(ramp.Bits(), ramp.Bits() + ramp.BytesPerLine * ramp.Height));
    EXPECT_EQ(result(), reduced);
    KitFreeBitmap(&ramp);
    KitFreeBitmap(&mask);
}

} // namespace
