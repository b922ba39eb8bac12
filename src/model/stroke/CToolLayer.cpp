// The stroke buffer's life: allocation, stroke start and end, gating by the
// selection, growing the target and the dispatch by stroke mode.

#include "model/stroke/CToolLayer.h"

#include <algorithm>

#include "kit/KitBitmapOps.h"
#include "model/blend/BlendModes.h"
#include "model/layers/LayerBitmaps.h"

// Prepares the buffer for a stroke, closes it, and routes it into a target. BeginStroke stores the
// tip, paint and mode and clears the coverage, dabs then add to it, and EndStroke scales it by the
// selection's gate. Apply sends blur, sharpen and smudge to passes that use the work copy and
// consume coverage, and leaves the other modes to Composite. The buffer sits at the canvas origin,
// so its pixel coordinates are also canvas coordinates.
IMPLEMENT_SERIAL(CToolLayer, CLayer, 1)

namespace {

// A hair above 2.55, so that strength 100 gives threshold 0 and 50 gives 128.
constexpr double kPercentToByte = 2.5500000000000003;

// Has to name the same modes as the cases in Apply, since these are the ones BeginStroke gives a
// work copy.
bool IsInPlace(int mode) { return mode == STROKE_BLUR || mode == STROKE_SHARPEN || mode == STROKE_SMUDGE; }

} // namespace

CToolLayer::CToolLayer()
{
    SetOpacity(100);
}

// The tip, pattern, gate and clone bitmaps are borrowed, so they are not freed here.
CToolLayer::~CToolLayer()
{
    FreeWorkCopy();
}

// BeginStroke tests m_pWorkBitmap after this call, so the pointer must come back null.
void CToolLayer::FreeWorkCopy()
{
    layerbits::DeleteBitmap(m_pWorkBitmap);
}

void CToolLayer::FreeBitmaps()
{
    FreeWorkCopy();
    CLayer::FreeBitmaps();
}

// The old bitmaps go first, so a failure leaves the buffer without pixels and BeginStroke refuses
// to run. Image and mask are installed only as a pair.
BOOL CToolLayer::Allocate(int width, int height)
{
    FreeBitmaps();
    KitBitmapHandle* image = layerbits::NewBitmap(width, height, 24);
    KitBitmapHandle* mask = image ? layerbits::NewBitmap(width, height, 8) : nullptr;
    if (!mask) {
        layerbits::DeleteBitmap(image);
        return FALSE;
    }
    InstallBitmaps(image, mask);
    SetPosition(0, 0);
    SetVisible(true);
    SetOpacity(100);
    return TRUE;
}

int CToolLayer::Strength() const
{
    return std::clamp(GetOpacity(), 0, 100);
}

// The factor matters because 100 * 2.55 falls just short of 255 in doubles and would truncate to
// 254. Strength 0 gives 255, which cancels even full coverage.
int CToolLayer::Threshold() const
{
    return 255 - int(Strength() * kPercentToByte);
}

BOOL CToolLayer::IsInPlaceMode() const
{
    return IsInPlace(GetBlendMode());
}

// An unusable tip is no failure outside the in-place modes: the stroke starts, but ApplyDab lays
// nothing. The stroke rectangle is not reset here; it comes from SetStrokeRect.
BOOL CToolLayer::BeginStroke(const KitBitmapHandle* tip, COLORREF paint, int strength, int mode, BOOL hasSelection,
                             const KitBitmapHandle* pattern)
{
    // A buffer whose allocation failed has nothing to paint into.
    if (!HasPixels())
        return FALSE;
    const bool usableTip = tip && tip->Bits() && tip->BitsPerPixel == 8;
    m_pTip = usableTip ? tip : nullptr;
    m_nHalfTipWidth = usableTip ? tip->Width / 2 : 0;
    m_nHalfTipHeight = usableTip ? tip->Height / 2 : 0;
    m_crPaint = paint;
    SetOpacity(strength);
    SetBlendMode(mode);
    m_pPattern = pattern;
    m_bHasSelection = hasSelection;
    m_nDabSerial = 0;
    // Only the coverage is cleared. Old colours may remain in the image, under zero coverage.
    KitFillBitmap(Mask(), 0);
    if (!IsInPlace(mode))
        return TRUE;
    FreeWorkCopy();
    // One extra pixel on each side gives the 3 x 3 sums neighbours at the tip's edge.
    if (usableTip)
        m_pWorkBitmap = layerbits::NewBitmap(tip->Width + 2, tip->Height + 2, 24);
    if (m_pWorkBitmap)
        return TRUE;
    // Without a work copy the passes cannot use the coverage, so no dab
    // may lay any (the live view would show it as paint).
    m_pTip = nullptr;
    m_nHalfTipWidth = m_nHalfTipHeight = 0;
    return FALSE;
}

