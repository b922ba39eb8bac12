#pragma once

// The levels dialog's histogram: one bar per level, scaled so that a level
// as frequent as the average reaches a quarter of the box; taller bars are
// cut off at the edge.

#include <QWidget>

#include "imageops/Levels.h"

namespace imageops {

class CHistogramBox : public QWidget {
public:
    explicit CHistogramBox(QWidget* parent = nullptr);

    void SetHistogram(const LevelsHistogram* histogram);
    // The counts per pixel of bar height for a box of that height.
    static unsigned Divisor(const LevelsHistogram& histogram, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LevelsHistogram* m_pHistogram = nullptr;
};

} // namespace imageops
