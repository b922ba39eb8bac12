/*
 * Shows a palette as a grid of 16 by 16 swatches and lets the user select and recolour entries. It
 * works on its own copy of the colours: SetPalette fills it and ChangeColor alters it. Mouse
 * positions pass through HitTest, and the owner hears of results through the optional onSelect and
 * onColorChanged callbacks.
 */
#include "imageops/CPaletteTableButton.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "model/dialogs/DialogItems.h"
#include "model/document/PaletteHelpers.h"
#include "panels/CColorPickerDlg.h"
#include "platform/MessageBox.h"
#include "platform/SysColors.h"

namespace imageops {

namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A one-pixel frame inside rect: topLeft on the top and left edges, bottomRight on the others.
void Frame(QPainter& p, const CRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left strips stop one pixel short, leaving the shared corners to the bottom and
    // right colour.
    p.fillRect(r.left, r.top, r.Width() - 1, 1, ToQColor(topLeft));
    p.fillRect(r.left, r.top, 1, r.Height() - 1, ToQColor(topLeft));
    p.fillRect(r.left, r.bottom - 1, r.Width(), 1, ToQColor(bottomRight));
    p.fillRect(r.right - 1, r.top, 1, r.Height(), ToQColor(bottomRight));
}

} // namespace

CPaletteTableButton::CPaletteTableButton(QWidget* parent) : QWidget(parent)
{
    SetDlgCtrlID(this, kId);
    setFixedSize(kSide, kSide);
}

// The source must hold as many entries as the mode calls for. The selection is not touched, so the
// owner calls Select afterwards if it wants a notice.
void CPaletteTableButton::SetPalette(const RGBQUAD* palette, int mode)
{
    m_nCount = PaletteSizeForMode(mode);
    std::copy_n(palette, m_nCount, m_Entries);
    update();
}

void CPaletteTableButton::Select(int entry)
{
    if (entry < 0 || entry >= m_nCount)
        return;
    // The old cell is marked before m_nSelected changes; otherwise its red frame would stay on
    // screen.
    InvalidateCell(m_nSelected);
    m_nSelected = entry;
    InvalidateCell(entry);
    if (onSelect)
        onSelect(entry, GetColor(entry));
}

// Entries run row by row: entry 35 is in column 3 of row 2. The first 4 pixels of a cell in both
// directions are the gap before its swatch.
CRect CPaletteTableButton::SwatchRect(int entry)
{
    const int x = entry % 16 * kCell, y = entry / 16 * kCell;
    return CRect(x + 4, y + 4, x + kCell, y + kCell);
}

int CPaletteTableButton::HitTest(int x, int y) const
{
    if (x < 0 || y < 0)
        return -1;
    const int column = x / kCell, row = y / kCell;
    if (column >= 16 || row >= 16)
        return -1;
    const int entry = row * 16 + column;
    // A point in the gap between swatches gives -1. A hit can still be an entry beyond the
    // palette's size, so callers compare it with m_nCount.
    return SwatchRect(entry).PtInRect(CPoint(x, y)) ? entry : -1;
}

COLORREF CPaletteTableButton::GetColor(int entry) const
{
    const RGBQUAD& e = m_Entries[std::clamp(entry, 0, 255)];
    return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
}

void CPaletteTableButton::InvalidateCell(int entry)
{
    // A negative entry stands for no particular cell and repaints the whole widget.
    if (entry < 0) {
        update();
        return;
    }
    const CRect cell = SwatchRect(entry);
    // The area reaches 4 pixels beyond the swatch on every side, enough for the selection frame
    // that lies outside it.
    update(cell.left - 4, cell.top - 4, kCell + 4, kCell + 4);
}

void CPaletteTableButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(GetSysColor(COLOR_3DFACE)));
    const CRect client(0, 0, width(), height());
    Frame(p, client, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
    Frame(p, CRect(1, 1, width() - 1, height() - 1), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    for (int entry = 0; entry < 256; ++entry) {
        const CRect swatch = SwatchRect(entry);
        Frame(p, swatch, RGB(0, 0, 0), RGB(128, 128, 128));
        const CRect inner(swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1);
        // Places beyond the palette's size are drawn grey with a cross, so a 16-colour palette
        // still shows the full grid.
        if (entry >= m_nCount) {
            p.fillRect(inner.left, inner.top, inner.Width(), inner.Height(), QColor(150, 150, 150));
            p.setPen(Qt::black);
            p.drawLine(inner.left, inner.top, inner.right - 1, inner.bottom - 1);
            p.drawLine(inner.right - 1, inner.top, inner.left, inner.bottom - 1);
            continue;
        }
        p.fillRect(inner.left, inner.top, inner.Width(), inner.Height(), ToQColor(GetColor(entry)));
        // The red frame lies 2 pixels outside the swatch, within the 4-pixel gap, so neighbouring
        // swatches do not paint over it.
        if (entry == m_nSelected)
            Frame(p, CRect(inner.left - 3, inner.top - 3, inner.right + 3, inner.bottom + 3), RGB(255, 0, 0),
                  RGB(255, 0, 0));
    }
}

void CPaletteTableButton::mousePressEvent(QMouseEvent* event)
{
    const int entry = HitTest(event->position().toPoint().x(), event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && entry >= 0 && entry < m_nCount)
        Select(entry);
}

// Qt delivers a normal press before the double click, so the entry has already been selected when
// the colour picker opens.
void CPaletteTableButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int entry = HitTest(event->position().toPoint().x(), event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && entry >= 0 && entry < m_nCount)
        ChangeColor(entry);
}

void CPaletteTableButton::ChangeColor(int entry)
{
    const COLORREF old = GetColor(entry);
    CColorPickerDlg picker(old);
    // Cancelling or choosing the same colour ends here, without a notice to the owner.
    if (picker.DoModal() != IDOK || picker.GetColor() == old)
        return;
    const COLORREF colour = picker.GetColor();
    // RGBQUAD lists blue first. The entry is stored before the callbacks so that GetColor already
    // returns the new colour to them.
    m_Entries[entry] = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    InvalidateCell(entry);
    if (onColorChanged)
        onColorChanged(entry, colour);
    // Selecting again, even if the entry was selected before, sends onSelect with the new colour
    // so that the owner can refresh its texts.
    Select(entry);
}

} // namespace imageops
