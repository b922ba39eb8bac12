/*
 * Supplies the control ids and the format code that turn the shared alpha option dialog into the
 * TGA one.
 */
#pragma once

// TGA export options: depth and the alpha from the mask channel.

#include "model/dialogs/CAlphaOptionDlg.h"

class CTgaOptionDlg : public CAlphaOptionDlg {
public:
    enum : int {
        IDD = 372,
        IDC_DEPTH_8 = 1475,
        IDC_DEPTH_16 = 1476,
        IDC_DEPTH_24 = 1477,
        IDC_DEPTH_32 = 1478,
        IDC_SAVE_ALPHA = 1479,
    };

    CTgaOptionDlg(const QString& path, KitBitmapHandle* bitmap, const KitBitmapHandle* coverage, BOOL channelInUse,
                  int colorMode, const RGBQUAD* palette, QWidget* parent = nullptr);

protected:
    // A constant, unlike in the TIFF dialog, where a checkbox switches between two codes.
    int FormatCode() const override { return KIT_FORMAT_TGA; }
};
