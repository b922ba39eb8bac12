#pragma once

// Owning wrappers for kit bitmaps and the device contexts drawn on them:
// the images of a preset are built in these and handed over only once all
// of them exist.

#include "kit/KitBitmapDC.h"
#include "kit/KitBitmapHandle.h"

#include <memory>
#include <utility>

class OwnedBitmap {
public:
    OwnedBitmap() { InitBitmapHandle(&m_bitmap); }
    ~OwnedBitmap() { KitFreeBitmap(&m_bitmap); }
    OwnedBitmap(const OwnedBitmap&) = delete;
    OwnedBitmap& operator=(const OwnedBitmap&) = delete;

    KitBitmapHandle* get() { return &m_bitmap; }
    const KitBitmapHandle* get() const { return &m_bitmap; }
    KitBitmapHandle* operator->() { return &m_bitmap; }
    const KitBitmapHandle* operator->() const { return &m_bitmap; }
    KitBitmapHandle& operator*() { return m_bitmap; }
    const KitBitmapHandle& operator*() const { return m_bitmap; }

    // Trades pixels with a handle someone else owns; this one then frees
    // what that handle held.
    void SwapWith(KitBitmapHandle& other) { std::swap(m_bitmap, other); }

private:
    KitBitmapHandle m_bitmap;
};

using BitmapDcPtr = std::unique_ptr<CDC, decltype(&KitDeleteBitmapDC)>;

// A context on the bitmap, released with the pointer; null when the bitmap
// has no pixels a context can draw on.
inline BitmapDcPtr OpenBitmapDC(KitBitmapHandle* bitmap)
{
    return BitmapDcPtr(KitCreateBitmapDC(bitmap), &KitDeleteBitmapDC);
}
