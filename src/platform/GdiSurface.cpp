/*
 * Reads and writes the pixels of a QImage in the form GDI mix modes work on. A constructor settles
 * the layout and caches row pointers, stride and size. Drawing code turns a COLORREF into a stored
 * value, combines it bitwise with what Get returns and hands the result to Put or Fill. The cached
 * pointers belong to the image, so a surface must not outlive it or a reallocation of its rows.
 * Coordinates are not checked here; callers clip first.
 */
#include "platform/GdiSurface.h"

#include <cstring>

namespace merphoto::gdi {

GdiSurface::Kind GdiSurface::KindOf(const QImage* image)
{
    if (!image || image->isNull())
        return Kind::None;
    switch (image->format()) {
    case QImage::Format_BGR888: return Kind::Bgr24;
    case QImage::Format_Grayscale8: return Kind::Gray8;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return Kind::Rgb32;
    // Only the mono format with the leftmost pixel in the top bit is taken, since Get and Put
    // count bits that way.
    case QImage::Format_Mono: return Kind::Mono;
    default: return Kind::None;
    }
}

GdiSurface::GdiSurface(QImage* image) : m_kind(KindOf(image))
{
    if (m_kind == Kind::None)
        return;
    // First: making the rows writable may move them.
    m_writableRows = image->bits();
    // Both pointers name the same rows, so Get sees at once what Put stored.
    m_rows = m_writableRows;
    TakeGeometry(*image);
}

GdiSurface::GdiSurface(const QImage* image) : m_kind(KindOf(image))
{
    if (m_kind == Kind::None)
        return;
    // m_writableRows stays null here, so Put and Fill must not be called on such a surface.
    m_rows = image->constBits();
    TakeGeometry(*image);
}

void GdiSurface::TakeGeometry(const QImage& image)
{
    m_stride = image.bytesPerLine();
    m_width = image.width();
    m_height = image.height();
}

int GdiSurface::BytesPerPixel() const
{
    switch (m_kind) {
    case Kind::Bgr24: return 3;
    case Kind::Gray8: return 1;
    case Kind::Rgb32: return 4;
    default: return 0;
    }
}

DWORD GdiSurface::ValueMask() const
{
    switch (m_kind) {
    case Kind::Gray8: return 0xFF;
    case Kind::Mono: return 1;
    default: return 0xFFFFFF;
    }
}

// COLORREF keeps red in the low byte and the stored value keeps it on top: RGB(0x12, 0x34, 0x56)
// becomes 0x123456. On a mask the red byte alone counts. On monochrome, a channel sum of 383 out
// of 765 gives 1 and 382 gives 0.
DWORD GdiSurface::ToValue(COLORREF c) const
{
    switch (m_kind) {
    case Kind::Gray8: return c & 0xFF;
    // Nearer to white than to black.
    case Kind::Mono: return GetRValue(c) + GetGValue(c) + GetBValue(c) >= 383 ? 1 : 0;
    default: return DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
    }
}

COLORREF GdiSurface::ToColor(DWORD v) const
{
    switch (m_kind) {
    case Kind::Gray8: return RGB(int(v), int(v), int(v));
    case Kind::Mono: return v ? RGB(255, 255, 255) : RGB(0, 0, 0);
    default: return RGB(int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF);
    }
}

DWORD GdiSurface::Get(int x, int y) const
{
    const uchar* row = Row(y);
    switch (m_kind) {
    case Kind::Bgr24: {
        const uchar* p = row + 3 * x;
        return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16;
    }
    case Kind::Gray8: return row[x];
    case Kind::Rgb32: return reinterpret_cast<const quint32*>(row)[x] & 0xFFFFFF;
    // For x = 10 this reads byte 1 and shifts by 5, the bit Put selects with 0x80 >> 2.
    case Kind::Mono: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    default: return 0;
    }
}

void GdiSurface::Put(int x, int y, DWORD v)
{
    uchar* row = Row(y);
    switch (m_kind) {
    case Kind::Bgr24: {
        uchar* p = row + 3 * x;
        p[0] = uchar(v);
        p[1] = uchar(v >> 8);
        p[2] = uchar(v >> 16);
        break;
    }
    case Kind::Gray8: row[x] = uchar(v); break;
    // Back buffers stay opaque whatever was mixed into them.
    case Kind::Rgb32: reinterpret_cast<quint32*>(row)[x] = 0xFF000000u | (v & 0xFFFFFF); break;
    case Kind::Mono: {
        const uchar bit = uchar(0x80 >> (x & 7));
        row[x >> 3] = (v & 1) ? uchar(row[x >> 3] | bit) : uchar(row[x >> 3] & ~bit);
        break;
    }
    default: break;
    }
}

void GdiSurface::Fill(int y, int x0, int x1, DWORD v)
{
    // Also keeps a reversed span from becoming a huge size_t in memset.
    if (x0 >= x1)
        return;
    uchar* row = Row(y);
    switch (m_kind) {
    case Kind::Gray8: std::memset(row + x0, int(v & 0xFF), size_t(x1 - x0)); break;
    case Kind::Rgb32: {
        auto* p = reinterpret_cast<quint32*>(row);
        std::fill(p + x0, p + x1, 0xFF000000u | (v & 0xFFFFFF));
        break;
    }
    default:
        for (int x = x0; x < x1; ++x)
            Put(x, y, v);
        break;
    }
}

DWORD MixRop2(int mode, DWORD pen, DWORD dst)
{
    // Mode 7 gives table 6, the two terms where pen and destination differ, so an exclusive or.
    // The complements also set bits above the pixel's own; Put and Fill drop them.
    const unsigned table = unsigned(mode - 1) & 0xF;
    DWORD out = 0;
    if (table & 1) out |= ~pen & ~dst;
    if (table & 2) out |= ~pen & dst;
    if (table & 4) out |= pen & ~dst;
    if (table & 8) out |= pen & dst;
    return out;
}

DWORD MixRop3(BYTE t, DWORD p, DWORD s, DWORD d)
{
    DWORD out = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(t >> i & 1))
            continue;
        // Each set table bit adds the one combination of inputs it stands for. Table 0xCC has bits
        // 2, 3, 6 and 7, the indices with the source bit set, so the result is s.
        out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return out;
}

} // namespace merphoto::gdi
