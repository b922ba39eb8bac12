// The view's input: every mouse, key, cursor, focus and timer message goes
// to the current tool after the check whether that tool may act on the
// current layer; the view itself handles the temporary tools, the arrow
// nudge of the selection, Delete, the status readout and the ants timer.

#include <algorithm>
#include <iterator>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/formats/ColorModes.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/VirtualKey.h"
#include "platform/widgets/MouseLeaveTracking.h"
#include "view/CPhotoView.h"
#include "view/IViewTool.h"
#include "view/IViewToolHost.h"

namespace {

// Hands input to the current tool and keeps track of which tool that is. Mouse presses, releases
// and moves first pass CanToolActOnLayer, and points get the scroll position added before a tool
// sees them. Holding Ctrl can put a temporary tool in place of the selected one; ResyncTool or the
// key's release puts the selected one back. The focus also matters: gaining it starts the timer of
// the selection outline, and losing it closes an open brush stroke as the button's release would
// have done.
bool OneOf(int index, std::initializer_list<int> tools)
{
    return std::find(tools.begin(), tools.end(), index) != tools.end();
}

bool IsStrokeTool(int index)
{
    return OneOf(index, {2, 3, 4, 5, 6, 7, 8, 9, 11});
}

bool KeyDown(int vk)
{
    // The high bit of the key state means pressed, which makes the value negative.
    return CWnd::GetKeyState(vk) < 0;
}

} // namespace

namespace photoview {

int ToolCursorId(int toolIndex, BOOL handButtonDown, int mode)
{
    static const std::pair<int, int> kTable[] = {
        {0, 0},    {12, 0},   {1, 303},  {2, 295},  {3, 309},  {4, 280},  {5, 277},  {6, 277},
        {8, 277},  {9, 277},  {7, 308},  {10, 281}, {11, 306}, {13, 304}, {14, 305}, {15, 278},
        {16, 250}, {18, 279},
    };
    // The hand has two cursors: 252 while its button is down in a press or move message (mode 1 or
    // 2), and 253 otherwise.
    if (toolIndex == VIEW_TOOL_HAND)
        return handButtonDown && (mode & 3) ? 252 : 253;
    for (const auto& [index, id] : kTable)
        if (index == toolIndex)
            return id;
    // Tells UpdateToolCursor to set no cursor; an id of 0 from the table, in contrast, is passed
    // on to the tool.
    return -1;
}

} // namespace photoview

IViewTool* CPhotoView::CurrentTool() const
{
    return m_pHost ? m_pHost->GetCurrentTool() : nullptr;
}

int CPhotoView::CurrentToolIndex() const
{
    // -1 is in none of the tool lists here, so OneOf is false for it.
    return m_pHost ? m_pHost->GetCurrentToolIndex() : -1;
}

CPoint CPhotoView::Scrolled(CPoint point) const
{
    AddScrollOffset(&point);
    return point;
}

BOOL CPhotoView::CanToolActOnLayer() const
{
    const int t = CurrentToolIndex();
    // The checks run from the document to the layer: colour mode, then channel mode, then the
    // current layer. The first that decides ends the search, so a layer's kind or visibility has
    // no say in channel mode.
    if (IsIndexedColorMode(m_pDoc->GetColorMode()) && OneOf(t, {5, 6, 7, 8, 9, 14, 16}))
        return FALSE;
    const CMaskLayer& channel = m_pDoc->GetMaskChannel();
    if (channel.IsChannelMode()) {
        if (!channel.IsInUse())
            return OneOf(t, {1, 19});
        if (OneOf(t, {1, 10, 16, 19}))
            return TRUE;
        IViewTool* select = m_pHost ? m_pHost->GetTool(VIEW_TOOL_SELECT) : nullptr;
        // In channel mode, Alt or Ctrl noted by the select tool shuts out the second group of
        // tools, whichever of them is current.
        const bool modifiers = select && (select->Flags().alt || select->Flags().ctrl);
        return OneOf(t, {0, 2, 4, 11, 13, 18}) && !modifiers;
    }
    const CLayer* layer = m_pDoc->GetCurrentLayer();
    // Without a current layer only the tools that never touch one may act.
    if (!layer || !layer->IsVisible())
        return OneOf(t, {1, 17});
    // A layer with another fill kind accepts every tool that the colour mode allows, so the text
    // and empty-layer checks below concern transparent layers alone.
    if (layer->GetFillKind() != FILL_TRANSPARENT)
        return TRUE;
    const int kind = CPhotoDoc::GetLayerKind(layer);
    if (kind == LAYER_KIND_TEXT || kind == LAYER_KIND_3DTEXT)
        return OneOf(t, {0, 1, 10, 12, 13, 14, 15, 17});
    // A layer without area has no pixels yet; only these five tools are refused on it.
    if (layer->GetWidth() == 0 || layer->GetHeight() == 0)
        return !OneOf(t, {5, 6, 7, 8, 9});
    return TRUE;
}

