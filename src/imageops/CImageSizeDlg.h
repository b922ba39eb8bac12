#pragma once

// The new pixel size and resolution of the whole document. With the ratio
// kept, a typed width gives the height from the current aspect ratio and
// the other way round. The two flags persist in the profile, written only
// after OK.

#include <QDialog>

class QCheckBox;
class QLineEdit;

class CImageSizeDlg : public QDialog {
public:
    enum : int {
        IDD = 352,
        IDC_PIXEL_WIDTH = 1360,
        IDC_PIXEL_HEIGHT = 1361,
        IDC_RESOLUTION = 1368,
        IDC_KEEP_RATIO = 1370,
        IDC_RESAMPLE = 1371,
    };
    static constexpr int kMaxSize = 30000;
    // Beyond this the user is asked before going on.
    static constexpr int kLargeSize = 5000;

    // width, height and resolution (pixels per inch) of the document.
    CImageSizeDlg(int width, int height, int resolution, QWidget* parent = nullptr);

    int m_nNewWidth;
    int m_nNewHeight;
    int m_nNewResolution;
    bool m_bResample = true;
    bool m_bKeepRatio = true;

    // The flags as the profile remembers them, and storing them again.
    void LoadProfile();
    void SaveProfile() const;

protected:
    void accept() override;

private:
    // With the ratio kept, partner follows the typed side (side : otherSide now).
    void FollowRatio(QLineEdit* typed, QLineEdit* partner, int side, int otherSide);

    const int m_nWidth;
    const int m_nHeight;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLineEdit* m_resolution;
    QCheckBox* m_keepRatio;
    QCheckBox* m_resample;
};
