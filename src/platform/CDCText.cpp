/*
 * Lays text out into lines and paints it pixel by pixel onto the context's surface. DrawText
 * breaks a string into lines, places each in the rectangle and passes it to PaintText; TextOut
 * passes its string there directly. PaintText has Qt render the glyphs into a temporary mask, then
 * blends the text colour into the surface by the mask's alpha. Measuring and painting both build
 * their font from m_state.font, so the two agree as long as that font stays unchanged between
 * them.
 */
#include "platform/CDC.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "platform/FontMap.h"

// Text output of the device context: TextOut, DrawText and measuring.

using namespace merphoto::gdi;

namespace {

// Built from width and height because QRect's corner form counts the right and bottom pixels as
// inside, while CRect's lie just outside.
QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

COLORREF Blend(COLORREF under, COLORREF over, int alpha)
{
    // Adding 127 rounds to nearest: 0 under 255 at alpha 128 gives (32640 + 127) / 255 = 128.
    // Alpha 0 returns u exactly and alpha 255 returns o.
    auto mix = [&](int u, int o) { return (o * alpha + u * (255 - alpha) + 127) / 255; };
    return RGB(mix(GetRValue(under), GetRValue(over)), mix(GetGValue(under), GetGValue(over)),
               mix(GetBValue(under), GetBValue(over)));
}

// "&x" shows x (GDI underlines it; the mark itself is all we drop), "&&"
// shows one ampersand.
QString StripPrefix(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An ampersand at the very end has nothing to mark and is kept. In "a&&b" the skip lands
        // on the second ampersand, which is copied without being read as a new mark.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QString ExpandTabs(const QString& line)
{
    constexpr int kTabColumns = 8;
    QString out;
    for (QChar c : line) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        // Runs at least once, so a tab on a stop moves to the next one. After "ab" it adds six
        // spaces, up to column 8; columns count characters, not pixels.
        do
            out += u' ';
        while (out.size() % kTabColumns != 0);
    }
    return out;
}

// Break opportunities: after a space, and between two characters outside
// ASCII (Japanese text breaks between any two characters).
bool CanBreakBefore(const QString& s, qsizetype i)
{
    // Reads s[i] as well as s[i - 1], so callers must keep i below the size. An ASCII letter
    // followed by a Japanese character gives no break unless a space stands between them.
    return i > 0 && (s[i - 1] == u' ' || (s[i - 1].unicode() >= 0x3000 && s[i].unicode() >= 0x3000)
                     || (s[i].unicode() >= 0x3000 && s[i - 1].unicode() >= 0x80));
}

// Greedy wrapping to width; a word wider than the width stays whole.
void WrapLine(const QString& line, const QFontMetrics& fm, int width, std::vector<QString>& out)
{
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype lastBreak = -1;
        qsizetype i = start + 1;
        for (; i <= line.size(); ++i) {
            if (i < line.size() && CanBreakBefore(line, i))
                lastBreak = i;
            if (fm.horizontalAdvance(line.mid(start, i - start)) > width)
                break;
        }
        // The loop ran past the end without overflowing, so the whole rest fits on one line.
        if (i > line.size()) {
            out.push_back(line.mid(start));
            return;
        }
        qsizetype end = lastBreak > start ? lastBreak : std::max(i - 1, start + 1);
        if (lastBreak <= start) {
            // No break before the overflow: run on to the next opportunity.
            end = start + 1;
            while (end < line.size() && !CanBreakBefore(line, end))
                ++end;
        }
        QString piece = line.mid(start, end - start);
        // Trailing spaces would widen the piece and shift centred or right-aligned text.
        while (piece.endsWith(u' '))
            piece.chop(1);
        out.push_back(piece);
        start = end;
        // Spaces at the break belong to neither line. As end is at least start + 1, each pass
        // consumes something and the outer loop ends.
        while (start < line.size() && line[start] == u' ')
            ++start;
    }
}

