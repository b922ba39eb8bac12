#pragma once

// GIF export option for the indexed and grey colour modes: the row order
// (straight or interlaced). The picture is reduced to the mode's palette.

#include "model/dialogs/CSaveOptionDlg.h"

class QButtonGroup;

class CGifInterlaceDlg : public CSaveOptionDlg {
public:
    enum : int {
        IDD = 384,
        IDC_ROW_NONE = 1539,
        IDC_ROW_INTERLACE = 1540,
    };

    CGifInterlaceDlg(const QString& path, KitBitmapHandle* bitmap, int colorMode, const RGBQUAD* palette,
                     QWidget* parent = nullptr);

protected:
    void OnOK() override;

private:
    int m_nRowOrder = 0;  // 0 straight, 1 interlaced
    int m_nColorMode;
    const RGBQUAD* m_pPalette;

    QButtonGroup* m_rowOrder;
};
