#pragma once

// Colour balance: three sliders with edit boxes for the tone range chosen
// by the radio buttons, and the choice to keep each pixel's lightness.
// Nothing is computed at opening; a typed value recomputes at once, a
// dragged slider on release.

#include "imageops/CCorrectionDlg.h"
#include "imageops/ColorBalance.h"

class QButtonGroup;
class QCheckBox;

namespace imageops {

class CColorBalanceDlg : public CCorrectionDlg {
public:
    enum : int {
        IDD = 132,
        IDC_CYAN_EDIT = 1010,
        IDC_MAGENTA_EDIT = 1011,
        IDC_YELLOW_EDIT = 1012,
        IDC_CYAN_SLIDER = 1013,
        IDC_MAGENTA_SLIDER = 1014,
        IDC_YELLOW_SLIDER = 1015,
        IDC_SHADOWS = 1016,
        IDC_MIDTONES = 1017,
        IDC_HIGHLIGHTS = 1018,
        IDC_PRESERVE = 1019,
        IDC_PREVIEW = 1020,
        IDC_PREVIEW_CHECK = 1532,
    };
    static constexpr int kSliders = 3;

    explicit CColorBalanceDlg(const CorrectionSource& source, QWidget* parent = nullptr);

    const ColorBalanceSettings& Settings() const { return m_settings; }
    int GetToneRange() const { return m_nRange; }
    const CCustomSlider& Slider(int s) const { return Rows().Slider(s); }

protected:
    CAdjustmentPreview::Adjustment CurrentAdjustment() const override;

private:
    void SelectRange(int range);
    void ShowValues();

    ColorBalanceSettings m_settings;
    int m_nRange = 1;
    QButtonGroup* m_ranges;
    QCheckBox* m_preserve;
};

} // namespace imageops
