#include "panels/CImageList.h"

#include "model/drawing/DrawHelpers.h"

void CImageList::Create(const QImage& strip, int cx, int cy, COLORREF transparent)
{
    m_images.clear();
    m_key = transparent;
    if (strip.isNull() || cx <= 0 || cy <= 0)
        return;
    const QImage source = strip.convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x + cx <= source.width(); x += cx)
        m_images.push_back(source.copy(x, 0, cx, cy));
}

BOOL CImageList::Draw(CDC* dc, int index, int x, int y) const
{
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    return DrawTransparentBitmap(x, y, dc, m_images[size_t(index)], m_key);
}

QImage LoadResBitmap(const QString& name)
{
    return QImage(QStringLiteral(":/bitmaps/%1.png").arg(name));
}

QImage LoadResBitmap(UINT id)
{
    return LoadResBitmap(QString::number(id));
}
