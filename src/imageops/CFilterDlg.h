#pragma once

// The correction with one whole-number value: a slider with an edit box.
// Contrast (kind 12, -100..100, applied times 10) and tones (kind 14,
// 0..255); any other kind shows the layer unchanged. The picture follows
// the thumb while it is dragged.

#include "imageops/CCorrectionDlg.h"

namespace imageops {

class CFilterDlg : public CCorrectionDlg {
public:
    enum : int {
        IDD = 335,
        IDC_PREVIEW = 1023,
        IDC_SLIDER = 1230,
        IDC_VALUE = 1234,
        IDC_PREVIEW_CHECK = 1386,
    };
    enum : int { kContrast = 12, kSolarize = 14 };

    CFilterDlg(const CorrectionSource& source, int kind, int minimum, int maximum, const char* caption,
               QWidget* parent = nullptr);

    int GetValue() const { return m_nValue; }
    const CCustomSlider& Slider() const { return Rows().Slider(0); }

protected:
    CAdjustmentPreview::Adjustment CurrentAdjustment() const override;

private:
    const int m_nKind;
    int m_nValue = 0;
};

} // namespace imageops
