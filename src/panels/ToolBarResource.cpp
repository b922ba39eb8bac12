/*
 * Paints the command tool bar's images with QPainter instead of loading bitmaps. kCommandToolBar
 * fixes the order of the buttons and kGlyphs gives each command its drawing function; NormalStrip
 * walks the first and looks up the second, painting one cell per button. GreyStrip recolours a
 * finished normal strip for the disabled state. A new button needs an entry in both tables, since
 * the strip's width is counted from the button list alone.
 */
#include "panels/ToolBarResource.h"

#include "platform/CommandIds.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr UINT kZoomIn = 32785;
constexpr UINT kZoomOut = 32786;
constexpr UINT kActualPixels = 32787;
constexpr UINT kFitToWindow = 32788;

// Nineteen entries, five of them separators, give fourteen images: image n belongs to the nth
// non-zero entry, so reordering here reorders the strip as well.
const std::vector<UINT> kCommandToolBar = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0,
    ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
    ID_EDIT_UNDO, ID_EDIT_REDO, 0,
    ID_FILE_PRINT, 0,
    kZoomIn, kZoomOut, kActualPixels, kFitToWindow, 0,
    ID_APP_ABOUT,
};

// The images are drawn on a 32 x 32 grid and scaled to the cell.
using Glyph = void (*)(QPainter&);

// Draws a sheet with its top right corner folded: the outline cuts the corner and two inner lines
// mark the flap. For DrawNew's rectangle the cut runs from (19, 3) to (25, 9). The white fill
// hides what lies beneath, so a later sheet can overlap an earlier one, as in DrawCopy.
void Page(QPainter& p, QRectF r)
{
    const qreal fold = 6;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void DrawNew(QPainter& p) { Page(p, QRectF(7, 3, 18, 26)); }

void DrawOpen(QPainter& p)
{
    p.setPen(QPen(QColor(96, 64, 0), 1.5));
    p.setBrush(QColor(240, 200, 64));
    p.drawPolygon(QPolygonF({{3, 8}, {11, 8}, {14, 11}, {27, 11}, {27, 26}, {3, 26}}));
    p.setBrush(QColor(255, 228, 120));
    p.drawPolygon(QPolygonF({{3, 26}, {8, 15}, {30, 15}, {27, 26}}));
}

void DrawSave(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(48, 80, 176));
    p.drawRect(QRectF(4, 4, 24, 24));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 4, 16, 10));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(10, 19, 12, 9));
}

void DrawCut(QPainter& p)
{
    p.setPen(QPen(QColor(64, 64, 64), 2));
    p.drawLine(QPointF(10, 3), QPointF(19, 20));
    p.drawLine(QPointF(22, 3), QPointF(13, 20));
    p.setPen(QPen(QColor(160, 0, 0), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(11, 24), 4.5, 4.5);
    p.drawEllipse(QPointF(21, 24), 4.5, 4.5);
}

void DrawCopy(QPainter& p)
{
    Page(p, QRectF(4, 3, 15, 20));
    Page(p, QRectF(13, 9, 15, 20));
}

void DrawPaste(QPainter& p)
{
    p.setPen(QPen(QColor(80, 48, 16), 1.5));
    p.setBrush(QColor(176, 112, 48));
    p.drawRoundedRect(QRectF(5, 5, 20, 24), 2, 2);
    p.setBrush(QColor(96, 96, 96));
    p.drawRect(QRectF(10, 3, 10, 5));
    Page(p, QRectF(14, 12, 14, 17));
}

// Redo is the undo arrow flipped by x -> 32 - x: the tip at x = 3 lands at x = 29.
void Arrow(QPainter& p, bool mirrored)
{
    // The final true combines the flip with the painter's cell offset and scale. Without it the
    // flip would replace them, and the arrow would land in the first cell at grid size.
    if (mirrored)
        p.setTransform(QTransform(-1, 0, 0, 1, 32, 0), true);
    p.setPen(QPen(QColor(0, 64, 160), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(10, 13);
    path.cubicTo(18, 6, 30, 12, 24, 26);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 64, 160));
    p.drawPolygon(QPolygonF({{3, 14}, {14, 6}, {14, 20}}));
}

void DrawUndo(QPainter& p) { Arrow(p, false); }
void DrawRedo(QPainter& p) { Arrow(p, true); }

void DrawPrint(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 12));
    p.setBrush(QColor(112, 112, 128));
    p.drawRoundedRect(QRectF(3, 13, 26, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 14, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QPointF(25, 17), 1.5, 1.5);
}

