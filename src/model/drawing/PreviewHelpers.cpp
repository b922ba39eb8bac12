/*
 * Paints pictures into owner-drawn items and draws a line with a raster operation the caller
 * picks. Both item painters check their input, fit a rectangle into the item, fill the
 * backgrounds, scale the picture in and draw the black frame last so that it stays on top. One
 * fits the bitmap itself; the other fits a canvas and places the bitmap within it. Pens, brushes,
 * the line's mix mode and the toolkit's display mode are put back after use.
 */
#include "model/drawing/PreviewHelpers.h"

#include "kit/KitPaint.h"
#include "platform/CBrush.h"
#include "platform/CDC.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"

namespace {

constexpr int kMargin = 3;

// The display-mode bits a preview is painted with, as (mask, value) in the
// order they are set; the caller's word is back when the object ends.
class CanvasDisplayMode {
public:
    CanvasDisplayMode() : m_saved(KitGetDisplayMode())
    {
        constexpr UINT kModes[][2] = {{8, 8}, {4, 4}, {1, 1}, {0x40, 0}, {0x10, 0x10}, {0x80, 0x80}};
        for (const auto& mode : kModes)
            KitSetDisplayMode(mode[0], mode[1]);
    }
    // The mask of all ones writes every bit back, including those the table never touched.
    ~CanvasDisplayMode() { KitSetDisplayMode(~0u, m_saved); }
    CanvasDisplayMode(const CanvasDisplayMode&) = delete;
    CanvasDisplayMode& operator=(const CanvasDisplayMode&) = delete;

private:
    UINT m_saved;
};

// Width and Height are divided by or scaled later, so zero sizes are refused here along with
// missing pixels.
bool HasPicture(const KitBitmapHandle* bitmap)
{
    return bitmap && bitmap->Allocated && bitmap->Bits() && bitmap->Width > 0 && bitmap->Height > 0;
}

void PaintScaled(CDC* dc, const KitBitmapHandle* bitmap, const RECT& target)
{
    const CanvasDisplayMode mode;
    const CRect whole(0, 0, bitmap->Width, bitmap->Height);
    KitPaintBitmap(dc, bitmap, &whole, nullptr, &target, nullptr, SRCCOPY);
}

void DrawBlackFrame(CDC* dc, const RECT& rect)
{
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    // The null brush keeps Rectangle from filling over the picture just painted.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&rect);
    // The local pen must leave the context before it is destroyed at the end of the function.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// The item filled with back and the fitted rectangle with white.
void PaintBackground(CDC* dc, const RECT& item, const RECT& fitted, COLORREF back)
{
    dc->FillSolidRect(&item, back);
    dc->FillSolidRect(&fitted, RGB(255, 255, 255));
}

} // namespace

// The longer side spans the item less the margins, and the other follows the ratio and is centred.
// A 200 by 100 picture in a 106 by 106 item gets left 3, right 103, height 50, top 28 and bottom
// 78.
CRect FitPreviewRect(const RECT& item, int width, int height)
{
    if (width <= 0 || height <= 0)
        return CRect();
    const double ratio = double(width) / double(height);
    const int itemWidth = item.right - item.left;
    const int itemHeight = item.bottom - item.top;
    CRect fitted;
    if (ratio >= 1.0) {
        fitted.left = item.left + kMargin;
        fitted.right = item.right - kMargin;
        const double h = (itemWidth - 2 * kMargin) / ratio;
        fitted.top = item.top + int((itemHeight - h + 1.0) * 0.5);
        fitted.bottom = fitted.top + int(h + 0.5);
    } else {
        fitted.top = item.top + kMargin;
        fitted.bottom = item.bottom - kMargin;
        const double w = (itemHeight - 2 * kMargin) * ratio;
        fitted.left = item.left + int((itemWidth - w + 1.0) * 0.5);
        fitted.right = fitted.left + int(w + 0.5);
    }
    return fitted;
}

void DrawKitBitmapItem(const DRAWITEMSTRUCT* item, const KitBitmapHandle* bitmap, COLORREF back)
{
    if (!item || !item->hDC || !HasPicture(bitmap))
        return;
    const CRect fitted = FitPreviewRect(item->rcItem, bitmap->Width, bitmap->Height);
    PaintBackground(item->hDC, item->rcItem, fitted, back);
    PaintScaled(item->hDC, bitmap, fitted);
    DrawBlackFrame(item->hDC, fitted);
}

void DrawDocumentPreview(const DRAWITEMSTRUCT* item, const KitBitmapHandle* bitmap, const SIZE* canvasSize,
                         const POINT* offset, COLORREF back)
{
    if (!item || !item->hDC || !HasPicture(bitmap) || !canvasSize || !offset)
        return;
    const CRect canvas = FitPreviewRect(item->rcItem, canvasSize->cx, canvasSize->cy);
    // A very thin canvas can round to no height or width: 1000 by 1 in a 106-pixel item gives a
    // height of 0.
    if (canvas.IsRectEmpty())
        return;
    PaintBackground(item->hDC, item->rcItem, canvas, back);
    // Offset and bitmap size are in canvas pixels. With a 200 by 100 canvas shown at 100 by 50, an
    // offset of 40, 20 moves the picture 20 right and 10 down from the canvas corner.
    const double sx = double(canvas.Width()) / canvasSize->cx;
    const float sy = float(canvas.Height()) / float(canvasSize->cy);
    const int left = canvas.left + int(offset->x * sx + 0.5);
    const int top = canvas.top + int(offset->y * sy + 0.5);
    const CRect picture(left, top, left + int(bitmap->Width * sx + 0.5), top + int(bitmap->Height * sy + 0.5));
    PaintScaled(item->hDC, bitmap, picture);
    DrawBlackFrame(item->hDC, canvas);
}

// With an inverting mode such as R2_NOT, drawing the same line again restores the pixels.
void DrawXorLine(CDC* dc, const POINT* from, const POINT* to, int rop2)
{
    if (!dc || !from || !to)
        return;
    const int oldRop = dc->SetROP2(rop2);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(*from);
    dc->LineTo(*to);
    dc->SelectObject(oldPen);
    dc->SetROP2(oldRop);
}
