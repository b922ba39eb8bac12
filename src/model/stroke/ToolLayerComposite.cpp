// Putting a finished stroke into a layer with the stroke mode's kernel, and
// into or out of the mask channel. The strength enters as a threshold
// subtracted from the coverage, the colour is the paint colour unless the
// source mode gives each pixel its own, and the target's opacity is left out.

#include <algorithm>
#include <array>

#include "model/blend/BlendKernels.h"
#include "model/stroke/CToolLayer.h"
#include "model/blend/Compositor.h"

namespace {

// Merges the collected coverage into a target, either through a blend kernel that changes colour
// and mask, or straight into the mask alone. The blend-mode overrides all funnel into
// CompositeStroke with their kernel's mode. Each operation first narrows its work to CommonArea,
// then walks rows in canvas coordinates, offset by each layer's position. The stroke's own
// coverage is only read, so the same stroke can be put down again, for instance in a live view.
// Painting subtracts the strength threshold, erasing scales by the strength, and copying ignores
// it.
bool ColoursFromImage(int sourceMode) { return sourceMode >= 1 && sourceMode <= 4; }

// The mask operations ask for this instead of HasPixels on the target, since they do not touch its
// image.
bool HasMask(const CLayer* layer)
{
    return layer->GetMask() && layer->GetMask()->Bits() && layer->GetMask()->BitsPerPixel == 8;
}

} // namespace

// Changes the target's colour and mask in place. At strength 50 the threshold is 128, so coverage
// 200 enters the kernel as 72 / 255, about 0.28, and coverage of 128 or less changes nothing.
void CToolLayer::CompositeStroke(CLayer* target, const RECT* clip, int mode) const
{
    if (!HasPixels() || !target->HasPixels())
        return;
    const CRect area = CommonArea(target, target->GetWidth(), target->GetHeight(), clip);
    if (area.IsRectEmpty())
        return;
    const BlendKernel kernel = GetBlendFunc(mode);
    const int th = Threshold();
    // Built once per call to spare a conversion per pixel. Coverage and threshold both lie in 0 to
    // 255, so a positive difference is a valid index.
    std::array<float, 256> alpha;
    for (int e = 0; e < 256; ++e)
        alpha[e] = float(e) * 0.003921569f;
    const bool fromImage = ColoursFromImage(m_nSourceMode);
    // Stored blue first, like the 24-bit pixels, so that s can point at either the paint or the
    // image.
    const BYTE paint[3] = {GetBValue(m_crPaint), GetGValue(m_crPaint), GetRValue(m_crPaint)};
    for (int y = area.top; y < area.bottom; ++y) {
        const BYTE* c = GetMask()->Row(y - GetY()) + (area.left - GetX());
        const BYTE* image = GetImage()->Row(y - GetY()) + (area.left - GetX()) * 3;
        BYTE* t = target->Image()->Row(y - target->GetY()) + (area.left - target->GetX()) * 3;
        BYTE* m = target->Mask()->Row(y - target->GetY()) + (area.left - target->GetX());
        for (int i = 0; i < area.Width(); ++i, t += 3) {
            // Pixels the stroke did not reach stay exactly as they were: a
            // clear source can still move the target by one through the
            // rounding of some kernels.
            const int e = c[i] - th;
            if (e <= 0)
                continue;
            const BYTE* s = fromImage ? image + i * 3 : paint;
            // The target's mask byte supplies its alpha, and oa receives the resulting one.
            float sa = alpha[e], da = compositor::TargetAlpha(m[i]), oa;
            // The kernel takes red, green, blue, hence the indices 2, 1, 0. It writes the result
            // over the target pixel it has just been given.
            kernel(s[2], s[1], s[0], t[2], t[1], t[0], &t[2], &t[1], &t[0], &sa, &da, &oa);
            m[i] = compositor::CoverageOf(oa);
        }
    }
}