std::vector<QString> LayoutLines(const QString& text, UINT format, const QFontMetrics& fm, int width)
{
    // Prefix marks go first so that they take no part in tab columns or wrapping widths.
    QString body = (format & DT_NOPREFIX) ? text : StripPrefix(text);
    std::vector<QString> lines;
    if (format & DT_SINGLELINE) {
        // Line ends are deleted, not turned into spaces: "a\r\nb" becomes "ab".
        body.remove(u'\r');
        body.remove(u'\n');
        lines.push_back((format & DT_EXPANDTABS) ? ExpandTabs(body) : body);
        return lines;
    }
    // The pair must be replaced before the lone carriage return, or each "\r\n" would count as two
    // line breaks.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(u'\r', u'\n');
    for (const QString& raw : body.split(u'\n')) {
        const QString line = (format & DT_EXPANDTABS) ? ExpandTabs(raw) : raw;
        // WrapLine adds nothing for an empty line, so blank lines bypass it to keep their height.
        if ((format & DT_WORDBREAK) && !line.isEmpty())
            WrapLine(line, fm, width, lines);
        else
            lines.push_back(line);
    }
    return lines;
}

} // namespace

QFont CDC::CurrentQFont() const { return FontFromLogFont(m_state.font); }

// Draws a run of text whose reference point (after the alignment flags) is
// deviceRef; escapement turns the run about that point. Text ignores the
// mix mode and is laid over the pixels by its coverage.
void CDC::PaintText(const QString& text, CPoint deviceRef, UINT align)
{
    GdiCanvas canvas = Canvas();
    if (!canvas.IsValid() || text.isEmpty())
        return;
    const QFont font = CurrentQFont();
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(text), ascent = fm.ascent(), height = fm.height();
    // TA_CENTER includes the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider value
    // is compared whole and first.
    const int left = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
    const int top = (align & TA_BASELINE) == TA_BASELINE ? -ascent : (align & TA_BOTTOM) ? -height : 0;
    QTransform toDevice;
    toDevice.translate(deviceRef.x, deviceRef.y);
    // Escapement is in tenths of a degree anticlockwise, while Qt turns clockwise with y pointing
    // down, hence the minus: 900 makes the text run upwards. The rotation applies before the
    // translation, which keeps deviceRef fixed.
    toDevice.rotate(-m_state.font.lfEscapement / 10.0);
    const QRectF cell(left, top, width, height);
    GdiSurface& s = canvas.Surface();

    // The background is filled as a polygon because the cell may be rotated.
    if (m_state.bkMode == OPAQUE) {
        std::vector<CPoint> corners;
        for (const QPointF& p : toDevice.map(QPolygonF(cell)))
            corners.push_back({int(std::lround(p.x())), int(std::lround(p.y()))});
        corners.pop_back();  // QPolygonF from a rectangle repeats its first point
        FillSpans(canvas, PolygonSpans(corners, ALTERNATE, canvas.Bounds()), s.ToValue(m_state.bkColor), R2_COPYPEN);
    }

    // The extra pixel on each side leaves room for antialiased edges; the intersection keeps the
    // mask within the canvas bounds.
    const QRect area = toDevice.mapRect(cell).toAlignedRect().adjusted(-1, -1, 1, 1) & ToQRect(canvas.Bounds());
    if (area.isEmpty())
        return;
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the mask's pixels are read.
        QPainter p(&mask);
        p.setFont(font);
        p.setPen(Qt::white);
        // The left transform applies first: text goes to device position, then area's corner moves
        // to the mask's origin.
        p.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        // drawText expects the baseline, which lies ascent below the cell's top.
        p.drawText(QPointF(left, top + ascent), text);
    }
    for (int row = 0; row < mask.height(); ++row) {
        const auto* coverage = reinterpret_cast<const QRgb*>(mask.constScanLine(row));
        const int yy = area.y() + row;
        canvas.ForEachPiece(yy, area.x(), area.x() + area.width(), [&](int x0, int x1) {
            for (int xx = x0; xx < x1; ++xx) {
                // White drawn on transparency leaves the glyph coverage in the alpha channel.
                const int alpha = qAlpha(coverage[xx - area.x()]);
                if (alpha == 0)
                    continue;
                const COLORREF under = s.ToColor(s.Get(xx, yy));
                s.Put(xx, yy, s.ToValue(alpha == 255 ? m_state.textColor : Blend(under, m_state.textColor, alpha)));
            }
        });
    }
}

