#pragma once

// Equal images cut from one strip bitmap, drawn with a key colour left
// transparent, as the icon buttons and the tool bar keep their looks.

#include "platform/WinTypes.h"

#include <QImage>
#include <QPixmap>
#include <vector>

class CDC;

class CImageList {
public:
    // Cuts the strip into images of cx x cy, left to right; images that do
    // not fit whole are left out. Replaces what the list held.
    void Create(const QImage& strip, int cx, int cy, COLORREF transparent);
    int GetImageCount() const { return int(m_images.size()); }
    BOOL Draw(CDC* dc, int index, int x, int y) const;
    // The image with its key colour transparent; null out of range.
    QPixmap GetMaskedPixmap(int index) const;

private:
    std::vector<QImage> m_images;
    COLORREF m_key = 0;
};

// A bitmap of the resources by number or name (":/bitmaps/<name>.png"); a
// null image when there is none.
QImage LoadResBitmap(const QString& name);
QImage LoadResBitmap(UINT id);
