/*
 * Owns a layer's image and mask: it allocates, clones, takes over, replaces and frees the pair,
 * and saves or loads it through an archive. The creating methods free the old pair, make the new
 * one and set the size last, so a failure part way leaves a 0 x 0 layer that fails HasPixels.
 * TakeImage instead makes its parts before it frees anything. Loading checks the recorded size,
 * reads both blocks and ends with HasPixels.
 */
#include "model/layers/CLayer.h"

#include <algorithm>
#include <climits>
#include <new>

#include <QByteArray>

#include "kit/KitBitmapDC.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitFile.h"
#include "kit/KitFormats.h"
#include "kit/KitLimits.h"
#include "kit/KitPngWriter.h"
#include "model/blend/GreyBlendTables.h"
#include "platform/ImageTooLargeException.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CLayer, CObject, 1)

using layerbits::DeleteBitmap;
using layerbits::NewBitmap;

CLayer::CLayer()
{
    // The result is dropped: the call is made for its effect, before code such as
    // CMaskLayer::DrawOverCheckerboard reads g_GreyBlendTables directly.
    GetGreyBlendTables();
}

CLayer::~CLayer()
{
    FreeOwnBitmaps();
}

// The device contexts go first because they draw on the pixels that are freed next.
void CLayer::FreeOwnBitmaps()
{
    m_imageDC.Release();
    m_maskDC.Release();
    DeleteBitmap(m_pImage);
    DeleteBitmap(m_pMask);
}

void CLayer::FreeBitmaps()
{
    FreeOwnBitmaps();
    m_nWidth = m_nHeight = 0;
}

// The comparisons let a bitmap that is already installed be passed again without being freed. The
// size comes from the mask because a channel layer has no image; without a mask it is 0 x 0.
void CLayer::InstallBitmaps(KitBitmapHandle* image, KitBitmapHandle* mask)
{
    if (m_pImage != image)
        DeleteBitmap(m_pImage);
    if (m_pMask != mask)
        DeleteBitmap(m_pMask);
    m_pImage = image;
    m_pMask = mask;
    m_nWidth = mask ? mask->Width : 0;
    m_nHeight = mask ? mask->Height : 0;
}

// Unlike InstallBitmaps this leaves the recorded size alone, so a bitmap of another size makes
// HasPixels false. Passing nullptr empties a slot, and later calls then skip it.
void CLayer::SetBitmaps(KitBitmapHandle* image, KitBitmapHandle* mask)
{
    // A slot that holds nothing, or already holds the given bitmap, is left
    // alone; the bitmap then stays with the caller.
    if (m_pImage && m_pImage != image) {
        DeleteBitmap(m_pImage);
        m_pImage = image;
    }
    if (m_pMask && m_pMask != mask) {
        DeleteBitmap(m_pMask);
        m_pMask = mask;
    }
}

void CLayer::SetExcluded(BOOL excluded)
{
    m_bExcluded = excluded;
}

BOOL CLayer::IsExcluded() const
{
    return m_bExcluded;
}

BOOL CLayer::Offset(int dx, int dy)
{
    m_nX += dx;
    m_nY += dy;
    return TRUE;
}

BOOL CLayer::IsRasterLayer(int, int) const
{
    return TRUE;
}

// An empty layer passes too as long as both bitmaps exist, so true does not promise a pixel to
// read.
bool CLayer::HasPixels() const
{
    return m_pImage && m_pMask && m_pImage->BitsPerPixel == 24 && m_pMask->BitsPerPixel == 8 &&
           m_pImage->Width == m_nWidth && m_pImage->Height == m_nHeight && m_pMask->Width == m_nWidth &&
           m_pMask->Height == m_nHeight;
}

// The id is made unsigned first so that the product wraps instead of overflowing. The odd
// multiplier gives different ids different seeds: id 0 gives 0x27D4EB2F and id -1 gives
// 0xA1E920C4.
std::uint32_t CLayer::NoiseSeed() const
{
    return std::uint32_t(m_nID) * 0x85EBCA6Bu + 0x27D4EB2Fu;
}

