/*
 * Keeps a crop frame as eight handles in image coordinates, together with its rotation centre and
 * total angle. With no frame, a drag shows a rubber band and the release builds the frame and puts
 * the document in crop mode. With a frame, the press picks a drag mode by hit test, each move
 * draws a preview computed from the unchanged handles, and only the release alters them. Apply
 * hands the frame to the document's crop, while cancelling just drops it. Methods that need the
 * frame ask HasFrameIn first, since that call also discards a stale one.
 */
#include "tools/CCropTool.h"

#include <QPolygon>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentGeometry.h"
#include "model/layers/Geometry.h"
#include "model/undo/CUndoManager.h"
#include "platform/CDC.h"
#include "platform/VirtualKey.h"
#include "tools/IToolView.h"
#include "tools/ToolGeometry.h"

namespace {

constexpr int kUndoDeselect = 36;
// The comparison is strict, so a handle is hit up to 9 pixels away on each axis.
constexpr int kHandleReach = 10;  // client pixels each way
constexpr int kPivotReach = 6;
constexpr int kHandleSquare = 6;
constexpr int kPivotSnap = 5;

// The handles run round the frame, with corners at even indices and side midpoints at odd ones, so
// joining them in index order gives the closed outline.
QPolygon PolygonOf(const cropframe::Handles& h)
{
    QPolygon polygon;
    for (const POINT& p : h)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

// Inverts the pixels, so drawing the same square a second time restores them. DragEdit relies on
// this to erase the pivot's preview.
void InvertSquare(CDC* dc, POINT centre)
{
    dc->PatBlt(centre.x - kHandleSquare / 2, centre.y - kHandleSquare / 2, kHandleSquare, kHandleSquare, DSTINVERT);
}

// The closed outline through points (window pixels) in the DC's mix.
void Outline(CDC* dc, const POINT* points, int count)
{
    // Room for eight handles plus the first point repeated to close the line, so count must be
    // from 1 to 8.
    std::array<POINT, 9> closed{};
    for (int i = 0; i < count; ++i)
        closed[size_t(i)] = points[i];
    closed[size_t(count)] = points[0];
    dc->Polyline(closed.data(), count + 1);
}

} // namespace

// Returns to the state without a frame. The band is forgotten, not erased, and the document's crop
// mode is left alone, so callers must end that mode and repaint where needed.
void CCropTool::Reset()
{
    m_ptPivot = {0, 0};
    m_szDrag = {0, 0};
    m_nHit = CROP_HIT_OUTSIDE;
    m_bArmed = FALSE;
    m_bPivotAtCentre = TRUE;
    m_dDragAngle = 0.0;
    m_dAngle = 0.0;
    m_nDragMode = DRAG_NONE;
    m_aHandles = {};
    m_pFrameDoc = nullptr;
    m_band.Forget();
    m_bPreviewShown = false;
}

// More than a query: it resets the tool when the view shows another document or crop mode has
// ended. Call it before reading the handles.
bool CCropTool::HasFrameIn(IToolView* view)
{
    const CPhotoDoc* doc = view->GetDocument();
    // The document's crop mode ends without the tool (another view activated):
    // the frame ends with it.
    if (m_bArmed && (doc != m_pFrameDoc || !doc || !doc->IsCropMode()))
        Reset();
    return m_bArmed;
}

bool CCropTool::IsCropArmed() const
{
    return m_bArmed && m_pFrameDoc && m_pFrameDoc->IsCropMode();
}

// Also sets the flag that makes the pivot follow the centre through later moves and resizes.
void CCropTool::Recentre()
{
    m_ptPivot = cropframe::Centre(m_aHandles);
    m_bPivotAtCentre = TRUE;
}

// Compares in client pixels, so the reach is the same at every zoom. Handles come first and
// therefore also catch presses just outside the outline; where two overlap, the lower index wins.
// The pivot is tested only for points inside the frame.
int CCropTool::HitTest(const IToolView* view, POINT point) const
{
    for (int i = 0; i < 8; ++i) {
        POINT h = m_aHandles[size_t(i)];
        view->ImageToClient(&h);
        if (std::abs(point.x - h.x) < kHandleReach && std::abs(point.y - h.y) < kHandleReach)
            return i + 1;
    }
    cropframe::Handles client = m_aHandles;
    for (POINT& p : client)
        view->ImageToClient(&p);
    if (!PolygonOf(client).containsPoint(QPoint(point.x, point.y), Qt::OddEvenFill))
        return CROP_HIT_OUTSIDE;
    POINT pivot = m_ptPivot;
    view->ImageToClient(&pivot);
    const bool onPivot = std::abs(point.x - pivot.x) < kPivotReach && std::abs(point.y - pivot.y) < kPivotReach;
    return onPivot ? CROP_HIT_PIVOT : CROP_HIT_INSIDE;
}

void CCropTool::UpdateCursor(IToolView* view, int x, int y)
{
    if (!HasFrameIn(view)) {
        view->SetCursorById(CROP_CURSOR_NO_FRAME);
        return;
    }
    // Indexed by handle, and opposite handles share a cursor. Hit 3 is handle 2, a corner, and
    // shows the rising one.
    static constexpr UINT kHandleCursors[8] = {CROP_CURSOR_FALLING,   CROP_CURSOR_TOP_BOTTOM, CROP_CURSOR_RISING,
                                               CROP_CURSOR_LEFT_RIGHT, CROP_CURSOR_FALLING,    CROP_CURSOR_TOP_BOTTOM,
                                               CROP_CURSOR_RISING,    CROP_CURSOR_LEFT_RIGHT};
    const int hit = HitTest(view, POINT{x, y});
    const UINT id = hit == CROP_HIT_OUTSIDE ? CROP_CURSOR_ROTATE
                    : hit == CROP_HIT_INSIDE ? CROP_CURSOR_INSIDE
                    : hit == CROP_HIT_PIVOT  ? CROP_CURSOR_PIVOT
                                             : kHandleCursors[hit - 1];
    view->SetCursorById(id);
}

// Clears the selection as an undo step of its own. The result is false only for a floating
// selection, and then the press must start no drag.
bool CCropTool::ClearSelectionAtPress(IToolView* view)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc->HasSelection())
        return true;
    // Read before the region layer is dropped, because the return value depends on it afterwards.
    const bool floating = doc->IsFloating();
    {
        DocumentEdit edit(*doc);
        if (floating) {
            doc->DropRegionLayer(TRUE);
            view->KillViewTimer(kOutlineTimerId);
        }
        doc->ClearSelection();
    }
    if (CUndoManager* undo = view->GetUndoManager())
        undo->RecordAction(kUndoDeselect);
    view->InvalidateClient(nullptr, FALSE);
    return !floating;
}

void CCropTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    s_ptLast = *point;
    const bool armed = HasFrameIn(view);
    // Must be read before the selection is cleared. It keeps a press that removed a selection from
    // also grabbing the existing frame.
    const bool hadSelection = view->GetDocument()->HasSelection();
    if (!ClearSelectionAtPress(view))
        return;
    // Stays DRAG_NONE unless a frame is grabbed. Without a frame the drag then pulls out a new
    // one; with a frame it changes nothing.
    m_nDragMode = DRAG_NONE;
    if (armed && !hadSelection) {
        m_nHit = HitTest(view, *point);
        m_nDragMode = m_nHit == CROP_HIT_OUTSIDE ? DRAG_ROTATE
                      : m_nHit == CROP_HIT_INSIDE ? DRAG_MOVE
                      : m_nHit == CROP_HIT_PIVOT  ? DRAG_PIVOT
                                                  : DRAG_RESIZE;
    }
    CTool::OnLButtonDown(view, flags, point);
}

// The corners go to image coordinates and back, so the band falls on whole image pixels, as the
// finished frame will. The scroll offset is taken off last for drawing.
RECT CCropTool::BandAt(const IToolView* view, const POINT* point, bool shift, bool alt) const
{
    RECT r = ConstrainDragRect(view, RECT{s_ptStart.x, s_ptStart.y, point->x, point->y}, shift, alt);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    for (POINT* p : {&a, &b}) {
        view->ClientToImage(p, FALSE);
        view->ImageToClient(p);
        view->SubtractScrollOffset(p);
    }
    return RECT{a.x, a.y, b.x, b.y};
}

