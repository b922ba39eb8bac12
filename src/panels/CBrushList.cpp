/*
 * Shows the presets as a grid of thumbnails and handles choosing, dragging and scrolling them.
 * Render draws all rows into two bitmaps, one for each kind of tip, and OnPaint copies out the
 * part that starts at m_nTopRow. The preset list owns the brushes and the current index; after it
 * changes, the focus frame, scroll range and cells have to be brought in line, which
 * AfterCountChange does. Mouse handlers test InRegion before HitTest, and the page decides what a
 * drop means.
 */
#include "panels/CBrushList.h"

#include "kit/KitPaint.h"
#include "kit/KitBitmapOps.h"
#include "model/drawing/DrawHelpers.h"
#include "panels/IBrushListPage.h"
#include "platform/Cursors.h"
#include "platform/SysColors.h"
#include "platform/UserMessages.h"
#include "platform/widgets/CPaintDC.h"
#include "view/CScrollDlgBar.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kThumb = BrushPresetList::kThumbSide;

// Cells above topRow get negative tops. The preset at index kColumns begins the second row, so
// with topRow 1 it lands at the origin.
CRect CellRect(int index, int topRow)
{
    const int column = index % CBrushList::kColumns;
    const int row = index / CBrushList::kColumns - topRow;
    const int p = CBrushList::kPitch;
    return CRect(p * column, p * row, p * column + p, p * row + p);
}

void PaintThumbnail(CDC* dc, const KitBitmapHandle* thumb, CPoint at)
{
    // Without pixels the cell keeps its background fill.
    if (!thumb->Bits())
        return;
    const CRect src(0, 0, thumb->Width, thumb->Height);
    const CRect dst(at.x, at.y, at.x + kThumb, at.y + kThumb);
    KitPaintBitmap(dc, thumb, &src, nullptr, &dst, nullptr, SRCCOPY);
}

} // namespace

CBrushList::CBrushList(QWidget* parent) : CWnd(parent)
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
}

CBrushList::~CBrushList() = default;

void CBrushList::Attach(IBrushListPage* page)
{
    m_pPage = page;
    Render(-1);
    UpdateRegion();
}

void CBrushList::ResetToDefaults()
{
    m_list.ResetToDefaults();
    UpdateRegion();
}

void CBrushList::FreeAll()
{
    m_list.FreeAll();
}

// The cell bitmaps are as tall as the row count, so a changed count needs a full render, not a
// single cell.
void CBrushList::AfterCountChange()
{
    UpdateRegion();
    if (m_pPage)
        m_pPage->SetScrollBar(GetRowCount(), m_nTopRow);
    Render(-1);
    Invalidate(FALSE);
}

void CBrushList::AddBrush(std::unique_ptr<CBrushInfo> brush)
{
    m_list.AddBrush(std::move(brush));
    AfterCountChange();
}

void CBrushList::DeleteCurrentBrush()
{
    if (!m_list.DeleteCurrentBrush())
        return;
    SelectBrush(m_list.GetCurrentIndex());
    // If the deleted brush was alone in the last of five rows and that row was on top, the top row
    // goes from 4 to 3. This must precede AfterCountChange, which passes it to the scroll bar.
    m_nTopRow = std::min(m_nTopRow, std::max(GetRowCount() - 1, 0));
    AfterCountChange();
}

void CBrushList::MoveCurrentBrushTo(CPoint point)
{
    // InRegion guards HitTest, so a drop on empty space moves nothing.
    if (!InRegion(point) || !m_list.MoveBrush(m_list.GetCurrentIndex(), HitTest(point)))
        return;
    UpdateRegion();
    Render(-1);
    Invalidate(FALSE);
}

void CBrushList::SelectBrush(int index)
{
    m_list.SelectBrush(index);
    MoveFocus();
    Invalidate(FALSE);
    // The index is read back from the preset list, not taken from the argument.
    ApplyBrush(m_list.GetCurrentIndex());
}

void CBrushList::ApplyBrush(int index)
{
    CBrushInfo* brush = m_list.GetAt(index);
    // An index without a brush falls back to the first preset; an empty list leaves the tools
    // unchanged.
    if (!brush) {
        brush = m_list.GetAt(0);
        index = 0;
    }
    if (m_pPage && brush)
        m_pPage->ApplyToTools(brush, index, m_pPage->HasIndexedView() ? TRUE : FALSE);
}

