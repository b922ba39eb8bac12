#include "kit/KitBitmapDC.h"

#include "kit/KitPixelAccess.h"

QImage KitBitmapDC::WrapRows(const KitBitmapHandle& bitmap)
{
    QImage::Format format = QImage::Format_Invalid;
    switch (bitmap.BitsPerPixel) {
    case 24: format = QImage::Format_BGR888; break;
    case 8: format = QImage::Format_Grayscale8; break;
    case 1: format = QImage::Format_Mono; break;
    default: return QImage();
    }
    if (!bitmap.Data)
        return QImage();
    return QImage(bitmap.Data, bitmap.Width, bitmap.Height, bitmap.BytesPerLine, format);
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
