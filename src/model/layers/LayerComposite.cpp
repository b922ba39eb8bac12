// CLayer's compositors: per-mode passes, erase, the stroke-aware and
// floating compositors, plain copy, flattening and checkerboard drawing.

#include <algorithm>
#include <cstring>

#include "kit/KitPaint.h"
#include "model/blend/BlendKernels.h"
#include "model/layers/CLayer.h"
#include "model/blend/Compositor.h"
#include "model/blend/GreyBlendTables.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/CDC.h"

namespace {

// Percent to a byte amount; the constant sits a hair above 2.55 so that
// 100 % gives exactly 255.
constexpr double kPercentToByte = 2.5500000000000003;
constexpr float kInv65025 = 1.5378700e-5f;

int OpacityByte(int percent) { return int(percent * kPercentToByte); }

// The pixel a stroke-aware compositor reads from a layer at a canvas point:
// the layer's own, or a fallback colour with coverage 0 outside it.
struct LayerPixel {
    BYTE bgr[3];
    int coverage;
};

LayerPixel PixelAt(const CLayer* layer, int X, int Y, BYTE fallback)
{
    const int c = X - layer->GetX(), r = Y - layer->GetY();
    if (!layer->HasPixels() || c < 0 || r < 0 || c >= layer->GetWidth() || r >= layer->GetHeight())
        return {{fallback, fallback, fallback}, 0};
    const BYTE* p = layer->GetImage()->Row(r) + c * 3;
    return {{p[0], p[1], p[2]}, layer->GetMask()->Row(r)[c]};
}

int MaskAt(const KitBitmapHandle* mask, int X, int Y, int outside)
{
    if (!mask || !mask->Data || X < 0 || Y < 0 || X >= mask->Width || Y >= mask->Height)
        return outside;
    return mask->Row(Y)[X];
}

// Puts colour s (alpha sa) over the target's pixel at (X, Y) with kernel.
void BlendIntoTarget(CLayer* target, int X, int Y, BlendKernel kernel, const BYTE* s, float sa)
{
    BYTE* t = target->GetImage()->Row(Y - target->GetY()) + (X - target->GetX()) * 3;
    BYTE& cov = target->GetMask()->Row(Y - target->GetY())[X - target->GetX()];
    float da = compositor::TargetAlpha(cov), oa;
    kernel(s[2], s[1], s[0], t[2], t[1], t[0], &t[2], &t[1], &t[0], &sa, &da, &oa);
    cov = compositor::CoverageOf(oa);
}

// The area the stroke-aware compositors visit: the target, within the clip.
CRect TargetArea(const CLayer* target, const RECT* clip)
{
    CRect r = target->GetRect();
    if (clip)
        r &= CRect(*clip);
    return r;
}

} // namespace

void CLayer::CompositeByMode(CLayer* target, const RECT* clip, int mode) const
{
    CRect area = GetRect();
    if (clip)
        area &= CRect(*clip);
    area &= target->GetRect();
    if (area.IsRectEmpty() || !HasPixels() || !target->HasPixels())
        return;
    // The target's coverage enters as it is: its own opacity applies when
    // the target itself is composited, so counting it here would lower the
    // stored coverage for good.
    compositor::Job job;
    job.source = {m_pImage, m_pMask, m_nX, m_nY};
    job.target = {target->m_pImage, target->m_pMask, target->m_nX, target->m_nY};
    job.area = area;
    job.opacity = compositor::OpacityFactor(m_nOpacity);
    job.mode = mode;
    job.noiseSeed = NoiseSeed();
    compositor::CompositeArea(job);
}

void CLayer::CompositeNormal(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_NORMAL); }
void CLayer::CompositeDissolve(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_DISSOLVE); }
void CLayer::CompositeMultiply(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_MULTIPLY); }
void CLayer::CompositeScreen(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_SCREEN); }
void CLayer::CompositeOverlay(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_OVERLAY); }
void CLayer::CompositeSoftLight(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_SOFTLIGHT); }
void CLayer::CompositeHardLight(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_HARDLIGHT); }
void CLayer::CompositeColorDodge(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_COLORDODGE); }
void CLayer::CompositeColorBurn(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_COLORBURN); }
void CLayer::CompositeDarken(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_DARKEN); }
void CLayer::CompositeLighten(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_LIGHTEN); }
void CLayer::CompositeDifference(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_DIFFERENCE); }
void CLayer::CompositeExclusion(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_EXCLUSION); }
void CLayer::CompositeHue(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_HUE); }
void CLayer::CompositeSaturation(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_SATURATION); }
void CLayer::CompositeColor(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_COLOR); }
void CLayer::CompositeLuminosity(CLayer* t, const RECT* c) { CompositeByMode(t, c, BLEND_LUMINOSITY); }

