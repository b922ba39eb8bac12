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
// 1 / (255 * 255), which brings the product of two byte values into 0 to 1.
constexpr float kInv65025 = 1.5378700e-5f;

// Truncates: 50 % gives 127, not 128.
int OpacityByte(int percent) { return int(percent * kPercentToByte); }

// The pixel a stroke-aware compositor reads from a layer at a canvas point:
// the layer's own, or a fallback colour with coverage 0 outside it.
struct LayerPixel {
    BYTE bgr[3];
    int coverage;
};

// A layer's pixels for reading point by point, its bounds and bitmaps read once.
class LayerPixels {
public:
    // Borrows the layer's bitmaps, so the layer must not free or replace them while this is in
    // use. Without pixels the image pointer stays null, and At answers with the fallback
    // everywhere.
    explicit LayerPixels(const CLayer* layer)
        : m_image(layer->HasPixels() ? layer->GetImage() : nullptr), m_mask(layer->GetMask()),
          m_rect(layer->GetRect())
    {
    }

    LayerPixel At(int X, int Y, BYTE fallback) const
    {
        const int c = X - m_rect.left, r = Y - m_rect.top;
        if (!m_image || c < 0 || r < 0 || c >= m_rect.Width() || r >= m_rect.Height())
            return {{fallback, fallback, fallback}, 0};
        const BYTE* p = m_image->Row(r) + c * 3;
        return {{p[0], p[1], p[2]}, m_mask->Row(r)[c]};
    }

private:
    const KitBitmapHandle* m_image;
    const KitBitmapHandle* m_mask;
    CRect m_rect;
};

// The caller picks what lies outside: 0 for a stroke's mask, where nothing was painted, and 255
// for the gate, so that having no gate restricts nothing.
int MaskAt(const KitBitmapHandle* mask, int X, int Y, int outside)
{
    if (!mask || !mask->Bits() || X < 0 || Y < 0 || X >= mask->Width || Y >= mask->Height)
        return outside;
    return mask->Row(Y)[X];
}

// Colour s (alpha sa) over d into o by the mode's kernel, or for Normal,
// the commonest, by its pixel function inline, which is what its kernel
// runs.
template <bool Normal>
[[gnu::always_inline]] inline void BlendPixel(BlendKernel kernel, const BYTE* s, const BYTE* d, BYTE* o, float sa,
                                              float da, float* oa)
{
    // Pixels are stored blue, green, red, while the kernels take red first, hence the reversed
    // indices. BlendIntoTarget passes the same pixel as d and o, so a pixel function has to read d
    // before it writes o.
    if constexpr (Normal)
        blend::SeparablePixel<blend::Normal>(s, d, o, sa, da, oa);
    else
        kernel(s[2], s[1], s[0], d[2], d[1], d[0], &o[2], &o[1], &o[0], &sa, &da, oa);
}

// Puts colour s (alpha sa) over the target's pixel at (X, Y) with kernel.
template <bool Normal = false>
void BlendIntoTarget(CLayer* target, int X, int Y, BlendKernel kernel, const BYTE* s, float sa)
{
    // Does no bounds check: (X, Y) must lie inside the target's rectangle, which the callers
    // ensure through TargetArea.
    const CRect rect = target->GetRect();
    BYTE* t = target->Image()->Row(Y - rect.top) + (X - rect.left) * 3;
    BYTE& cov = target->Mask()->Row(Y - rect.top)[X - rect.left];
    float oa;
    BlendPixel<Normal>(kernel, s, t, t, sa, compositor::TargetAlpha(cov), &oa);
    // Written after the blend because the old coverage is the blend's destination alpha.
    cov = compositor::CoverageOf(oa);
}

// What the stroke-aware compositor reads, set up once for its area.
struct StrokePass {
    LayerPixels layer;
    LayerPixels stroke;
    // The layer's origin; noise coordinates are taken relative to it.
    POINT layerAt;
    const KitBitmapHandle* strokeMask;
    POINT strokeAt;
    // Read at canvas coordinates without an offset, unlike strokeMask, which is shifted by
    // strokeAt.
    const KitBitmapHandle* gate;
    BlendKernel strokeKernel;
    BlendKernel layerKernel;
    // 255 minus the stroke's opacity byte. It is subtracted from the stroke's coverage rather than
    // multiplied in.
    int kS;
    float sop;
    // Takes the colour from the stroke's image at that pixel; otherwise the single paint colour is
    // used.
    bool colourFromImage;
    BYTE paint[3];
    bool dissolve;  // the layer's mode draws from the noise
    std::uint32_t noiseSeed;
};

