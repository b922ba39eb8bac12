#pragma once

// GIF export options for RGB documents: bits per pixel, palette, dithering
// and interlace, with a live, zoomable preview of the reduced picture.

#include "model/dialogs/CSaveOptionDlg.h"

class CPreviewWnd;
class CPreviewZoomBar;
class QCheckBox;
class QComboBox;

class CGifOptionDlg : public CSaveOptionDlg {
public:
    enum : int {
        IDD = 371,
        IDC_PREVIEW = 1537,
        IDC_ZOOM_OUT = 1180,
        IDC_ZOOM_IN = 1183,
        IDC_ZOOM_TEXT = 1543,
        IDC_BITS = 1470,
        IDC_PALETTE = 1545,
        IDC_DITHER = 1544,
        IDC_INTERLACE = 1469,
    };
    // Size of the preview placeholder.
    static constexpr int kPreviewWidth = 200;
    static constexpr int kPreviewHeight = 200;

    CGifOptionDlg(const QString& path, KitBitmapHandle* bitmap, QWidget* parent = nullptr);
    ~CGifOptionDlg() override;

    CPreviewWnd* GetPreview() const { return m_pPreview; }
    // The reduced picture the preview shows (24 bits) or OK wrote.
    const KitBitmapHandle& GetPreviewBitmap() const { return m_bmPreview; }
    float GetZoom() const;

    void UpdatePreview();

protected:
    void OnInitDialog();
    void OnOK() override;

private:
    // The working copy reduced into the preview bitmap by the combos' choice.
    int Reduce();

    int m_nDepth = 7;  // "8 bit"
    BOOL m_bInterlace = FALSE;
    int m_nPalette = 0;
    int m_nDither = 0;
    KitBitmapHandle m_bmWork;
    KitBitmapHandle m_bmPreview;
    CSize m_sizeImage;

    QWidget* m_placeholder;
    CPreviewWnd* m_pPreview = nullptr;
    CPreviewZoomBar* m_zoomBar;
    QComboBox* m_bits;
    QComboBox* m_palette;
    QComboBox* m_dither;
    QCheckBox* m_interlace;
};
