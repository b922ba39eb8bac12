/*
 * Holds a document's selection as a mask with one byte per pixel, placed on the canvas by
 * m_ptOffset, and derives the rest from it: m_rcBounds, the outline region and a canvas-sized gate
 * mask handed to the host. Commands build a new mask in a local bitmap, often through the add,
 * subtract and intersect helpers, and InstallMask takes it over. Finish or UpdateOutline must then
 * run, because installing a mask leaves the outline and gate stale. The gate is white when nothing
 * is selected and otherwise shows the selection on black. m_bHasSelection guards most operations,
 * so the order in which it is cleared matters.
 */
#include "model/selection/CRegion.h"

#include "kit/KitBitmapOps.h"
#include "model/formats/ColorModes.h"
#include "model/selection/RegionHost.h"
#include "model/selection/RegionMasks.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace {

KitRegionTransform PlacedAt(POINT offset)
{
    KitRegionTransform t;
    t.XOffset = offset.x;
    t.YOffset = offset.y;
    return t;
}

} // namespace

CRegion::CRegion() : m_strHeader(FileHeader()) {}

CRegion::~CRegion()
{
    FreeAll();
}

const QString& CRegion::FileHeader()
{
    static const QString header = QStringLiteral("Region Data File Ver\t1.0");
    return header;
}

// Drops the state of the previous host before taking the new one. The gate starts white, the state
// for no selection. The host receives the address of the member itself, and SetDocumentSize passes
// it again after rebuilding the bitmap.
BOOL CRegion::Attach(RegionHost* host)
{
    FreeAll();
    m_pView = host;
    TakeDocumentSize();
    if (regionmask::Allocate(&m_gateMask, m_nDocWidth, m_nDocHeight))
        KitFillBitmap(&m_gateMask, RGB(255, 255, 255));
    if (m_pView)
        m_pView->SetStrokeGate(&m_gateMask);
    return TRUE;
}

void CRegion::FreeAll()
{
    KitFreeRegion(&m_outline);
    KitFreeBitmap(&m_gateMask);
    KitFreeBitmap(&m_mask);
    m_rcBounds.SetRectEmpty();
    m_ptOffset = CPoint();
    m_bHasSelection = FALSE;
}

// Clears the mask and outline and whitens the gate, but leaves m_ptOffset and m_rcBounds as they
// were; DropMask resets those. Without a selection it returns at once and does not touch the gate.
BOOL CRegion::FreeMask()
{
    if (!m_bHasSelection)
        return TRUE;
    KitFreeBitmap(&m_mask);
    KitFreeRegion(&m_outline);
    KitFillBitmap(&m_gateMask, RGB(255, 255, 255));
    m_bHasSelection = FALSE;
    return TRUE;
}

void CRegion::TakeDocumentSize()
{
    if (!m_pView)
        return;
    const CSize size = m_pView->DocumentSize();
    m_nDocWidth = size.cx;
    m_nDocHeight = size.cy;
}

bool CRegion::IsIndexedMode() const
{
    return m_pView && IsIndexedColorMode(m_pView->ColorMode());
}

// Makes the mask all or nothing for indexed colour modes: 127 becomes 0 and 128 becomes 255. Other
// modes keep their soft edges.
void CRegion::ThresholdMask()
{
    if (!m_bHasSelection || !IsIndexedMode())
        return;
    for (int y = 0; y < m_mask.Height; ++y) {
        BYTE* row = m_mask.Row(y);
        std::transform(row, row + m_mask.Width, row, [](BYTE v) { return BYTE(v < 128 ? 0 : 255); });
    }
}

// Takes over the bitmap in mask and sets the position, bounds and flag together. The outline and
// gate still describe the previous selection until UpdateOutline runs.
void CRegion::InstallMask(KitBitmapHandle* mask, POINT origin)
{
    regionmask::Adopt(&m_mask, mask);
    m_ptOffset = origin;
    // Always from the mask itself, so a fractional feather cannot split them.
    m_rcBounds = regionmask::Placed(m_mask, origin);
    m_bHasSelection = TRUE;
}

// Resets the mask, position, bounds and flag without touching the outline or gate. Where both are
// needed, FreeMask must go first: once the flag is cleared here, FreeMask would return early and
// leave the old outline and gate behind.
void CRegion::DropMask()
{
    KitFreeBitmap(&m_mask);
    m_ptOffset = CPoint();
    m_rcBounds.SetRectEmpty();
    m_bHasSelection = FALSE;
}