// The Dissolve stroke's randomness is in its dabs; it composites as Normal.
void CToolLayer::CompositeNormal(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_NORMAL); }
void CToolLayer::CompositeDissolve(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_NORMAL); }
void CToolLayer::CompositeMultiply(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_MULTIPLY); }
void CToolLayer::CompositeScreen(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_SCREEN); }
void CToolLayer::CompositeOverlay(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_OVERLAY); }
void CToolLayer::CompositeSoftLight(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_SOFTLIGHT); }
void CToolLayer::CompositeHardLight(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_HARDLIGHT); }
void CToolLayer::CompositeColorDodge(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_COLORDODGE); }
void CToolLayer::CompositeColorBurn(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_COLORBURN); }
void CToolLayer::CompositeDarken(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_DARKEN); }
void CToolLayer::CompositeLighten(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_LIGHTEN); }
void CToolLayer::CompositeDifference(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_DIFFERENCE); }
void CToolLayer::CompositeExclusion(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_EXCLUSION); }
void CToolLayer::CompositeHue(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_HUE); }
void CToolLayer::CompositeSaturation(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_SATURATION); }
void CToolLayer::CompositeColor(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_COLOR); }
void CToolLayer::CompositeLuminosity(CLayer* t, const RECT* c) const { CompositeStroke(t, c, BLEND_LUMINOSITY); }

// Moves the mask towards 255. Pass useGate while the coverage is still ungated; after EndStroke
// has scaled it, the gate would count twice.
void CToolLayer::PaintIntoMask(CLayer* target, const RECT* clip, BOOL useGate)
{
    if (!HasPixels() || !HasMask(target))
        return;
    const CRect area = CommonArea(target, target->GetMask()->Width, target->GetMask()->Height, clip);
    const int th = Threshold();
    for (int y = area.top; y < area.bottom; ++y) {
        const BYTE* c = GetMask()->Row(y - GetY()) + (area.left - GetX());
        BYTE* m = target->Mask()->Row(y - target->GetY()) + (area.left - target->GetX());
        for (int i = 0; i < area.Width(); ++i) {
            // Gated the way the end of the stroke gates the coverage, so the
            // live view and the commit agree.
            const int a = useGate ? c[i] * GateAt(area.left + i, y) / 255 : c[i];
            // The threshold comes off after the gate, the same order as at the commit. Coverage
            // 200 under gate 128 is 100, so at strength 50 a half-selected pixel gets nothing.
            const int s = std::max(0, a - th);
            // With s = 0 the division is exact and m stays as it was; s = 255 gives 255. For m =
            // 100 and s = 72 the result is 143.
            m[i] = BYTE(((255 - s) * m[i] + 255 * s) / 255);
        }
    }
}

// Lowers the mask in proportion to its present value. Weak coverage still counts, unlike in
// PaintIntoMask: 100 at strength 50 erases with 50, where the threshold of 128 would leave
// nothing.
void CToolLayer::EraseFromMask(CLayer* target, const RECT* clip)
{
    if (!HasPixels() || !HasMask(target))
        return;
    const CRect area = CommonArea(target, target->GetMask()->Width, target->GetMask()->Height, clip);
    const int strength = Strength();
    for (int y = area.top; y < area.bottom; ++y) {
        const BYTE* c = GetMask()->Row(y - GetY()) + (area.left - GetX());
        BYTE* m = target->Mask()->Row(y - target->GetY()) + (area.left - target->GetX());
        for (int i = 0; i < area.Width(); ++i) {
            const int p = c[i] * GateAt(area.left + i, y) / 255;
            const int q = p * strength / 100;
            // With q = 100, a mask of 255 drops to 155 and one of 100 to 61. Since q is at most
            // 255, the amount taken never exceeds m, and the result cannot go below 0.
            m[i] = BYTE(m[i] - q * m[i] / 255);
        }
    }
}

// Replaces the mask instead of blending: zero coverage overwrites too, and neither strength nor
// gate is applied. Mask pixels outside the common area keep their values.
void CToolLayer::CopyMaskTo(CLayer* target, const RECT* clip)
{
    if (!HasPixels() || !HasMask(target))
        return;
    const CRect area = CommonArea(target, target->GetMask()->Width, target->GetMask()->Height, clip);
    // Copied row by row because the two masks can differ in width and position.
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(GetMask()->Row(y - GetY()) + (area.left - GetX()), area.Width(),
                    target->Mask()->Row(y - target->GetY()) + (area.left - target->GetX()));
}
