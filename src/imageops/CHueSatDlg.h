#pragma once

// Hue (-180..180 degrees), saturation and brightness (-100..100, applied
// times 10), each with an edit box and a slider. Typed values recompute at
// once; a dragged slider updates its number and recomputes on release.

#include "imageops/CCorrectionDlg.h"
#include "imageops/HueSaturation.h"

namespace imageops {

class CHueSatDlg : public CCorrectionDlg {
public:
    enum : int {
        IDD = 336,
        IDC_HUE = 1044,
        IDC_SATURATION = 1097,
        IDC_BRIGHTNESS = 1111,
        IDC_PREVIEW = 1109,
        IDC_HUE_SLIDER = 1113,
        IDC_SATURATION_SLIDER = 1114,
        IDC_BRIGHTNESS_SLIDER = 1115,
        IDC_PREVIEW_CHECK = 1386,
    };
    enum Value : int { kHue, kSaturation, kBrightness, kValueCount };

    explicit CHueSatDlg(const CorrectionSource& source, QWidget* parent = nullptr);

    int GetValue(Value which) const { return m_values[which]; }
    const CCustomSlider& Slider(Value which) const { return Rows().Slider(which); }

protected:
    CAdjustmentPreview::Adjustment CurrentAdjustment() const override;

private:
    int m_values[kValueCount] = {};
};

} // namespace imageops
