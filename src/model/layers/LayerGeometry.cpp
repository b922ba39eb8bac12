// CLayer's geometry: flips, rotation, canvas changes, trimming, crops,
// scaling and stretching.

#include <algorithm>
#include <climits>
#include <cmath>

#include "kit/KitBitmapOps.h"
#include "kit/KitResize.h"
#include "kit/KitRotate.h"
#include "model/layers/CLayer.h"
#include "model/layers/Geometry.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/CRgn.h"

namespace {

using layerbits::DeleteBitmap;
using layerbits::NewBitmap;

// Plain owner of two raw pointers with no destructor, so whoever fills a pair must pass it to
// InstallBitmaps or delete both halves. CropRotated does the latter by hand for its turned copies.
struct BitmapPair {
    KitBitmapHandle* image = nullptr;
    KitBitmapHandle* mask = nullptr;

    // Both allocated, or neither.
    bool Allocate(int width, int height)
    {
        image = NewBitmap(width, height, 24);
        // mask stays null when the image could not be made, so the one test below catches both
        // failures.
        mask = image ? NewBitmap(width, height, 8) : nullptr;
        if (!mask)
            DeleteBitmap(image);
        return mask != nullptr;
    }
};

// Offset of the old canvas within the new one for a 3 x 3 anchor cell.
int AnchorOffset(int cell, int oldSize, int newSize)
{
    // With sizes 100 and 151 the cells give 0, 25 and 51. The cast drops the half towards zero, so
    // shrinking 151 to 100 centres at -25. Negative offsets cut the old canvas instead of padding
    // it.
    switch (cell) {
    case 0: return 0;
    case 1: return int((newSize - oldSize) * 0.5);
    default: return newSize - oldSize;
    }
}

} // namespace

// Turns the pixels in place and mirrors the layer's position within the canvas. On a canvas 100
// high, a layer at y 10 with height 30 moves to 100 - 10 - 30 = 60, so its gap to the bottom
// becomes its gap to the top. An unknown kind changes nothing.
BOOL CLayer::Flip(int canvasWidth, int canvasHeight, int kind)
{
    if (!HasPixels())
        return FALSE;
    BOOL ok;
    switch (kind) {
    case 0:
        ok = KitFlipBitmap(m_pImage) == 1 && KitFlipBitmap(m_pMask) == 1;
        m_nY = canvasHeight - m_nY - m_nHeight;
        return ok;
    case 1:
        ok = KitMirrorBitmap(m_pImage) == 1 && KitMirrorBitmap(m_pMask) == 1;
        m_nX = canvasWidth - m_nX - m_nWidth;
        return ok;
    case 2:
        // Angles are in hundredths of a degree, so this is a half turn. The size stays the same,
        // and both coordinates are mirrored because a half turn reverses both axes.
        ok = KitRotateBitmap(m_pImage, -18000, 0, RGB(255, 255, 255)) == 1 &&
             KitRotateBitmap(m_pMask, -18000, 0, RGB(255, 255, 255)) == 1;
        m_nX = canvasWidth - m_nX - m_nWidth;
        m_nY = canvasHeight - m_nY - m_nHeight;
        return ok;
    default:
        return FALSE;
    }
}

// Turns the layer's bitmaps about their own middle, then works out where that middle lands when
// the canvas turns about (cx, cy). The final shift carries the old pivot to (newCx, newCy).
BOOL CLayer::Rotate(int angle, int cx, int cy, int newCx, int newCy, BOOL grow, COLORREF colour, int)
{
    if (!HasPixels())
        return TRUE;
    // Taken before the size fields change below, since the position is rebuilt from the old
    // centre.
    const POINT c0{m_nX + m_nWidth / 2, m_nY + m_nHeight / 2};
    // Corners uncovered by the turn get mask 0 on ordinary layers. White and coloured fill layers
    // get their own colour and a mask fill of 255 instead.
    COLORREF imageFill = RGB(0, 0, 0), maskFill = 0;
    if (m_nFillKind == FILL_WHITE || m_nFillKind == FILL_COLOR) {
        imageFill = m_nFillKind == FILL_WHITE ? RGB(255, 255, 255) : colour;
        maskFill = 255;
    }
    const int flags = KIT_ROTATE_SMOOTH | (grow ? KIT_ROTATE_RESIZE : 0);
    KitRotateBitmap(m_pImage, angle, flags, imageFill);
    KitRotateBitmap(m_pMask, angle, flags, maskFill);
    // With KIT_ROTATE_RESIZE the bitmaps may come back larger, so the size is read from the
    // result.
    m_nWidth = m_pImage->Width;
    m_nHeight = m_pImage->Height;
    POINT c1;
    // The factor is pi / 18000, from hundredths of a degree to radians: 9000 becomes about 1.5708.
    RotatePoint(c0.x, c0.y, cx, cy, angle * 0.00017453292519943296, &c1);
    m_nX = c1.x - int(m_nWidth * 0.5) + (newCx - cx);
    m_nY = c1.y - int(m_nHeight * 0.5) + (newCy - cy);
    return TRUE;
}