// The threshold comes before the outline because it can erase the selection. A mask with no value
// above 127 turns to all zeros, gives no outline and is then freed, so the result is FALSE.
BOOL CRegion::Finish(bool threshold)
{
    if (threshold)
        ThresholdMask();
    if (!UpdateOutline())
        FreeMask();
    return m_bHasSelection;
}

// ---- combining -------------------------------------------------------------

CRegion::Combined CRegion::AddMasks(const KitBitmapHandle& current, const KitBitmapHandle& other, POINT currentAt,
                                    POINT otherAt, KitBitmapHandle* result, POINT* origin)
{
    const CRect a = regionmask::Placed(current, currentAt), b = regionmask::Placed(other, otherAt);
    const CRect u = a | b;
    KitBitmapHandle sum;
    // Returning Unchanged here keeps the current selection when there is nothing to join or no
    // memory for the sum.
    if (u.IsRectEmpty() || !regionmask::Allocate(&sum, u.Width(), u.Height()))
        return Combined::Unchanged;
    // The current mask goes in first and the other is added on top. Areas outside the current mask
    // must already be 0 for the sums to be right.
    regionmask::Paint(&sum, current, a.left - u.left, a.top - u.top);
    for (int y = 0; y < other.Height; ++y) {
        const BYTE* from = other.Row(y);
        // Skips to where the other mask starts within the union: with the union at x 10 and the
        // other at 25, writing starts 15 bytes into the row. Sums stop at 255, so 200 + 100 does
        // not wrap round to 44.
        BYTE* to = sum.Row(b.top - u.top + y) + (b.left - u.left);
        for (int x = 0; x < other.Width; ++x)
            to[x] = BYTE(std::min(255, to[x] + from[x]));
    }
    regionmask::Adopt(result, &sum);
    *origin = POINT{u.left, u.top};
    return Combined::Replaced;
}

// Takes the other mask's values away within the overlap, stopping at 0: 200 - 50 leaves 150 and
// 100 - 255 leaves 0. Without an overlap the selection is Unchanged, whereas IntersectMasks
// reports Empty for the same input.
CRegion::Combined CRegion::SubtractMasks(const KitBitmapHandle& current, const KitBitmapHandle& other,
                                         POINT currentAt, POINT otherAt, KitBitmapHandle* result, POINT* origin)
{
    const CRect a = regionmask::Placed(current, currentAt), b = regionmask::Placed(other, otherAt);
    const CRect overlap = a & b;
    // On a copy, so that a failed trim leaves the selection as it was.
    KitBitmapHandle rest;
    if (overlap.IsRectEmpty() || KitCopyBitmap(&rest, &current) != 1)
        return Combined::Unchanged;
    for (int y = overlap.top; y < overlap.bottom; ++y) {
        BYTE* to = rest.Row(y - a.top) + (overlap.left - a.left);
        const BYTE* from = other.Row(y - b.top) + (overlap.left - b.left);
        for (int x = 0; x < overlap.Width(); ++x)
            to[x] = BYTE(std::max(0, to[x] - from[x]));
    }
    POINT at = currentAt;
    KitBitmapHandle trimmed;
    const bool left = TrimMask(rest, &at, &trimmed);
    // TrimMask fails both for a mask of zeros and for a failed copy. Only the first means that
    // everything was subtracted; after a failed copy the old selection must stay.
    const bool empty = !left && !regionmask::AnyAbove0(rest);
    KitFreeBitmap(&rest);
    if (!left)
        return empty ? Combined::Empty : Combined::Unchanged;
    regionmask::Adopt(result, &trimmed);
    *origin = at;
    return Combined::Replaced;
}