void CLayer::Composite(CLayer* target, const RECT* clip)
{
    using Compositor = void (CLayer::*)(CLayer*, const RECT*);
    static constexpr Compositor kByMode[] = {
        &CLayer::CompositeNormal,     &CLayer::CompositeDissolve,  &CLayer::CompositeMultiply,
        &CLayer::CompositeScreen,     &CLayer::CompositeOverlay,   &CLayer::CompositeSoftLight,
        &CLayer::CompositeHardLight,  &CLayer::CompositeColorDodge, &CLayer::CompositeColorBurn,
        &CLayer::CompositeDarken,     &CLayer::CompositeLighten,   &CLayer::CompositeDifference,
        &CLayer::CompositeExclusion,  &CLayer::CompositeHue,       &CLayer::CompositeSaturation,
        &CLayer::CompositeColor,      &CLayer::CompositeLuminosity, &CLayer::CompositeErase,
    };
    if (m_nBlendMode >= BLEND_NORMAL && m_nBlendMode <= BLEND_ERASE)
        (this->*kByMode[m_nBlendMode - BLEND_NORMAL])(target, clip);
}

void CLayer::CompositeErase(CLayer* target, const RECT* clip)
{
    if (!HasPixels() || !target->HasPixels())
        return;
    CRect area = GetRect() & target->GetRect();
    if (clip)
        area &= CRect(*clip);
    const float sop = compositor::OpacityFactor(m_nOpacity);
    for (int Y = area.top; Y < area.bottom; ++Y) {
        const BYTE* s = m_pMask->Row(Y - m_nY) + (area.left - m_nX);
        BYTE* t = target->m_pMask->Row(Y - target->m_nY) + (area.left - target->m_nX);
        for (int i = 0; i < area.Width(); ++i) {
            const int e = BYTE(int(s[i] * sop));
            const int cut = BYTE(int(e * t[i] * (1.0f / 255.0f)));
            t[i] = BYTE(std::max(0, t[i] - cut));
        }
    }
}

void CLayer::CompositeWithEraseStroke(CLayer* target, CLayer* stroke, const RECT* clip)
{
    StrokeFields fields;
    stroke->GetStrokeFields(&fields);
    const CRect area = TargetArea(target, clip);
    if (area.IsRectEmpty() || !target->HasPixels() || !stroke->m_pMask)
        return;
    const BlendKernel kernel = GetBlendFunc(m_nBlendMode);
    const float sop = compositor::OpacityFactor(m_nOpacity);
    const float so = compositor::OpacityFactor(stroke->m_nOpacity);
    for (int Y = area.top; Y < area.bottom; ++Y)
        for (int X = area.left; X < area.right; ++X) {
            const LayerPixel p = PixelAt(this, X, Y, 0);
            const int e = MaskAt(stroke->m_pMask, X - stroke->m_nX, Y - stroke->m_nY, 0);
            const int q = MaskAt(fields.gateMask, X, Y, 255);
            const float kept = (1.0f - e * so * q * kInv65025) * p.coverage * sop;
            const float sa = std::max(0.0f, kept) * (1.0f / 255.0f);
            SeedDissolveNoise(NoiseSeed(), X - m_nX, Y - m_nY);
            BlendIntoTarget(target, X, Y, kernel, p.bgr, sa);
        }
}