void CCropTool::DragOut(IToolView* view, const POINT* point)
{
    const RECT band = BandAt(view, point, view->IsKeyDown(VK_SHIFT), view->IsKeyDown(VK_MENU));
    m_band.Show(view, &band);
}

// Turns the mouse travel since the press into image pixels, cutting fractions toward zero: 7
// client pixels at zoom 2 give 3, and -7 give -3. Ctrl constrains a resize only.
SIZE CCropTool::DragOffset(const IToolView* view, const POINT* point) const
{
    const double zoom = view->GetZoom();
    const SIZE d{LONG((point->x - s_ptStart.x) / zoom), LONG((point->y - s_ptStart.y) / zoom)};
    if (m_nDragMode == DRAG_RESIZE && view->IsKeyDown(VK_CONTROL))
        return cropframe::KeepProportions(m_aHandles, m_nHit - 1, d);
    return d;
}

// Starts from the stored handles at each call and applies the whole drag since the press, so
// rounding does not build up from one mouse move to the next.
cropframe::Handles CCropTool::Preview(const IToolView* view, const POINT* point) const
{
    cropframe::Handles h = m_aHandles;
    const SIZE d = DragOffset(view, point);
    if (m_nDragMode == DRAG_MOVE) {
        cropframe::Shift(h, d);
    } else if (m_nDragMode == DRAG_RESIZE) {
        cropframe::ResizeCorners(h, m_nHit - 1, d, m_dAngle);
    } else if (m_nDragMode == DRAG_ROTATE) {
        POINT a = s_ptStart, b = *point;
        view->ClientToImage(&a, TRUE);
        view->ClientToImage(&b, TRUE);
        cropframe::RotateCorners(h, m_ptPivot, AngleAtVertex(a.x, a.y, m_ptPivot.x, m_ptPivot.y, b.x, b.y));
    } else {
        // The pivot's preview: its square shifted, kept in handle 0.
        h[0] = POINT{m_ptPivot.x + d.cx, m_ptPivot.y + d.cy};
    }
    return h;
}

void CCropTool::DrawPreview(IToolView* view)
{
    CDC* dc = view->GetClientDC();
    if (!dc)
        return;
    if (m_nDragMode == DRAG_PIVOT) {
        InvertSquare(dc, ImageToWindow(view, m_preview[0]));
    } else {
        CPen pen;
        pen.CreatePen(PS_DOT, 1, RGB(0, 0, 255));
        CPen* oldPen = dc->SelectObject(&pen);
        // This mix undoes itself: drawing the same lines again brings back the pixels below.
        const int oldRop = dc->SetROP2(R2_NOTXORPEN);
        const POINT corners[4] = {ImageToWindow(view, m_preview[0]), ImageToWindow(view, m_preview[2]),
                                  ImageToWindow(view, m_preview[4]), ImageToWindow(view, m_preview[6])};
        Outline(dc, corners, 4);
        dc->SetROP2(oldRop);
        // The old pen goes back before the local one is destroyed, since GDI must not delete a
        // selected pen.
        dc->SelectObject(oldPen);
    }
    view->ReleaseClientDC(dc);
}

void CCropTool::DragEdit(IToolView* view, const POINT* point)
{
    if (m_nDragMode == DRAG_NONE)
        return;
    // Erases the last preview by drawing it again, which works only while m_preview still holds
    // the old points.
    if (m_bPreviewShown)
        DrawPreview(view);
    m_preview = Preview(view, point);
    m_bPreviewShown = true;
    DrawPreview(view);
}

void CCropTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    if (m_bButtonDown && view->HasCapture()) {
        HasFrameIn(view) ? DragEdit(view, point) : DragOut(view, point);
    } else {
        POINT at = *point;
        UpdateCursor(view, at.x, at.y);
    }
    CTool::OnMouseMove(view, flags, point);
}