// The stroke composited into the layer's pixel, and the result onto the
// target by the layer's mode.
template <bool StrokeNormal, bool LayerNormal>
void CompositeStrokePass(const StrokePass& pass, CLayer* target, const CRect& area)
{
    // The layer and the stroke are merged for one pixel in local variables and only the target is
    // written, so an unfinished stroke can be redrawn over an unchanged layer.
    for (int Y = area.top; Y < area.bottom; ++Y)
        for (int X = area.left; X < area.right; ++X) {
            const LayerPixel p = pass.layer.At(X, Y, 0);
            const int e = MaskAt(pass.strokeMask, X - pass.strokeAt.x, Y - pass.strokeAt.y, 0);
            const int q = MaskAt(pass.gate, X, Y, 255);
            BYTE colour[3] = {pass.paint[0], pass.paint[1], pass.paint[2]};
            if (pass.colourFromImage) {
                const LayerPixel c = pass.stroke.At(X, Y, 0);
                std::memcpy(colour, c.bgr, 3);
            }
            // At 50 % opacity kS is 128: coverage 200 with an open gate leaves 72, an alpha of
            // about 0.28, while coverage 100 falls below zero and is held at 0.
            const float strokeAlpha = std::max(0.0f, e * q * (1.0f / 255.0f) - pass.kS) / 255.0f;
            float oa1;
            BYTE y[3] = {p.bgr[0], p.bgr[1], p.bgr[2]};
            // Outside the layer p has coverage 0, so the stroke still shows where it runs past the
            // layer's edge.
            BlendPixel<StrokeNormal>(pass.strokeKernel, colour, p.bgr, y, strokeAlpha, p.coverage / 255.0f, &oa1);
            // Only Dissolve reads the noise.
            if (pass.dissolve)
                SeedDissolveNoise(pass.noiseSeed, X - pass.layerAt.x, Y - pass.layerAt.y);
            // The layer's opacity is applied after the merge, so it dims the stroke together with
            // the layer's own pixels.
            BlendIntoTarget<LayerNormal>(target, X, Y, pass.layerKernel, y, oa1 * pass.sop);
        }
}

// The area the stroke-aware compositors visit: the target, within the clip.
CRect TargetArea(const CLayer* target, const RECT* clip)
{
    // Not narrowed to the layer, because a stroke or floating selection may reach beyond it.
    CRect r = target->GetRect();
    if (clip)
        r &= CRect(*clip);
    return r;
}

} // namespace

// Shared body of the per-mode compositors below. It limits the work to where layer, clip and
// target overlap in canvas coordinates, then hands the bitmaps with their origins to
// CompositeArea.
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
    // The same seed that the stroke-aware and floating compositors use for their noise.
    job.noiseSeed = NoiseSeed();
    compositor::CompositeArea(job);
}

// These wrappers give each mode a member function of one signature, which is what the table in
// Composite needs.
void CLayer::CompositeNormal(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_NORMAL); }
void CLayer::CompositeDissolve(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_DISSOLVE); }
void CLayer::CompositeMultiply(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_MULTIPLY); }
void CLayer::CompositeScreen(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_SCREEN); }
void CLayer::CompositeOverlay(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_OVERLAY); }
void CLayer::CompositeSoftLight(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_SOFTLIGHT); }
void CLayer::CompositeHardLight(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_HARDLIGHT); }
void CLayer::CompositeColorDodge(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_COLORDODGE); }
void CLayer::CompositeColorBurn(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_COLORBURN); }
void CLayer::CompositeDarken(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_DARKEN); }
void CLayer::CompositeLighten(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_LIGHTEN); }
void CLayer::CompositeDifference(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_DIFFERENCE); }
void CLayer::CompositeExclusion(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_EXCLUSION); }
void CLayer::CompositeHue(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_HUE); }
void CLayer::CompositeSaturation(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_SATURATION); }
void CLayer::CompositeColor(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_COLOR); }
void CLayer::CompositeLuminosity(CLayer* t, const RECT* c) const { CompositeByMode(t, c, BLEND_LUMINOSITY); }

