#include "tools/BrushThumbnails.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitResize.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/CFont.h"

#include <algorithm>

namespace brushthumbs {

namespace {

// Where the two kinds of tip go in a thumbnail. The hard tip carries its own
// white border, so it sits one pixel further up and left.
struct TipPlacement {
    int reducedTop;        // top of the reduced tip; it starts 5 pixels in
    int reducedHeightCut;  // the reduced tip is width - 11 by height - this
    int resizeFlags;
    int centringSlack;     // added to the free space before it is halved
    int centringShift;     // added after halving
};

constexpr TipPlacement kSoftPlacement = {2, 11, KIT_RESIZE_SMOOTH, 1, 0};
constexpr TipPlacement kHardPlacement = {1, 10, 0, 0, -1};

int CentredOffset(int space, const TipPlacement& p)
{
    return 1 + int((space + p.centringSlack) * 0.5 + p.centringShift);
}

bool MakeFrame(OwnedBitmap& thumb, int width, int height)
{
    if (width < kMinThumbSide || height < kMinThumbSide || KitAllocateBitmap(thumb.get(), width, height, 0) != 1)
        return false;
    BitmapDcPtr dc = OpenBitmapDC(thumb.get());
    if (!dc)
        return false;
    dc->Rectangle(0, 0, width, height);
    return true;
}

bool PlaceReducedTip(const KitBitmapHandle* tip, const TipPlacement& p, KitBitmapHandle* thumb)
{
    OwnedBitmap reduced;
    const int width = thumb->Width - 11, height = thumb->Height - p.reducedHeightCut;
    if (KitCopyBitmap(reduced.get(), tip) != 1 || KitResizeBitmap(reduced.get(), width, height, p.resizeFlags) != 1)
        return false;
    layerbits::CopyBlock(thumb, 5, p.reducedTop, reduced.get(), 0, 0, width, height);
    return true;
}

// The picture's place in an area, its proportions kept: shrunk to the area
// along its longer side when it is larger, else at its own size, centred.
} // namespace

CRect FitPicture(int iw, int ih, const CRect& area, int centringBias)
{
    const int aw = area.Width(), ah = area.Height();
    if (iw >= ih && double(iw) / aw > 1) {
        const int h = std::max(1, int(ih / (double(iw) / aw) + 0.5));
        const int top = area.top + int((ah - h + centringBias) * 0.5);
        return CRect(area.left, top, area.left + aw, top + h);
    }
    if (ih > iw && double(ih) / ah > 1) {
        const int w = std::max(1, int(iw / (double(ih) / ah) + 0.5));
        const int left = area.left + int((aw - w + centringBias) * 0.5);
        return CRect(left, area.top, left + w, area.top + ah);
    }
    const int left = area.left + (aw - iw) / 2, top = area.top + (ah - ih) / 2;
    return CRect(left, top, left + iw, top + ih);
}

bool MakeTipThumbnail(const KitBitmapHandle* tip, CSize extent, TipKind kind, int brushSize, int width,
                      int height, OwnedBitmap& thumb)
{
    if (!MakeFrame(thumb, width, height))
        return false;
    const TipPlacement& p = kind == TipKind::Soft ? kSoftPlacement : kHardPlacement;
    if (extent.cx > width - 2) {
        if (!PlaceReducedTip(tip, p, thumb.get()))
            return false;
        DrawSizeLabel(thumb.get(), brushSize);
        return true;
    }
    const int x = CentredOffset(width - 2 - extent.cx, p), y = CentredOffset(height - 2 - extent.cy, p);
    layerbits::CopyBlock(thumb.get(), x, y, tip, 0, 0, extent.cx, extent.cy);
    return true;
}

bool MakePictureThumbnail(KitBitmapHandle* picture, int brushSize, int width, int height, OwnedBitmap& thumb)
{
    if (!MakeFrame(thumb, width, height))
        return false;
    const bool reduced = brushSize > width - 2;
    const CRect area = reduced ? CRect(5, 2, width - 6, height - 9) : CRect(1, 1, width - 1, height - 1);
    const CRect place = FitPicture(picture->Width, picture->Height, area, 0);
    BitmapDcPtr source = OpenBitmapDC(picture), target = OpenBitmapDC(thumb.get());
    if (!source || !target)
        return false;
    target->StretchBlt(place.left, place.top, place.Width(), place.Height(), source.get(), 0, 0, picture->Width,
                       picture->Height, SRCCOPY);
    target.reset();
    if (reduced)
        DrawSizeLabel(thumb.get(), brushSize);
    return true;
}

void DrawSizeLabel(KitBitmapHandle* thumb, int brushSize)
{
    BitmapDcPtr dc = OpenBitmapDC(thumb);
    if (dc)
        DrawSizeText(dc.get(), CRect(1, thumb->Height - 11, thumb->Width - 1, thumb->Height - 1), brushSize);
}

void DrawSizeText(CDC* dc, RECT strip, int brushSize)
{
    CFont font;
    font.CreatePointFont(70, QStringLiteral("ms serif"));
    CFont* previous = dc->SelectObject(&font);
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(QString::number(brushSize), &strip, DT_CENTER);
    dc->SetBkMode(mode);
    dc->SelectObject(previous);
}

} // namespace brushthumbs