// Keeps the smaller value of each pair of pixels, so 200 and 80 give 80. The result covers the
// whole overlap rectangle and is not trimmed, so it may have empty margins.
CRegion::Combined CRegion::IntersectMasks(const KitBitmapHandle& current, const KitBitmapHandle& other,
                                          POINT currentAt, POINT otherAt, KitBitmapHandle* result, POINT* origin)
{
    const CRect a = regionmask::Placed(current, currentAt), b = regionmask::Placed(other, otherAt);
    const CRect overlap = a & b;
    if (overlap.IsRectEmpty())
        return Combined::Empty;
    KitBitmapHandle common;
    if (!regionmask::Allocate(&common, overlap.Width(), overlap.Height()))
        return Combined::Unchanged;
    for (int y = overlap.top; y < overlap.bottom; ++y) {
        const BYTE* pa = current.Row(y - a.top) + (overlap.left - a.left);
        const BYTE* pb = other.Row(y - b.top) + (overlap.left - b.left);
        BYTE* to = common.Row(y - overlap.top);
        for (int x = 0; x < overlap.Width(); ++x)
            to[x] = std::min(pa[x], pb[x]);
    }
    // Overlapping rectangles can still share no selected pixel, for instance two shapes that meet
    // only at their empty corners.
    if (!regionmask::AnyAbove0(common)) {
        KitFreeBitmap(&common);
        return Combined::Empty;
    }
    regionmask::Adopt(result, &common);
    *origin = POINT{overlap.left, overlap.top};
    return Combined::Replaced;
}

// Cuts away empty rows and columns around the used pixels and moves origin by what was removed on
// the left and top: three empty columns turn an x of 10 into 13. On failure neither origin nor
// result is changed.
bool CRegion::TrimMask(const KitBitmapHandle& mask, POINT* origin, KitBitmapHandle* result)
{
    const auto rowUsed = [&](int y) {
        const BYTE* row = mask.Row(y);
        return std::any_of(row, row + mask.Width, [](BYTE v) { return v != 0; });
    };
    const auto columnUsed = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (mask.Row(y)[x])
                return true;
        return false;
    };
    int top = 0, bottom = mask.Height;
    while (top < bottom && !rowUsed(top))
        ++top;
    // Past this point at least one row is used. The three loops below rely on that to stop, as
    // they have no bounds check of their own.
    if (top == bottom)
        return false;
    while (!rowUsed(bottom - 1))
        --bottom;
    int left = 0, right = mask.Width;
    while (!columnUsed(left, top, bottom))
        ++left;
    while (!columnUsed(right - 1, top, bottom))
        --right;
    KitBitmapHandle part;
    if (KitCopyBitmapRect(&part, &mask, left, top, right - left, bottom - top) != 1)
        return false;
    regionmask::Adopt(result, &part);
    origin->x += left;
    origin->y += top;
    return true;
}

bool CRegion::CombineInto(const KitBitmapHandle& other, POINT otherAt, int mode)
{
    using Helper = Combined (*)(const KitBitmapHandle&, const KitBitmapHandle&, POINT, POINT, KitBitmapHandle*,
                                POINT*);
    // Indexed by mode - 1, so the order must follow the REGION_ constants from REGION_ADD to
    // REGION_INTERSECT.
    static constexpr Helper helpers[] = {&CRegion::AddMasks, &CRegion::SubtractMasks, &CRegion::IntersectMasks};
    if (mode < REGION_ADD || mode > REGION_INTERSECT)
        return m_bHasSelection;
    KitBitmapHandle result;
    POINT origin{};
    switch (helpers[mode - 1](m_mask, other, m_ptOffset, otherAt, &result, &origin)) {
    case Combined::Unchanged:
        break;
    case Combined::Replaced:
        InstallMask(&result, origin);
        break;
    case Combined::Empty:
        // FreeMask needs the selection flag still set to clear the outline and gate; DropMask then
        // resets the position and bounds.
        FreeMask();
        DropMask();
        break;
    }
    return m_bHasSelection;
}

// ---- whole-selection commands ------------------------------------------------

BOOL CRegion::SetFromMask(const KitBitmapHandle* mask, int x, int y, int mode)
{
    // A missing or unallocated mask is not refused but counts as an empty one: with REGION_NEW it
    // deselects, and with REGION_INTERSECT it leaves nothing selected.
    const bool usable = mask && mask->Allocated && mask->Bits();
    // Masks of another depth, or placed where canvas arithmetic would overflow, are refused.
    if (usable && (mask->BitsPerPixel != 8 ||
                   !regionmask::Placeable(x, y, std::int64_t(x) + mask->Width, std::int64_t(y) + mask->Height)))
        return m_bHasSelection;
    if (m_bHasSelection && mode == REGION_NEW)
        FreeMask();
    if (mode == REGION_NEW) {
        // The caller keeps its mask, so InstallMask is given a copy to take over.
        KitBitmapHandle copy;
        if (usable && KitCopyBitmap(&copy, mask) == 1)
            InstallMask(&copy, POINT{x, y});
    } else {
        const KitBitmapHandle empty{};
        if (!CombineInto(usable ? *mask : empty, POINT{x, y}, mode) && mode == REGION_INTERSECT)
            AfxMessageBox(QStringLiteral("挿入された選択領域はありません。\n選択をｷｬﾝｾﾙします。"), MB_OK);
    }
    return Finish(true);
}