// The anchor counts cells row by row from 0, so 5 is column 2, row 1: old content goes to the
// right edge, centred vertically. Ordinary layers just move. Fill layers are rebuilt at the new
// canvas size, with their colour in the added area.
BOOL CLayer::ResizeCanvasAnchored(int oldWidth, int oldHeight, int newWidth, int newHeight, COLORREF colour,
                                  int anchor)
{
    const int dx = AnchorOffset(anchor % 3, oldWidth, newWidth);
    const int dy = AnchorOffset(anchor / 3, oldHeight, newHeight);
    if (m_nFillKind != FILL_WHITE && m_nFillKind != FILL_COLOR) {
        Offset(dx, dy);
        return TRUE;
    }
    BitmapPair fresh;
    // Allocated before the layer is touched, so a failure leaves it unchanged.
    if (!fresh.Allocate(newWidth, newHeight))
        return FALSE;
    KitFillBitmap(fresh.image, m_nFillKind == FILL_WHITE ? RGB(255, 255, 255) : colour);
    KitFillBitmap(fresh.mask, 255);
    // A background need not be canvas-sized any more (trimmed, scaled,
    // turned); the copies clip to the old bitmaps.
    if (HasPixels()) {
        layerbits::CopyBlock(fresh.image, dx, dy, m_pImage, 0, 0, oldWidth, oldHeight);
        layerbits::CopyBlock(fresh.mask, dx, dy, m_pMask, 0, 0, oldWidth, oldHeight);
    }
    InstallBitmaps(fresh.image, fresh.mask);
    m_nWidth = newWidth;
    m_nHeight = newHeight;
    return TRUE;
}

// Re-cuts the layer to a new rectangle given in canvas coordinates, keeping the pixels where they
// appear on the canvas. For a layer at x 10, a new x of 4 puts old column 0 at column 6, while a
// new x of 15 gives -5 and loses the first five columns.
BOOL CLayer::ResizeCanvas(int width, int height, int x, int y, int)
{
    BitmapPair fresh;
    if (!fresh.Allocate(width, height))
        return FALSE;
    KitFillBitmap(fresh.image, RGB(255, 255, 255));
    if (HasPixels()) {
        layerbits::CopyBlock(fresh.image, m_nX - x, m_nY - y, m_pImage, 0, 0, m_nWidth, m_nHeight);
        layerbits::CopyBlock(fresh.mask, m_nX - x, m_nY - y, m_pMask, 0, 0, m_nWidth, m_nHeight);
    }
    InstallBitmaps(fresh.image, fresh.mask);
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    return TRUE;
}

BOOL CLayer::TrimToContent(RECT limit, RECT clip)
{
    const CRect layer = GetRect(), lim(limit);
    // A change strictly inside the layer cannot have touched its edges.
    if ((lim & layer) == lim && lim.left > layer.left && lim.top > layer.top && lim.right < layer.right &&
        lim.bottom < layer.bottom)
        return FALSE;
    if ((layer & CRect(clip)).IsRectEmpty() || !HasPixels())
        return FALSE;
    // Starts inside out, so the first used pixel sets all four edges. right is still -1 afterwards
    // if the mask holds only zeros.
    int left = m_nWidth, top = m_nHeight, right = -1, bottom = -1;
    for (int r = 0; r < m_nHeight; ++r) {
        const BYTE* row = m_pMask->Row(r);
        for (int c = 0; c < m_nWidth; ++c)
            if (row[c]) {
                left = std::min(left, c);
                right = std::max(right, c);
                top = std::min(top, r);
                bottom = r;
            }
    }
    CRect content;
    // The right and bottom of a rectangle are exclusive, hence the + 1. Used columns 2 to 5 of a
    // layer at x 10 give 12 to 16, four wide.
    if (right >= 0)
        content.SetRect(m_nX + left, m_nY + top, m_nX + right + 1, m_nY + bottom + 1);
    ResizeCanvas(content.Width(), content.Height(), content.left, content.top);
    return TRUE;
}