// The release point goes through the same constraint as the band. Normalising makes the drag
// direction irrelevant: from (80,60) to (20,10) gives (20,10)-(80,60). The angle is not set here
// because Reset left it at 0.
void CCropTool::EndDragOut(IToolView* view, const POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    const RECT band = ConstrainDragRect(view, RECT{s_ptStart.x, s_ptStart.y, point->x, point->y},
                                        view->IsKeyDown(VK_SHIFT), view->IsKeyDown(VK_MENU));
    POINT a{band.left, band.top}, b{band.right, band.bottom};
    view->ClientToImage(&a, TRUE);
    view->ClientToImage(&b, TRUE);
    CRect r(a.x, a.y, b.x, b.y);
    r.NormalizeRect();
    m_aHandles = cropframe::Build(r);
    Recentre();
    m_bArmed = TRUE;
    // HasFrameIn accepts the frame only if it is armed, belongs to this document and crop mode is
    // on, so all three are set here.
    m_pFrameDoc = doc;
    DocumentEdit(*doc).SetCropMode(TRUE);
}

// Applies the finished drag to the stored frame. Moving the frame or its pivot returns early, as
// the shape is unchanged; resizing and turning go on to put the corners in order and recompute the
// midpoints.
void CCropTool::EndDragEdit(IToolView* view, const POINT* point)
{
    const SIZE d = DragOffset(view, point);
    switch (m_nDragMode) {
    case DRAG_MOVE:
        cropframe::Shift(m_aHandles, d);
        if (m_bPivotAtCentre)
            Recentre();
        return;
    case DRAG_RESIZE:
        cropframe::ResizeCorners(m_aHandles, m_nHit - 1, d, m_dAngle);
        if (m_bPivotAtCentre)
            Recentre();
        break;
    case DRAG_ROTATE: {
        POINT a = s_ptStart, b = *point;
        view->ClientToImage(&a, TRUE);
        view->ClientToImage(&b, TRUE);
        m_dDragAngle = AngleAtVertex(a.x, a.y, m_ptPivot.x, m_ptPivot.y, b.x, b.y);
        // The total angle is kept for the crop, while the handles turn only by this drag's part,
        // as they already carry the earlier turns. A frame at 30 degrees dragged by 20 is rotated
        // by 20 and stored as 50.
        m_dAngle = cropframe::NormaliseAngle(m_dAngle + m_dDragAngle);
        cropframe::RotateCorners(m_aHandles, m_ptPivot, m_dDragAngle);
        break;
    }
    case DRAG_PIVOT: {
        m_ptPivot = POINT{m_ptPivot.x + d.cx, m_ptPivot.y + d.cy};
        const POINT c = cropframe::Centre(m_aHandles);
        // The range is half open: with the centre at x = 100, a pivot from 95 to 104 snaps back
        // and 105 does not. A pivot that does not snap stops following the frame.
        const bool near = m_ptPivot.x >= c.x - kPivotSnap && m_ptPivot.x < c.x + kPivotSnap &&
                          m_ptPivot.y >= c.y - kPivotSnap && m_ptPivot.y < c.y + kPivotSnap;
        near ? Recentre() : void(m_bPivotAtCentre = FALSE);
        return;
    }
    default:
        // The press only removed the selection: the frame stays as it was.
        return;
    }
    // The midpoints depend on the corners, so the corners are sorted first.
    cropframe::SortCorners(m_aHandles, m_dAngle);
    cropframe::Midpoints(m_aHandles);
}

void CCropTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    // The release after a double click has no press of its own.
    if (!m_bButtonDown)
        return;
    const bool armed = HasFrameIn(view);
    // A click that did not move makes no frame. It takes down any band and returns the tool to its
    // starting state.
    if (!armed && point->x == s_ptStart.x && point->y == s_ptStart.y) {
        m_band.Show(view, nullptr);
        Reset();
        CTool::OnLButtonUp(view, flags, point);
        return;
    }
    UpdateCursor(view, point->x, point->y);
    armed ? EndDragEdit(view, point) : EndDragOut(view, point);
    // The feedback is only marked as gone here; the repaint of the whole client area removes it
    // from the screen.
    m_band.Forget();
    m_bPreviewShown = false;
    view->InvalidateClient(nullptr, FALSE);
    m_dDragAngle = 0.0;
    m_nDragMode = DRAG_NONE;
    m_nHit = CROP_HIT_OUTSIDE;
    m_szDrag = {0, 0};
    CTool::OnLButtonUp(view, flags, point);
}

