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
    m_nFlag = 0;
}

CTextLayer::~CTextLayer()
{
    FreeSupersamplingBuffer();
}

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

BOOL CTextLayer::CreateSupersamplingBuffer()
{
    FreeSupersamplingBuffer();
    const qint64 width = m_pMask ? qint64(m_pMask->Width) * kSupersampling : 0;
    const qint64 height = m_pMask ? qint64(m_pMask->Height) * kSupersampling : 0;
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
    FreeSupersamplingBuffer();
    const auto* text = dynamic_cast<const CTextLayer*>(source);
    if (!text)
        return TRUE;
    m_bAntiAlias = text->m_bAntiAlias;
    m_strRTF = text->m_strRTF;
    if (!text->m_pSuperBuffer)
        return TRUE;
    auto* buffer = new KitBitmapHandle;
    if (KitCopyBitmap(buffer, text->m_pSuperBuffer) != 1) {
        delete buffer;
        return FALSE;
    }
    m_pSuperBuffer = buffer;
    return TRUE;
}

void CTextLayer::CopyTo(CLayer* target, const RECT* rect)
{
    if (!HasPixels() || !target->m_pImage)
        return;
    CRect r = rect ? CRect(*rect) : CRect(0, 0, target->m_nWidth, target->m_nHeight);
    r &= CRect(0, 0, target->m_nWidth, target->m_nHeight);
    if (r.IsRectEmpty())
        return;
    const int sx = r.left + target->m_nX - m_nX;
    const int sy = r.top + target->m_nY - m_nY;
    layerbits::CopyBlock(target->m_pImage, r.left, r.top, m_pImage, sx, sy, r.Width(), r.Height());
    if (!target->m_pMask)
        return;
    layerbits::Fill(target->m_pMask, 0, r);
    layerbits::CopyBlock(target->m_pMask, r.left, r.top, m_pMask, sx, sy, r.Width(), r.Height());
}

void CTextLayer::Serialize(CArchive& ar)
{
    CLayer::Serialize(ar);
    if (ar.IsStoring()) {
        ar << UINT(m_bAntiAlias) << m_strRTF;
        return;
    }
    UINT antiAlias = 0;
    ar >> antiAlias >> m_strRTF;
    m_bAntiAlias = int(antiAlias);
    // The stored pixels are the layer's; the buffer only serves the next edit.
    if (!CreateSupersamplingBuffer())
        throw CArchiveException(CArchiveException::genericException);
}