// Keeps the part of the layer inside the rectangle and makes its position relative to the
// rectangle's corner. With a crop starting at x 20, a layer at 30 moves to 10, and one at 5 loses
// 15 columns and starts at 0. A layer wholly outside becomes 0 x 0 at the origin.
BOOL CLayer::CropToRect(const RECT* rect, int)
{
    if (m_nWidth == 0 || m_nHeight == 0)
        return TRUE;
    const CRect r(*rect);
    const CRect inside = GetRect() & r;
    BitmapPair fresh;
    if (!fresh.Allocate(inside.Width(), inside.Height()))
        return FALSE;
    if (!inside.IsRectEmpty() && HasPixels()) {
        layerbits::CopyBlock(fresh.image, 0, 0, m_pImage, inside.left - m_nX, inside.top - m_nY, inside.Width(),
                             inside.Height());
        layerbits::CopyBlock(fresh.mask, 0, 0, m_pMask, inside.left - m_nX, inside.top - m_nY, inside.Width(),
                             inside.Height());
    }
    InstallBitmaps(fresh.image, fresh.mask);
    m_nX = inside.IsRectEmpty() ? 0 : inside.left - r.left;
    m_nY = inside.IsRectEmpty() ? 0 : inside.top - r.top;
    m_nWidth = inside.Width();
    m_nHeight = inside.Height();
    return TRUE;
}

// Finds the crop frame in the turned bitmap's coordinates. Each corner is made relative to the
// layer, turned by -angle about its centre and shifted by growth. Only the top left comes from the
// corners; the size is taken from first and second, so rounding in the turn cannot change it.
CRect CropFrame::TurnedBack(CPoint origin, CPoint centre, double angle, CSize growth) const
{
    CPoint least(INT_MAX, INT_MAX);
    for (const POINT& corner : corners) {
        POINT p;
        RotatePoint(corner.x - origin.x, corner.y - origin.y, centre.x, centre.y, -angle, &p);
        least.x = std::min<int>(least.x, p.x + growth.cx);
        least.y = std::min<int>(least.y, p.y + growth.cy);
    }
    return CRect(least, CSize(first, second));
}

// Installs real 0 x 0 bitmaps instead of null pointers. If they cannot be allocated, the layer
// keeps its old pixels.
BOOL CLayer::BecomeEmpty()
{
    BitmapPair fresh;
    if (!fresh.Allocate(0, 0))
        return FALSE;
    InstallBitmaps(fresh.image, fresh.mask);
    m_nX = m_nY = m_nWidth = m_nHeight = 0;
    return TRUE;
}

// The pixels are turned on copies, so a failure leaves the layer as it was.
BOOL CLayer::CropRotated(CRgn* region, double angle, const CropFrame& frame, int)
{
    if (m_nWidth == 0 || m_nHeight == 0)
        return TRUE;
    if (!HasPixels())
        return FALSE;
    const CRect layer = GetRect();
    CRgn layerRgn, inside;
    layerRgn.CreateRectRgn(layer.left, layer.top, layer.right, layer.bottom);
    const int kind = inside.CombineRgn(&layerRgn, region, RGN_AND);
    if (kind == RGN_ERROR)
        return FALSE;
    if (kind == NULLREGION)
        return BecomeEmpty();

    // The toolkit wants hundredths of a degree: 30 whole degrees become -3000.
    const int turn = -100 * CropFrame::WholeDegrees(angle);
    BitmapPair turned{layerbits::CloneBitmap(m_pImage), layerbits::CloneBitmap(m_pMask)};
    const bool ok = turned.image && turned.mask &&
                    KitRotateBitmap(turned.image, turn, KIT_ROTATE_RESIZE | KIT_ROTATE_SMOOTH, 0) == 1 &&
                    KitRotateBitmap(turned.mask, turn, KIT_ROTATE_RESIZE | KIT_ROTATE_SMOOTH, 0) == 1;
    // One clone may exist without the other, so both are released here.
    if (!ok) {
        DeleteBitmap(turned.image);
        DeleteBitmap(turned.mask);
        return FALSE;
    }
    const CPoint centre((layer.left + layer.right) / 2 - m_nX, (layer.top + layer.bottom) / 2 - m_nY);
    // The resized bitmap gains equally on both sides of its centre. A layer 100 wide that becomes
    // 140 has its old origin shifted by 20.
    const CSize growth((turned.image->Width - m_nWidth) / 2, (turned.image->Height - m_nHeight) / 2);
    const CRect crop = frame.TurnedBack(CPoint(m_nX, m_nY), centre, angle, growth);

    // Where the layer's own outline lands inside the crop rectangle.
    const POINT own[4] = {{0, 0}, {m_nWidth, 0}, {m_nWidth, m_nHeight}, {0, m_nHeight}};
    POINT polygon[4];
    for (int i = 0; i < 4; ++i) {
        RotatePoint(own[i].x, own[i].y, centre.x, centre.y, -angle, &polygon[i]);
        polygon[i].x += growth.cx;
        polygon[i].y += growth.cy;
    }
    CRgn outlineRgn, cropRgn, covered;
    // The overlap of the turned outline and the crop need not be a rectangle, so its bounding box
    // is copied. Pixels in the box but outside the outline carry the mask fill of 0.
    outlineRgn.CreatePolygonRgn(polygon, 4, ALTERNATE);
    cropRgn.CreateRectRgn(crop.left, crop.top, crop.right, crop.bottom);
    RECT box;
    covered.CombineRgn(&outlineRgn, &cropRgn, RGN_AND);
    covered.GetRgnBox(&box);
    const CRect b(box);

    BitmapPair fresh;
    const bool made = fresh.Allocate(b.Width(), b.Height());
    if (made) {
        layerbits::CopyBlock(fresh.image, 0, 0, turned.image, b.left, b.top, b.Width(), b.Height());
        layerbits::CopyBlock(fresh.mask, 0, 0, turned.mask, b.left, b.top, b.Width(), b.Height());
    }
    // Released before the check, so that both the failure and the success path free the copies.
    DeleteBitmap(turned.image);
    DeleteBitmap(turned.mask);
    if (!made)
        return FALSE;
    InstallBitmaps(fresh.image, fresh.mask);
    m_nX = b.IsRectEmpty() ? 0 : b.left - crop.left;
    m_nY = b.IsRectEmpty() ? 0 : b.top - crop.top;
    m_nWidth = b.Width();
    m_nHeight = b.Height();
    // Positions are now on the cropped canvas.
    const CRect canvas(0, 0, crop.Width(), crop.Height());
    // Passing the layer's own rectangle as the limit gets past the early exit, which needs a limit
    // strictly inside. The trim then removes empty margins left by the turn.
    TrimToContent(GetRect(), canvas);
    return TRUE;
}

