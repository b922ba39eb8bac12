#pragma once

// TIFF export options: LZW compression, depth and the alpha from the mask
// channel.

#include "model/dialogs/CAlphaOptionDlg.h"

class QCheckBox;

class CTiffOptionDlg : public CAlphaOptionDlg {
public:
    enum : int {
        IDD = 373,
        IDC_LZW = 1480,
        IDC_DEPTH_8 = 1481,
        IDC_DEPTH_16 = 1482,
        IDC_DEPTH_24 = 1483,
        IDC_DEPTH_32 = 1484,
        IDC_SAVE_ALPHA = 1485,
    };

    CTiffOptionDlg(const QString& path, KitBitmapHandle* bitmap, const KitBitmapHandle* coverage,
                   BOOL channelInUse, int colorMode, const RGBQUAD* palette, QWidget* parent = nullptr);

protected:
    int FormatCode() const override;

private:
    QCheckBox* m_lzw;
};