void CBrushList::SetHardEdged(BOOL hardEdged)
{
    m_bHardEdged = hardEdged;
    // Both kinds of cells are already rendered, so a repaint is enough to switch.
    Invalidate(FALSE);
}

int CBrushList::GetRowCount() const
{
    // Rounds up, so a partly filled last row counts; an empty list has no rows.
    return (m_list.GetCount() + kColumns - 1) / kColumns;
}

// An index from 0 up repaints that cell in place; a negative one reallocates both bitmaps and
// draws every preset.
void CBrushList::Render(int index)
{
    if (index >= 0) {
        PaintCell(index);
        return;
    }
    // The extra pixel holds the bottom line of the last row's frames, and keeps the height above
    // zero for an empty list.
    const int height = kPitch * GetRowCount() + 1;
    for (OwnedBitmap* cells : {&m_bmCells, &m_bmHardCells}) {
        KitFreeBitmap(cells->get());
        if (KitAllocateBitmap(cells->get(), kCellsWidth, height, 24) != 1) {
            // With the flag cleared, PaintCell and OnPaint leave the bitmaps alone.
            m_bReady = FALSE;
            return;
        }
        KitFillBitmap(cells->get(), GetSysColor(COLOR_BTNFACE));
    }
    for (int i = 0; i < m_list.GetCount(); ++i)
        PaintCell(i);
}

void CBrushList::PaintCell(int index)
{
    const CBrushInfo* brush = m_list.GetAt(index);
    if (!brush || !m_bReady)
        return;
    // Cells are placed for top row 0, because the bitmap holds every row and scrolling is applied
    // in OnPaint.
    const CPoint at = CellRect(index, 0).TopLeft();
    for (bool hard : {false, true}) {
        KitBitmapHandle* cells = hard ? m_bmHardCells.get() : m_bmCells.get();
        BitmapDcPtr dc = OpenBitmapDC(cells);
        if (!dc)
            continue;
        PaintThumbnail(dc.get(), hard ? &brush->m_bmThumbB : &brush->m_bmThumbA, at);
        DrawRectOutline(dc.get(), at.x, at.y, at.x + kThumb, at.y + kThumb, PS_SOLID, 1, RGB(0, 0, 0), R2_COPYPEN);
    }
}

void CBrushList::MoveFocus()
{
    // With no current brush the frame goes to the first cell. The added pixel gives a frame in the
    // top visible row a top of 1, which OnPaint relies on.
    m_rcFocus = CellRect(std::max(m_list.GetCurrentIndex(), 0), m_nTopRow);
    m_rcFocus.left += 1;
    m_rcFocus.top += 1;
}

void CBrushList::UpdateRegion()
{
    MoveFocus();
}

bool CBrushList::InRegion(CPoint point) const
{
    // Counts the presets from the top visible row on; rows scrolled away cannot be hit.
    const int n = m_list.GetCount() - kColumns * m_nTopRow;
    if (n <= 0 || point.x < 0 || point.y < 0)
        return false;
    const int fullRows = n / kColumns;
    const int rest = n % kColumns;
    const int fullWidth = kCellsWidth - 1;
    if (point.y < kPitch * fullRows && point.x < fullWidth)
        return true;
    // The short last row reaches one pixel further down, to its frames' bottom line.
    return rest > 0 && point.y < kPitch * fullRows + kThumb && point.x < kPitch * rest;
}

int CBrushList::HitTest(CPoint point) const
{
    // Neighbouring cells share a border line, and subtracting 1 gives it to the cell before: x =
    // kPitch is still column 0. At x = 0 the division of -1 truncates to 0. The result is not
    // checked against the count, so call InRegion first.
    return (point.x - 1) / kPitch + ((point.y - 1) / kPitch + m_nTopRow) * kColumns;
}

