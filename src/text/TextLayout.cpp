#include "text/TextLayout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <cmath>

namespace {

// 96 dots per inch, so that a size in points gives the same pixels on
// every machine and screen.
constexpr int kDotsPerMeter = 3780;
constexpr int kRightSlack = 25;
constexpr int kBottomSlack = 5;

// The top-left corner of the character at pos, in whole pixels.
QPoint CharacterCorner(const QTextDocument& doc, int pos)
{
    const QTextBlock block = doc.findBlock(pos);
    const QTextLayout* layout = block.layout();
    const int inBlock = pos - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return layout->position().toPoint();
    const qreal x = layout->position().x() + line.cursorToX(inBlock);
    const qreal y = layout->position().y() + line.y();
    return QPoint(int(std::floor(x)), int(std::floor(y)));
}

} // namespace

TextLayout::TextLayout(const QTextDocument& text, qreal wrapWidth)
    : m_device(1, 1, QImage::Format_Grayscale8), m_doc(text.clone())
{
    m_device.setDotsPerMeterX(kDotsPerMeter);
    m_device.setDotsPerMeterY(kDotsPerMeter);
    QTextCursor end(m_doc.get());
    end.movePosition(QTextCursor::End);
    const QBrush brush = end.charFormat().foreground();
    const QColor color = brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
    m_color = RGB(color.red(), color.green(), color.blue());
    AppendLastLine();
    MakeWhite();
    m_doc->setDocumentMargin(0);
    m_doc->documentLayout()->setPaintDevice(&m_device);
    m_doc->setTextWidth(wrapWidth > 0 ? wrapWidth : -1);
    m_bounds = MeasureBounds();
}

void TextLayout::AppendLastLine()
{
    // A text that ends its last line gets a space on the line after it,
    // any other text a line break and the space: the top of that line is
    // where the text ends below. An empty text has nothing to bound.
    const QString plain = m_doc->toPlainText();
    if (plain.isEmpty())
        return;
    QTextCursor end(m_doc.get());
    end.movePosition(QTextCursor::End);
    if (plain.size() < 2 || !plain.endsWith(u'\n'))
        end.insertBlock();
    end.insertText(QStringLiteral(" "));
}

void TextLayout::MakeWhite()
{
    QTextCharFormat white;
    white.setForeground(Qt::white);
    white.setFontStyleStrategy(QFont::NoAntialias);
    QTextCursor all(m_doc.get());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(white);
}

CRect TextLayout::MeasureBounds() const
{
    const QPoint first = CharacterCorner(*m_doc, 0);
    CRect r(first.x(), first.y(), first.x(), first.y());
    // Every character, the appended line's included.
    const int last = m_doc->characterCount() - 2;
    for (int i = 0; i <= last; ++i) {
        const QPoint p = CharacterCorner(*m_doc, i);
        r.left = std::min<LONG>(r.left, p.x());
        r.top = std::min<LONG>(r.top, p.y());
        r.right = std::max<LONG>(r.right, p.x());
        r.bottom = std::max<LONG>(r.bottom, p.y());
    }
    r.right += kRightSlack;
    r.bottom += kBottomSlack;
    return r;
}

void TextLayout::DrawMask(uchar* rows, int width, int height, int bytesPerLine, int scale) const
{
    // Cleared here: the painter's own fill of a large image hands parts of it
    // to worker threads, which costs more than it saves on this size.
    std::memset(rows, 0, size_t(bytesPerLine) * size_t(height));
    QImage target(rows, width, height, bytesPerLine, QImage::Format_Grayscale8);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(Qt::white);
    // The glyphs of this one layout at their places, each font scale times
    // as large: a scaled painter would draw every glyph as an outline,
    // where a larger font draws them from its glyph cache.
    const QPointF corner(m_bounds.left, m_bounds.top);
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF origin = layout->position() - corner;
        for (int i = 0; i < layout->lineCount(); ++i)
            DrawLine(painter, layout->lineAt(i), origin, scale);
    }
}

void TextLayout::DrawLine(QPainter& painter, const QTextLine& line, QPointF origin, int scale)
{
    // The line's own range: a block's layout keeps no glyphs of its own.
    for (QGlyphRun run : line.glyphRuns(line.textStart(), line.textLength())) {
        QRawFont font = run.rawFont();
        font.setPixelSize(font.pixelSize() * scale);
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p = (p + origin) * scale;
        run.setRawFont(font);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}