void CPhotoView::ResyncTool(bool keepMove)
{
    // While Ctrl is held the temporary tool has to stay, and a layer resize must not lose its tool
    // either.
    if (!m_pHost || m_pDoc->IsLayerResize() || KeyDown(VK_CONTROL))
        return;
    const int current = m_pHost->GetCurrentToolIndex();
    // Mouse moves pass true, so a move tool that is current without being the selected one
    // survives them; a button release passes false and ends it.
    if (keepMove && current == VIEW_TOOL_MOVE)
        return;
    if (current != m_pHost->GetSelectedToolIndex())
        m_pHost->StoreCurrentToolIndex(m_pHost->GetSelectedToolIndex());
}

void CPhotoView::OnLButtonDown(UINT flags, CPoint point)
{
    CPoint p = Scrolled(point);
    IViewTool* tool = CurrentTool();
    if (!tool || !CanToolActOnLayer()) {
        ShowNoEntryCursor();
        return;
    }
    // The tool gets a point that includes the scroll position but is still in zoomed pixels; the
    // zoom and centring offset have not been taken out.
    tool->OnLButtonDown(this, flags, &p);
}

void CPhotoView::OnLButtonUp(UINT flags, CPoint point)
{
    CPoint p = Scrolled(point);
    IViewTool* tool = CurrentTool();
    if (!tool || !CanToolActOnLayer()) {
        ShowNoEntryCursor();
        return;
    }
    // The tool that received the press must also see the release, so the switch back comes after
    // it.
    tool->OnLButtonUp(this, flags, &p);
    ResyncTool(false);
}

void CPhotoView::OnLButtonDblClk(UINT flags, CPoint point)
{
    CPoint p = Scrolled(point);
    if (IViewTool* tool = CurrentTool())
        tool->OnLButtonDblClk(this, flags, &p);
}

void CPhotoView::ClientToDocPoint(POINT* out, CPoint point) const
{
    AddScrollOffset(&point);
    ClientToImage(&point, TRUE);
    const bool inside = point.x <= m_pDoc->GetWidth() && point.y <= m_pDoc->GetHeight();
    *out = inside ? point : CPoint(-1, -1);
}

void CPhotoView::OnMouseMove(UINT flags, CPoint point)
{
    // Set before the check below, since UpdateToolCursor leaves the cursor alone while this is
    // false.
    m_bPointerInside = TRUE;
    CPoint p = Scrolled(point);
    if (!CanToolActOnLayer()) {
        ShowNoEntryCursor();
        return;
    }
    POINT q;
    // The status bar gets image coordinates from the unscrolled point, because this call adds the
    // scroll position itself; passing p would add it twice.
    ClientToDocPoint(&q, point);
    int r = 0, g = 0, b = 0, coverage = 0;
    const BOOL valid = m_pDoc->GetDisplayCache().GetPixel(q.x, q.y, &r, &g, &b, &coverage);
    // Red sits in the lowest byte: red 255 with green 128 and blue 0 gives 255 + 32768 = 33023.
    if (m_pHost)
        m_pHost->UpdateStatusBar(m_pDoc, q.x, q.y, COLORREF(r | g << 8 | b << 16), coverage, valid);
    ResyncTool(true);
    // The re-sync may have changed the tool.
    IViewTool* tool = CurrentTool();
    if (!tool)
        return;
    tool->OnMouseMove(this, flags, &p);
    // With the mouse captured, moves keep arriving from outside the client, so the crossing is
    // detected here. The flag makes the tool hear of it once per crossing and not on each move
    // outside. The test uses the unscrolled point, as the client rectangle has no scroll in it.
    if (GetCapture() == this) {
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point)) {
            m_bCapturedInside = TRUE;
        } else if (m_bCapturedInside) {
            tool->OnMouseLeaveClient(this);
            m_bCapturedInside = FALSE;
        }
    }
    TrackMouseLeave(this);
}

void CPhotoView::OnRButtonDown(UINT flags, CPoint point)
{
    CPoint p = Scrolled(point);
    if (IViewTool* tool = CurrentTool())
        tool->OnRButtonDown(this, flags, &p);
}

void CPhotoView::OnRButtonUp(UINT flags, CPoint point)
{
    CWnd::OnRButtonUp(flags, Scrolled(point));
}

void CPhotoView::leaveEvent(QEvent* event)
{
    CWnd::leaveEvent(event);
    OnMouseLeave();
}

