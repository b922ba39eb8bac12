// The selection's shape builders: rectangle, ellipse and polygon masks, and
// how a new shape meets the current selection.

#include "model/selection/CRegion.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitPolygonCoverage.h"
#include "model/selection/RegionMasks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Builds a selection mask of one byte per pixel, 255 being fully selected, and merges it into the
// region. The Create methods share one path: StartShape prepares the region, a builder allocates
// and fills the mask and sets its document origin, and ApplyShape feathers it, installs or
// combines it, and releases it. If the builder fails, the method returns m_bHasSelection and
// ApplyShape is not reached. Rectangles and ellipses keep their full size here, while polygons are
// clipped to the document before any memory is taken.
void HardEllipse(KitBitmapHandle* mask)
{
    const double a2 = mask->Width * double(mask->Width) * 0.25, b2 = mask->Height * double(mask->Height) * 0.25;
    const double cx = mask->Width * 0.5, cy = mask->Height * 0.5;
    for (int y = 0; y < mask->Height; ++y) {
        const double dy = y + 0.5 - cy;
        // Half the chord at this row's pixel centres. The root stays real because |dy| is at most
        // half the height less 0.5.
        const double s = std::sqrt(a2 - dy * dy * a2 / b2);
        // Adding 0.5 before truncating selects the pixels whose centres lie inside the chord. In a
        // 4 x 4 mask, row 0 has dy -1.5 and s 1.32, so from is 1 and to is 3: two pixels.
        const int from = std::clamp(int(cx - s + 0.5), 0, mask->Width);
        const int to = std::clamp(int(cx + s + 0.5), from, mask->Width);
        // Nothing outside the span is written, so the mask has to arrive zeroed.
        std::memset(mask->Row(y) + from, 255, std::size_t(to - from));
    }
}

// Takes squared offsets from the centre and squared half axes. It divides by dy2, so the caller
// must deal with a zero dy2 itself. The edge distance is measured along the ray from the centre,
// not at right angles to the outline.
BYTE EllipseCoverage(double dx2, double dy2, double a2, double b2)
{
    const double t = dx2 / dy2;
    const double d = std::sqrt(dx2 + dy2);          // the pixel centre's distance from the centre
    const double r = std::sqrt((t + 1) * a2 / (t + a2 / b2));  // the ellipse's, along the same ray
    const double e = d - r;
    if (e < -0.5)
        return 255;
    if (e >= 0.5)
        return 0;
    // A ramp one pixel wide: e = -0.5 gives 255, e = 0 gives 127 and e = 0.25 gives 63.
    return BYTE((0.5 - e) * 255);
}

void SoftEllipse(KitBitmapHandle* mask)
{
    const int w = mask->Width;
    const double a2 = w * double(w) * 0.25, b2 = mask->Height * double(mask->Height) * 0.25;
    const double cx = w * 0.5, cy = mask->Height * 0.5;
    for (int y = 0; y < mask->Height; ++y) {
        BYTE* row = mask->Row(y);
        const double dy = y + 0.5 - cy;
        const double dy2 = dy * dy;
        // Only the middle row of an odd height gets here. It spans the full width, and
        // EllipseCoverage could not divide by its dy2.
        if (dy2 == 0) {
            std::memset(row, 255, std::size_t(w));
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx;
            row[x] = EllipseCoverage(dx * dx, dy2, a2, b2);
            // The interior is full: jump from the first full pixel to its mirror image.
            if (row[x] == 255 && x + 0.5 < cx) {
                // With w = 10 and the first full pixel at x = 2, mirror is 7: columns 2 to 7 are
                // filled and the loop goes on at 8. The test against cx stops a second jump, which
                // would lead backwards.
                const int mirror = w - x - 1;
                std::memset(row + x, 255, std::size_t(mirror - x + 1));
                x = mirror;
            }
        }
    }
}

} // namespace

