#include "model/layers/CRgnLayer.h"

#include <algorithm>

#include "kit/KitBitmapOps.h"
#include "model/blend/BlendKernels.h"
#include "model/layers/LayerBitmaps.h"

// The record names CObject as its base: documents never store a floating
// selection as a layer of its own, so a file's layer walk must not take it
// for one.
IMPLEMENT_SERIAL(CRgnLayer, CObject, 1)

namespace {

// The selection's value at (u, v) of its bounds: all selected without a
// mask, nothing outside the mask.
int SelectionAt(const KitBitmapHandle* mask, int u, int v)
{
    if (!mask)
        return 255;
    if (u < 0 || v < 0 || u >= mask->Width || v >= mask->Height)
        return 0;
    return mask->Row(v)[u];
}

// c with s/255 of it replaced by k, exactly: (c (255 - s) + k s) / 255. The
// same mix worked as c t + k (1 - t) in floating point lands a unit low for
// some s, which would leave off-white specks where white fills white.
BYTE Mix(int c, int k, int s)
{
    return BYTE((c * (255 - s) + k * s) / 255);
}

// Takes the selected pixels of area out of source: by its fill kind the
// hole takes white, the background colour, or transparency; other kinds
// keep their pixels.
void CutFromSource(CLayer* source, const CRect& area, const CRect& bounds, const KitBitmapHandle* mask,
                   COLORREF background)
{
    const int kind = source->GetFillKind();
    if (kind != FILL_WHITE && kind != FILL_COLOR && kind != FILL_TRANSPARENT)
        return;
    const COLORREF fill = kind == FILL_WHITE ? RGB(255, 255, 255) : background;
    const int k[3] = {GetBValue(fill), GetGValue(fill), GetRValue(fill)};
    for (int Y = area.top; Y < area.bottom; ++Y) {
        BYTE* image = source->Image()->Row(Y - source->GetY());
        BYTE* coverage = source->Mask()->Row(Y - source->GetY());
        for (int X = area.left; X < area.right; ++X) {
            const int s = SelectionAt(mask, X - bounds.left, Y - bounds.top);
            const int u = X - source->GetX();
            if (s == 0)
                continue;
            if (kind == FILL_TRANSPARENT) {
                coverage[u] = BYTE(std::max(0, coverage[u] - s));
                continue;
            }
            for (int c = 0; c < 3; ++c)
                image[u * 3 + c] = Mix(image[u * 3 + c], k[c], s);
        }
    }
}

} // namespace

BOOL CRgnLayer::LiftFromLayer(CLayer* source, const RECT* bounds, const KitBitmapHandle* mask, int docWidth,
                              int docHeight, BOOL cut, COLORREF background)
{
    if (m_bActive || !source || !bounds || (mask && mask->BitsPerPixel != 8))
        return FALSE;
    const CRect b(*bounds);
    // The floating copy is made in full before the source gives anything up.
    if (!CreateFromRect(&b, FILL_TRANSPARENT, 0)) {
        FreeBitmaps();
        return FALSE;
    }
    m_nDocWidth = docWidth;
    m_nDocHeight = docHeight;
    const CRect area = source->HasPixels() ? source->GetRect() & b : CRect();
    if (!area.IsRectEmpty()) {
        layerbits::CopyBlock(Image(), area.left - b.left, area.top - b.top, source->Image(),
                             area.left - source->GetX(), area.top - source->GetY(), area.Width(), area.Height());
        for (int Y = area.top; Y < area.bottom; ++Y) {
            const BYTE* coverage = source->GetMask()->Row(Y - source->GetY());
            BYTE* floating = Mask()->Row(Y - b.top);
            for (int X = area.left; X < area.right; ++X)
                floating[X - b.left] =
                    BYTE(std::min<int>(coverage[X - source->GetX()], SelectionAt(mask, X - b.left, Y - b.top)));
        }
        if (cut)
            CutFromSource(source, area, b, mask, background);
    }
    SetOpacity(source->GetOpacity());
    if (cut && source->GetFillKind() == FILL_TRANSPARENT)
        source->TrimToContent(b, CRect(0, 0, docWidth, docHeight));
    SetBlendMode(source->GetBlendMode());
    m_bActive = TRUE;
    m_pSourceLayer = source;
    return TRUE;
}

BOOL CRgnLayer::LiftFromBitmap(const KitBitmapHandle* image, const KitBitmapHandle* mask, CLayer* source,
                               int docWidth, int docHeight, int x, int y)
{
    if (m_bActive || !image || !mask || image->BitsPerPixel != 24 || mask->BitsPerPixel != 8 ||
        image->Width != mask->Width || image->Height != mask->Height)
        return FALSE;
    KitBitmapHandle* imageCopy = layerbits::CloneBitmap(image);
    KitBitmapHandle* maskCopy = imageCopy ? layerbits::CloneBitmap(mask) : nullptr;
    if (!maskCopy) {
        layerbits::DeleteBitmap(imageCopy);
        return FALSE;
    }
    InstallBitmaps(imageCopy, maskCopy);
    SetPosition(x, y);
    m_nDocWidth = docWidth;
    m_nDocHeight = docHeight;
    if (source)
        SetBlendMode(source->GetBlendMode());
    m_bActive = TRUE;
    m_pSourceLayer = source;
    return TRUE;
}

void CRgnLayer::MergeBack(BOOL apply)
{
    if (!m_bActive)
        return;
    if (apply && m_pSourceLayer && HasPixels())
        BlendIntoSource();
    m_pSourceLayer = nullptr;
    FreeBitmaps();
    SetPosition(0, 0);
    m_bActive = FALSE;
}

void CRgnLayer::DropOnto(CLayer* source, int docWidth, int docHeight)
{
    m_pSourceLayer = source;
    m_nDocWidth = docWidth;
    m_nDocHeight = docHeight;
    m_bActive = TRUE;
    MergeBack(TRUE);
}

void CRgnLayer::BlendIntoSource()
{
    CLayer* source = m_pSourceLayer;
    CRect area = GetRect() & CRect(0, 0, m_nDocWidth, m_nDocHeight);
    if (area.IsRectEmpty())
        return;
    GrowToInclude(source, area);
    // A source that could not grow takes only what falls inside it.
    area &= source->GetRect();
    if (area.IsRectEmpty() || !source->HasPixels())
        return;
    for (int Y = area.top; Y < area.bottom; ++Y) {
        const BYTE* f = GetImage()->Row(Y - GetY()) + (area.left - GetX()) * 3;
        const BYTE* fm = GetMask()->Row(Y - GetY()) + (area.left - GetX());
        BYTE* d = source->Image()->Row(Y - source->GetY()) + (area.left - source->GetX()) * 3;
        BYTE* dm = source->Mask()->Row(Y - source->GetY()) + (area.left - source->GetX());
        for (int i = 0; i < area.Width(); ++i, f += 3, d += 3) {
            float sa = fm[i] * (1.0f / 255.0f), da = dm[i] * (1.0f / 255.0f), oa;
            BlendNormal(f[2], f[1], f[0], d[2], d[1], d[0], &d[2], &d[1], &d[0], &sa, &da, &oa);
            dm[i] = BYTE(int(oa * 255.0));
        }
    }
}

BOOL CRgnLayer::GrowToInclude(CLayer* layer, RECT rect)
{
    const CRect r(rect), own = layer->GetRect();
    if (r.IsRectEmpty() || (r & own) == r)
        return TRUE;
    const CRect u = own | r;
    return layer->ResizeCanvas(u.Width(), u.Height(), u.left, u.top, 0);
}
