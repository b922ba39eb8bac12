/*
 * Keeps a list of colours as a grid of swatches and turns mouse input into colour picks, additions
 * and drags. The region m_region covers the occupied cells, and the mouse handlers use it to tell
 * a swatch from empty space. Render paints the swatches into m_swatches, and OnDraw copies that
 * image and puts the hover frame on top. The region and the image both depend on the colours and
 * on m_nFirstRow, so a change to either needs RebuildRegion, Render and Invalidate before the grid
 * looks and reacts correctly.
 */
#include "panels/CPaletteGrid.h"

#include "model/document/IPaintColors.h"
#include "panels/CColorPickerDlg.h"
#include "panels/PaletteGridLayout.h"
#include "platform/CBrush.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/SysColors.h"
#include "platform/UserMessages.h"

#include <QScrollBar>

#include <algorithm>

namespace {

constexpr UINT IDC_DRAG_SWATCH = 359;
constexpr UINT IDC_EYEDROPPER = 278;
constexpr UINT IDC_ADD_COLOR = 254;

} // namespace

CPaletteGrid::CPaletteGrid(QWidget* parent) : CPanelWnd(parent)
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    RebuildRegion();
}

void CPaletteGrid::SetOwner(CMessageTarget* page, QScrollBar* scrollBar)
{
    m_pPage = page;
    m_scrollBar = scrollBar;
    Render();
}

void CPaletteGrid::PaletteChanged()
{
    m_nFirstRow = 0;
    RebuildRegion();
    Render();
    Invalidate(FALSE);
}

// Leaves the image, the scroll range and the window as they were; the caller follows with Render
// and Invalidate, or with PaletteChanged.
void CPaletteGrid::InitPalette()
{
    m_palette.Reset();
    m_nFirstRow = 0;
    RebuildRegion();
}

// Updates the region and scroll range but does not draw, so several colours can be added before
// one Render. AppendAndShow is the drawing variant.
void CPaletteGrid::AddColor(COLORREF colour)
{
    m_palette.Append(colour);
    RebuildRegion();
    SetScrollRange();
}

void CPaletteGrid::RemoveAt(int index)
{
    const int count = m_palette.Count();
    // Taking the last swatch moves the hover to the one before it: with 5 swatches, removing index
    // 4 gives 3. Removing the only swatch gives -1, which means no hover.
    if (index == count - 1)
        m_nHover = count - 2;
    if (!m_palette.RemoveAt(index))
        return;
    RebuildRegion();
    SetScrollRange();
    Render();
    Invalidate(FALSE);
}

std::optional<COLORREF> CPaletteGrid::ColorAt(CPoint point) const
{
    const int index = palettegrid::IndexAt(point, m_nFirstRow);
    if (index < 0 || index >= m_palette.Count())
        return std::nullopt;
    return m_palette.Colors()[size_t(index)];
}

void CPaletteGrid::RebuildRegion()
{
    // The outline is that of the cells as scrolled, so a new first row needs a rebuild just as a
    // new count does.
    const std::vector<POINT> outline = palettegrid::OccupiedOutline(m_palette.Count(), m_nFirstRow);
    m_region.DeleteObject();
    m_region.CreatePolygonRgn(outline.data(), int(outline.size()), ALTERNATE);
}

void CPaletteGrid::SetScrollRange()
{
    // The highest value is the index of the last row, so that row can be scrolled to the top: 3
    // rows give 0 to 2. An empty palette gives 0 to 0, not -1.
    if (m_scrollBar)
        m_scrollBar->setRange(0, std::max(0, palettegrid::Rows(m_palette.Count()) - 1));
}

void CPaletteGrid::Render()
{
    CRect client;
    GetClientRect(&client);
    // The image is one pixel narrower than the client area, so a width below 2 would leave no
    // image to draw on; the former image then stays.
    if (client.Width() < 2 || client.Height() < 1)
        return;
    m_swatches = QImage(client.Width() - 1, client.Height(), QImage::Format_RGB32);
    CDC dc(&m_swatches);
    dc.FillSolidRect(0, 0, m_swatches.width(), m_swatches.height(), GetSysColor(COLOR_BTNFACE));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc.SelectObject(&black);
    const std::vector<COLORREF>& colors = m_palette.Colors();
    // Starts at the first swatch of the top visible row and stops at the first cell that begins
    // below the image.
    for (int i = m_nFirstRow * palettegrid::kColumns; i < int(colors.size()); ++i) {
        const CRect cell = palettegrid::CellRect(i, m_nFirstRow);
        if (cell.top >= m_swatches.height())
            break;
        CBrush fill(colors[size_t(i)]);
        dc.SelectObject(&fill);
        dc.Rectangle(&cell);
        // The brush dies at the end of this pass, so it must not stay selected in dc.
        dc.SelectStockObject(NULL_BRUSH);
    }
}

