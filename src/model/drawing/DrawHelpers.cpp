#include "model/drawing/DrawHelpers.h"

#include "kit/KitPaint.h"
#include "platform/CDC.h"

#include <QImage>

void DrawRectOutline(CDC* dc, int left, int top, int right, int bottom, int penStyle, int penWidth,
                     COLORREF color, int rop2)
{
    const int oldRop = dc->SetROP2(rop2);
    CPen pen;
    if (!pen.CreatePen(penStyle, penWidth, color)) {
        dc->SetROP2(oldRop);
        return;
    }
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Rectangle(left, top, right, bottom);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc->SetROP2(oldRop);
}

// The classic three-blit transparency: a monochrome mask of the key pixels
// blacks them out of a colour copy and keeps only them of the destination,
// and the two are merged.
BOOL DrawTransparentBitmap(int x, int y, CDC* dc, const QImage& bitmap, COLORREF key)
{
    if (!dc || bitmap.isNull())
        return FALSE;
    const int w = bitmap.width(), h = bitmap.height();
    QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    QImage maskImage(w, h, QImage::Format_Mono), colourImage(w, h, QImage::Format_RGB32), backImage(w, h, QImage::Format_RGB32);
    CDC sourceDC(&source), maskDC(&maskImage), colourDC(&colourImage), backDC(&backImage);

    sourceDC.SetBkColor(key);
    maskDC.BitBlt(0, 0, w, h, &sourceDC, 0, 0, SRCCOPY);  // key pixels become 1

    colourDC.BitBlt(0, 0, w, h, &sourceDC, 0, 0, SRCCOPY);
    colourDC.SetTextColor(RGB(0, 0, 0));
    colourDC.SetBkColor(RGB(255, 255, 255));
    colourDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, ROP_DSna);  // key pixels become black

    backDC.BitBlt(0, 0, w, h, dc, x, y, SRCCOPY);
    backDC.SetTextColor(RGB(0, 0, 0));
    backDC.SetBkColor(RGB(255, 255, 255));
    backDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCAND);
    backDC.BitBlt(0, 0, w, h, &colourDC, 0, 0, SRCPAINT);
    return dc->BitBlt(x, y, w, h, &backDC, 0, 0, SRCCOPY);
}

namespace {

// Display-mode (mask, value) pairs for painting a toolkit bitmap.
constexpr struct {
    UINT mask, value;
} kPaintDisplayModes[] = {{8, 8}, {4, 4}, {1, 1}, {0x40, 0}, {0x10, 0x10}, {0x80, 0x80}};

} // namespace

// Displays are true colour: the toolkit has no paint palette to select.
BOOL DrawKitBitmap(const KitBitmapHandle* bitmap, CDC* dc, RECT destination, const RECT* clip)
{
    const UINT saved = KitGetDisplayMode();
    for (const auto& mode : kPaintDisplayModes)
        KitSetDisplayMode(mode.mask, mode.value);
    const RECT source{0, 0, bitmap->Width, bitmap->Height};
    KitPaintBitmap(dc, bitmap, &source, nullptr, &destination, clip, SRCCOPY);
    KitSetDisplayMode(~0u, saved);
    return TRUE;
}

void PaintKitBitmapTiled(CDC* dc, const KitBitmapHandle* bitmap, const RECT* area)
{
    // A bitmap without pixels would never advance across the area.
    if (!area || area->left > area->right || area->top > area->bottom || !bitmap || bitmap->Width <= 0
        || bitmap->Height <= 0)
        return;
    for (int y = area->top; y < area->bottom; y += bitmap->Height)
        for (int x = area->left; x < area->right; x += bitmap->Width)
            DrawKitBitmap(bitmap, dc, RECT{x, y, x + bitmap->Width, y + bitmap->Height}, nullptr);
}

BOOL DrawTransparentText(CDC* dc, int x, int y, const QString& text, COLORREF color)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(color);
    const BOOL result = dc->TextOut(x, y, text, int(text.size()));
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    return result;
}