void CCropTool::OnLButtonDblClk(IToolView* view, UINT, POINT* point)
{
    if (!HasFrameIn(view))
        return;
    POINT at = *point;
    // The stored handles are in image coordinates, so the click is converted to match them.
    view->ClientToImage(&at, TRUE);
    if (PolygonOf(m_aHandles).containsPoint(QPoint(at.x, at.y), Qt::OddEvenFill))
        Apply(view);
}

// Shift and Alt change the constraint of the frame being dragged out.
void CCropTool::FollowModifier(IToolView* view, UINT key)
{
    if ((key == VK_SHIFT || key == VK_MENU) && m_bButtonDown && m_band.IsShown() && !m_bArmed) {
        // A key event carries no position, so the band is rebuilt at the last recorded mouse
        // point.
        const RECT band = BandAt(view, &s_ptLast, m_bShift, m_bAlt);
        m_band.Show(view, &band);
    }
}

void CCropTool::OnKeyDown(IToolView* view, UINT key, UINT repeat, UINT flags)
{
    // The base handler runs first because FollowModifier reads the base class's Shift and Alt
    // flags.
    CTool::OnKeyDown(view, key, repeat, flags);
    FollowModifier(view, key);
}

void CCropTool::OnKeyUp(IToolView* view, UINT key, UINT repeat, UINT flags)
{
    CTool::OnKeyUp(view, key, repeat, flags);
    FollowModifier(view, key);
}

void CCropTool::GetEdgeLengths(int deg, int* first, int* second) const
{
    // With handles 0 and 2 60 apart and handles 0 and 6 40 apart, 30 degrees gives first 40 and
    // second 60, while 120 degrees gives 60 and 40.
    const int top = RoundedDistance(m_aHandles[0].x, m_aHandles[0].y, m_aHandles[2].x, m_aHandles[2].y);
    const int side = RoundedDistance(m_aHandles[0].x, m_aHandles[0].y, m_aHandles[6].x, m_aHandles[6].y);
    if ((deg >= 1 && deg <= 89) || (deg >= -179 && deg <= -91)) {
        *first = side;
        *second = top;
    } else if ((deg >= 91 && deg <= 179) || (deg >= -89 && deg <= -1)) {
        *first = top;
        *second = side;
    }
}

void CCropTool::Apply(IToolView* view)
{
    if (!HasFrameIn(view))
        return;
    CPhotoDoc* doc = view->GetDocument();
    docgeometry::CropHandles handles;
    // Copied out because Reset below clears the frame. Reset runs whether or not the crop
    // succeeds, but only a successful one marks the document as modified.
    std::copy(m_aHandles.begin(), m_aHandles.end(), handles.points);
    GetEdgeLengths(CropFrame::WholeDegrees(m_dAngle), &handles.first, &handles.second);
    const BOOL cropped = docgeometry::Crop(*doc, m_dAngle, handles, 0, view->GetUndoManager());
    Reset();
    DocumentEdit(*doc).SetCropMode(FALSE);
    view->RefreshGeometry();
    if (cropped)
        doc->SetModifiedFlag(TRUE);
}

void CCropTool::OnCommit(IToolView* view)
{
    Apply(view);
}

void CCropTool::OnCancel(IToolView* view)
{
    if (!HasFrameIn(view))
        return;
    // The document is untouched apart from leaving crop mode, so no undo step is recorded.
    DocumentEdit(*view->GetDocument()).SetCropMode(FALSE);
    Reset();
    view->InvalidateClient(nullptr, FALSE);
}

void CCropTool::DrawOverlay(CDC* dc, IToolView* view)
{
    if (!HasFrameIn(view))
        return;
    // Converted at each paint, so the outline and squares follow the view's zoom and scrolling.
    std::array<POINT, 8> window{};
    for (size_t i = 0; i < 8; ++i)
        window[i] = ImageToWindow(view, m_aHandles[i]);
    CPen pen;
    pen.CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    Outline(dc, window.data(), 8);
    dc->SelectObject(oldPen);
    for (const POINT& p : window)
        InvertSquare(dc, p);
    InvertSquare(dc, ImageToWindow(view, m_ptPivot));
}
