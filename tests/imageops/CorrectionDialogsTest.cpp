/*
 * Drives the contrast, hue and saturation, levels and colour balance dialogs through their menu
 * commands on a painted layer, and checks the fields, the canvas and the undo history. A test
 * installs a ModalDialogHook before it calls Run; the hook's lambda plays the user while the
 * dialog is open and returns the button that closes it. The preview can lag behind the fields, so
 * WaitForPreview comes between a change and the reading of its pixels. SetUp saves the painted
 * document's bytes in before, the state that undo and cancel have to give back.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "ImageCommandsFixture.h"
#include "imageops/CColorBalanceDlg.h"
#include "imageops/CFilterDlg.h"
#include "imageops/CHueSatDlg.h"
#include "imageops/CLevelsDlg.h"
#include "kit/KitBitmapOps.h"
#include "model/dialogs/DialogItems.h"
#include "platform/widgets/ModalDialog.h"

namespace {

using namespace imageops;

constexpr UINT kHueSaturation = 32817;
constexpr UINT kContrast = 32818;
constexpr UINT kLevels = 32980;
constexpr UINT kColorBalance = 32981;

struct Bgr {
    int b, g, r;
    bool operator==(const Bgr&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bgr& p)
{
    return out << "(b " << p.b << ", g " << p.g << ", r " << p.r << ")";
}

// The corrections on the square, painted orange: red 200, green 100, blue 50.
class CorrectionDialogs : public ImageCommands {
protected:
    void SetUp() override
    {
        ImageCommands::SetUp();
        {
            // The edit object lives for this block only, so it is already destroyed when the
            // composite is refreshed and the document saved.
            const DocumentEdit edit(*doc);
            KitFillBitmap(square->Image(), RGB(200, 100, 50));
        }
        view->RefreshComposite();
        before = doctest::SaveToBytes(*doc);
    }
    // What the canvas shows of the current layer, a working copy while a dialog runs.
    Bgr Shown(int x, int y) const
    {
        const CLayer* layer = doc->GetCurrentLayer();
        // Canvas coordinates become layer coordinates at three bytes a pixel: with the layer at
        // (5, 5), canvas point (7, 6) is row 1, byte 6. The point must lie inside the layer, since
        // no bounds are checked here.
        const BYTE* p = layer->GetImage()->Row(y - layer->GetY()) + (x - layer->GetX()) * 3;
        return {p[0], p[1], p[2]};
    }
    // QLineEdit::setText does not emit textEdited, which Qt keeps for the user's own typing, so
    // the signal is sent by hand. The dialog may rewrite the field in answer, which is why tests
    // read it back with Text.
    static void Type(QDialog* dialog, int id, const char* text)
    {
        auto* edit = GetDlgItem<QLineEdit>(dialog, id);
        ASSERT_TRUE(edit) << id;
        edit->setText(QString::fromUtf8(text));
        Q_EMIT edit->textEdited(edit->text());
    }
    static QString Text(QDialog* dialog, int id) { return GetDlgItem<QLineEdit>(dialog, id)->text(); }

    QByteArray before;
};

// Typing 150 gives 100 with the slider at its end, the canvas follows
// while the preview box is ticked and shows the layer unadjusted when it
// is cleared; OK still applies the result, as one undo step.
TEST_F(CorrectionDialogs, ContrastPreviewsOnTheCanvasAndOkAppliesItWithThePreviewOff)
{
    const int steps = Steps();
    ModalDialogHook answer([this](QDialog* dialog) {
        auto* filter = dynamic_cast<CFilterDlg*>(dialog);
        // The lambda returns a value, and GoogleTest's ASSERT macros need a function returning
        // void, so a failed cast is reported with EXPECT and then closes the dialog with IDCANCEL.
        EXPECT_TRUE(filter);
        if (!filter)
            return IDCANCEL;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ｺﾝﾄﾗｽﾄ"));
        EXPECT_NE(doc->GetCurrentLayer(), square) << "a working copy";
        Type(dialog, CFilterDlg::IDC_VALUE, "150");
        EXPECT_EQ(Text(dialog, CFilterDlg::IDC_VALUE), QStringLiteral("100"));
        EXPECT_EQ(filter->Slider().GetPos(), 100);
        filter->WaitForPreview();
        EXPECT_EQ(Shown(5, 5), (Bgr{0, 0, 255})) << "full contrast splits at the middle";
        GetDlgItem<QCheckBox>(dialog, CFilterDlg::IDC_PREVIEW_CHECK)->setChecked(false);
        EXPECT_EQ(Shown(5, 5), (Bgr{50, 100, 200})) << "the preview cleared";
        return IDOK;
    });
    ASSERT_TRUE(Run(kContrast));
    // The expectations in the lambda run only if a dialog opens, so the count proves that they
    // were reached.
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(Shown(14, 14), (Bgr{0, 0, 255}));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(doc->IsModified());
    Undo();
    EXPECT_EQ(doc->GetCurrentLayer(), square);
    EXPECT_EQ(doctest::SaveToBytes(*doc), before) << "undo gives the layer back byte for byte";
}

// 250 is clamped to 180 and moves the slider to its end; turned by 180
// degrees orange becomes blue; Cancel leaves the document as it was.
TEST_F(CorrectionDialogs, HueSaturationCancelLeavesTheLayerByteForByte)
{
    const int steps = Steps();
    ModalDialogHook answer([this](QDialog* dialog) {
        auto* hue = dynamic_cast<CHueSatDlg*>(dialog);
        EXPECT_TRUE(hue);
        if (!hue)
            return IDCANCEL;
        Type(dialog, CHueSatDlg::IDC_HUE, "250");
        EXPECT_EQ(Text(dialog, CHueSatDlg::IDC_HUE), QStringLiteral("180"));
        EXPECT_EQ(hue->Slider(CHueSatDlg::kHue).GetPos(), 180);
        // A minus sign is the first key of a negative number; replacing it at once would make such
        // numbers impossible to type.
        Type(dialog, CHueSatDlg::IDC_SATURATION, "-");
        EXPECT_EQ(Text(dialog, CHueSatDlg::IDC_SATURATION), QStringLiteral("-")) << "a lone sign stays";
        hue->WaitForPreview();
        // With a largest channel of 200 and a smallest of 50, half a turn takes each channel v to
        // 250 - v: blue 50 becomes 200, green 100 becomes 150, red 200 becomes 50. The lone sign
        // in the saturation field adds nothing.
        EXPECT_EQ(Shown(5, 5), (Bgr{200, 150, 50}));
        return IDCANCEL;
    });
    ASSERT_TRUE(Run(kHueSaturation));
    EXPECT_EQ(doc->GetCurrentLayer(), square);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
}

// Typing changes nothing until Apply; a wrong input white is refused with
// its range; the master's output 255 to 0 inverts, within the selection.
TEST_F(CorrectionDialogs, LevelsChecksItsFieldsAndAppliesWithinTheSelection)
{
    // The selection reaches past the square, which ends at 15, so only the 5 by 5 pixels from 10
    // to 14 can be counted or changed.
    ASSERT_TRUE(DocumentEdit(*doc).Region().CreateRect(10, 10, 20, 20, 0, 0));
    ModalDialogHook answer([this](QDialog* dialog) {
        auto* levels = dynamic_cast<CLevelsDlg*>(dialog);
        EXPECT_TRUE(levels);
        if (!levels)
            return IDCANCEL;
        EXPECT_EQ(levels->Histograms()[kLevelsRed][200], 25u) << "the selected part of the square";
        auto* white = GetDlgItem<QLineEdit>(dialog, CLevelsDlg::IDC_INPUT_WHITE);
        white->setText(QStringLiteral("300"));
        Q_EMIT white->editingFinished();
        EXPECT_EQ(boxes.Last().text, QStringLiteral("2 と 255 の間の値で指定して下さい。"));
        EXPECT_EQ(levels->Settings().channels[kLevelsMaster].inputWhite, 255);
        for (auto [id, text] : {std::pair{CLevelsDlg::IDC_INPUT_WHITE, "255"}, {CLevelsDlg::IDC_OUTPUT_BLACK, "255"},
                                {CLevelsDlg::IDC_OUTPUT_WHITE, "0"}}) {
            auto* edit = GetDlgItem<QLineEdit>(dialog, id);
            edit->setText(QString::fromUtf8(text));
            Q_EMIT edit->editingFinished();
        }
        // Waiting here matters although no change is expected: otherwise the old pixels could
        // merely mean that a preview was still being computed.
        levels->WaitForPreview();
        EXPECT_EQ(Shown(12, 12), (Bgr{50, 100, 200})) << "nothing before Apply";
        GetDlgItem<QPushButton>(dialog, CLevelsDlg::IDC_APPLY)->click();
        levels->WaitForPreview();
        EXPECT_EQ(Shown(12, 12), (Bgr{205, 155, 55}));
        EXPECT_EQ(Shown(6, 6), (Bgr{50, 100, 200})) << "outside the selection";
        return IDOK;
    });
    ASSERT_TRUE(Run(kLevels));
    EXPECT_EQ(Shown(14, 14), (Bgr{205, 155, 55}));
    EXPECT_EQ(Shown(9, 9), (Bgr{50, 100, 200}));
    Undo();
    EXPECT_EQ(doc->GetCurrentLayer(), square);
}

// Nothing is computed at opening; cyan-red +100 on the midtones without
// keeping the lightness: red 200 + trunc(B[200] * 100) = 244.
TEST_F(CorrectionDialogs, ColorBalanceShiftsTheChosenToneRange)
{
    ModalDialogHook answer([this](QDialog* dialog) {
        auto* balance = dynamic_cast<CColorBalanceDlg*>(dialog);
        EXPECT_TRUE(balance);
        if (!balance)
            return IDCANCEL;
        balance->WaitForPreview();
        EXPECT_EQ(Shown(5, 5), (Bgr{50, 100, 200}));
        EXPECT_EQ(balance->GetToneRange(), 1);
        GetDlgItem<QCheckBox>(dialog, CColorBalanceDlg::IDC_PRESERVE)->setChecked(false);
        // A dragged thumb shows its number; the picture waits for the release.
        const auto slider = LPARAM(static_cast<const CPanelWnd*>(&balance->Slider(0)));
        // The slider is cast to CPanelWnd before it becomes an integer, because a base class part
        // may have another address than the whole object and an integer can no longer be adjusted.
        SendUserMessage(balance, UM_SLIDER_CHANGED, 100, slider);
        EXPECT_EQ(Text(dialog, CColorBalanceDlg::IDC_CYAN_EDIT), QStringLiteral("100"));
        balance->WaitForPreview();
        EXPECT_EQ(Shown(5, 5), (Bgr{50, 100, 200})) << "still dragging";
        SendUserMessage(balance, UM_SLIDER_RELEASED, 100, slider);
        balance->WaitForPreview();
        EXPECT_EQ(Shown(5, 5), (Bgr{50, 100, 244})) << "released";
        Type(dialog, CColorBalanceDlg::IDC_CYAN_EDIT, "150");
        EXPECT_EQ(Text(dialog, CColorBalanceDlg::IDC_CYAN_EDIT), QStringLiteral("100"));
        EXPECT_EQ(balance->Slider(0).GetPos(), 100);
        GetDlgItem<QAbstractButton>(dialog, CColorBalanceDlg::IDC_SHADOWS)->click();
        EXPECT_EQ(Text(dialog, CColorBalanceDlg::IDC_CYAN_EDIT), QStringLiteral("0")) << "the shadows' own value";
        return IDOK;
    });
    ASSERT_TRUE(Run(kColorBalance));
    // The dialog was closed while it showed the shadows' 0, yet the midtones' 100 is still
    // applied: changing the range only changes what the fields show.
    EXPECT_EQ(Shown(5, 5), (Bgr{50, 100, 244}));
}

} // namespace
