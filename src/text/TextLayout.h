#pragma once

// A text as a text layer draws it: a copy of the edit's text laid out at
// 96 dots per inch without margins, wrapped at the edit's width, with the
// last line that bounds it from below appended, every character white and
// without anti-aliasing. Measuring and drawing both use this one layout,
// so the layer's size and its pixels agree on every line break.

#include <QImage>
#include <QPointF>
#include <QTextDocument>

#include <memory>

#include "platform/WinTypes.h"

class QPainter;
class QTextLine;

class TextLayout {
public:
    // wrapWidth <= 0: lines break only where the text breaks them.
    TextLayout(const QTextDocument& text, qreal wrapWidth);

    // The rectangle spanned by the top-left corners of the characters,
    // widened by 25 to the right and 5 down.
    CRect Bounds() const { return m_bounds; }
    // The colour of the text at its end, the one colour a text layer has.
    COLORREF TextColor() const { return m_color; }

    // Draws the text white on black into 8-bit rows of width x height
    // pixels (a multiple of 4 bytes per row), scale times as large, with
    // the bounds' top-left corner at the origin.
    void DrawMask(uchar* rows, int width, int height, int bytesPerLine, int scale) const;

private:
    void AppendLastLine();
    void MakeWhite();
    CRect MeasureBounds() const;
    static void DrawLine(QPainter& painter, const QTextLine& line, QPointF origin, int scale);

    QImage m_device;
    std::unique_ptr<QTextDocument> m_doc;
    COLORREF m_color = 0;
    CRect m_bounds;
};