void CPhotoView::OnMouseLeave()
{
    m_bPointerInside = FALSE;
    if (IViewTool* tool = CurrentTool())
        tool->OnMouseLeaveClient(this);
}

BOOL CPhotoView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    (void)hitTest;
    const int t = CurrentToolIndex();
    // The crop and layer-resize tools set their own cursors.
    if (wnd == this && (t == VIEW_TOOL_CROP || t == VIEW_TOOL_LAYER_RESIZE))
        return TRUE;
    // The mode is 2 for a move, 1 for a left press and 0 for anything else; key handlers also pass
    // 0.
    UpdateToolCursor(message == WM_MOUSEMOVE ? 2 : message == WM_LBUTTONDOWN ? 1 : 0);
    return TRUE;
}

void CPhotoView::UpdateToolCursor(int mode)
{
    IViewTool* tool = CurrentTool();
    if (!tool || !CanToolActOnLayer()) {
        ShowNoEntryCursor();
        return;
    }
    if (!m_bPointerInside)
        return;
    const int t = CurrentToolIndex();
    if (t == VIEW_TOOL_STAMP) {
        SetCursorById(kStampCursor);
        return;
    }
    const int id = photoview::ToolCursorId(t, tool->Flags().buttonDown, mode);
    if (id >= 0)
        tool->OnSetCursor(this, mode, UINT(id));
}

void CPhotoView::NudgeSelection(int dx, int dy)
{
    DocumentEdit edit(*m_pDoc);
    // Floating pixels and the region shift by the same amount, so the outline stays on the pixels
    // it belongs to.
    if (m_pDoc->IsFloating())
        edit.FloatingLayer().Offset(dx, dy);
    edit.Region().Offset(dx, dy);
    edit.RenderAfter(this);
}

void CPhotoView::OnKeyDown(UINT nChar, UINT repeatCount, UINT flags)
{
    IViewTool* tool = CurrentTool();
    const bool modal = m_pDoc->IsCropMode() || m_pDoc->IsLayerResize();
    // During a crop or layer resize only Enter and Escape reach the tool; other keys must not
    // switch tools or nudge the selection.
    if (tool && modal && (nChar == VK_RETURN || nChar == VK_ESCAPE))
        tool->OnKeyDown(this, nChar, repeatCount, flags);
    if (tool && !modal) {
        tool->OnKeyDown(this, nChar, repeatCount, flags);
        // Read after the tool has handled the key, which may have changed the current tool.
        const int t = CurrentToolIndex();
        if (nChar == VK_CONTROL) {
            // For these three tools Ctrl is a modifier of their own. The hand turns into the zoom
            // tool instead, and the others into the move tool, unless a button is down and a drag
            // would change tools halfway.
            if (t == VIEW_TOOL_MOVE || t == VIEW_TOOL_CROP || t == VIEW_TOOL_LAYER_RESIZE) {
                tool->Flags().ctrl = TRUE;
            } else if (t == VIEW_TOOL_HAND) {
                m_pHost->StoreCurrentToolIndex(VIEW_TOOL_ZOOM);
                tool->Flags().ctrl = FALSE;
            } else if (!(t == VIEW_TOOL_ZOOM && m_pHost->GetSelectedToolIndex() == VIEW_TOOL_HAND) &&
                       !tool->Flags().buttonDown) {
                m_pHost->StoreCurrentToolIndex(VIEW_TOOL_MOVE);
                // The temporary move tool starts with the flag clear, whatever an earlier use left
                // in it.
                if (IViewTool* move = m_pHost->GetTool(VIEW_TOOL_MOVE))
                    move->Flags().ctrl = FALSE;
            }
        }
        static const std::pair<UINT, CPoint> kArrows[] = {
            {VK_LEFT, {-1, 0}}, {VK_UP, {0, -1}}, {VK_RIGHT, {1, 0}}, {VK_DOWN, {0, 1}}};
        // Each key message moves the selection by one image pixel, so a held arrow key keeps it
        // going through its repeats.
        for (const auto& [key, d] : kArrows)
            if (nChar == key && m_pDoc->HasSelection())
                NudgeSelection(d.x, d.y);
    }
    UpdateToolCursor(0);
}

