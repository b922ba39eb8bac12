#pragma once

#include <QImage>

#include "platform/WinTypes.h"

namespace merphoto::gdi {

// Pixel access for the surfaces a device context draws on. Values are the
// stored bits: 0xRRGGBB for 24- and 32-bit surfaces, the byte for 8-bit
// masks, 0 or 1 for monochrome ones, so mix modes and raster operations
// work bitwise on what is stored, as GDI's do. Built per drawing call: the
// image may be replaced or reallocated between calls.
class GdiSurface {
public:
    enum class Kind { None, Bgr24, Gray8, Rgb32, Mono };

    explicit GdiSurface(QImage* image);
    // A surface that is only read: a read-only image's rows are read where
    // they are, not copied.
    explicit GdiSurface(const QImage* image);

    bool IsValid() const { return m_kind != Kind::None; }
    Kind GetKind() const { return m_kind; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    DWORD ValueMask() const;
    DWORD ToValue(COLORREF color) const;
    COLORREF ToColor(DWORD value) const;

    DWORD Get(int x, int y) const;
    void Put(int x, int y, DWORD value);
    // Stores one value over [x0, x1) of row y; the span lies on the surface.
    void Fill(int y, int x0, int x1, DWORD value);
    const uchar* Row(int y) const { return m_rows + y * m_stride; }
    uchar* Row(int y) { return m_writableRows + y * m_stride; }
    int BytesPerPixel() const;

    static Kind KindOf(const QImage* image);

private:
    void TakeGeometry(const QImage& image);

    Kind m_kind = Kind::None;
    const uchar* m_rows = nullptr;
    uchar* m_writableRows = nullptr;  // null on a surface that is only read
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};

// GDI's binary mix modes (R2_BLACK .. R2_WHITE): code - 1 is the truth table
// indexed by (pen bit << 1 | destination bit).
DWORD MixRop2(int mode, DWORD pen, DWORD dst);
// A ternary raster operation's truth table (bits 16..23 of the code) indexed
// by (pattern << 2 | source << 1 | destination).
DWORD MixRop3(BYTE table, DWORD pattern, DWORD src, DWORD dst);
constexpr BYTE Rop3Table(DWORD rop) { return BYTE(rop >> 16); }
constexpr bool Rop3UsesSource(BYTE t) { return ((t >> 2) ^ t) & 0x33; }
constexpr bool Rop3UsesPattern(BYTE t) { return ((t >> 4) ^ t) & 0x0F; }

} // namespace merphoto::gdi