BOOL CPaletteGrid::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPaletteGrid::OnDraw(CDC* dc)
{
    if (!m_swatches.isNull()) {
        CDC source(&m_swatches);
        dc->BitBlt(0, 0, m_swatches.width(), m_swatches.height(), &source, 0, 0, SRCCOPY);
    }
    if (m_nHover < 0)
        return;
    CRect client;
    GetClientRect(&client);
    CRect cell = palettegrid::CellRect(m_nHover, m_nFirstRow);
    // One pixel in, so the red frame lies inside the black outline of the swatch.
    cell.DeflateRect(1, 1);
    cell &= client;
    // A hovered swatch that has scrolled off the top is clipped to a top of 0 and gets no frame.
    if (cell.top < 1)
        return;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    dc->SelectObject(&red);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&cell);
}

void CPaletteGrid::OnSize(UINT, int cx, int cy)
{
    if (cx < 1 || cy < 1)
        return;
    Render();
    Invalidate(FALSE);
}

void CPaletteGrid::AppendAndShow(COLORREF colour)
{
    AddColor(colour);
    Render();
    Invalidate(FALSE);
}

void CPaletteGrid::OnLButtonDown(UINT, CPoint point)
{
    if (!IsInside(point)) {
        CColorPickerDlg picker(m_pColors ? m_pColors->GetForegroundColor() : RGB(0, 0, 0));
        if (picker.DoModal() != IDOK)
            return;
        // The count before the append is the index the new swatch will get, so the frame appears
        // on it at once.
        m_nHover = m_palette.Count();
        AppendAndShow(picker.GetColor());
        return;
    }
    const std::optional<COLORREF> colour = ColorAt(point);
    if (!colour)
        return;
    if (m_pColors)
        m_pColors->SetForegroundColor(*colour);
    m_nDragSource = palettegrid::IndexAt(point, m_nFirstRow);
    m_bDragging = TRUE;
    // With the mouse captured, moves and the release still arrive here when the swatch is dragged
    // outside the grid.
    SetCapture();
}

void CPaletteGrid::OnLButtonDblClk(UINT, CPoint point)
{
    if (!m_pColors)
        return;
    if (!IsInside(point))
        AppendAndShow(m_pColors->GetForegroundColor());
    else if (const std::optional<COLORREF> colour = ColorAt(point))
        m_pColors->SetForegroundColor(*colour);
}

void CPaletteGrid::OnRButtonDown(UINT, CPoint point)
{
    if (!m_pColors)
        return;
    if (!IsInside(point))
        AppendAndShow(m_pColors->GetBackgroundColor());
    else if (const std::optional<COLORREF> colour = ColorAt(point))
        m_pColors->SetBackgroundColor(*colour);
}

// The second press of a quick pair arrives as a double click, so two fast right clicks on empty
// space add two colours.
void CPaletteGrid::OnRButtonDblClk(UINT flags, CPoint point)
{
    OnRButtonDown(flags, point);
}

void CPaletteGrid::TellPage(UINT message, CPoint point)
{
    // Packs y into the high and x into the low 16 bits. The mask keeps the sign bits of a negative
    // x out of y: (-3, 10) becomes 0x000AFFFD. A drag can leave the grid, so both halves have to
    // be read as signed.
    if (m_pPage)
        SendUserMessage(m_pPage, message, 0, LPARAM((DWORD(point.y) << 16) | (DWORD(point.x) & 0xFFFF)));
}

void CPaletteGrid::OnMouseMove(UINT, CPoint point)
{
    if (m_bDragging) {
        SetCursorById(IDC_DRAG_SWATCH);
        TellPage(UM_SWATCH_DRAG_OVER, point);
        return;
    }
    if (!IsInside(point)) {
        // Empty space adds a colour on a click.
        SetCursorById(IDC_ADD_COLOR);
        return;
    }
    SetCursorById(IDC_EYEDROPPER);
    const int index = palettegrid::IndexAt(point, m_nFirstRow);
    // The frame is drawn by OnDraw, so a new hover needs only a repaint, no Render.
    if (index != m_nHover) {
        m_nHover = index;
        Invalidate(FALSE);
    }
}

void CPaletteGrid::OnLButtonUp(UINT, CPoint point)
{
    ReleaseCapture();
    // The page hears of the drop while m_nDragSource still holds the swatch's index; clearing it
    // first would hide from GetDragSource which swatch was dropped.
    if (m_bDragging)
        TellPage(UM_SWATCH_DROP, point);
    m_bDragging = FALSE;
    m_nDragSource = -1;
}

void CPaletteGrid::OnParentVScroll(UINT code, UINT pos)
{
    const int last = std::max(0, palettegrid::Rows(m_palette.Count()) - 1);
    int row = m_nFirstRow;
    bool moved = true;
    switch (code) {
    case SB_LINEUP:
    // The page codes move by one row, just like the line codes.
    case SB_PAGEUP:
        row = std::max(row - 1, 0);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        row = std::min(row + 1, last);
        break;
    case SB_THUMBPOSITION:
        // A position past the end is held at the last row: with 5 rows, 7 becomes 4.
        row = std::clamp(int(pos), 0, last);
        break;
    default:
        moved = false;
        break;
    }
    if (moved) {
        m_nFirstRow = row;
        if (m_scrollBar)
            m_scrollBar->setValue(row);
        Render();
        Invalidate(FALSE);
    }
    RebuildRegion();
    SetScrollRange();
}