void CPhotoView::OnKeyUp(UINT nChar, UINT repeatCount, UINT flags)
{
    IViewTool* tool = CurrentTool();
    if (!tool || m_pDoc->IsCropMode() || m_pDoc->IsLayerResize())
        return;
    tool->OnKeyUp(this, nChar, repeatCount, flags);
    const bool arrow = nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN;
    if (nChar == VK_CONTROL) {
        // The end of the temporary move or zoom tool.
        if (!tool->Flags().buttonDown && m_pHost->GetCurrentToolIndex() != m_pHost->GetSelectedToolIndex())
            m_pHost->StoreCurrentToolIndex(m_pHost->GetSelectedToolIndex());
        tool->Flags().ctrl = FALSE;
    } else if (arrow && m_pDoc->HasSelection()) {
        DocumentEdit edit(*m_pDoc);
        // Left to the key's release, so a held arrow causes many nudges but only one outline
        // update and one recorded action.
        edit.Region().UpdateOutline();
        // Successive nudges merge into one step.
        m_undo->RecordAction(UNDO_MOVE_REGION);
    } else if (nChar == VK_DELETE) {
        DeleteSelection(KeyDown(VK_CONTROL), KeyDown(VK_MENU));
    }
    UpdateToolCursor(0);
}

void CPhotoView::OnSysKeyDown(UINT nChar, UINT repeatCount, UINT flags)
{
    IViewTool* tool = CurrentTool();
    // Some keys, such as F10, arrive as system keys without Alt; those are not passed to the tool.
    if (tool && (flags & KF_ALTDOWN)) {
        tool->OnKeyDown(this, nChar, repeatCount, flags);
        UpdateToolCursor(0);
    }
}

void CPhotoView::OnSysKeyUp(UINT nChar, UINT repeatCount, UINT flags)
{
    IViewTool* tool = CurrentTool();
    if (!tool || !(flags & ~KF_ALTDOWN))
        return;
    // Alt+Delete fills the selection with the foreground colour.
    if (nChar == VK_DELETE)
        DeleteSelection(KeyDown(VK_CONTROL), KeyDown(VK_MENU));
    tool->OnKeyUp(this, nChar, repeatCount, flags);
    UpdateToolCursor(0);
}

void CPhotoView::OnSetFocus(CWnd* oldWnd)
{
    (void)oldWnd;
    SetTimer(kAntsTimerId, kAntsPeriodMs);
}

void CPhotoView::OnTimer(std::uintptr_t id)
{
    if (id != kAntsTimerId)
        return;
    // The mask keeps the phase within 0 to 7 and wraps it: 0 - 1 becomes 7, so eight ticks make
    // one full cycle.
    m_nOutlinePhase = (m_nOutlinePhase - 1) & 7;
    DrawSelectionOutline();
}

void CPhotoView::EndStrokeOnFocusLoss(IViewTool* tool)
{
    // The history's snapshot of the step before may still be copying the layer.
    DocumentEdit edit(*m_pDoc);
    CToolLayer& stroke = edit.ToolLayer();
    stroke.EndStroke();
    const CRect rect = tool->GetStrokeRect();
    stroke.SetStrokeRect(rect);
    // The stroke has to be committed before its layer leaves the list, and the display is updated
    // from the list only after both.
    m_pDoc->CommitToolLayer(&rect);
    m_pDoc->RemoveToolLayer();
    m_pDoc->GetDisplayCache().Update(m_pDoc->GetLayers(), m_dZoom, &rect);
    // Erasing can leave empty borders, so the layer is trimmed to what remains; in channel mode
    // there is no layer to trim, as the stroke went elsewhere.
    if (stroke.GetBlendMode() == kEraserToolId && !m_pDoc->GetMaskChannel().IsChannelMode() && m_pDoc->GetCurrentLayer()) {
        RegionHost::WaitCursor wait(this);
        edit.CurrentLayer()->TrimToContent(rect, CRect(0, 0, m_pDoc->GetWidth(), m_pDoc->GetHeight()));
    }
    // The same test as the button-up: a stroke that painted anything is a step.
    if (!rect.IsRectEmpty()) {
        m_undo->RecordAction(UNDO_BRUSH);
        m_pDoc->SetModifiedFlag(TRUE);
    }
    // The release may never reach this view now, so the button state and the capture are cleared
    // here.
    tool->Flags().buttonDown = FALSE;
    ReleaseCapture();
}

void CPhotoView::OnKillFocus(CWnd* newWnd)
{
    (void)newWnd;
    IViewTool* tool = CurrentTool();
    const CLayerList& layers = m_pDoc->GetLayers();
    // The tool layer is in the list only while a stroke is open, since RemoveToolLayer takes it
    // out at the end.
    const bool stroking = std::find(layers.begin(), layers.end(), &m_pDoc->GetToolLayer()) != layers.end();
    if (tool && stroking && tool->Flags().buttonDown) {
        // The clone stamp keeps its stroke open and the ants running.
        if (!IsStrokeTool(CurrentToolIndex()))
            return;
        EndStrokeOnFocusLoss(tool);
    }
    KillTimer(kAntsTimerId);
}