void CBrushList::Scroll(UINT code, int position)
{
    const int last = std::max(GetRowCount() - 1, 0);
    int top = m_nTopRow;
    switch (code) {
    case SB_LINEUP:
    // A page step moves one row, just like a line step.
    case SB_PAGEUP: top = std::max(top - 1, 0); break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: top = std::min(top + 1, last); break;
    case SB_THUMBTRACK: top = std::clamp(position, 0, last); break;
    default: return;
    }
    m_nTopRow = top;
    if (m_pPage)
        m_pPage->SetScrollBar(GetRowCount(), m_nTopRow);
    UpdateRegion();
    Invalidate(FALSE);
}

void CBrushList::ResetScroll()
{
    m_nTopRow = 0;
    if (m_pPage)
        m_pPage->SetScrollBar(GetRowCount(), 0);
    UpdateRegion();
}

void CBrushList::OnPaint()
{
    CPaintDC dc(this);
    if (!isVisible() || !m_bReady)
        return;
    CRect client;
    GetClientRect(&client);
    QImage buffer(client.Width(), client.Height(), QImage::Format_BGR888);
    CDC off(&buffer);
    off.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    const KitBitmapHandle* cells = GetCells(m_bHardEdged);
    const int top = kPitch * m_nTopRow;
    // Near the end fewer rows remain than fit the window; the rest keeps the background fill.
    const int rows = std::min(client.Height(), cells->Height - top);
    if (rows > 0) {
        const CRect src(0, top, kCellsWidth, top + rows);
        const CRect dst(0, 0, kCellsWidth, rows);
        KitPaintBitmap(&off, cells, &src, nullptr, &dst, nullptr, SRCCOPY);
    }
    // A current cell scrolled off above has a top of 0 or less, so no frame is drawn.
    if (m_rcFocus.top > 0)
        DrawRectOutline(&off, m_rcFocus.left, m_rcFocus.top, m_rcFocus.right, m_rcFocus.bottom, PS_SOLID, 1,
                        RGB(255, 0, 0), off.GetROP2());
    dc.BitBlt(0, 0, client.Width(), client.Height(), &off, 0, 0, SRCCOPY);
}

// Selects without passing the brush to the tools; the callers do that.
void CBrushList::ChooseAt(CPoint point)
{
    m_list.SelectBrush(HitTest(point));
    MoveFocus();
    Invalidate(FALSE);
}

void CBrushList::OnLButtonDown(UINT, CPoint point)
{
    if (!InRegion(point))
        return;
    ChooseAt(point);
    ApplyBrush(m_list.GetCurrentIndex());
    m_ptPress = point;
    // Capture keeps the moves coming after the pointer leaves the list, which a drag to the page's
    // buttons needs.
    SetCapture();
}

void CBrushList::OnLButtonDblClk(UINT, CPoint point)
{
    if (!InRegion(point))
        return;
    ChooseAt(point);
    // Editing comes first, so the tools receive the brush as edited. No press point is recorded,
    // so moving after a double click starts no drag.
    EditBrush(m_list.GetCurrentIndex());
    ApplyBrush(m_list.GetCurrentIndex());
}

void CBrushList::OnMouseMove(UINT flags, CPoint point)
{
    // An x of -1 means that no press inside the grid is pending.
    if (!(flags & MK_LBUTTON) || m_ptPress.x == -1)
        return;
    // Once past the threshold the drag lasts until the release, even if the pointer returns to
    // where it began.
    if (!m_bDragging
        && (std::abs(point.x - m_ptPress.x) > kDragThreshold || std::abs(point.y - m_ptPress.y) > kDragThreshold))
        m_bDragging = TRUE;
    if (!m_bDragging)
        return;
    SetCursorById(kDragCursor);
    if (m_pPage)
        m_pPage->OnPresetDrag(UM_PRESET_DRAG_OVER, point);
}

void CBrushList::OnLButtonUp(UINT, CPoint point)
{
    if (m_bDragging) {
        // Cleared before the page is called, since a drop may open a dialog and the list must not
        // still be dragging then.
        m_bDragging = FALSE;
        SetCursorById(IDC_ARROW);
        if (m_pPage)
            m_pPage->OnPresetDrag(UM_PRESET_DROP, point);
    }
    ReleaseCapture();
    m_ptPress = CPoint(-1, -1);
}