void CLayer::Composite(CLayer* target, const RECT* clip) const
{
    using Compositor = void (CLayer::*)(CLayer*, const RECT*) const;
    // Indexed by mode minus BLEND_NORMAL, so the entries must follow the numeric order of the
    // BLEND_ constants, with erase last. A mode added between them needs its entry at the same
    // place.
    static constexpr Compositor kByMode[] = {
        &CLayer::CompositeNormal,     &CLayer::CompositeDissolve,  &CLayer::CompositeMultiply,
        &CLayer::CompositeScreen,     &CLayer::CompositeOverlay,   &CLayer::CompositeSoftLight,
        &CLayer::CompositeHardLight,  &CLayer::CompositeColorDodge, &CLayer::CompositeColorBurn,
        &CLayer::CompositeDarken,     &CLayer::CompositeLighten,   &CLayer::CompositeDifference,
        &CLayer::CompositeExclusion,  &CLayer::CompositeHue,       &CLayer::CompositeSaturation,
        &CLayer::CompositeColor,      &CLayer::CompositeLuminosity, &CLayer::CompositeErase,
    };
    // A mode outside the table draws nothing.
    if (m_nBlendMode >= BLEND_NORMAL && m_nBlendMode <= BLEND_ERASE)
        (this->*kByMode[m_nBlendMode - BLEND_NORMAL])(target, clip);
}

// Lowers the target's coverage where this layer is covered. Neither image is read or written, so
// the target's colours stay under the erased pixels.
void CLayer::CompositeErase(CLayer* target, const RECT* clip) const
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
            // The cut is a share of what is there, so erasing weakens faint pixels in proportion.
            // With s 200, sop 0.5 and t 128, e is 100, the cut is 50 and 78 remains.
            const int cut = BYTE(int(e * t[i] * (1.0f / 255.0f)));
            t[i] = BYTE(std::max(0, t[i] - cut));
        }
    }
}

// Draws the layer as it would look with the erase stroke applied, without changing the layer: the
// stroke reduces the alpha with which each pixel enters the target.
void CLayer::CompositeWithEraseStroke(CLayer* target, const CLayer* stroke, const RECT* clip) const
{
    StrokeFields fields;
    stroke->GetStrokeFields(&fields);
    const CRect area = TargetArea(target, clip);
    if (area.IsRectEmpty() || !target->HasPixels() || !stroke->m_pMask)
        return;
    const BlendKernel kernel = GetBlendFunc(m_nBlendMode);
    const float sop = compositor::OpacityFactor(m_nOpacity);
    const float so = compositor::OpacityFactor(stroke->m_nOpacity);
    const LayerPixels pixels(this);
    for (int Y = area.top; Y < area.bottom; ++Y)
        for (int X = area.left; X < area.right; ++X) {
            const LayerPixel p = pixels.At(X, Y, 0);
            const int e = MaskAt(stroke->m_pMask, X - stroke->m_nX, Y - stroke->m_nY, 0);
            const int q = MaskAt(fields.gateMask, X, Y, 255);
            // Stroke coverage, stroke opacity and gate multiply into the erased share. Coverage
            // 255 under a stroke value of 128, with full opacities and an open gate, keeps about
            // 127.
            const float kept = (1.0f - e * so * q * kInv65025) * p.coverage * sop;
            // Rounding can make the erased share slightly more than 1, which would give a negative
            // alpha.
            const float sa = std::max(0.0f, kept) * (1.0f / 255.0f);
            // Seeded by position within the layer, so the pattern depends neither on the clip nor
            // on the order in which pixels are visited, and it travels with the layer.
            SeedDissolveNoise(NoiseSeed(), X - m_nX, Y - m_nY);
            BlendIntoTarget(target, X, Y, kernel, p.bgr, sa);
        }
}

