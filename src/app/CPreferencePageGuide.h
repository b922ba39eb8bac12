#pragma once

// The preferences' ruler and guide page: the ruler unit, and the horizontal
// and vertical guides of the active document window listed in that unit.
// Every entry keeps its guide's pixel position beside its text, so a guide
// the user leaves alone comes back where it was whatever the unit's
// rounding; only a typed entry is converted from its text.

#include "app/UnitConversion.h"

#include <QWidget>

class IGuideRulers;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class CPreferencePageGuide : public QWidget {
public:
    enum : int {
        IDD = 363,
        IDC_UNIT = 1387,
        IDC_HORIZONTAL_TEXT = 1437,
        IDC_HORIZONTAL_LIST = 1438,
        IDC_VERTICAL_TEXT = 1439,
        IDC_VERTICAL_LIST = 1440,
        IDC_ADD_HORIZONTAL = 1441,
        IDC_DELETE_HORIZONTAL = 1442,
        IDC_DELETE_ALL_HORIZONTAL = 1443,
        IDC_ADD_VERTICAL = 1444,
        IDC_DELETE_VERTICAL = 1445,
        IDC_DELETE_ALL_VERTICAL = 1446,
        IDC_HORIZONTAL_UNIT = 1447,
        IDC_VERTICAL_UNIT = 1448,
    };
    enum Unit : int { UNIT_PIXEL = LENGTH_PIXEL, UNIT_INCH = LENGTH_INCH, UNIT_CM = LENGTH_CENTIMETER };

    explicit CPreferencePageGuide(QWidget* parent = nullptr);

    // The rulers' guides and the document's resolution (pixels per inch; 0
    // or less counts as 72) are read here.
    void OnInitDialog(IGuideRulers* rulers, int resolution);
    // Writes the lists back into the rulers given to OnInitDialog.
    void OnOK();

    // "%.2f" in the unit, trailing zeros cut down to one digit after the point.
    static QString FormatGuide(int pixels, int unit, int resolution);
    static int GuideToPixels(const QString& text, int unit, int resolution);

    // Set by every edit of the lists and by a unit change.
    bool m_bChanged = false;
    int m_nUnit = UNIT_PIXEL;

private:
    struct Column;
    void OnSelchangeUnit(int unit);
    void OnAdd(Column& column);
    void OnDelete(Column& column);
    void OnDeleteAll(Column& column);
    void OnSelchange(Column& column);
    void AddGuide(Column& column, const QString& text, int pixels);
    void ShowUnitLabels();

    int m_nPrevUnit = UNIT_PIXEL;
    int m_nResolution = 72;
    IGuideRulers* m_pRulers = nullptr;
    QComboBox* m_unit;
    struct Column {
        int ruler;
        QLineEdit* text;
        QListWidget* list;
        QLabel* unitLabel;
    };
    Column m_horizontal;
    Column m_vertical;
};
