#pragma once

// A list of the five line styles (solid, dash, dot, dash-dot,
// dash-dot-dot), each item drawn as a sample line.

#include <QComboBox>

class CLineStyleComboBox : public QComboBox {
public:
    static constexpr int kStyleCount = 5;
    static constexpr int kItemHeight = 18;

    explicit CLineStyleComboBox(QWidget* parent = nullptr);

    // Styles outside 0..4 show as the solid line, index 0.
    static int LineStyleToIndex(int style) { return style >= 0 && style < kStyleCount ? style : 0; }
    static int IndexToLineStyle(int index) { return LineStyleToIndex(index); }
    static Qt::PenStyle PenStyle(int index);
};
