#pragma once

// File > New's questions: the new image's name, size, resolution and
// background. Sizes are held in pixels and the resolution in pixels per
// inch; each field is shown and typed in its own unit and converted at
// every edit. Only the user's edits change a value: formatting a text
// never reads it back.

#include "app/NewImageSettings.h"
#include "app/UnitConversion.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;

class CNewImageDlg : public QDialog {
public:
    enum : int {
        IDD = 174,
        IDC_NAME = 1136,
        IDC_WIDTH = 1137,
        IDC_WIDTH_UNIT = 1138,
        IDC_HEIGHT = 1140,
        IDC_HEIGHT_UNIT = 1141,
        IDC_RESOLUTION = 1147,
        IDC_RESOLUTION_UNIT = 1148,
        IDC_WHITE = 1272,
        IDC_BACKGROUND_COLOR = 1273,
        IDC_TRANSPARENT = 1274,
    };
    enum SizeUnit : int { UNIT_PIXEL = LENGTH_PIXEL, UNIT_INCH = LENGTH_INCH, UNIT_CENTIMETER = LENGTH_CENTIMETER };
    enum ResolutionUnit : int { UNIT_PER_CENTIMETER = 0, UNIT_PER_INCH = 1 };
    // A document is at least 1 x 1 pixels at 1 pixel per inch; the upper
    // bound keeps its bitmaps allocatable.
    static constexpr int kMinValue = 1;
    static constexpr int kMaxValue = 30000;

    explicit CNewImageDlg(QWidget* parent = nullptr);

    // IDOK or IDCANCEL.
    int DoModal();
    // Runs the dialog on the proposal; true with the answer in settings on OK.
    static bool Ask(NewImageSettings& settings, QWidget* parent);

    int m_nWidthUnit = UNIT_PIXEL;
    int m_nHeightUnit = UNIT_PIXEL;
    int m_nResolutionUnit = UNIT_PER_CENTIMETER;
    int m_nResolution = 0;
    int m_nHeight = 0;
    int m_nWidth = 0;
    QString m_strName;
    int m_nBackground = -1;  // 0 white, 1 background colour, 2 transparent

protected:
    void accept() override;

private:
    void OnInitDialog();
    void UpdateSizeTexts();
    void OnChangeSize(QLineEdit* edit, int unit, int* pixels);
    void OnChangeResolution();
    // The first value outside its range is named and gets the focus.
    bool CheckRanges();

    QLineEdit* m_name;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLineEdit* m_resolution;
    QComboBox* m_widthUnit;
    QComboBox* m_heightUnit;
    QComboBox* m_resolutionUnit;
    QButtonGroup* m_backgrounds;
};