// Draws the layer with a paint stroke merged in. The settings are gathered once in a StrokePass,
// then one of four loops runs, chosen by whether the stroke's and the layer's modes are Normal.
void CLayer::CompositeWithStroke(CLayer* target, const CLayer* stroke, const RECT* clip) const
{
    StrokeFields fields;
    stroke->GetStrokeFields(&fields);
    const CRect area = TargetArea(target, clip);
    if (area.IsRectEmpty() || !target->HasPixels() || !stroke->m_pMask)
        return;
    // The stroke buffer has already laid Dissolve dabs stochastically.
    const int strokeMode = stroke->GetBlendMode() == BLEND_DISSOLVE ? BLEND_NORMAL : stroke->GetBlendMode();
    // The initialisers are positional and must stay in the order of StrokePass's fields.
    const StrokePass pass{LayerPixels(this),
                          LayerPixels(stroke),
                          {GetX(), GetY()},
                          stroke->GetMask(),
                          {stroke->GetX(), stroke->GetY()},
                          fields.gateMask,
                          GetBlendFunc(strokeMode),
                          GetBlendFunc(GetBlendMode()),
                          255 - OpacityByte(stroke->GetOpacity()),
                          compositor::OpacityFactor(GetOpacity()),
                          fields.sourceMode >= 1 && fields.sourceMode <= 4,
                          {GetBValue(fields.paint), GetGValue(fields.paint), GetRValue(fields.paint)},
                          GetBlendMode() == BLEND_DISSOLVE,
                          NoiseSeed()};
    using Pass = void (*)(const StrokePass&, CLayer*, const CRect&);
    // First index: the stroke blends as Normal; second index: the layer does. A Dissolve stroke
    // counts as Normal here, since strokeMode has already been replaced.
    static constexpr Pass kPasses[2][2] = {{&CompositeStrokePass<false, false>, &CompositeStrokePass<false, true>},
                                           {&CompositeStrokePass<true, false>, &CompositeStrokePass<true, true>}};
    kPasses[strokeMode == BLEND_NORMAL][GetBlendMode() == BLEND_NORMAL](pass, target, area);
}

// Dodge and burn strokes alter the pixels beneath them, so the stroke is run on a temporary copy
// of the layer and the result is composited. The whole layer is copied even for a small clip; if
// that fails, nothing is drawn.
void CLayer::CompositeWithFilterStroke(CLayer* target, const CLayer* stroke, const RECT* clip) const
{
    CLayer temporary;
    if (!temporary.CopyFrom(this, QString()))
        return;
    // Must come before the copy is drawn, since the stroke has to act on the layer's pixels and
    // not on the picture below them.
    stroke->Composite(&temporary, clip);
    temporary.Composite(target, clip);
}

// Shows a layer and the selection lifted from it as one. The floating pixels go over the layer's
// by Normal, and the merged pixel then enters the target with this layer's mode and opacity; the
// floating layer's own mode and opacity are not read.
void CLayer::CompositeWithFloating(CLayer* target, const CLayer* floating, const RECT* clip) const
{
    const CRect area = TargetArea(target, clip);
    if (area.IsRectEmpty() || !target->HasPixels())
        return;
    const BlendKernel layerKernel = GetBlendFunc(m_nBlendMode);
    const float sop = compositor::OpacityFactor(m_nOpacity);
    const LayerPixels floatingPixels(floating), pixels(this);
    for (int Y = area.top; Y < area.bottom; ++Y)
        for (int X = area.left; X < area.right; ++X) {
            // Outside its rectangle a layer reads as white with coverage 0, so the floating part
            // can be drawn beyond the source layer's bounds.
            const LayerPixel f = floatingPixels.At(X, Y, 255);
            const LayerPixel p = pixels.At(X, Y, 255);
            float fa = f.coverage / 255.0f, pa = p.coverage / 255.0f, oa1;
            BYTE y[3] = {p.bgr[0], p.bgr[1], p.bgr[2]};
            BlendNormal(f.bgr[2], f.bgr[1], f.bgr[0], p.bgr[2], p.bgr[1], p.bgr[0], &y[2], &y[1], &y[0], &fa, &pa,
                        &oa1);
            SeedDissolveNoise(NoiseSeed(), X - m_nX, Y - m_nY);
            // Opacity is applied once, to the merged alpha, so lifted and unlifted pixels are
            // dimmed alike.
            BlendIntoTarget(target, X, Y, layerKernel, y, oa1 * sop);
        }
}

// Replaces the target's pixels instead of blending with them. rect is in canvas coordinates, and
// target pixels outside the overlap of the two layers keep their values.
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
    // Opacity goes into the copied coverage, not the colours: at a factor of 0.5, coverage 200
    // arrives as 100. At full opacity the mask can be copied as it is.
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

