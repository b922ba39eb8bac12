#pragma once

// The canvas-size dialog's anchor picker: a 3 x 3 grid of cells (0..8, row
// by row from the top-left) of which one is selected, and over it a preview
// of the current image (half blended) inside a red frame of the new canvas,
// both placed by the selected cell.

#include <QImage>
#include <QWidget>

#include "platform/WinTypes.h"

struct KitBitmapHandle;

class CAnchorButton : public QWidget {
public:
    enum : int { IDC_ANCHOR = 1266, kCentre = 4 };

    explicit CAnchorButton(QWidget* parent = nullptr);

    void SetImage(const KitBitmapHandle* image);
    void SetNewSize(int cx, int cy);
    int GetAnchor() const { return m_nAnchor; }
    void SetAnchor(int cell);
    CRect GetCanvasRect() const { return m_rcCanvas; }
    CRect GetImageRect() const { return m_rcImage; }

    // A client of size w x h cut in thirds; the last column and row reach its edge.
    static CRect GetCellRect(int cell, CSize client);
    // The narrower of the two rectangles moved inside the wider, on each axis,
    // by nothing, half the difference or all of it for column (row) 0, 1, 2.
    static void PlaceByAnchor(int cell, CRect* canvas, CRect* image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    QImage m_image;
    CSize m_imageSize{0, 0};
    CSize m_newSize{0, 0};
    CRect m_rcBaseCanvas, m_rcBaseImage;
    CRect m_rcCanvas, m_rcImage;
    int m_nAnchor = kCentre;
};