void Magnifier(QPainter& p, bool plus)
{
    // The handle goes first so that the filled lens, drawn over it, covers its rounded inner end.
    p.setPen(QPen(QColor(96, 64, 32), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(QColor(0, 0, 160), 2.5));
    p.drawLine(QPointF(8, 13), QPointF(18, 13));
    if (plus)
        p.drawLine(QPointF(13, 8), QPointF(13, 18));
}

void DrawZoomIn(QPainter& p) { Magnifier(p, true); }
void DrawZoomOut(QPainter& p) { Magnifier(p, false); }

// pixelSize counts in grid units, because the painter's scale applies to text too: size 14 comes
// out as 7 in a 16-pixel cell.
void Label(QPainter& p, const QRectF& r, int pixelSize, const QColor& colour, const QString& text)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

void DrawActualPixels(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 6, 28, 20));
    Label(p, QRectF(2, 6, 28, 20), 14, QColor(0, 0, 160), QStringLiteral("1:1"));
}

void DrawFitToWindow(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 4, 28, 24));
    p.setBrush(QColor(80, 160, 80));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(6, 8, 20, 16));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(9, 16), QPointF(23, 16));
    p.drawLine(QPointF(16, 11), QPointF(16, 21));
}

void DrawAbout(QPainter& p)
{
    p.setPen(QPen(QColor(0, 32, 128), 1.5));
    p.setBrush(QColor(32, 96, 208));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    Label(p, QRectF(3, 3, 26, 26), 20, Qt::white, QStringLiteral("?"));
}

struct CommandGlyph {
    UINT command;
    Glyph draw;
};

// Searched by command, so the order here does not affect the strip.
constexpr CommandGlyph kGlyphs[] = {
    {ID_FILE_NEW, DrawNew},       {ID_FILE_OPEN, DrawOpen},     {ID_FILE_SAVE, DrawSave},
    {ID_EDIT_CUT, DrawCut},       {ID_EDIT_COPY, DrawCopy},     {ID_EDIT_PASTE, DrawPaste},
    {ID_EDIT_UNDO, DrawUndo},     {ID_EDIT_REDO, DrawRedo},     {ID_FILE_PRINT, DrawPrint},
    {kZoomIn, DrawZoomIn},        {kZoomOut, DrawZoomOut},      {kActualPixels, DrawActualPixels},
    {kFitToWindow, DrawFitToWindow}, {ID_APP_ABOUT, DrawAbout},
};

// COLORREF holds red in its low byte while QRgb holds blue there, so the components are handed
// over one by one.
QColor MaskColor()
{
    return QColor(int(GetRValue(kToolBarMaskColor)), int(GetGValue(kToolBarMaskColor)), int(GetBValue(kToolBarMaskColor)));
}

QImage NormalStrip(int cx, int cy)
{
    // Separators take no room in the strip: fourteen buttons at cx = 16 make it 224 pixels wide.
    const auto count = int(std::count_if(kCommandToolBar.begin(), kCommandToolBar.end(), [](UINT id) { return id != 0; }));
    QImage strip(cx * count, cy, QImage::Format_RGB32);
    // Pixels that no glyph covers keep this colour, and GreyStrip later recognises them by its
    // exact value.
    strip.fill(MaskColor());
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    int cell = 0;
    for (UINT id : kCommandToolBar) {
        const auto glyph = std::find_if(std::begin(kGlyphs), std::end(kGlyphs), [id](const CommandGlyph& g) { return g.command == id; });
        // A separator's 0 matches no glyph and is skipped without advancing cell, which keeps the
        // images packed.
        if (glyph == std::end(kGlyphs))
            continue;
        p.save();
        // Translating before scaling keeps the offset in strip pixels: with cx = 16 the third
        // image starts at x = 32 and its 32-unit grid is drawn at half size.
        p.translate(cell++ * cx, 0);
        p.scale(cx / 32.0, cy / 32.0);
        glyph->draw(p);
        p.restore();
    }
    return strip;
}

// Dark strokes turn mid grey and light fills pale grey; the mask stays.
QImage GreyStrip(QImage strip)
{
    // QColor::rgb() has full alpha, as do the pixels of the RGB32 strip, so whole values can be
    // compared.
    const QRgb mask = MaskColor().rgb();
    for (int y = 0; y < strip.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            // Antialiased edge pixels differ from the mask and are also forced to one of the two
            // greys. The blue of the save icon (48, 80, 176) has a qGray of 84 and becomes 128;
            // white becomes 224.
            if (row[x] != mask)
                row[x] = qGray(row[x]) < 128 ? qRgb(128, 128, 128) : qRgb(224, 224, 224);
        }
    }
    return strip;
}

} // namespace

// The pointer refers to the constant list above; the caller does not own it.
const std::vector<UINT>* ToolBarButtons(UINT resource)
{
    return resource == IDR_COMMAND_TOOLBAR ? &kCommandToolBar : nullptr;
}

// The strip is painted anew on each call, at the cell size asked for.
QImage LoadToolBarBitmap(UINT bitmap, int cx, int cy)
{
    if (bitmap == IDB_COMMAND_TOOLBAR)
        return NormalStrip(cx, cy);
    if (bitmap == IDB_COMMAND_TOOLBAR_DISABLED)
        return GreyStrip(NormalStrip(cx, cy));
    return {};
}
