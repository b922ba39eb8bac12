#pragma once

// The capture options' region: the shape picked, the colour and style of
// the line drawn while picking, and the fill colour.

#include "platform/WinTypes.h"

#include <QWidget>

class CLineStyleComboBox;
class QComboBox;
class QPushButton;

class CScreenCaptureOptionRegionPage : public QWidget {
public:
    enum : int { IDD = 272, IDC_TYPE = 1020, IDC_LINE_COLOR = 1032, IDC_FILL_COLOR = 1215, IDC_LINE_STYLE = 1217 };

    explicit CScreenCaptureOptionRegionPage(QWidget* parent = nullptr);

    void OnInitDialog();
    void OnOK();
    // The colour picker on one swatch; the swatch shows the colour taken.
    void OnChooseColour(COLORREF* colour, QPushButton* swatch);

    int m_nRegionType = 2;  // 1..6
    COLORREF m_crLine = 255;
    COLORREF m_crFill = 0;
    int m_nLineStyle = 0;

private:
    void ShowSwatches();

    QComboBox* m_type;
    CLineStyleComboBox* m_lineStyle;
    QPushButton* m_line;
    QPushButton* m_fill;
};