// Reads the canvas size from the host again before building a full mask. If the allocation or fill
// fails, nothing is selected, since the old selection is already gone. A mask of 255 has nothing
// to threshold, hence Finish(false).
BOOL CRegion::SelectAll()
{
    if (m_pView)
        m_pView->DropFloatingSelection();
    FreeMask();
    TakeDocumentSize();
    KitBitmapHandle all;
    if (regionmask::Allocate(&all, m_nDocWidth, m_nDocHeight) && KitFillBitmap(&all, RGB(255, 255, 255)) == 1)
        InstallMask(&all, POINT{0, 0});
    KitFreeBitmap(&all);
    return Finish(false);
}

// The result tells what the host did with its floating selection, not whether anything was
// selected. UpdateOutline runs as well because FreeMask does nothing without a selection, and this
// way the gate is still made white.
BOOL CRegion::Deselect()
{
    const BOOL merged = m_pView ? m_pView->DropFloatingSelection() : FALSE;
    FreeMask();
    UpdateOutline();
    return merged;
}

// With no selection this selects the whole canvas. Otherwise the mask is painted onto a
// canvas-sized bitmap and inverted there. A mask that already covers the canvas is copied instead,
// and its inverse is trimmed; if it was solid, nothing remains and the user is told so.
BOOL CRegion::Invert()
{
    KitBitmapHandle inverted;
    POINT origin{0, 0};
    const bool wholeCanvas = m_bHasSelection && m_rcBounds == CRect(0, 0, m_nDocWidth, m_nDocHeight);
    // Without the memory for the inverted mask the selection stays as it is.
    if (wholeCanvas ? KitCopyBitmap(&inverted, &m_mask) != 1
                    : !regionmask::Allocate(&inverted, m_nDocWidth, m_nDocHeight))
        return TRUE;
    if (!wholeCanvas && m_bHasSelection)
        regionmask::Paint(&inverted, m_mask, m_ptOffset.x, m_ptOffset.y);
    regionmask::Invert(&inverted);
    KitBitmapHandle trimmed;
    const bool kept = !wholeCanvas || TrimMask(inverted, &origin, &trimmed);
    // The new mask is complete by now, so the old one can go. The order matters, as FreeMask acts
    // only while the flag is set.
    FreeMask();
    DropMask();
    if (kept)
        InstallMask(wholeCanvas ? &trimmed : &inverted, origin);  // the selection flag comes back with the mask
    KitFreeBitmap(&inverted);
    KitFreeBitmap(&trimmed);
    if (!Finish(false))
        AfxMessageBox(QStringLiteral("選択が解除されました。"), MB_OK);
    return TRUE;
}

// Narrows the selection to a layer's mask placed at rect, taking the smaller value per pixel.
// FALSE means that the selection was left alone.
BOOL CRegion::IntersectWithMask(const KitBitmapHandle* mask, RECT rect)
{
    if (!m_bHasSelection || !mask || !mask->Bits() || mask->BitsPerPixel != 8)
        return FALSE;
    const CRect common = CRect(rect) & m_rcBounds;
    if (common.IsRectEmpty()) {
        AfxMessageBox(QStringLiteral("現在の領域に有効なｲﾒｰｼﾞが存在しません。"), MB_OK);
        return FALSE;
    }
    KitBitmapHandle result;
    if (!regionmask::Allocate(&result, common.Width(), common.Height()))
        return FALSE;
    {
        const RegionHost::WaitCursor wait(m_pView);
        // The layer's mask may be smaller than its rectangle claims; what it lacks counts as 0.
        const CRect covered = common & regionmask::Placed(*mask, POINT{rect.left, rect.top});
        for (int y = covered.top; y < covered.bottom; ++y) {
            // Each bitmap has its own origin. At canvas row 50, with rect.top 40 and the selection
            // at y 45, this reads row 10 of the layer's mask and row 5 of the selection.
            const BYTE* pm = mask->Row(y - rect.top) + (covered.left - rect.left);
            const BYTE* pc = m_mask.Row(y - m_ptOffset.y) + (covered.left - m_ptOffset.x);
            BYTE* to = result.Row(y - common.top) + (covered.left - common.left);
            for (int x = 0; x < covered.Width(); ++x)
                to[x] = pm[x] && pc[x] ? std::min(pm[x], pc[x]) : 0;
        }
    }
    InstallMask(&result, POINT{common.left, common.top});
    // The common area may hold only zeros; Finish then finds no outline and drops the selection,
    // yet TRUE is still returned.
    Finish(false);
    return TRUE;
}

