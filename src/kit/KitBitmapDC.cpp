#include "kit/KitBitmapDC.h"

#include "kit/KitPixelAccess.h"

namespace {

QImage::Format SurfaceFormat(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 24: return QImage::Format_BGR888;
    case 8: return QImage::Format_Grayscale8;
    case 1: return QImage::Format_Mono;
    default: return QImage::Format_Invalid;
    }
}

// QImage takes const rows as a read-only buffer and mutable ones as its own.
template <class Handle>
QImage Wrap(Handle& bitmap)
{
    const QImage::Format format = SurfaceFormat(bitmap.BitsPerPixel);
    if (format == QImage::Format_Invalid || !bitmap.Bits())
        return QImage();
    return QImage(bitmap.Bits(), bitmap.Width, bitmap.Height, bitmap.BytesPerLine, format);
}

} // namespace

QImage KitBitmapDC::WrapRows(const KitBitmapHandle& bitmap)
{
    return Wrap(bitmap);
}

QImage KitBitmapDC::WrapRows(KitBitmapHandle& bitmap)
{
    return Wrap(bitmap);
}

KitBitmapDC::KitBitmapDC(const QImage& surface) : m_surface(surface)
{
    Attach(&m_surface);
}

KitBitmapDC::~KitBitmapDC()
{
    Detach();
}

CDC* KitCreateBitmapDC(KitBitmapHandle* bitmap)
{
    if (!kitpx::IsUsable(bitmap))
        return nullptr;
    const int bits = bitmap->BitsPerPixel;
    if (bits != 1 && bits != 8 && bits != 24)
        return nullptr;
    // An empty bitmap still gets a context; drawing on it does nothing.
    return new KitBitmapDC(KitBitmapDC::WrapRows(*bitmap));
}

void KitDeleteBitmapDC(CDC* dc)
{
    delete dc;
}