BOOL CDC::TextOut(int x, int y, const QString& text)
{
    // With TA_UPDATECP the x and y arguments are ignored; text starts at the current position,
    // which then moves right by the text's advance.
    const bool updateCp = m_state.textAlign & TA_UPDATECP;
    const CPoint ref = updateCp ? m_state.currentPos : CPoint(x, y);
    PaintText(text, ToDevice(ref.x, ref.y), m_state.textAlign);
    if (updateCp)
        m_state.currentPos.x += GetTextExtent(text).cx;
    return TRUE;
}

CSize CDC::GetTextExtent(const QString& text) const
{
    const QFontMetrics fm(CurrentQFont());
    return CSize(fm.horizontalAdvance(text), fm.height());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!metrics)
        return FALSE;
    const QFont font = CurrentQFont();
    const QFontMetrics fm(font);
    metrics->tmHeight = fm.height();
    metrics->tmAscent = fm.ascent();
    metrics->tmDescent = fm.descent();
    // The cell height beyond the font's pixel size: a height of 16 at size 12 gives 4. This relies
    // on the font being sized in pixels.
    metrics->tmInternalLeading = std::max(0, fm.height() - font.pixelSize());
    metrics->tmExternalLeading = std::max(0, fm.leading());
    metrics->tmAveCharWidth = fm.averageCharWidth();
    metrics->tmMaxCharWidth = fm.maxWidth();
    metrics->tmWeight = m_state.font.lfWeight == 0 ? FW_NORMAL : m_state.font.lfWeight;
    metrics->tmItalic = m_state.font.lfItalic;
    metrics->tmCharSet = m_state.font.lfCharSet;
    return TRUE;
}

int CDC::DrawText(const QString& text, int count, RECT* rect, UINT format)
{
    // A negative count means the whole text, and one beyond the length also takes it all.
    return DrawText(count < 0 ? text : text.left(count), rect, format);
}

int CDC::DrawText(const QString& text, RECT* rect, UINT format)
{
    if (!rect)
        return 0;
    const QFontMetrics fm(CurrentQFont());
    const CRect r(*rect);
    std::vector<QString> lines = LayoutLines(text, format, fm, r.Width());
    const int lineHeight = fm.height();
    const int textHeight = lineHeight * int(lines.size());
    // Measuring draws nothing and keeps left and top. Wrapping has already used the old width, so
    // right may move either way.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }
    int y = r.top;
    // Vertical placement applies to single lines only. With top 10, bottom 40 and line height 16,
    // centring gives y = 17.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = (r.top + r.bottom - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = r.bottom - lineHeight;
    }
    // Zero means that no state was saved, so the clip must be narrowed and RestoreDC called only
    // when saved is set.
    const int saved = (format & DT_NOCLIP) ? 0 : SaveDC();
    if (saved)
        IntersectClipRect(&r);
    const UINT oldAlign = SetTextAlign(TA_TOP | TA_LEFT);
    for (QString& line : lines) {
        if ((format & DT_END_ELLIPSIS) && fm.horizontalAdvance(line) > r.Width())
            line = fm.elidedText(line, Qt::ElideRight, r.Width());
        // Measured after any shortening, so that the ellipsis counts in the alignment.
        const int w = fm.horizontalAdvance(line);
        const int x = (format & DT_CENTER) ? (r.left + r.right - w) / 2 : (format & DT_RIGHT) ? r.right - w : r.left;
        PaintText(line, ToDevice(x, y), TA_TOP | TA_LEFT);
        y += lineHeight;
    }
    SetTextAlign(oldAlign);
    if (saved)
        RestoreDC(saved);
    // Measured from the rectangle's top, so a centred line includes the gap above it: 17 + 16 - 10
    // = 23.
    return y - r.top;
}