// Keeps pointers to the source's bitmaps, so they must outlive the stroke. The source mode is not
// set here, and dabs read these fields only under SOURCE_CLONE.
BOOL CToolLayer::BeginCloneStroke(const KitBitmapHandle* tip, COLORREF paint, int strength, int mode,
                                  BOOL hasSelection, const CLayer* source, int dx, int dy)
{
    const BOOL ok = BeginStroke(tip, paint, strength, mode, hasSelection, nullptr);
    m_nCloneDx = dx;
    m_nCloneDy = dy;
    // A source without pixels gives no source rectangle, so every dab
    // pixel falls outside it.
    const bool usable = source && source->HasPixels();
    m_rcCloneSource = usable ? source->GetRect() : CRect();
    m_pCloneImage = usable ? source->GetImage() : nullptr;
    m_pCloneMask = usable ? source->GetMask() : nullptr;
    return ok;
}

// Dabs at most test the gate for zero, so partly selected pixels get their share here: coverage
// 200 under gate 128 becomes 100. A second call would scale the coverage again.
void CToolLayer::EndStroke()
{
    FreeWorkCopy();
    if (!m_bHasSelection || !HasPixels())
        return;
    const CRect area = CRect(m_rcStroke) & CRect(0, 0, GetWidth(), GetHeight());
    for (int y = area.top; y < area.bottom; ++y) {
        BYTE* c = Mask()->Row(y);
        for (int x = area.left; x < area.right; ++x)
            c[x] = BYTE(c[x] * GateAt(x, y) / 255);
    }
}

int CToolLayer::GateAt(int x, int y) const
{
    // Beyond the gate's pixels (a gate not yet handed over after a size
    // change) painting is allowed, as in the layers' stroke compositors.
    const KitBitmapHandle* g = m_pGateMask;
    if (!g || !g->Bits() || g->BitsPerPixel != 8 || x < 0 || y < 0 || x >= g->Width || y >= g->Height)
        return 255;
    return g->Row(y)[x];
}

// Right and bottom are exclusive: an 8-pixel tip at x = 20 covers 16 to 23. Halves are rounded
// down, so a 5-pixel tip covers 4 columns.
CRect CToolLayer::GetDabRect(const POINT* centre) const
{
    return CRect(centre->x - m_nHalfTipWidth, centre->y - m_nHalfTipHeight, centre->x + m_nHalfTipWidth,
                 centre->y + m_nHalfTipHeight);
}

BOOL CToolLayer::DabTouches(const POINT* centre, const RECT* selectionBounds) const
{
    CRect dab = GetDabRect(centre) & CRect(0, 0, GetWidth(), GetHeight());
    if (selectionBounds)
        dab &= CRect(*selectionBounds);
    return !dab.IsRectEmpty();
}

// Erasing adds no pixels, so it needs no growth. Otherwise the layer grows to the union: (0, 0,
// 100, 100) with stroke (90, 90, 120, 110) becomes (0, 0, 120, 110).
BOOL CToolLayer::ExtendTargetLayer(CLayer* target)
{
    const CRect stroke(m_rcStroke), layer = target->GetRect();
    if (GetBlendMode() == BLEND_ERASE || stroke.IsRectEmpty() || (stroke & layer) == stroke)
        return TRUE;
    const CRect grown = layer.IsRectEmpty() ? stroke : (stroke | layer);
    return target->ResizeCanvas(grown.Width(), grown.Height(), grown.left, grown.top, 0);
}

// The size is a parameter because mask operations pass the mask's size and not the layer's. The
// result is in canvas coordinates, so callers subtract each layer's position before indexing.
CRect CToolLayer::CommonArea(const CLayer* target, int width, int height, const RECT* clip) const
{
    CRect area(0, 0, GetWidth(), GetHeight());
    if (clip)
        area &= CRect(*clip);
    return area & GetRect() & CRect(target->GetX(), target->GetY(), target->GetX() + width, target->GetY() + height);
}

bool CToolLayer::GetStrokeFields(StrokeFields* fields) const
{
    fields->gateMask = m_pGateMask;
    fields->sourceMode = m_nSourceMode;
    fields->paint = m_crPaint;
    return true;
}

// Does not single out the in-place modes. They have to come through Apply, because their passes
// alter the coverage and are not const.
void CToolLayer::Composite(CLayer* target, const RECT* clip) const
{
    switch (GetBlendMode()) {
    case BLEND_DODGE_STROKE: DodgePass(target, clip); break;
    case BLEND_BURN_STROKE: BurnPass(target, clip); break;
    default: CLayer::Composite(target, clip); break;
    }
}

void CToolLayer::Apply(CLayer* target, const RECT* clip)
{
    switch (GetBlendMode()) {
    case STROKE_BLUR: BlurPass(target, clip); break;
    case STROKE_SHARPEN: SharpenPass(target, clip); break;
    case STROKE_SMUDGE: SmudgePass(target, clip); break;
    default: Composite(target, clip); break;
    }
}
