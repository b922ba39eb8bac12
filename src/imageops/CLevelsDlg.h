#pragma once

// Levels: per channel (the master "RGB", then red, green, blue) input
// black and white points, a gamma and output levels. The histogram of the
// chosen channel is counted once at opening. Each edit box is checked when
// it loses the focus; the picture is worked out only by Apply, Auto and
// Reset, never at opening.

#include "imageops/CCorrectionDlg.h"
#include "imageops/Levels.h"

class QComboBox;

namespace imageops {

class CHistogramBox;

class CLevelsDlg : public CCorrectionDlg {
public:
    enum : int {
        IDD = 130,
        IDC_HISTOGRAM = 1000,
        IDC_CHANNEL = 1001,
        IDC_APPLY = 1003,
        IDC_INPUT_BLACK = 1004,
        IDC_GAMMA = 1005,
        IDC_INPUT_WHITE = 1006,
        IDC_PREVIEW = 1007,
        IDC_AUTO = 1008,
        IDC_RESET = 1009,
        IDC_PREVIEW_CHECK = 1532,
        IDC_OUTPUT_BLACK = 1534,
        IDC_OUTPUT_WHITE = 1535,
    };

    explicit CLevelsDlg(const CorrectionSource& source, QWidget* parent = nullptr);

    const LevelsSettings& Settings() const { return m_settings; }
    const LevelsHistograms& Histograms() const { return m_histograms; }
    int GetChannel() const { return m_nChannel; }

protected:
    CAdjustmentPreview::Adjustment CurrentAdjustment() const override;

private:
    enum Field : int { kInputBlack, kGamma, kInputWhite, kOutputBlack, kOutputWhite, kFieldCount };
    // The field's text checked against its range and stored for the
    // channel; otherwise the range message and the focus back in the box.
    bool StoreField(int field);
    void ShowDefaultTexts();
    void OnReset();
    void OnAuto();
    void SelectChannel(int channel);

    LevelsSettings m_settings;
    LevelsHistograms m_histograms;
    int m_nChannel = 0;
    bool m_bChecking = false;
    QComboBox* m_channel;
    CHistogramBox* m_histogram;
    QLineEdit* m_fields[kFieldCount] = {};
};

} // namespace imageops
