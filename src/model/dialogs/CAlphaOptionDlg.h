#pragma once

// What the TGA and TIFF option dialogs share: the depth choice (8, 16, 24
// or 32 bits per pixel) and "&Save Alpha", which at 16 and 32 bits writes
// alpha = 255 - the mask channel's coverage.

#include "model/dialogs/CSaveOptionDlg.h"

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;

struct AlphaDlgControls {
    std::array<int, 4> depthIds;      // radios for 8, 16, 24, 32 bits
    std::array<const char*, 4> depthTexts;
    int saveAlphaId;
};

class CAlphaOptionDlg : public CSaveOptionDlg {
public:
    // Radio indices.
    enum : int { DEPTH_8 = 0, DEPTH_16 = 1, DEPTH_24 = 2, DEPTH_32 = 3 };

    int GetDepthChoice() const { return m_nDepth; }

protected:
    // coverage: the mask channel, the size of the bitmap (needed when the
    // alpha is written).
    CAlphaOptionDlg(const QString& path, KitBitmapHandle* bitmap, const KitBitmapHandle* coverage,
                    BOOL channelInUse, int colorMode, const RGBQUAD* palette, int templateId, const char* caption,
                    const AlphaDlgControls& controls, QWidget* parent);

    // Lays the controls out (leading, when given, above the depth group)
    // and shows the fields.
    void LayOut(QWidget* leading);
    void OnInitDialog();
    void OnDepth(int index);
    void OnOK() override;
    virtual int FormatCode() const = 0;

private:
    int m_nDepth;
    BOOL m_bSaveAlpha = FALSE;
    int m_nBits;
    const KitBitmapHandle* m_pCoverage;
    int m_nColorMode;
    const RGBQUAD* m_pPalette;

    QButtonGroup* m_depth;
    QCheckBox* m_saveAlpha;
    QGroupBox* m_group;
};
