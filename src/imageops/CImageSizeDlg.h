#pragma once

// The new size and resolution of the whole document, typed either in
// pixels (or percent of the current size) or as a document size in
// centimetres or inches at a resolution. With the ratio kept, a typed side
// gives the other from the current proportions. Each keystroke updates the
// other fields; OK checks every field again. The units and flags persist
// in the profile, written only after OK.

#include <QDialog>

#include "platform/WinTypes.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

class CImageSizeDlg : public QDialog {
public:
    enum : int {
        IDD = 352,
        IDC_PIXEL_WIDTH = 1360,
        IDC_PIXEL_HEIGHT = 1361,
        IDC_PIXEL_WIDTH_UNIT = 1362,
        IDC_PIXEL_HEIGHT_UNIT = 1363,
        IDC_DOC_WIDTH = 1364,
        IDC_DOC_HEIGHT = 1365,
        IDC_DOC_WIDTH_UNIT = 1366,
        IDC_DOC_HEIGHT_UNIT = 1367,
        IDC_RESOLUTION = 1368,
        IDC_RESOLUTION_UNIT = 1369,
        IDC_KEEP_RATIO = 1370,
        IDC_RESAMPLE = 1371,
        IDC_MODE_PIXELS = 1372,
        IDC_MODE_DOCUMENT = 1373,
    };
    // The fields UpdateFields reformats.
    enum : UINT {
        FIELD_PIXEL_WIDTH = 1,
        FIELD_PIXEL_HEIGHT = 2,
        FIELD_DOC_WIDTH = 4,
        FIELD_DOC_HEIGHT = 8,
        FIELD_RESOLUTION = 16,
        FIELD_ALL = 31,
    };
    static constexpr int kMaxSize = 30000;
    // Beyond this the user is asked before going on.
    static constexpr int kLargeSize = 5000;

    // width, height and resolution (pixels per inch) of the document.
    CImageSizeDlg(int width, int height, int resolution, QWidget* parent = nullptr);

    int m_nNewWidth;
    int m_nNewHeight;
    int m_nNewResolution;  // pixels per inch
    bool m_bResample = true;
    bool m_bKeepRatio = true;

    // The flags and units as the profile remembers them, and storing them again.
    void LoadProfile();
    void SaveProfile() const;
    void UpdateFields(UINT fields);
    // 0: the pixel fields can be typed in, 1: the document size and resolution.
    void EnableGroups(int mode);
    bool ValidateFields();

protected:
    void accept() override;

private:
    // One side: its pixel and document fields, its current and new size.
    struct Axis {
        QLineEdit* pixels;
        QComboBox* pixelUnit;
        QLineEdit* document;
        QComboBox* documentUnit;
        int current;
        int* stored;
        UINT pixelField, documentField;
    };
    void OnPixelsTyped(int axis);
    void OnDocumentTyped(int axis);
    void OnResolutionTyped();
    // A new size for axis with the other side following the ratio or kept;
    // stored only when both fit, then fields are reformatted.
    void StoreCandidate(int axis, int value, UINT fields);
    bool CheckPixelField(int axis);
    bool CheckDocumentField(int axis);
    bool CheckModeFields();
    // The message, then the field focused with its text selected.
    bool Refuse(QLineEdit* field, const QString& message);

    Axis m_axes[2];
    int m_nMode = 0;
    QLineEdit* m_resolution;
    QComboBox* m_resolutionUnit;
    QCheckBox* m_keepRatio;
    QCheckBox* m_resample;
    QRadioButton* m_modes[2];
    QWidget* m_groups[2];
};
