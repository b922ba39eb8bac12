/*
 * Manages the three bitmaps behind a piece of editable text: the image and mask inherited from the
 * base layer, and an owned 1-bit buffer four times as wide and as high as the mask. Changing the
 * layer's size goes through ReplaceBitmaps, which swaps the three together, while loading and
 * copying take over the stored pixels first and then rebuild or copy the buffer. The buffer
 * pointer may be null, for instance after copying from a layer that holds no text.
 */
#include "model/layers/CTextLayer.h"

#include <limits>

#include "kit/KitBitmapOps.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CTextLayer, CLayer, 1)

namespace {

constexpr int kSupersampling = 4;

} // namespace

CTextLayer::CTextLayer()
{
    SetFlag(0);
}

CTextLayer::~CTextLayer()
{
    FreeSupersamplingBuffer();
}

// Leaves the pointer null, so the rebuild, copy and destruction paths can call it whether or not a
// buffer exists.
void CTextLayer::FreeSupersamplingBuffer()
{
    if (!m_pSuperBuffer)
        return;
    KitFreeBitmap(m_pSuperBuffer);
    delete m_pSuperBuffer;
    m_pSuperBuffer = nullptr;
}

void CTextLayer::FreeBitmaps()
{
    CLayer::FreeBitmaps();
    FreeSupersamplingBuffer();
}

// The old buffer goes first, so after FALSE the layer has none. A 600 x 400 mask gives a 2400 x
// 1600 buffer.
BOOL CTextLayer::CreateSupersamplingBuffer()
{
    FreeSupersamplingBuffer();
    // Widened before multiplying: a mask 536870912 pixels wide would come to 2147483648, one past
    // the largest int.
    const qint64 width = GetMask() ? qint64(GetMask()->Width) * kSupersampling : 0;
    const qint64 height = GetMask() ? qint64(GetMask()->Height) * kSupersampling : 0;
    // A mask read from a file may be too large to supersample in int sizes.
    if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        return FALSE;
    auto* buffer = new KitBitmapHandle;
    if (KitAllocateBitmap(buffer, int(width), int(height), 1) != 1) {
        delete buffer;
        return FALSE;
    }
    m_pSuperBuffer = buffer;
    return TRUE;
}

BOOL CTextLayer::ReplaceBitmaps(int width, int height)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    // Allocated before anything is given up: a layer whose bitmaps disagree
    // in size would be composited past the end of its rows.
    KitBitmapHandle* image = layerbits::NewBitmap(width, height, 24);
    // Each allocation is tried only when the one before it succeeded, so a null buffer below
    // stands for a failure at any step.
    KitBitmapHandle* mask = image ? layerbits::NewBitmap(width, height, 8) : nullptr;
    const qint64 bufferWidth = qint64(width) * kSupersampling;
    const qint64 bufferHeight = qint64(height) * kSupersampling;
    KitBitmapHandle* buffer = mask && bufferWidth <= std::numeric_limits<int>::max() &&
                                      bufferHeight <= std::numeric_limits<int>::max()
                                  ? layerbits::NewBitmap(int(bufferWidth), int(bufferHeight), 1)
                                  : nullptr;
    if (!buffer) {
        layerbits::DeleteBitmap(image);
        layerbits::DeleteBitmap(mask);
        return FALSE;
    }
    InstallBitmaps(image, mask);
    SyncSizeToBitmaps();
    FreeSupersamplingBuffer();
    m_pSuperBuffer = buffer;
    return TRUE;
}

BOOL CTextLayer::CopyTextFrom(const CLayer* source, const QString& name)
{
    if (!CopyFrom(source, name))
        return FALSE;
    // The old buffer was sized for the pixels just replaced.
    FreeSupersamplingBuffer();
    const auto* text = dynamic_cast<const CTextLayer*>(source);
    if (!text)
        return TRUE;
    m_bAntiAlias = text->m_bAntiAlias;
    m_strRTF = text->m_strRTF;
    if (!text->m_pSuperBuffer)
        return TRUE;
    auto* buffer = new KitBitmapHandle;
    // A failure here comes after the pixels and text have been taken over; the layer keeps them
    // and has no buffer.
    if (KitCopyBitmap(buffer, text->m_pSuperBuffer) != 1) {
        delete buffer;
        return FALSE;
    }
    m_pSuperBuffer = buffer;
    return TRUE;
}

void CTextLayer::CopyTo(CLayer* target, const RECT* rect)
{
    if (!HasPixels() || !target->GetImage())
        return;
    CRect r = rect ? CRect(*rect) : CRect(0, 0, target->GetWidth(), target->GetHeight());
    r &= CRect(0, 0, target->GetWidth(), target->GetHeight());
    if (r.IsRectEmpty())
        return;
    // From target pixels to canvas to own pixels: with the target at x 10, this layer at 30 and
    // r.left 0, sx is -20, and CopyBlock drops those 20 columns.
    const int sx = r.left + target->GetX() - GetX();
    const int sy = r.top + target->GetY() - GetY();
    layerbits::CopyBlock(target->Image(), r.left, r.top, Image(), sx, sy, r.Width(), r.Height());
    if (!target->GetMask())
        return;
    // CopyBlock skips what lies outside this layer, so without the clearing the target's old
    // coverage would survive there.
    layerbits::Fill(target->Mask(), 0, r);
    layerbits::CopyBlock(target->Mask(), r.left, r.top, Mask(), sx, sy, r.Width(), r.Height());
}

void CTextLayer::Serialize(CArchive& ar)
{
    CLayer::Serialize(ar);
    if (ar.IsStoring()) {
        ar << UINT(m_bAntiAlias) << m_strRTF;
        return;
    }
    UINT antiAlias = 0;
    // Must read in the order of the storing branch, after the base layer's record.
    ar >> antiAlias >> m_strRTF;
    m_bAntiAlias = int(antiAlias);
    // The stored pixels are the layer's; the buffer only serves the next edit.
    if (!CreateSupersamplingBuffer())
        throw CArchiveException(CArchiveException::genericException);
}
