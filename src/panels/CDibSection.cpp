/*
 * Keeps one picture in two forms, a bottom-up byte buffer and a top-down QImage that the device
 * context draws on. m_newer records which form was handed out last, and the rows are copied across
 * only when the other form or a Draw needs them. Create has to succeed before any of this gives a
 * picture.
 */
#include "panels/CDibSection.h"

#include <cstring>

CDibSection::~CDibSection() { Destroy(); }

int CDibSection::BytesPerLine(int width, int bitsPerPixel)
{
    // Rounds up to a multiple of 4: 5 pixels at 24 bits take 15 bytes, and (15 + 3) & ~3 gives 16.
    return (width * (bitsPerPixel / 8) + 3) & ~3;
}

bool CDibSection::Create(int width, int height, int bitsPerPixel)
{
    if (m_dc)
        Destroy();
    m_width = width;
    m_height = height;
    m_bytesPerLine = BytesPerLine(width, bitsPerPixel);
    m_dc = std::make_unique<CDC>();
    if (width <= 0 || height <= 0 || bitsPerPixel != 24)
        return false;
    m_bits.assign(size_t(m_bytesPerLine) * size_t(height), 0);
    m_picture = QImage(width, height, QImage::Format_BGR888);
    if (m_picture.isNull())
        return false;
    m_picture.fill(Qt::black);
    m_dc->Attach(&m_picture);
    m_newer = Newer::Same;
    return true;
}

void CDibSection::Destroy()
{
    // The context lets go of the image before the image is released.
    if (m_dc)
        m_dc->Detach();
    m_dc.reset();
    m_picture = QImage();
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_newer = Newer::Same;
}

void* CDibSection::GetBits()
{
    if (m_bits.empty())
        return nullptr;
    if (m_newer == Newer::Picture)
        BitsFromPicture();
    // The caller may write through the pointer, so the bits count as newer from here on. Draw ends
    // that state, so ask again before writing more.
    m_newer = Newer::Bits;
    return m_bits.data();
}

CDC* CDibSection::GetDC()
{
    if (m_newer == Newer::Bits)
        PictureFromBits();
    if (!m_picture.isNull())
        m_newer = Newer::Picture;
    return m_dc.get();
}

BOOL CDibSection::Draw(CDC* dc, int x, int y)
{
    if (!dc || m_picture.isNull())
        return FALSE;
    Picture();
    CDC source(&m_picture);
    return dc->BitBlt(x, y, m_width, m_height, &source, 0, 0, SRCCOPY);
}

void CDibSection::Picture()
{
    if (m_newer == Newer::Bits) {
        PictureFromBits();
        m_newer = Newer::Same;
    }
}

void CDibSection::BitsFromPicture()
{
    const size_t rowBytes = size_t(m_width) * 3;
    // Rows swap ends: with height 3, picture row 0 goes to buffer row 2. The padding bytes are not
    // copied.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_bits.data() + size_t(m_height - 1 - y) * size_t(m_bytesPerLine), m_picture.constScanLine(y), rowBytes);
}

void CDibSection::PictureFromBits()
{
    const size_t rowBytes = size_t(m_width) * 3;
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_picture.scanLine(y), m_bits.data() + size_t(m_height - 1 - y) * size_t(m_bytesPerLine), rowBytes);
}
