/*
 * Combines three slider values into one hue, saturation and brightness adjustment. The row
 * callback keeps m_values current, and CurrentAdjustment packs them into a settings value for the
 * base class's preview. The constructor creates the rows before the labels, because each label
 * takes its row's edit box as buddy.
 */
#include "imageops/CHueSatDlg.h"

#include <QLineEdit>

namespace imageops {

namespace {

using R = CHueSatDlg;

// The order must match kHue, kSaturation and kBrightness, since the row number is used directly as
// the index into m_values.
const CSliderRows::Row kRows[R::kValueCount] = {
    {R::IDC_HUE, CRect(148, 12, 218, 33), R::IDC_HUE_SLIDER, CRect(13, 39, 218, 53), -180, 180},
    {R::IDC_SATURATION, CRect(148, 60, 218, 81), R::IDC_SATURATION_SLIDER, CRect(13, 87, 218, 101), -100, 100},
    {R::IDC_BRIGHTNESS, CRect(148, 108, 218, 129), R::IDC_BRIGHTNESS_SLIDER, CRect(13, 135, 218, 149), -100, 100},
};

} // namespace

CHueSatDlg::CHueSatDlg(const CorrectionSource& source, QWidget* parent)
    : CCorrectionDlg(source, SelectionMix::Fractional, "色調、彩度、明るさ", IDC_PREVIEW_CHECK, parent)
{
    setFixedSize(231, 430);
    Rows().Create(this, kRows, [this](int row, int value, bool final) {
        m_values[row] = value;
        // Intermediate values are stored but start no computation; the picture follows only once a
        // value is final.
        if (final)
            Recompute();
    });
    AddLabel(1409, "色調(&H)", 12, 14, 45, 15, Rows().Edit(kHue));
    AddLabel(1410, "彩度(&S)", 12, 62, 62, 15, Rows().Edit(kSaturation));
    AddLabel(1411, "明るさ(&B)", 12, 111, 65, 15, Rows().Edit(kBrightness));
    CreateCommon({CRect(13, 160, 218, 365), CRect(103, 371, 128, 392), CRect(132, 377, 189, 388),
                  CRect(193, 371, 218, 392), CRect(13, 370, 98, 391), CRect(30, 400, 118, 421),
                  CRect(130, 400, 218, 421)});
    Recompute();
}

CAdjustmentPreview::Adjustment CHueSatDlg::CurrentAdjustment() const
{
    // Hue is passed on as it stands, the other two times ten: a saturation of -25 becomes -250.
    const HueSaturationSettings settings{m_values[kHue], m_values[kSaturation] * 10, m_values[kBrightness] * 10};
    return [settings](const KitBitmapHandle& source, KitBitmapHandle* target) {
        AdjustHueSaturation(source, target, settings);
    };
}

} // namespace imageops
