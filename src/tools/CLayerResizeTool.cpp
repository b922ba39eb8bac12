/*
 * Resizes or moves a layer through a rectangle that is edited first and applied later.
 * ArmLayerResizeTool stores the frame; each drag computes a new rectangle from the stored one and
 * the whole offset since the press, and the release stores it and updates the document's working
 * copy. Apply then stretches the real layer once, while OnCancel ends the mode without touching
 * it. Handlers ask IsPendingIn first, because the state belongs to one document and is dropped
 * when it no longer fits.
 */
#include "tools/CLayerResizeTool.h"

#include <cstdlib>

#include "app/CMainFrame.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentModes.h"
#include "model/undo/CUndoManager.h"
#include "platform/CDC.h"
#include "platform/Cursors.h"
#include "platform/VirtualKey.h"
#include "tools/IToolView.h"
#include "tools/ToolGeometry.h"

namespace {

constexpr int kUndoLayerResize = 65;
// Compared with "less than", so a grip is hit up to 3 whole image pixels away on each axis.
constexpr int kGripReach = 4;

} // namespace

void CLayerResizeTool::SetCenter(const RECT* rc)
{
    m_ptCentre = POINT{(rc->left + rc->right) / 2, (rc->top + rc->bottom) / 2};
}

// Clears the tool's own state only. The document leaves its resize mode through
// docmodes::EndLayerResize.
void CLayerResizeTool::Reset()
{
    m_bPending = FALSE;
    m_rcLayer = CRect(0, 0, 0, 0);
    m_ptCentre = {0, 0};
    m_szDrag = {0, 0};
    m_nGrip = 0;
    m_nDragMode = DRAG_NONE;
    m_pResizeDoc = nullptr;
    m_band.Forget();
}

// More than a query: asking with a view of another document, or after the document has left its
// resize mode, resets the tool. The stored pointer is compared and not followed, so it may outlive
// its document.
bool CLayerResizeTool::IsPendingIn(IToolView* view)
{
    const CPhotoDoc* doc = view->GetDocument();
    if (m_bPending && (doc != m_pResizeDoc || !doc || !doc->IsLayerResize()))
        Reset();
    return m_bPending;
}

CRect CLayerResizeTool::Normalised() const
{
    CRect r = m_rcLayer;
    r.NormalizeRect();
    return r;
}

// Grips are tested before the inside, so near an edge resizing wins over moving. On a small
// rectangle with overlapping grips the lowest number wins.
int CLayerResizeTool::GripAt(const CRect& r, POINT p)
{
    const std::array<POINT, 8> grips = GripPoints(r);
    for (int i = 0; i < 8; ++i)
        if (std::abs(p.x - grips[size_t(i)].x) < kGripReach && std::abs(p.y - grips[size_t(i)].y) < kGripReach)
            return i + 1;
    return r.PtInRect(p) ? 0 : -1;
}

// Works from the stored rectangle, which stays unchanged during the drag, so d is the total offset
// since the press and not the last step.
CRect CLayerResizeTool::Dragged(SIZE d) const
{
    return DragRectByGrip(m_rcLayer, m_nDragMode == DRAG_MOVE ? 0 : m_nGrip, d);
}

SIZE CLayerResizeTool::DragOffset(const IToolView* view, const POINT* point) const
{
    SIZE d{point->x - s_ptStart.x, point->y - s_ptStart.y};
    const bool corner = m_nGrip == 1 || m_nGrip == 3 || m_nGrip == 5 || m_nGrip == 7;
    const double w = m_rcLayer.right - m_rcLayer.left, h = m_rcLayer.bottom - m_rcLayer.top;
    // In double precision, and not at all for a side of length 0.
    if (m_nDragMode == DRAG_RESIZE && corner && view->IsKeyDown(VK_CONTROL) && w != 0 && h != 0) {
        // Keeps the proportions by deriving the height change from the width change. For a 200 x
        // 100 rectangle and d.cx 40, dy is 20; grips 1 and 5 take it as it is, grips 3 and 7
        // negated, since there one side grows as the other coordinate falls.
        const LONG dy = LONG(d.cx / (w / h));
        d.cy = m_nGrip == 1 || m_nGrip == 5 ? dy : -dy;
    }
    const double zoom = view->GetZoom();
    // Client pixels become image pixels here, after the proportions: at zoom 2 an offset of 40, 20
    // gives 20, 10. Fractions are cut toward zero.
    return SIZE{LONG(d.cx / zoom), LONG(d.cy / zoom)};
}