void CLayer::CompositeWithStroke(CLayer* target, CLayer* stroke, const RECT* clip)
{
    StrokeFields fields;
    stroke->GetStrokeFields(&fields);
    const CRect area = TargetArea(target, clip);
    if (area.IsRectEmpty() || !target->HasPixels() || !stroke->m_pMask)
        return;
    // The stroke buffer has already laid Dissolve dabs stochastically.
    const int strokeMode = stroke->m_nBlendMode == BLEND_DISSOLVE ? BLEND_NORMAL : stroke->m_nBlendMode;
    const BlendKernel strokeKernel = GetBlendFunc(strokeMode);
    const BlendKernel layerKernel = GetBlendFunc(m_nBlendMode);
    const int kS = 255 - OpacityByte(stroke->m_nOpacity);
    const float sop = compositor::OpacityFactor(m_nOpacity);
    const bool colourFromImage = fields.sourceMode >= 1 && fields.sourceMode <= 4;
    const BYTE paint[3] = {GetBValue(fields.paint), GetGValue(fields.paint), GetRValue(fields.paint)};
    for (int Y = area.top; Y < area.bottom; ++Y)
        for (int X = area.left; X < area.right; ++X) {
            const LayerPixel p = PixelAt(this, X, Y, 0);
            const int e = MaskAt(stroke->m_pMask, X - stroke->m_nX, Y - stroke->m_nY, 0);
            const int q = MaskAt(fields.gateMask, X, Y, 255);
            BYTE colour[3] = {paint[0], paint[1], paint[2]};
            if (colourFromImage) {
                const LayerPixel c = PixelAt(stroke, X, Y, 0);
                std::memcpy(colour, c.bgr, 3);
            }
            float strokeAlpha = std::max(0.0f, e * q * (1.0f / 255.0f) - kS) / 255.0f;
            float la = p.coverage / 255.0f, oa1;
            BYTE y[3] = {p.bgr[0], p.bgr[1], p.bgr[2]};
            strokeKernel(colour[2], colour[1], colour[0], p.bgr[2], p.bgr[1], p.bgr[0], &y[2], &y[1], &y[0],
                         &strokeAlpha, &la, &oa1);
            SeedDissolveNoise(NoiseSeed(), X - m_nX, Y - m_nY);
            BlendIntoTarget(target, X, Y, layerKernel, y, oa1 * sop);
        }
}

void CLayer::CompositeWithFilterStroke(CLayer* target, CLayer* stroke, const RECT* clip)
{
    CLayer temporary;
    if (!temporary.CopyFrom(this, QString()))
        return;
    stroke->Composite(&temporary, clip);
    temporary.Composite(target, clip);
}

void CLayer::CompositeWithFloating(CLayer* target, const CLayer* floating, const RECT* clip)
{
    const CRect area = TargetArea(target, clip);
    if (area.IsRectEmpty() || !target->HasPixels())
        return;
    const BlendKernel layerKernel = GetBlendFunc(m_nBlendMode);
    const float sop = compositor::OpacityFactor(m_nOpacity);
    for (int Y = area.top; Y < area.bottom; ++Y)
        for (int X = area.left; X < area.right; ++X) {
            const LayerPixel f = PixelAt(floating, X, Y, 255);
            const LayerPixel p = PixelAt(this, X, Y, 255);
            float fa = f.coverage / 255.0f, pa = p.coverage / 255.0f, oa1;
            BYTE y[3] = {p.bgr[0], p.bgr[1], p.bgr[2]};
            BlendNormal(f.bgr[2], f.bgr[1], f.bgr[0], p.bgr[2], p.bgr[1], p.bgr[0], &y[2], &y[1], &y[0], &fa, &pa,
                        &oa1);
            SeedDissolveNoise(NoiseSeed(), X - m_nX, Y - m_nY);
            BlendIntoTarget(target, X, Y, layerKernel, y, oa1 * sop);
        }
}

void CLayer::CopyTo(CLayer* target, const RECT* rect)
{
    if (!HasPixels() || !target->HasPixels())
        return;
    const CRect r = rect ? CRect(*rect) : target->GetRect();
    const CRect area = (r & GetRect()) & (r & target->GetRect());
    if (area.IsRectEmpty())
        return;
    const int sx = area.left - m_nX, sy = area.top - m_nY;
    const int tx = area.left - target->m_nX, ty = area.top - target->m_nY;
    target->GetImageDC()->BitBlt(tx, ty, area.Width(), area.Height(), GetImageDC(), sx, sy, SRCCOPY);
    const float f = compositor::OpacityFactor(m_nOpacity);
    if (f >= 1.0f) {
        target->GetMaskDC()->BitBlt(tx, ty, area.Width(), area.Height(), GetMaskDC(), sx, sy, SRCCOPY);
        return;
    }
    for (int v = 0; v < area.Height(); ++v) {
        const BYTE* s = m_pMask->Row(sy + v) + sx;
        BYTE* t = target->m_pMask->Row(ty + v) + tx;
        for (int u = 0; u < area.Width(); ++u)
            t[u] = BYTE(int(s[u] * f));
    }
}

