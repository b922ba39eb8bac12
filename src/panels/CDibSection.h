#pragma once

// An off-screen bitmap with its own device context, for flicker-free
// drawing of controls and previews. Create it at the size wanted (24 bits
// per pixel: blue, green, red bytes), draw through GetDC() or write the
// pixels through GetBits() (rows bottom-up, GetBytesPerLine() bytes each,
// padded to a multiple of 4), then Draw() it onto the screen's context in
// one copy.
//
// The bits and the context are two views of one picture: taking either one
// brings it up to date with what was drawn through the other, so ask for
// the one you use again after using the other.

#include "platform/CDC.h"
#include "platform/WinTypes.h"

#include <QImage>
#include <memory>
#include <vector>

class CDibSection {
public:
    CDibSection() = default;
    virtual ~CDibSection();
    CDibSection(const CDibSection&) = delete;
    CDibSection& operator=(const CDibSection&) = delete;

    // The rows of a section w pixels wide at bpp bits per pixel.
    static int BytesPerLine(int width, int bitsPerPixel);

    // A new section (the previous one is destroyed first); false when the
    // size or depth cannot be made (only 24 bits per pixel is drawn).
    bool Create(int width, int height, int bitsPerPixel);
    void Destroy();

    // Copies the whole section to the context at (x, y).
    BOOL Draw(CDC* dc, int x, int y);

    bool IsCreated() const { return m_dc != nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBytesPerLine() const { return m_bytesPerLine; }
    void* GetBits();
    CDC* GetDC();

private:
    enum class Newer { Same, Bits, Picture };
    void BitsFromPicture();
    void PictureFromBits();
    void Picture();

    std::vector<uchar> m_bits;   // bottom-up rows
    QImage m_picture;            // top-down, what the context draws on
    std::unique_ptr<CDC> m_dc;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerLine = 0;
    Newer m_newer = Newer::Same;
};
