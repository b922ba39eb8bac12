#pragma once

// BMP export options: file format (Windows, OS/2 1.x, OS/2 2.x), depth
// (only the one the colour mode holds is offered) and RLE compression.

#include "model/dialogs/CSaveOptionDlg.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

class CBmpOptionDlg : public CSaveOptionDlg {
public:
    enum : int {
        IDD = 369,
        IDC_FORMAT = 1474,
        IDC_DEPTH_1 = 1459,
        IDC_DEPTH_4 = 1460,
        IDC_DEPTH_8 = 1461,
        IDC_DEPTH_24 = 1462,
        IDC_RLE = 1463,
    };

    CBmpOptionDlg(const QString& path, KitBitmapHandle* bitmap, int colorMode, const RGBQUAD* palette,
                  QWidget* parent = nullptr);

    // The depth the colour mode gives (24, 8, 4 or 1).
    int GetBits() const { return m_nBits; }

protected:
    void OnInitDialog();
    void OnSelchangeFormat(int item);
    void OnOK() override;

private:
    int FormatCode();

    int m_nDepth = -1;  // radio index: 1, 4, 8, 24 bits
    int m_nCompress = 0;
    int m_nFormat = 0;
    const RGBQUAD* m_pPalette;
    int m_nColorMode;
    int m_nBits;

    QComboBox* m_format;
    QButtonGroup* m_depth;
    QCheckBox* m_rle;
};