void CLayerResizeTool::ShowBand(IToolView* view, const CRect& imageRect)
{
    CRect r = imageRect;
    r.NormalizeRect();
    const POINT a = ImageToWindow(view, r.TopLeft()), b = ImageToWindow(view, r.BottomRight());
    const RECT band{a.x, a.y, b.x, b.y};
    m_band.Show(view, &band);
}

void CLayerResizeTool::UpdateCursor(IToolView* view, const POINT* point)
{
    if (!IsPendingIn(view)) {
        view->SetCursorById(IDC_ARROW);
        return;
    }
    POINT at = *point;
    view->ClientToImage(&at, TRUE);
    const int grip = GripAt(Normalised(), at);
    view->SetCursorById(grip < 0 ? IDC_ARROW : grip == 0 ? 142u : GripCursorId(grip));
}

void CLayerResizeTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    s_ptLast = *point;
    m_nDragMode = DRAG_NONE;
    if (IsPendingIn(view)) {
        UpdateCursor(view, point);
        POINT at = *point;
        view->ClientToImage(&at, TRUE);
        int grip = GripAt(Normalised(), at);
        // On an inverted rectangle the grip found on the normalised one is
        // the stored rectangle's opposite.
        if (m_rcLayer.top > m_rcLayer.bottom && grip > 0 && grip != 4 && grip != 8)
            grip = 8 - grip;
        // Runs after the vertical swap, so a rectangle inverted both ways gets both: grip 1
        // becomes 7 and then 5, the opposite corner. Grips 2 and 6 lie on the mirror axis and
        // stay.
        if (m_rcLayer.left > m_rcLayer.right) {
            static constexpr int kMirror[9] = {0, 3, 2, 1, 8, 7, 6, 5, 4};
            grip = grip > 0 ? kMirror[grip] : grip;
        }
        m_nGrip = grip;
        m_nDragMode = grip < 0 ? DRAG_NONE : grip == 0 ? DRAG_MOVE : DRAG_RESIZE;
        view->InvalidateClient(nullptr, FALSE);
    }
    CTool::OnLButtonDown(view, flags, point);
}

void CLayerResizeTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    if (!m_bButtonDown || !view->HasCapture()) {
        UpdateCursor(view, point);
    } else if (m_nDragMode != DRAG_NONE && IsPendingIn(view)) {
        m_szDrag = DragOffset(view, point);
        const CRect band = Dragged(m_szDrag);
        ShowBand(view, band);
    }
    CTool::OnMouseMove(view, flags, point);
}

void CLayerResizeTool::ShowWorkLayer(IToolView* view)
{
    CPhotoDoc* doc = view->GetDocument();
    const CLayer* current = doc->GetCurrentLayer();
    DocumentEdit edit(*doc);
    CLayer& work = edit.ResizeLayer();
    if (m_nDragMode == DRAG_RESIZE && current) {
        view->BeginWaitCursor();
        // Starts again from the real layer at each release, so several resizes in a row do not add
        // up their resampling losses. A plain move skips this and only repositions the copy, which
        // keeps its stretched pixels.
        work.CopyFrom(current, QString());
        work.Stretch(m_rcLayer.left, m_rcLayer.top, m_rcLayer.right, m_rcLayer.bottom);
        view->EndWaitCursor();
    } else {
        work.SetPosition(Normalised().left, Normalised().top);
    }
    doc->GetDisplayCache().Update(doc->GetLayers(), view->GetZoom(), nullptr);
}

void CLayerResizeTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    if (!m_bButtonDown)
        return;
    if (IsPendingIn(view) && m_nDragMode != DRAG_NONE) {
        UpdateCursor(view, point);
        // Computed afresh from the release point, since the last move may have been elsewhere. It
        // needs m_nGrip and m_nDragMode, which are therefore cleared further down.
        m_rcLayer = Dragged(DragOffset(view, point));
        SetCenter(&m_rcLayer);
        ShowWorkLayer(view);
    }
    m_band.Forget();
    view->InvalidateClient(nullptr, FALSE);
    m_nDragMode = DRAG_NONE;
    m_nGrip = 0;
    m_szDrag = {0, 0};
    CTool::OnLButtonUp(view, flags, point);
}

void CLayerResizeTool::Apply(IToolView* view)
{
    if (!IsPendingIn(view))
        return;
    CPhotoDoc* doc = view->GetDocument();
    CUndoManager* undo = view->GetUndoManager();
    const CLayer* current = doc->GetCurrentLayer();
    {
        // The edit closes with this block, before the repaint and the undo record. The stretch
        // precedes EndLayerResize, which is given this tool as host, and the host's
        // RestorePreviousTool clears m_rcLayer.
        DocumentEdit edit(*doc);
        const CRect target = m_rcLayer;
        if (current && current->GetRect() != target)
            edit.CurrentLayer()->Stretch(target.left, target.top, target.right, target.bottom);
        docmodes::EndLayerResize(*doc, this);
        doc->GetDisplayCache().Update(doc->GetLayers(), view->GetZoom(), nullptr);
    }
    view->InvalidateClient(nullptr, FALSE);
    // An empty layer at the origin was left as it was.
    if (undo && current && current->GetRect() != CRect(0, 0, 0, 0))
        undo->RecordAction(kUndoLayerResize);
    doc->SetModifiedFlag(TRUE);
}

void CLayerResizeTool::OnLButtonDblClk(IToolView* view, UINT, POINT* point)
{
    if (!IsPendingIn(view))
        return;
    POINT at = *point;
    view->ClientToImage(&at, TRUE);
    if (Normalised().PtInRect(at))
        Apply(view);
}

void CLayerResizeTool::OnCommit(IToolView* view)
{
    Apply(view);
}

void CLayerResizeTool::OnCancel(IToolView* view)
{
    if (!IsPendingIn(view))
        return;
    docmodes::EndLayerResize(*view->GetDocument(), this);
    view->InvalidateClient(nullptr, FALSE);
}

void CLayerResizeTool::OnStartPendingEdit(IToolView* view)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // Set before the mode begins because ArmLayerResizeTool receives just a rectangle: a pending
    // check made meanwhile would otherwise see a foreign document and reset the tool. A refused
    // start clears it again.
    m_pResizeDoc = doc;
    if (!docmodes::BeginLayerResize(*doc, this))
        m_pResizeDoc = nullptr;
    view->InvalidateClient(nullptr, FALSE);
}

void CLayerResizeTool::ArmLayerResizeTool(const RECT& frame)
{
    if (m_pMainFrame)
        m_pMainFrame->SwitchToLayerResizeTool();
    // Filled in after the tool switch, with m_bPending last, when the rectangle and its centre are
    // both valid.
    m_rcLayer = CRect(frame);
    SetCenter(&m_rcLayer);
    m_bPending = TRUE;
}

void CLayerResizeTool::RestorePreviousTool()
{
    Reset();
    if (m_pMainFrame)
        m_pMainFrame->RestorePreviousTool();
}

void CLayerResizeTool::DrawOverlay(CDC* dc, IToolView* view)
{
    if (!IsPendingIn(view))
        return;
    const POINT a = ImageToWindow(view, m_rcLayer.TopLeft()), b = ImageToWindow(view, m_rcLayer.BottomRight());
    CRect outline(a.x, a.y, b.x, b.y);
    outline.NormalizeRect();
    std::array<POINT, 9> marks{};
    const std::array<POINT, 8> grips = GripPoints(Normalised());
    std::copy(grips.begin(), grips.end(), marks.begin());
    // The ninth mark is the centre; it is in image coordinates like the grips, so the loop below
    // converts all nine alike.
    marks[8] = m_ptCentre;
    for (POINT& p : marks)
        p = ImageToWindow(view, p);
    DrawGripFrame(dc, outline, marks);
}