// Sizes round to the nearest pixel and positions drop the fraction: at factor 0.5 a width of 5
// becomes 3 and an x of 5 becomes 2.
BOOL CLayer::Scale(double fx, double fy, BOOL smooth)
{
    if (m_nWidth == 0 || m_nHeight == 0 || !HasPixels())
        return FALSE;
    const int width = int(m_nWidth * fx + 0.5), height = int(m_nHeight * fy + 0.5);
    KitResizeBitmap(m_pMask, width, height, smooth ? KIT_RESIZE_SMOOTH : 0);
    KitResizeBitmap(m_pImage, width, height, smooth ? KIT_RESIZE_SMOOTH : 0);
    m_nX = int(m_nX * fx);
    m_nY = int(m_nY * fy);
    SyncSizeToBitmaps();
    return TRUE;
}

// Fits the layer to the given edges, where crossed edges mean a mirror image. left 50 and right 20
// mirror the pixels, put the layer at x 20 and make it 30 wide.
BOOL CLayer::Stretch(int left, int top, int right, int bottom)
{
    if (m_nWidth == 0 || m_nHeight == 0 || !HasPixels())
        return FALSE;
    m_nX = left;
    m_nY = top;
    int width = right - left, height = bottom - top;
    if (left > right) {
        KitMirrorBitmap(m_pImage);
        KitMirrorBitmap(m_pMask);
        m_nX = right;
        width = -width;
    }
    if (top > bottom) {
        KitFlipBitmap(m_pImage);
        KitFlipBitmap(m_pMask);
        m_nY = bottom;
        height = -height;
    }
    KitResizeBitmap(m_pMask, width, height, KIT_RESIZE_SMOOTH);
    KitResizeBitmap(m_pImage, width, height, KIT_RESIZE_SMOOTH);
    SyncSizeToBitmaps();
    return TRUE;
}

// Makes the size fields follow the bitmaps after a resize. If only one bitmap was resized, the two
// no longer match and both are replaced by 0 x 0 ones. If both resizes were refused they still
// match, and the old size stands.
void CLayer::SyncSizeToBitmaps()
{
    // A resize the toolkit refused, or one to a zero size, must not leave the
    // size fields out of step with the pixels the compositors address.
    if (m_pImage->Width != m_pMask->Width || m_pImage->Height != m_pMask->Height) {
        FreeOwnBitmaps();
        m_pImage = NewBitmap(0, 0, 24);
        m_pMask = NewBitmap(0, 0, 8);
    }
    m_nWidth = m_pImage ? m_pImage->Width : 0;
    m_nHeight = m_pImage ? m_pImage->Height : 0;
}