BOOL CRegion::PtInRegion(int x, int y) const
{
    // Tests the outline, not the mask values. The toolkit takes the row before the column, hence y
    // first.
    return m_bHasSelection && KitIsPointInRegion(&m_outline, y, x);
}

// ---- outline and placement -----------------------------------------------------

BOOL CRegion::UpdateOutline()
{
    if (KitHasRegion(&m_outline))
        KitFreeRegion(&m_outline);
    if (!m_bHasSelection) {
        KitFillBitmap(&m_gateMask, RGB(255, 255, 255));
        return FALSE;
    }
    // The gate is blackened first so that no trace of an earlier selection remains around the
    // mask. It has to be painted before the outline is built, which takes it as input.
    KitFillBitmap(&m_gateMask, 0);
    regionmask::Paint(&m_gateMask, m_mask, m_rcBounds.left, m_rcBounds.top);
    const KitRegionTransform placed = PlacedAt(m_ptOffset);
    KitSetRegionFromMask(&m_outline, &m_gateMask, &placed, &m_mask, KitRegionSet);
    return KitHasRegion(&m_outline);
}

BOOL CRegion::DrawOutline(CDC* dc, const KitRegionTransform* transform, UINT phase) const
{
    if (!m_bHasSelection)
        return FALSE;
    KitFrameRegion(dc, &m_outline, transform, phase);
    return TRUE;
}

// Expects m_ptOffset to hold the new position already, while the outline is still at the old one.
// Bounds of the same size as the mask mean a complete outline that can simply be shifted by dx and
// dy.
void CRegion::MoveOutline(int dx, int dy)
{
    const KitRegionTransform placed = PlacedAt(m_ptOffset);
    RECT moved{};
    KitGetRegionBounds(&m_outline, &placed, &moved);
    // A region clipped by the canvas edge has to be rebuilt, not shifted.
    if (CRect(moved).Width() == m_mask.Width && CRect(moved).Height() == m_mask.Height)
        KitOffsetRegion(&m_outline, dy, dx);
    else
        KitSetRegionFromMask(&m_outline, &m_gateMask, &placed, &m_mask, KitRegionSet);
}

// Moves the selection by a distance. The gate is not repainted here, whereas SetPosition does so
// through UpdateOutline.
BOOL CRegion::Offset(int dx, int dy)
{
    if (!m_bHasSelection)
        return FALSE;
    m_ptOffset.x += dx;
    m_ptOffset.y += dy;
    m_rcBounds = regionmask::Placed(m_mask, m_ptOffset);
    MoveOutline(dx, dy);
    return TRUE;
}

BOOL CRegion::SetPosition(int x, int y)
{
    if (!m_bHasSelection)
        return FALSE;
    // The old position is kept because MoveOutline needs the distance. The bounds must be current
    // before UpdateOutline, which paints the gate at their corner.
    const CPoint old = m_ptOffset;
    m_ptOffset = CPoint(x, y);
    m_rcBounds = regionmask::Placed(m_mask, m_ptOffset);
    MoveOutline(x - old.x, y - old.y);
    UpdateOutline();
    return TRUE;
}

// Rebuilds the gate at the new canvas size and repaints it from the selection before the host
// receives it. The selection's mask and position are not adjusted to the new size.
void CRegion::SetDocumentSize(int width, int height)
{
    m_nDocWidth = width;
    m_nDocHeight = height;
    KitFreeBitmap(&m_gateMask);
    regionmask::Allocate(&m_gateMask, width, height);
    UpdateOutline();
    if (m_pView)
        m_pView->SetStrokeGate(&m_gateMask);
}
