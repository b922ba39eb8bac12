/*
 * Draws a grid of nine cells with a scaled preview over it and turns a click into the chosen cell.
 * Layout stores the image and the new canvas as base rectangles with a common top-left corner and
 * scale. SetAnchor starts from these bases each time and shifts copies of them, so repeated
 * choices do not add up. SetImage does not lay out anything itself, so SetNewSize has to follow
 * it.
 */
#include "imageops/CAnchorButton.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "kit/KitBitmapDC.h"
#include "model/dialogs/DialogItems.h"

namespace {

constexpr int kMargin = 10;

QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Moves the shorter span [a0, a1) or [b0, b1) inside the longer one.
void PlaceAxis(int step, LONG* a0, LONG* a1, LONG* b0, LONG* b1)
{
    // Both spans must start at the same point. With a at 0 to 100 and b at 0 to 60, b is the
    // shorter and the difference is 40, so steps 0, 1 and 2 start it at 0, 20 and 40. Equal spans
    // have a difference of 0 and stay put.
    const bool aShorter = *a1 - *a0 < *b1 - *b0;
    LONG* s0 = aShorter ? a0 : b0;
    LONG* s1 = aShorter ? a1 : b1;
    const LONG difference = std::abs((*b1 - *b0) - (*a1 - *a0));
    const LONG shift = step == 0 ? 0 : (step == 1 ? difference / 2 : difference);
    *s0 += shift;
    *s1 += shift;
}

} // namespace

CAnchorButton::CAnchorButton(QWidget* parent) : QWidget(parent)
{
    SetDlgCtrlID(this, IDC_ANCHOR);
    setFixedSize(163, 164);
}

void CAnchorButton::SetImage(const KitBitmapHandle* image)
{
    // The deep copy lets the caller change or free its bitmap after this call.
    m_image = image ? KitBitmapDC::WrapRows(*image).copy() : QImage();
    m_imageSize = image ? CSize(image->Width, image->Height) : CSize(0, 0);
}

void CAnchorButton::SetNewSize(int cx, int cy)
{
    m_newSize = CSize(cx, cy);
    Layout();
    update();
}

void CAnchorButton::SetAnchor(int cell)
{
    m_nAnchor = std::clamp(cell, 0, 8);
    m_rcCanvas = m_rcBaseCanvas;
    m_rcImage = m_rcBaseImage;
    PlaceByAnchor(m_nAnchor, &m_rcCanvas, &m_rcImage);
    update();
}

CRect CAnchorButton::GetCellRect(int cell, CSize client)
{
    // A client of 163 x 164 gives thirds of 54 x 54, rounded down. Cell 5 is column 2, row 1 and
    // spans 108 to 163 across and 54 to 108 down, so the last column takes the leftover pixel.
    const int w3 = int(client.cx * 0.3333333333333333);
    const int h3 = int(client.cy * 0.3333333333333333);
    const int col = cell % 3, row = cell / 3;
    return CRect(col * w3, row * h3, col == 2 ? client.cx : (col + 1) * w3, row == 2 ? client.cy : (row + 1) * h3);
}

void CAnchorButton::PlaceByAnchor(int cell, CRect* canvas, CRect* image)
{
    // The axes are independent: if the canvas is wider but lower than the image, the image moves
    // sideways and the canvas moves vertically.
    PlaceAxis(cell % 3, &canvas->left, &canvas->right, &image->left, &image->right);
    PlaceAxis(cell / 3, &canvas->top, &canvas->bottom, &image->top, &image->bottom);
}

void CAnchorButton::Layout()
{
    const CRect box(kMargin, kMargin, width() - kMargin, height() - kMargin);
    const int w = std::max<int>(m_imageSize.cx, m_newSize.cx);
    const int h = std::max<int>(m_imageSize.cy, m_newSize.cy);
    // Without a usable size the earlier rectangles stay; this also avoids dividing by zero below.
    if (w <= 0 || h <= 0 || box.IsRectEmpty())
        return;
    // The box is 143 x 144 at the fixed widget size, so fitting the longer side is enough. An
    // image of 200 x 100 on a canvas of 400 x 300 gives a scale of 143 / 400: the height becomes
    // 107, the origin moves down by 18 to y = 28, and the image is drawn 71 x 35.
    const bool wide = w >= h;
    const double scale = wide ? double(box.Width()) / w : double(box.Height()) / h;
    CPoint origin = box.TopLeft();
    if (wide)
        origin.y += (box.Height() - int(h * scale)) / 2;
    else
        origin.x += (box.Width() - int(w * scale)) / 2;
    auto scaled = [&](CSize size) {
        return CRect(origin.x, origin.y, origin.x + int(size.cx * scale), origin.y + int(size.cy * scale));
    };
    m_rcBaseCanvas = scaled(m_newSize);
    m_rcBaseImage = scaled(m_imageSize);
    SetAnchor(m_nAnchor);
}

void CAnchorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const CSize client(width(), height());
    for (int cell = 0; cell < 9; ++cell) {
        const QRect r = ToQRect(GetCellRect(cell, client));
        painter.fillRect(r, cell == m_nAnchor ? QColor(Qt::white) : palette().button().color());
        // A one-pixel pen draws the right and bottom edges one pixel past the rectangle's size,
        // hence the adjustment.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (!m_image.isNull()) {
        painter.setOpacity(0.5);
        painter.drawImage(ToQRect(m_rcImage), m_image);
        painter.setOpacity(1.0);
    }
    painter.setPen(QColor(255, 0, 0));
    painter.drawRect(ToQRect(m_rcCanvas).adjusted(0, 0, -1, -1));
}

void CAnchorButton::mousePressEvent(QMouseEvent* event)
{
    const CSize client(width(), height());
    const QPoint p = event->position().toPoint();
    for (int cell = 0; cell < 9; ++cell)
        if (GetCellRect(cell, client).PtInRect(CPoint(p.x(), p.y()))) {
            SetAnchor(cell);
            break;
        }
    QWidget::mousePressEvent(event);
}

void CAnchorButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}
