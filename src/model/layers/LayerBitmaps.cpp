/*
 * Allocates, copies, fills and frees owned bitmap handles, and keeps a device context matched to a
 * bitmap whose pixels may move. A handle and its pixels are made and released together, so callers
 * get either a usable bitmap or nullptr. Fill and CopyBlock clip before touching a row, which lets
 * callers pass rectangles that overhang.
 */
#include "model/layers/LayerBitmaps.h"

#include "kit/KitBitmapDC.h"
#include "kit/KitBitmapOps.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace layerbits {

KitBitmapHandle* NewBitmap(int width, int height, int bits)
{
    auto* bitmap = new (std::nothrow) KitBitmapHandle;
    if (!bitmap)
        return nullptr;
    if (KitAllocateBitmap(bitmap, width, height, bits) != 1) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

// Takes the pointer by reference to null the caller's copy; a null pointer is accepted, which lets
// failure paths pass bitmaps that were not made.
void DeleteBitmap(KitBitmapHandle*& bitmap)
{
    if (!bitmap)
        return;
    KitFreeBitmap(bitmap);
    delete bitmap;
    bitmap = nullptr;
}

KitBitmapHandle* CloneBitmap(const KitBitmapHandle* src)
{
    auto* copy = new (std::nothrow) KitBitmapHandle;
    if (copy && KitCopyBitmap(copy, src) != 1) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void Fill(KitBitmapHandle* bitmap, COLORREF colour, const CRect& rect)
{
    CRect r;
    if (!r.IntersectRect(rect, CRect(0, 0, bitmap->Width, bitmap->Height)))
        return;
    if (bitmap->BitsPerPixel == 8) {
        // The low byte of a COLORREF is its red part, so a plain number 0 to 255 works as a
        // coverage value.
        for (int y = r.top; y < r.bottom; ++y)
            std::memset(bitmap->Row(y) + r.left, GetRValue(colour), std::size_t(r.Width()));
        return;
    }
    const BYTE bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (int y = r.top; y < r.bottom; ++y) {
        BYTE* p = bitmap->Row(y) + r.left * 3;
        for (int x = 0; x < r.Width(); ++x, p += 3)
            std::memcpy(p, bgr, 3);
    }
}


void CopyBlock(KitBitmapHandle* dst, int dx, int dy, const KitBitmapHandle* src, int sx, int sy, int w, int h)
{
    // Clip the block to the source, then to the destination, moving both ends.
    CRect block(sx, sy, sx + w, sy + h);
    if (!block.IntersectRect(block, CRect(0, 0, src->Width, src->Height)))
        return;
    // After the shift the block is in dst coordinates; subtracting the same shift below finds the
    // source pixel again. With sx -20 and dx 0, clipping leaves source column 0 going to column
    // 20.
    block.OffsetRect(dx - sx, dy - sy);
    if (!block.IntersectRect(block, CRect(0, 0, dst->Width, dst->Height)))
        return;
    const int bpp = BytesPerPixel(dst);
    const int fromX = block.left - (dx - sx), fromY = block.top - (dy - sy);
    // memmove allows src and dst to be the same bitmap with overlapping columns in a row.
    for (int y = 0; y < block.Height(); ++y)
        std::memmove(dst->Row(block.top + y) + block.left * bpp, src->Row(fromY + y) + fromX * bpp,
                     std::size_t(block.Width()) * bpp);
}

CDC* BitmapDC::For(KitBitmapHandle* bitmap)
{
    // Address, size, depth and stride must match, since a reallocation can reuse the old address
    // for a different layout.
    if (m_dc && bitmap && RowsOf(*bitmap) == m_wraps)
        return m_dc;
    Release();
    if (!bitmap)
        return nullptr;
    m_dc = KitCreateBitmapDC(bitmap);
    m_wraps = RowsOf(*bitmap);
    return m_dc;
}

void BitmapDC::Release()
{
    KitDeleteBitmapDC(m_dc);
    m_dc = nullptr;
    m_wraps = Rows{};
}

} // namespace layerbits