// Takes over shape and frees it on each path, so callers must not use it afterwards.
BOOL CRegion::ApplyShape(KitBitmapHandle* shape, POINT origin, double feather, int mode)
{
    if (feather > 0.0) {
        KitBitmapHandle soft;
        const bool ok = FeatherMask(*shape, feather, &soft);
        KitFreeBitmap(shape);
        if (!ok)
            return m_bHasSelection;
        regionmask::Adopt(shape, &soft);
        // The feathered mask starts further up and left by the whole part of the radius: 2.7 moves
        // the origin by 2.
        origin.x -= int(feather);
        origin.y -= int(feather);
    }
    // Combining with nothing selected: adding gives the shape, the others nothing.
    if (mode == REGION_NEW)
        InstallMask(shape, origin);
    else
        CombineInto(*shape, origin, mode);
    KitFreeBitmap(shape);
    return Finish(true);
}

void CRegion::StartShape(int mode)
{
    // The other modes still need the old mask to combine with. The document size is taken before
    // building because BuildPolygonMask clips to it.
    if (m_bHasSelection && mode == REGION_NEW)
        FreeMask();
    TakeDocumentSize();
}

bool CRegion::AllocateShape(int left, int top, int right, int bottom, KitBitmapHandle* shape, POINT* origin)
{
    // Checked on the raw coordinates, before any width or height is computed from them.
    if (!regionmask::Placeable(left, top, right, bottom))
        return false;
    CRect rect(left, top, right, bottom);
    // The corners may come in any order: (30, 40, 10, 20) gives origin (10, 20) and a 20 x 20
    // mask.
    rect.NormalizeRect();
    *origin = POINT{rect.left, rect.top};
    return !rect.IsRectEmpty() && regionmask::Allocate(shape, rect.Width(), rect.Height());
}

BOOL CRegion::CreateRect(int left, int top, int right, int bottom, double feather, int mode)
{
    StartShape(mode);
    KitBitmapHandle shape;
    POINT origin{};
    // A shape without area, or without memory, leaves what is selected.
    if (!AllocateShape(left, top, right, bottom, &shape, &origin))
        return m_bHasSelection;
    KitFillBitmap(&shape, RGB(255, 255, 255));
    return ApplyShape(&shape, origin, feather, mode);
}

BOOL CRegion::CreateEllipse(int left, int top, int right, int bottom, BOOL antiAlias, double feather, int mode)
{
    StartShape(mode);
    KitBitmapHandle shape;
    POINT origin{};
    if (!AllocateShape(left, top, right, bottom, &shape, &origin))
        return m_bHasSelection;
    if (antiAlias)
        SoftEllipse(&shape);
    else
        HardEllipse(&shape);
    return ApplyShape(&shape, origin, feather, mode);
}

// On success the caller owns the mask. FALSE covers fewer than three points, a box without area, a
// polygon wholly outside the document, and failed memory.
BOOL CRegion::BuildPolygonMask(const POINT* points, int count, BOOL antiAlias, KitBitmapHandle* mask, POINT* origin)
{
    if (!points || count < 3)
        return FALSE;
    CRect box(points[0].x, points[0].y, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    // Clipping first keeps the allocation within the document's size however far away the points
    // lie. The points themselves stay unclipped, and origin tells the coverage routine where the
    // mask sits among them.
    box &= CRect(0, 0, m_nDocWidth, m_nDocHeight);
    if (box.IsRectEmpty() || !regionmask::Allocate(mask, box.Width(), box.Height()))
        return FALSE;
    *origin = POINT{box.left, box.top};
    KitPolygonCoverage(points, count, *origin, mask);
    if (!antiAlias)
        for (int y = 0; y < mask->Height; ++y) {
            BYTE* row = mask->Row(y);
            // From 127 up, one step below the colour-mode rule's 128.
            std::transform(row, row + mask->Width, row, [](BYTE v) { return BYTE(v < 127 ? 0 : 255); });
        }
    return TRUE;
}

BOOL CRegion::CreatePolygon(const POINT* points, int count, BOOL antiAlias, double feather, int mode)
{
    StartShape(mode);
    KitBitmapHandle shape;
    POINT origin{};
    if (!BuildPolygonMask(points, count, antiAlias, &shape, &origin))
        return m_bHasSelection;
    return ApplyShape(&shape, origin, feather, mode);
}