// Rebuilds this layer as the picture of the list, taken from the bottom up. Each step looks one
// entry ahead, because a stroke or a visible floating selection must be merged with the layer
// directly below it before the blend onto the picture.
void CLayer::Flatten(const CLayerList& layers, const RECT* clip)
{
    if (!HasPixels())
        return;
    // Clearing coverage is enough to empty the area, so the old colours stay in the image. The
    // clip is moved from canvas to own pixels here, and Fill trims what overhangs.
    layerbits::Fill(m_pMask, 0, clip ? CRect(*clip) - CPoint(m_nX, m_nY) : CRect(0, 0, m_nWidth, m_nHeight));
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const CLayer* layer = *it;
        const auto next = std::next(it);
        const CLayer* above = next != layers.end() ? *next : nullptr;
        StrokeFields stroke;
        if (above && above->GetStrokeFields(&stroke)) {
            if (above->m_nBlendMode == BLEND_ERASE)
                layer->CompositeWithEraseStroke(this, above, clip);
            else if (above->m_nBlendMode == BLEND_DODGE_STROKE || above->m_nBlendMode == BLEND_BURN_STROKE)
                layer->CompositeWithFilterStroke(this, above, clip);
            else
                layer->CompositeWithStroke(this, above, clip);
            // The entry above has been drawn with its layer; stepping onto it lets the loop's
            // increment pass it, or it would be drawn twice.
            it = next;
        } else if (above && above->IsFloatingSelection() && above->m_bVisible) {
            layer->CompositeWithFloating(this, above, clip);
            it = next;
        } else if (layer->m_bVisible && !layer->m_bExcluded) {
            // Also taken below a hidden floating selection, so the layer is then drawn alone.
            layer->Composite(this, clip);
        }
    }
}

// Mixes the layer's pixels with a two-tone background through lookup tables. It uses canvas
// coordinates directly as row and column numbers and does not consult the layer's position.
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
    // Opacity is subtracted from coverage: at 50 % k is 128, so coverage 200 counts as 72 and 128
    // or less shows the bare background.
    const int k = 255 - OpacityByte(m_nOpacity);
    const BYTE* white = g_GreyBlendTables[GREY_TABLE_255];
    // A cell size of zero or less makes both cell kinds white, which gives a plain background; n
    // is then 1 to keep the divisions valid.
    const BYTE* grey = cellSize > 0 ? g_GreyBlendTables[GREY_TABLE_191] : white;
    const int n = std::max(cellSize, 1);
    for (int Y = region.top; Y < region.bottom; ++Y) {
        const BYTE* s = m_pImage->Row(Y) + region.left * 3;
        const BYTE* m = m_pMask->Row(Y) + region.left;
        BYTE* d = dst->Row(Y) + region.left * 3;
        // Cell state kept in counters rather than divided out per pixel.
        int column = region.left % n;
        // The region may start inside a cell. With left 10, Y 5 and cells of 4, the cell indices 2
        // and 1 add up to an odd number, so the row starts grey at column 2 and changes after two
        // pixels.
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

// Draws a thumbnail of the layer at its place on the canvas. The scale comes from the widths alone
// and serves both axes, so the proportions hold only if dst has the canvas's shape.
void CLayer::DrawScaled(KitBitmapHandle* dst, int canvasWidth, int) const
{
    CLayer thumbnail;
    if (dst->Width <= 0 || canvasWidth <= 0 || !thumbnail.Create(dst->Width, dst->Height, FILL_TRANSPARENT, 0))
        return;
    const double s = double(canvasWidth) / dst->Width;
    // Rounds edges rather than sizes, so layers that meet on the canvas also meet in the
    // thumbnail. At 10 canvas pixels per thumbnail pixel, a layer from 25 to 75 covers 3 to 8.
    auto edge = [s](int v) { return int(v / s + 0.5); };
    const CRect place(edge(m_nX), edge(m_nY), edge(m_nX + m_nWidth), edge(m_nY + m_nHeight));
    // A layer too small to fill a thumbnail pixel may round to an empty rectangle; it is then not
    // painted, but the checkerboard still is.
    if (HasPixels() && m_nWidth > 0 && m_nHeight > 0 && !place.IsRectEmpty()) {
        const CRect whole(0, 0, m_nWidth, m_nHeight);
        KitPaintBitmap(thumbnail.GetImageDC(), m_pImage, &whole, nullptr, &place, nullptr, SRCCOPY);
        KitPaintBitmap(thumbnail.GetMaskDC(), m_pMask, &whole, nullptr, &place, nullptr, SRCCOPY);
    }
    // The thumbnail is the size of dst and not offset, as DrawOverCheckerboard expects; the
    // opacity applied is the thumbnail's, not this layer's.
    thumbnail.DrawOverCheckerboard(dst, 4, nullptr);
}
