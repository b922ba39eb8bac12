/*
 * Draws a frame and 256 possible bars whose heights are the counts divided by one common divisor.
 * The histogram is kept as a pointer, so it must stay alive while the box can paint.
 */
#include "imageops/CHistogramBox.h"

#include <numeric>

#include <QPainter>

namespace imageops {

CHistogramBox::CHistogramBox(QWidget* parent) : QWidget(parent) {}

void CHistogramBox::SetHistogram(const LevelsHistogram* histogram)
{
    m_pHistogram = histogram;
    update();
}

unsigned CHistogramBox::Divisor(const LevelsHistogram& histogram, int height)
{
    const double total = std::accumulate(histogram.begin(), histogram.end(), 0.0);
    // With 25500 counts and a height of 100, the average is 100 and a quarter of the box is 25,
    // giving a divisor of 4. An empty histogram would give 0, so the result is at least 1 and
    // paintEvent can divide by it.
    const int divisor = int((total / 255.0) / (height * 0.25) + 0.5);
    return divisor > 0 ? unsigned(divisor) : 1u;
}

void CHistogramBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int right = width(), bottom = height();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawPolyline(QPolygon({QPoint(0, 0), QPoint(0, bottom - 1), QPoint(right - 2, bottom - 1),
                                   QPoint(right - 2, 0), QPoint(0, 0)}));
    if (!m_pHistogram)
        return;
    const unsigned divisor = Divisor(*m_pHistogram, bottom);
    painter.setPen(Qt::black);
    for (int i = 0; i < 256; ++i) {
        const unsigned bar = (*m_pHistogram)[i] / divisor;
        if (bar > 0)
            painter.drawLine(i + 1, bottom, i + 1, bottom - int(std::min<unsigned>(bar, unsigned(bottom))));
    }
}

} // namespace imageops
