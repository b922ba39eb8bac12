/*
 * Cuts a strip into equal tiles and hands them out by index, painted without the key colour or as
 * pixmaps with that colour made transparent. Create sets the tiles and the key together; after a
 * null strip or a size of zero the list is empty, and both ways of drawing refuse any index.
 */
#include "panels/CImageList.h"

#include "model/drawing/DrawHelpers.h"

#include <algorithm>

void CImageList::Create(const QImage& strip, int cx, int cy, COLORREF transparent)
{
    m_images.clear();
    m_key = transparent;
    if (strip.isNull() || cx <= 0 || cy <= 0)
        return;
    const QImage source = strip.convertToFormat(QImage::Format_RGB32);
    // A strip 50 wide with cx 16 gives tiles at 0, 16 and 32; the last 2 columns are dropped.
    for (int x = 0; x + cx <= source.width(); x += cx)
        m_images.push_back(source.copy(x, 0, cx, cy));
}

BOOL CImageList::Draw(CDC* dc, int index, int x, int y) const
{
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    return DrawTransparentBitmap(x, y, dc, m_images[size_t(index)], m_key);
}

QPixmap CImageList::GetMaskedPixmap(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return {};
    QImage image = m_images[size_t(index)].convertToFormat(QImage::Format_ARGB32);
    // qRgb sets alpha to 255, as the conversion from RGB32 does, so whole pixels can be compared.
    const QRgb key = qRgb(GetRValue(m_key), GetGValue(m_key), GetBValue(m_key));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(row, row + image.width(), key, qRgba(0, 0, 0, 0));
    }
    return QPixmap::fromImage(image);
}

QImage LoadResBitmap(const QString& name)
{
    return QImage(QStringLiteral(":/bitmaps/%1.png").arg(name));
}

QImage LoadResBitmap(UINT id)
{
    return LoadResBitmap(QString::number(id));
}