BOOL CLayer::Create(int width, int height, int fillKind, COLORREF colour)
{
    FreeBitmaps();
    m_pImage = NewBitmap(width, height, 24);
    if (!m_pImage)
        return FALSE;
    m_pMask = NewBitmap(width, height, 8);
    if (!m_pMask)
        return FALSE;
    if (fillKind == FILL_WHITE || fillKind == FILL_COLOR) {
        KitFillBitmap(m_pImage, fillKind == FILL_WHITE ? RGB(255, 255, 255) : colour);
        KitFillBitmap(m_pMask, 255);
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nFillKind = fillKind;
    m_nX = m_nY = 0;
    m_bVisible = TRUE;
    m_nOpacity = 100;
    m_bExcluded = FALSE;
    return TRUE;
}

// Create puts the layer at the origin, so the position must be set after it. A rectangle 10, 20,
// 110, 70 gives a 100 x 50 layer at 10, 20.
BOOL CLayer::CreateFromRect(const RECT* rect, int fillKind, COLORREF colour)
{
    const BOOL ok = Create(rect->right - rect->left, rect->bottom - rect->top, fillKind, colour);
    m_nX = rect->left;
    m_nY = rect->top;
    return ok;
}

// The source must be another layer, since this one's bitmaps are freed before src is read. The id
// is copied too, so both layers share a Dissolve seed until SetID changes one.
BOOL CLayer::CopyFrom(const CLayer* src, const QString& name)
{
    FreeBitmaps();
    if (!src->m_pImage || !(m_pImage = layerbits::CloneBitmap(src->m_pImage)))
        return FALSE;
    if (!src->m_pMask || !(m_pMask = layerbits::CloneBitmap(src->m_pMask)))
        return FALSE;
    m_nOpacity = src->m_nOpacity;
    m_nX = src->m_nX;
    m_nY = src->m_nY;
    m_nWidth = src->m_nWidth;
    m_nHeight = src->m_nHeight;
    m_nBlendMode = src->m_nBlendMode;
    m_nID = src->m_nID;
    m_strName = name.isEmpty() ? src->m_strName : name;
    m_bVisible = TRUE;
    m_bExcluded = FALSE;
    return TRUE;
}

BOOL CLayer::CreateFromBitmaps(const KitBitmapHandle* image, const KitBitmapHandle* mask, int fillKind)
{
    FreeBitmaps();
    if (!(m_pImage = layerbits::CloneBitmap(image)))
        return FALSE;
    // Without a mask the layer gets full coverage. A given mask must have the image's size,
    // because PlaceBitmaps looks at the image alone.
    m_pMask = mask ? layerbits::CloneBitmap(mask) : NewBitmap(image->Width, image->Height, 8);
    if (!m_pMask)
        return FALSE;
    if (!mask)
        KitFillBitmap(m_pMask, 255);
    PlaceBitmaps(fillKind);
    return TRUE;
}

BOOL CLayer::TakeImage(KitBitmapHandle* image, int fillKind)
{
    KitBitmapHandle* mask = NewBitmap(image->Width, image->Height, 8);
    auto* own = new (std::nothrow) KitBitmapHandle;
    if (!mask || !own || image->BitsPerPixel != 24) {
        DeleteBitmap(mask);
        delete own;
        return FALSE;
    }
    KitFillBitmap(mask, 255);
    *own = *image;
    // The pixels now belong to own; emptying the caller's handle keeps two handles from claiming
    // them. The handle itself stays with the caller.
    InitBitmapHandle(image);
    FreeBitmaps();
    InstallBitmaps(own, mask);
    PlaceBitmaps(fillKind);
    return TRUE;
}

void CLayer::PlaceBitmaps(int fillKind)
{
    m_nFillKind = fillKind;
    m_nX = m_nY = 0;
    m_bVisible = TRUE;
    m_bExcluded = FALSE;
    m_nOpacity = 100;
    m_nWidth = m_pImage->Width;
    m_nHeight = m_pImage->Height;
}

BOOL FillKitBitmapRect(KitBitmapHandle* bitmap, COLORREF colour, const RECT* rect)
{
    if (!rect)
        return KitFillBitmap(bitmap, colour);
    CDC* dc = KitCreateBitmapDC(bitmap);
    if (!dc)
        return FALSE;
    dc->FillSolidRect(rect, colour);
    KitDeleteBitmapDC(dc);
    return TRUE;
}

// --- the archive record ---

void CLayer::WriteBitmapBlock(CArchive& ar, const KitBitmapHandle* bitmap, int bits)
{
    // An empty bitmap is stored as length 0, which ReadBitmapBlock gives back as nullptr.
    if (!bitmap || bitmap->Width <= 0 || bitmap->Height <= 0) {
        ar << UINT(0);
        return;
    }
    if (bitmap->BitsPerPixel != bits || (bits != 24 && bits != 8))
        throw CArchiveException(CArchiveException::genericException);
    KitPngWriter(bitmap->Width, bitmap->Height, bits / 8).WriteBlock(ar, KitPngWriter::BitmapRows(bitmap));
}

KitBitmapHandle* CLayer::ReadBitmapBlock(CArchive& ar, int bits)
{
    UINT length = 0;
    ar >> length;
    if (length == 0)
        return nullptr;
    const QByteArray block = ar.ReadBytes(length);
    // Allocated only after the bytes are read, so an exception from the archive leaks nothing
    // here.
    auto* bitmap = new KitBitmapHandle;
    const int result = KitLoadBitmapFromMemory(block.constData(), std::size_t(block.size()), bitmap, 0);
    if (result != 1 || bitmap->BitsPerPixel != bits) {
        DeleteBitmap(bitmap);
        if (result == KIT_ERROR_TOO_LARGE)
            throw CImageTooLargeException();
        throw CArchiveException(CArchiveException::genericException);
    }
    return bitmap;
}

namespace {

// A layer may lie far off the canvas, but its edges, and the distance between
// the edges of any two layers, must stay within int.
bool PlacementFits(int x, int y, int width, int height)
{
    // This is 1073741823: two edges at opposite limits are 2147483646 apart, just within int. The
    // sums are made in 64 bits so that they cannot overflow before the test.
    constexpr qint64 kReach = INT_MAX / 2;
    return qint64(x) >= -kReach && qint64(x) + width <= kReach && qint64(y) >= -kReach &&
           qint64(y) + height <= kReach;
}

} // namespace

void CLayer::Serialize(CArchive& ar)
{
    if (m_bExcluded)
        return;
    if (ar.IsStoring()) {
        ar << m_strName << UINT(m_nID) << UINT(m_bVisible) << UINT(m_nBlendMode) << UINT(m_nOpacity);
        ar << m_nX << m_nY << m_nWidth << m_nHeight << UINT(m_nFlag) << UINT(m_nFillKind);
        for (int i = 0; i < 10; ++i)
            ar << UINT(0);
        WriteBitmapBlock(ar, m_pImage, 24);
        WriteBitmapBlock(ar, m_pMask, 8);
        return;
    }
    UINT id, visible, mode, opacity, flag, fillKind, reserved;
    int x, y, width, height;
    ar >> m_strName >> id >> visible >> mode >> opacity >> x >> y >> width >> height >> flag >> fillKind;
    for (int i = 0; i < 10; ++i)
        ar >> reserved;
    if (width > KIT_MAX_IMAGE_SIDE || height > KIT_MAX_IMAGE_SIDE)
        throw CImageTooLargeException();
    // These tests come before FreeBitmaps, so a refused record leaves the present bitmaps in
    // place.
    if (!KitSizeWithinLimit(width, height) || !PlacementFits(x, y, width, height))
        throw CArchiveException(CArchiveException::genericException);
    FreeBitmaps();
    m_nWidth = m_nHeight = 0;
    m_pImage = ReadBitmapBlock(ar, 24);
    try {
        m_pMask = ReadBitmapBlock(ar, 8);
    } catch (...) {
        FreeOwnBitmaps();
        throw;
    }
    m_nID = int(id);
    m_bVisible = BOOL(visible);
    m_nBlendMode = int(mode);
    // Opacity scales alphas; beyond 100 they would leave 0..1.
    m_nOpacity = int(std::min<UINT>(opacity, 100));
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    m_nFlag = int(flag);
    m_nFillKind = int(fillKind);
    // The compositors trust the recorded size, so a record whose blocks do
    // not decode to exactly that size is a damaged file. An empty layer may
    // come without blocks; it gets 0 x 0 bitmaps like a created one.
    const bool empty = width == 0 || height == 0;
    // A 0 x 5 layer, for example, was written as two zero lengths and gets its pair back here. If
    // just one block is missing, HasPixels refuses the record.
    if (empty && width >= 0 && height >= 0 && !m_pImage && !m_pMask) {
        m_pImage = NewBitmap(width, height, 24);
        m_pMask = NewBitmap(width, height, 8);
    }
    if (!HasPixels()) {
        FreeOwnBitmaps();
        m_nWidth = m_nHeight = 0;
        throw CArchiveException(CArchiveException::genericException);
    }
}
