#include "text/TextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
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
    QImage target(rows, width, height, bytesPerLine, QImage::Format_Grayscale8);
    target.fill(0);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(scale, scale);
    painter.translate(-m_bounds.left, -m_bounds.top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::white);
    context.clip = QRectF(m_bounds.left, m_bounds.top, qreal(width) / scale, qreal(height) / scale);
    m_doc->documentLayout()->draw(&painter, context);
}
