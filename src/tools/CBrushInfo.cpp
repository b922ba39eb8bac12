#include "tools/CBrushInfo.h"

#include "kit/KitColorResolution.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitFile.h"
#include "kit/KitResize.h"
#include "kit/GrayscaleKitBitmap.h"
#include "tools/BrushThumbnails.h"
#include "tools/BrushTips.h"

#include <algorithm>

IMPLEMENT_SERIAL(CBrushInfo, CObject, 1)

namespace {

// A copy of the grey picture in a new grey tip; the hard tip keeps only
// full paint and no paint.
bool CopyPictureTip(const KitBitmapHandle* picture, bool threshold, OwnedBitmap& tip)
{
    if (KitAllocateBitmap(tip.get(), picture->Width, picture->Height, 0) != 1)
        return false;
    for (int y = 0; y < picture->Height; ++y) {
        const BYTE* from = picture->Row(y);
        BYTE* to = tip->Row(y);
        for (int x = 0; x < picture->Width; ++x)
            to[x] = threshold ? BYTE(from[x] < 128 ? 0 : 255) : from[x];
    }
    return true;
}

// Scales the picture to the brush and turns it into 8-bit grey levels.
bool MakeGreyPicture(OwnedBitmap& picture, int size)
{
    // Only 24-bit pixels go through the grey rule; a picture with alpha is
    // narrowed as well as one with a palette.
    if (picture->BitsPerPixel != 24
        && KitChangeColorResolution(picture.get(), picture.get(), 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0) != 1)
        return false;
    const CSize scaled = CBrushInfo::ImageBrushSize(picture->Width, picture->Height, size);
    if (KitResizeBitmap(picture.get(), scaled.cx, scaled.cy, KIT_RESIZE_SMOOTH) != 1)
        return false;
    GrayscaleKitBitmap(picture.get());
    return KitChangeColorResolution(picture.get(), picture.get(), 8, KIT_CRF_BYTEORDER_BGR, nullptr, 0) == 1;
}

} // namespace

CBrushInfo::CBrushInfo()
{
    InitBitmapHandle(&m_bmThumbA);
    InitBitmapHandle(&m_bmTipA);
    InitBitmapHandle(&m_bmThumbB);
    InitBitmapHandle(&m_bmTipB);
}

CBrushInfo::~CBrushInfo()
{
    KitFreeBitmap(&m_bmThumbA);
    KitFreeBitmap(&m_bmTipA);
    KitFreeBitmap(&m_bmThumbB);
    KitFreeBitmap(&m_bmTipB);
}

void CBrushInfo::AdoptImages(OwnedBitmap& thumbA, OwnedBitmap& tipA, OwnedBitmap& thumbB, OwnedBitmap& tipB)
{
    thumbA.SwapWith(m_bmThumbA);
    tipA.SwapWith(m_bmTipA);
    thumbB.SwapWith(m_bmThumbB);
    tipB.SwapWith(m_bmTipB);
}

BOOL CBrushInfo::CreateStandardImages(int thumbWidth, int thumbHeight)
{
    OwnedBitmap tipA, tipB, thumbA, thumbB;
    CSize extentA, extentB;
    using brushthumbs::TipKind;
    const bool made = brushtips::MakeSoftTip(m_nSize, m_nHardness, m_nRoundness, m_nAngle, tipA, extentA)
        && brushtips::MakeHardTip(m_nSize, m_nRoundness, m_nAngle, tipB, extentB)
        && brushthumbs::MakeTipThumbnail(tipA.get(), extentA, TipKind::Soft, m_nSize, thumbWidth, thumbHeight, thumbA)
        && brushthumbs::MakeTipThumbnail(tipB.get(), extentB, TipKind::Hard, m_nSize, thumbWidth, thumbHeight, thumbB);
    if (!made)
        return FALSE;
    AdoptImages(thumbA, tipA, thumbB, tipB);
    return TRUE;
}

BOOL CBrushInfo::CreateImageBrush(const QString& imagePath, int thumbWidth, int thumbHeight)
{
    if (m_nSize < kMinSize || m_nSize > kMaxSize)
        return FALSE;
    OwnedBitmap picture;
    const int loaded = imagePath.isEmpty() ? KitCopyBitmap(picture.get(), &m_bmTipA)
                                           : KitLoadFile(imagePath, picture.get(), 0);
    if (loaded != 1 || picture->Width <= 0 || picture->Height <= 0 || !MakeGreyPicture(picture, m_nSize))
        return FALSE;
    OwnedBitmap tipA, tipB, thumbA, thumbB;
    const bool made = CopyPictureTip(picture.get(), false, tipA) && CopyPictureTip(picture.get(), true, tipB)
        && brushthumbs::MakePictureThumbnail(picture.get(), m_nSize, thumbWidth, thumbHeight, thumbA)
        && brushthumbs::MakePictureThumbnail(picture.get(), m_nSize, thumbWidth, thumbHeight, thumbB);
    if (!made)
        return FALSE;
    AdoptImages(thumbA, tipA, thumbB, tipB);
    return TRUE;
}

CSize CBrushInfo::ImageBrushSize(int width, int height, int size)
{
    // In floating point: an integer quotient is 0 for a picture smaller than
    // the brush. A long thin picture still keeps one pixel across.
    if (width >= height)
        return CSize(size, std::max(1, int(height / (double(width) / size) + 0.5)));
    return CSize(std::max(1, int(width / (double(height) / size) + 0.5)), size);
}
