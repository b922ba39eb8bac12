/*
 * Tests filling and deleting on a small red layer, through the fill dialog, through direct calls
 * to FillSelection and through the view's DeleteSelection. The target depends on the document's
 * state: the selected part of the current layer, pixels floating above it, or the mask channel in
 * channel mode. The fixture supplies fixed foreground and background colours, and its helpers read
 * back colour, coverage and the newest undo code. Tests set the layer's fill kind and the
 * selection before acting, because both decide the outcome.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

#include "ImageCommandsFixture.h"
#include "imageops/CFillDlg.h"
#include "imageops/FillWorker.h"
#include "kit/KitBitmapOps.h"
#include "model/blend/BlendModes.h"
#include "model/dialogs/DialogItems.h"
#include "model/document/IPaintColors.h"
#include "panels/CBlendModeButton.h"
#include "panels/PanelMenu.h"
#include "platform/Profile.h"
#include "platform/widgets/ModalDialog.h"

namespace {

using imageops::CFillDlg;
using imageops::FillRequest;

constexpr UINT kFill = 32936;
// Both colours differ from the red of the square and from each other, so a result shows which of
// them was used.
constexpr COLORREF kForeground = RGB(0, 128, 0);
constexpr COLORREF kBackground = RGB(0, 0, 255);

// The tool bar's two colours.
struct Colours : IPaintColors {
    COLORREF GetForegroundColor() const override { return kForeground; }
    COLORREF GetBackgroundColor() const override { return kBackground; }
    void SetForegroundColor(COLORREF) override {}
    void SetBackgroundColor(COLORREF) override {}
};

class Fill : public ImageCommands {
protected:
    void SetUp() override
    {
        ImageCommands::SetUp();
        // The panels are copied, changed and set again, so that the other entries stay as the base
        // fixture left them.
        DocumentPanels panels = doc->GetPanels();
        panels.colors = &colours;
        doc->SetPanels(panels);
    }
    // Colour and coverage of the current layer at a canvas point.
    std::pair<COLORREF, int> At(const CLayer& layer, int x, int y) const
    {
        // A coverage of -1 cannot occur in a mask, so a point outside the layer is told apart from
        // a transparent one inside it.
        if (!layer.GetRect().PtInRect(CPoint(x, y)))
            return {0, -1};
        return {KitGetPixel(layer.GetImage(), x - layer.GetX(), y - layer.GetY()),
                layer.GetMask()->Row(y - layer.GetY())[x - layer.GetX()]};
    }
    // The newest record has the index Steps() - 1, so at least one step must exist before this is
    // called.
    int NewestCode() const { return view->GetUndoManager()->GetRecord(Steps() - 1)->m_nAction; }
    void Select(CRect r) { ASSERT_TRUE(DocumentEdit(*doc).Region().CreateRect(r.left, r.top, r.right, r.bottom, 0, 0)); }

    Colours colours;
};

TEST(TileBitmap, RepeatsTheTileFromTheTopLeftCorner)
{
    KitBitmapHandle tile{}, out{};
    ASSERT_EQ(KitAllocateBitmap(&tile, 2, 2, 24), 1);
    tile.Row(0)[2] = 255;      // red at (0, 0)
    tile.Row(1)[3 + 0] = 255;  // blue at (1, 1)
    ASSERT_TRUE(imageops::TileBitmap(tile, 5, 3, &out));
    // Positions repeat modulo the tile's size: (4, 2) falls on tile pixel (0, 0), (3, 1) on (1, 1)
    // and (3, 2) on (1, 0), which was never painted and stays black.
    EXPECT_EQ(KitGetPixel(&out, 4, 2), RGB(255, 0, 0));
    EXPECT_EQ(KitGetPixel(&out, 3, 1), RGB(0, 0, 255));
    EXPECT_EQ(KitGetPixel(&out, 3, 2), RGB(0, 0, 0));
    KitFreeBitmap(&tile);
    KitFreeBitmap(&out);
}

// The dialog through the menu: white with Multiply from the mode menu.
// Without a selection the whole canvas is filled; the choices are
// remembered; undo takes the fill back.
TEST_F(Fill, TheDialogFillsTheCanvasRemembersItsChoicesAndUndoes)
{
    const QByteArray before = doctest::SaveToBytes(*doc);
    // The mode menu opens from inside the dialog's lambda, so its hook must already be in place
    // when the command runs.
    PanelMenuHook menu([](const PanelMenuHook::Items& items, CPoint) {
        EXPECT_TRUE(items.at(CFillDlg::kFirstModeCommand).checked) << "the stored Normal is ticked";
        return UINT(CFillDlg::kFirstModeCommand + 2);
    });
    ModalDialogHook answer([](QDialog* dialog) {
        auto* fill = dynamic_cast<CFillDlg*>(dialog);
        EXPECT_EQ(GetDlgItem<QComboBox>(dialog, CFillDlg::IDC_SOURCE)->currentText(), QStringLiteral("Foreground Color"));
        EXPECT_EQ(GetDlgItem<QSpinBox>(dialog, CFillDlg::IDC_OPACITY)->value(), 100);
        auto* source = GetDlgItem<QComboBox>(dialog, CFillDlg::IDC_SOURCE);
        source->setCurrentIndex(CFillDlg::kPattern);
        EXPECT_FALSE(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled())
            << "no pattern to fill with";
        // Choosing white also leaves the pattern entry, for which OK is disabled.
        source->setCurrentIndex(CFillDlg::kWhite);
        fill->ShowBlendModeMenu();
        EXPECT_EQ(fill->GetModeButton()->GetMode(), QStringLiteral("Multiply"));
        return IDOK;
    });
    ASSERT_TRUE(Run(kFill));
    const CLayer& layer = *doc->GetCurrentLayer();
    EXPECT_EQ(layer.GetRect(), CRect(0, 0, 40, 30)) << "the layer grows over the canvas";
    EXPECT_EQ(At(layer, 8, 8).first, RGB(255, 0, 0)) << "red multiplied by white";
    // This point lay outside the square, where there was nothing to multiply with, so it takes the
    // plain fill colour.
    EXPECT_EQ(At(layer, 30, 20).first, RGB(255, 255, 255));
    EXPECT_EQ(NewestCode(), UNDO_FILL);
    // None of the expected numbers is 0, the fallback given here, so an entry that was never
    // written fails the test.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Dialog Section"), QStringLiteral("FillDlg Blending Mode"), 0), 102);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Dialog Section"), QStringLiteral("FillDlg Blending Color"), 0), 3);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Dialog Section"), QStringLiteral("FillDlg Opacity"), 0), 100);
    Step(ID_EDIT_UNDO);
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
}

// Stored values out of range open as the defaults; an opacity handed to the
// worker outside 0..100 counts as its nearest end.
TEST_F(Fill, ValuesOutOfRangeAreHeldAtTheirEnds)
{
    WriteProfileInt(QStringLiteral("Dialog Section"), QStringLiteral("FillDlg Blending Mode"), 140);
    WriteProfileInt(QStringLiteral("Dialog Section"), QStringLiteral("FillDlg Blending Color"), 9);
    WriteProfileInt(QStringLiteral("Dialog Section"), QStringLiteral("FillDlg Opacity"), 250);
    // The constructor alone reads the stored values; the dialog does not have to be shown for them
    // to be checked.
    CFillDlg dialog;
    EXPECT_EQ(dialog.GetBlendMode(), BLEND_NORMAL);
    EXPECT_EQ(dialog.GetSource(), CFillDlg::kForeground);
    EXPECT_EQ(dialog.GetOpacity(), 100);

    Select(CRect(6, 6, 12, 12));
    const QByteArray before = doctest::SaveToBytes(*doc);
    // An opacity of -20 is held at 0. The call still reports success although no pixel changes.
    ASSERT_TRUE(imageops::FillSelection(*doc, FillRequest{RGB(0, 0, 255), -20}));
    EXPECT_EQ(doctest::SaveToBytes(*doc), before) << "-20 paints nothing";
    ASSERT_TRUE(imageops::FillSelection(*doc, FillRequest{RGB(0, 0, 255), 250}));
    EXPECT_EQ(At(*square, 8, 8).first, RGB(0, 0, 255)) << "250 paints fully";
}

// A selection on a transparent layer: the selected pixels take the colour,
// the layer grows to them, the others stay as they were.
TEST_F(Fill, ASelectionOnATransparentLayerTakesTheColourOnlyThere)
{
    square->SetFillKind(FILL_TRANSPARENT);
    Select(CRect(10, 10, 20, 20));
    ASSERT_TRUE(imageops::FillSelection(*doc, FillRequest{RGB(0, 255, 0)}));
    // The new rectangle encloses the old square, 5 to 15, and the selection, 10 to 20. Corners
    // such as (18, 6) belong to neither and must have coverage 0.
    EXPECT_EQ(square->GetRect(), CRect(5, 5, 20, 20));
    EXPECT_EQ(At(*square, 18, 18), std::make_pair(RGB(0, 255, 0), 255));
    EXPECT_EQ(At(*square, 6, 6), std::make_pair(RGB(255, 0, 0), 255));
    EXPECT_EQ(At(*square, 18, 6).second, 0) << "grown, not painted";
}

TEST_F(Fill, FloatingPixelsTakeTheColourModeAndOpacityAndStayFloating)
{
    Select(CRect(5, 5, 10, 10));
    doc->FloatSelectionForMove(0);
    ASSERT_TRUE(imageops::FillSelection(*doc, FillRequest{RGB(0, 0, 255), 40, BLEND_SCREEN}));
    ASSERT_TRUE(doc->IsFloating());
    const CRgnLayer& floating = doc->GetFloatingLayer();
    // The pixels take the pure colour although the opacity is 40: mode and opacity are kept as
    // properties of the floating layer and are not mixed into its pixels.
    EXPECT_EQ(KitGetPixel(floating.GetImage(), 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(floating.GetBlendMode(), BLEND_SCREEN);
    EXPECT_EQ(floating.GetOpacity(), 40);
    ASSERT_TRUE(imageops::FillSelection(*doc, FillRequest{RGB(0, 0, 255), 140, BLEND_SCREEN}));
    EXPECT_EQ(floating.GetOpacity(), 100) << "held at 100";
    EXPECT_EQ(At(*square, 6, 6).first, RGB(255, 0, 0)) << "the layer below keeps its pixels";
}

// In channel mode the grey level goes into the channel: trunc(0.11 * 50 +
// 0.59 * 100 + 0.3 * 200) = 124 within the selection; a channel not in use
// takes nothing.
TEST_F(Fill, InChannelModeTheChannelTakesTheGreyLevel)
{
    doc->SetChannelMode(TRUE);
    Select(CRect(10, 10, 20, 20));
    // Channel mode alone is not enough: until the channel is marked as used, the fill returns
    // false.
    EXPECT_FALSE(imageops::FillSelection(*doc, FillRequest{RGB(200, 100, 50)}));
    doc->SetChannelUsed(TRUE);
    ASSERT_TRUE(imageops::FillSelection(*doc, FillRequest{RGB(200, 100, 50)}));
    const KitBitmapHandle* channel = doc->GetMaskChannel().GetMask();
    EXPECT_EQ(channel->Row(15)[15], 124);
    EXPECT_EQ(channel->Row(5)[5], 0);
    EXPECT_EQ(At(*square, 12, 12).first, RGB(255, 0, 0)) << "the layers are not touched";
}

// Delete by layer kind and keys, each one undo step: 84 where the layer grew.
TEST_F(Fill, DeleteClearsBySelectionLayerKindAndKeys)
{
    // White and colour layers are filled with white or the background colour, while a transparent
    // layer loses its coverage. On a transparent layer ctrl fills with the background and alt with
    // the foreground instead. The second selection ends at 20, past the square's edge at 15, so
    // the layer has to grow and the step gets the code for a resized layer.
    const struct {
        int fillKind;
        BOOL ctrl, alt;
        CRect selection;
        std::pair<COLORREF, int> at12;
        int code;
    } kCases[] = {
        {FILL_WHITE, FALSE, FALSE, CRect(10, 10, 15, 15), {RGB(255, 255, 255), 255}, UNDO_DELETE},
        {FILL_COLOR, FALSE, FALSE, CRect(10, 10, 20, 20), {kBackground, 255}, UNDO_DELETE_RESIZED},
        {FILL_TRANSPARENT, FALSE, FALSE, CRect(10, 10, 15, 15), {RGB(255, 0, 0), 0}, UNDO_DELETE},
        {FILL_TRANSPARENT, TRUE, FALSE, CRect(10, 10, 15, 15), {kBackground, 255}, UNDO_DELETE},
        {FILL_TRANSPARENT, FALSE, TRUE, CRect(10, 10, 15, 15), {kForeground, 255}, UNDO_DELETE},
    };
    const QByteArray before = doctest::SaveToBytes(*doc);
    for (const auto& c : kCases) {
        square->SetFillKind(c.fillKind);
        Select(c.selection);
        view->DeleteSelection(c.ctrl, c.alt);
        const std::pair<COLORREF, int> got = At(*doc->GetCurrentLayer(), 12, 12);
        EXPECT_EQ(got.second, c.at12.second) << c.fillKind << c.ctrl << c.alt;
        // Where the coverage is 0 the colour underneath cannot be seen, so it is not compared.
        if (c.at12.second) {
            EXPECT_EQ(got.first, c.at12.first) << c.fillKind << c.ctrl << c.alt;
        }
        EXPECT_EQ(NewestCode(), c.code) << c.fillKind << c.ctrl << c.alt;
        // Undoing inside the loop lets the next case start from the same red square.
        Step(ID_EDIT_UNDO);
        EXPECT_EQ(doctest::SaveToBytes(*doc), before);
    }
}

// Nothing without a selection; floating pixels are thrown away with the
// selection; in channel mode the channel takes the background's grey.
TEST_F(Fill, DeleteOfFloatingPixelsAndInChannelMode)
{
    const int steps = Steps();
    view->DeleteSelection(FALSE, FALSE);
    EXPECT_EQ(Steps(), steps);

    square->SetFillKind(FILL_TRANSPARENT);
    Select(CRect(5, 5, 10, 10));
    doc->FloatSelectionForMove(1);
    // With pixels afloat, deleting drops them instead of filling, whatever the layer's fill kind.
    // The place they were lifted from keeps coverage 0.
    view->DeleteSelection(FALSE, FALSE);
    EXPECT_FALSE(doc->IsFloating());
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(At(*square, 6, 6).second, 0) << "lifted and thrown away";

    doc->SetChannelMode(TRUE);
    doc->SetChannelUsed(TRUE);
    Select(CRect(10, 10, 20, 20));
    view->DeleteSelection(FALSE, FALSE);
    // The background is pure blue, so only the blue weight counts: 0.11 * 255 = 28.05, cut to 28.
    EXPECT_EQ(doc->GetMaskChannel().GetMask()->Row(15)[15], 28) << "trunc(0.11 * 255) for blue";
    EXPECT_EQ(NewestCode(), UNDO_DELETE);
}

} // namespace