void CLayer::Flatten(const CLayerList& layers, const RECT* clip)
{
    if (!HasPixels())
        return;
    layerbits::Fill(m_pMask, 0, clip ? CRect(*clip) - CPoint(m_nX, m_nY) : CRect(0, 0, m_nWidth, m_nHeight));
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        CLayer* layer = *it;
        const auto next = std::next(it);
        CLayer* above = next != layers.end() ? *next : nullptr;
        StrokeFields stroke;
        if (above && above->GetStrokeFields(&stroke)) {
            if (above->m_nBlendMode == BLEND_ERASE)
                layer->CompositeWithEraseStroke(this, above, clip);
            else if (above->m_nBlendMode == BLEND_DODGE_STROKE || above->m_nBlendMode == BLEND_BURN_STROKE)
                layer->CompositeWithFilterStroke(this, above, clip);
            else
                layer->CompositeWithStroke(this, above, clip);
            it = next;
        } else if (above && above->IsFloatingSelection() && above->m_bVisible) {
            layer->CompositeWithFloating(this, above, clip);
            it = next;
        } else if (layer->m_bVisible && !layer->m_bExcluded) {
            layer->Composite(this, clip);
        }
    }
}

void CLayer::DrawOverCheckerboard(KitBitmapHandle* dst, int cellSize, const RECT* rect) const
{
    if (!HasPixels() || dst->BitsPerPixel != 24)
        return;
    // The layer lies at the origin; nothing beyond its pixels is drawn.
    CRect region(0, 0, std::min(dst->Width, m_nWidth), std::min(dst->Height, m_nHeight));
    if (rect)
        region &= CRect(*rect);
    if (region.IsRectEmpty())
        return;
    const int k = 255 - OpacityByte(m_nOpacity);
    const BYTE* white = g_GreyBlendTables[GREY_TABLE_255];
    const BYTE* grey = cellSize > 0 ? g_GreyBlendTables[GREY_TABLE_191] : white;
    const int n = std::max(cellSize, 1);
    for (int Y = region.top; Y < region.bottom; ++Y) {
        const BYTE* s = m_pImage->Row(Y) + region.left * 3;
        const BYTE* m = m_pMask->Row(Y) + region.left;
        BYTE* d = dst->Row(Y) + region.left * 3;
        // Cell state kept in counters rather than divided out per pixel.
        int column = region.left % n;
        bool whiteCell = ((region.left / n + Y / n) % 2) == 0;
        for (int i = 0; i < region.Width(); ++i) {
            const BYTE* table = whiteCell ? white : grey;
            const int a = std::max(0, m[i] - k);
            for (int c = 0; c < 3; ++c)
                d[i * 3 + c] = table[s[i * 3 + c] * 256 + a];
            if (++column == n) {
                column = 0;
                whiteCell = !whiteCell;
            }
        }
    }
}

void CLayer::DrawScaled(KitBitmapHandle* dst, int canvasWidth, int) const
{
    CLayer thumbnail;
    if (dst->Width <= 0 || canvasWidth <= 0 || !thumbnail.Create(dst->Width, dst->Height, FILL_TRANSPARENT, 0))
        return;
    const double s = double(canvasWidth) / dst->Width;
    auto edge = [s](int v) { return int(v / s + 0.5); };
    const CRect place(edge(m_nX), edge(m_nY), edge(m_nX + m_nWidth), edge(m_nY + m_nHeight));
    if (HasPixels() && m_nWidth > 0 && m_nHeight > 0 && !place.IsRectEmpty()) {
        const CRect whole(0, 0, m_nWidth, m_nHeight);
        KitPaintBitmap(thumbnail.GetImageDC(), m_pImage, &whole, nullptr, &place, nullptr, SRCCOPY);
        KitPaintBitmap(thumbnail.GetMaskDC(), m_pMask, &whole, nullptr, &place, nullptr, SRCCOPY);
    }
    thumbnail.DrawOverCheckerboard(dst, 4, nullptr);
}
