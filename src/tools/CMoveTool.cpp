// The move tool's gesture: press, first move (lift, stamp or copy), drag, release, Esc.

#include "tools/CMoveTool.h"

#include "app/CMainFrame.h"
#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBox.h"
#include "tools/IToolView.h"
#include "tools/ToolTable.h"

namespace {

enum : UINT {
    kCursorInside = 246,
    kCursorCopy = 248,
    kCursorPlain = 302,
    kCursorNothing = 307,
    kCursorDrop = 354,
    kCursorMoving = 358,
};

// Accepts null, so callers can pass the current layer unchecked.
bool HasArea(const CLayer* layer)
{
    return layer && layer->GetWidth() >= 1 && layer->GetHeight() >= 1;
}

bool IsTextKind(const CLayer* layer)
{
    const int kind = CPhotoDoc::GetLayerKind(layer);
    return kind == LAYER_KIND_TEXT || kind == LAYER_KIND_3DTEXT;
}

QString NoImageMessage()
{
    return QStringLiteral("現在の領域に有効なｲﾒｰｼﾞが存在しません。");
}

// Leaves an empty handle behind, because the same mask is freed repeatedly: at each press, at the
// end of a gesture and in the destructor.
void FreeMask(KitBitmapHandle* mask)
{
    KitFreeBitmap(mask);
    InitBitmapHandle(mask);
}

// A change of the layer list ends the selection: it comes back afterwards.
template <class Change>
void KeepSelectionAcross(CPhotoDoc* doc, Change change)
{
    // The mask and its corner are copied before the change runs, since afterwards there is no
    // selection to read them from. Without a selection the handle stays empty and only the change
    // happens.
    DocumentEdit edit(*doc);
    const bool selection = doc->HasSelection();
    const CRect bounds = doc->GetSelectionRect();
    KitBitmapHandle mask;
    InitBitmapHandle(&mask);
    if (selection)
        KitCopyBitmap(&mask, doc->GetRegion().GetMask());
    change();
    if (selection)
        edit.Region().SetFromMask(&mask, bounds.left, bounds.top, REGION_NEW);
    KitFreeBitmap(&mask);
}

} // namespace

CMoveTool::CMoveTool()
{
    // The first press already frees this mask through ForgetGesture, so it has to be a valid empty
    // handle from the start.
    InitBitmapHandle(&m_savedMask);
}

CMoveTool::~CMoveTool()
{
    KitFreeBitmap(&m_savedMask);
}

bool CMoveTool::IsSelectedTool() const
{
    return !m_pMainFrame || m_pMainFrame->GetSelectedToolIndex() == TOOL_MOVE;
}

void CMoveTool::Refresh(IToolView* view, DocumentEdit& edit)
{
    edit.RenderAfter(view->GetViewSink());
    view->InvalidateClient(nullptr, FALSE);
}

bool CMoveTool::PickLayer(IToolView* view, POINT p)
{
    CPhotoDoc* doc = view->GetDocument();
    const CLayer* layer = doc->HitTestLayer(&p);
    if (!layer)
        return false;
    doc->SetCurrentLayer(layer);
    doc->RepaintLayerList();
    return true;
}

// Keeps a copy of the layer's pixels for RestoreStart. If there is no layer or the copy fails, the
// pointer stays empty and RestoreStart leaves the layer alone.
void CMoveTool::SaveLayer(const CLayer* layer)
{
    m_pSavedLayer = std::make_unique<CLayer>();
    if (!layer || !m_pSavedLayer->CopyFrom(layer, layer->GetName()))
        m_pSavedLayer.reset();
}

// Releases the copies kept for undoing the gesture. The state flags are not touched; callers clear
// those themselves where needed.
void CMoveTool::ForgetGesture()
{
    FreeMask(&m_savedMask);
    m_pSavedLayer.reset();
}

// Turns the press into state flags that the moves then carry out. A floating object is dragged
// from wherever the press falls; otherwise a press inside the selection lifts its pixels, and one
// outside moves layer and outline together. A state of 0 makes the following moves do nothing.
void CMoveTool::PressWithSelection(IToolView* view, POINT p)
{
    CPhotoDoc* doc = view->GetDocument();
    const bool inside = doc->GetRegion().PtInRegion(p.x, p.y);
    m_rcSaved = doc->GetSelectionRect();
    if (m_bAlt)
        m_nState |= STATE_COPY;
    if (doc->IsFloating()) {
        m_nState |= STATE_FLOATING;
        m_nGesture = GESTURE_ON_FLOATING;
        m_ptStart = POINT{doc->GetFloatingLayer().GetX(), doc->GetFloatingLayer().GetY()};
        return;
    }
    if (m_bCtrl && !PickLayer(view, p)) {
        m_nState = 0;
        return;
    }
    // Read after PickLayer, which may just have made another layer current.
    const CLayer* layer = doc->GetCurrentLayer();
    if (inside) {
        if (!layer || IsTextKind(layer)) {
            m_nState = 0;
        } else if (HasArea(layer)) {
            m_pMoved = layer;
            m_ptStart = POINT{layer->GetX(), layer->GetY()};
            // The lift itself waits for the first real move, so a mere click inside the selection
            // leaves the layer's pixels in place.
            m_nState |= STATE_LIFT;
        } else {
            m_nState = 0;
            AfxMessageBox(NoImageMessage());
            // Ends the press right here, so that no drag continues once the message has been
            // closed.
            CTool::OnLButtonUp(view, 0, &s_ptLast);
        }
        return;
    }
    m_pMoved = layer;
    if (!HasArea(layer)) {
        // Only the outline can move.
        m_nState = (m_nState | STATE_OUTLINE) & ~STATE_COPY;
        return;
    }
    m_ptStart = POINT{layer->GetX(), layer->GetY()};
    // A layer of another fill kind gets neither flag and stays put. With Alt it still has
    // STATE_COPY, and StartDragCopy adds both flags once the copy exists.
    if (layer->GetFillKind() == FILL_TRANSPARENT)
        m_nState |= STATE_OUTLINE | STATE_LAYER;
}

void CMoveTool::PressWithoutSelection(IToolView* view, POINT p)
{
    CPhotoDoc* doc = view->GetDocument();
    // With Alt, STATE_LAYER is left out for now, so the original cannot move if making the copy
    // fails.
    m_nState |= m_bAlt ? STATE_COPY : STATE_LAYER;
    if (m_bCtrl && !PickLayer(view, p)) {
        m_nState = 0;
        return;
    }
    const CLayer* layer = doc->GetCurrentLayer();
    if (!HasArea(layer)) {
        m_nState = 0;
        return;
    }
    m_pMoved = layer;
    // Without Alt this leaves a state of 0 and the layer does not move. With Alt, STATE_COPY
    // remains, so even such a layer can be dragged off as a copy.
    if (layer->GetFillKind() != FILL_TRANSPARENT)
        m_nState &= ~STATE_LAYER;
    m_ptStart = POINT{layer->GetX(), layer->GetY()};
}

void CMoveTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // Comes before the handlers below, because they may end the press again through
    // CTool::OnLButtonUp.
    CTool::OnLButtonDown(view, flags, point);
    m_nGesture = 0;
    m_nState = 0;
    m_pMoved = nullptr;
    m_pCopySource = nullptr;
    m_bDragCopy = false;
    ForgetGesture();
    const POINT p = ToImage(view, *point, TRUE);
    // The pointer's position in the image, as opposed to m_ptStart, the object's own. With a press
    // at 120, 80 and a layer at 100, 50, the object is held at 20, 30, which ReleaseOutside passes
    // on.
    m_ptPress = p;
    if (doc->HasSelection())
        PressWithSelection(view, p);
    else
        PressWithoutSelection(view, p);
}

bool CMoveTool::Lift(IToolView* view)
{
    CPhotoDoc* doc = view->GetDocument();
    // Alt is handled inside LiftSelected. If the flag stayed, the same move would go on to
    // StampFloatingCopy and stamp a second time.
    m_nState &= ~STATE_COPY;
    m_rcSaved = doc->GetSelectionRect();
    FreeMask(&m_savedMask);
    // Saved before LiftSelected clips the selection to the layer; Esc and a failed lift need the
    // unclipped shape.
    KitCopyBitmap(&m_savedMask, doc->GetRegion().GetMask());
    // LiftSelected has closed its edit by the time it returns, so the message below does not run
    // its event loop inside one.
    if (!LiftSelected(doc)) {
        ForgetGesture();
        AfxMessageBox(NoImageMessage());
        m_nState = 0;
        CTool::OnLButtonUp(view, 0, &s_ptLast);
        return false;
    }
    m_nState = (m_nState & ~STATE_LIFT) | STATE_FLOATING;
    view->SetCursorById(kCursorMoving);
    return true;
}

bool CMoveTool::LiftSelected(CPhotoDoc* doc)
{
    DocumentEdit edit(*doc);
    // The copy must be made before the pixels are floated, since it is what Esc puts back.
    SaveLayer(doc->GetCurrentLayer());
    doc->ClipSelectionToLayer();
    if (!doc->HasSelection()) {
        // Nothing of the layer is selected: the selection comes back as it was.
        edit.Region().SetFromMask(&m_savedMask, m_rcSaved.left, m_rcSaved.top, REGION_NEW);
        return false;
    }
    m_nGesture |= GESTURE_LIFTED;
    // TRUE takes the pixels out of the layer; with Alt they stay there too, which is why the
    // gesture then also counts as stamped.
    doc->FloatSelectionForMove(m_bAlt ? FALSE : TRUE);
    if (m_bAlt)
        m_nGesture |= GESTURE_STAMPED;
    m_pMoved = doc->GetTargetLayer();
    // From here on the start position is that of the floating object, no longer that of the layer
    // it came from.
    if (m_pMoved)
        m_ptStart = POINT{m_pMoved->GetX(), m_pMoved->GetY()};
    return true;
}

void CMoveTool::StampFloatingCopy(IToolView* view)
{
    CPhotoDoc* doc = view->GetDocument();
    m_nState &= ~STATE_COPY;
    DocumentEdit edit(*doc);
    SaveLayer(doc->GetCurrentLayer());
    // The floating pixels go into the layer where they are, and float on as a copy.
    CLayer copy;
    const CRgnLayer& floating = doc->GetFloatingLayer();
    // A copy is needed because dropping the floating layer gives up its pixels. If it fails,
    // nothing has been dropped yet and the drag goes on as a plain move.
    if (!copy.CopyFrom(&floating, QString()) || !copy.GetImage() || !copy.GetMask())
        return;
    doc->DropRegionLayer(TRUE);
    doc->FloatSelectionReplace(copy.GetImage(), copy.GetMask(), copy.GetX(), copy.GetY());
    m_nGesture |= GESTURE_STAMPED;
    // The floating layer was replaced, so the pointer is fetched again.
    m_pMoved = doc->GetTargetLayer();
}

void CMoveTool::StartDragCopy(IToolView* view)
{
    CPhotoDoc* doc = view->GetDocument();
    m_nState &= ~STATE_COPY;
    // Has to be read before KeepSelectionAcross, inside which the selection may already have
    // ended.
    const bool selection = doc->HasSelection();
    m_pCopySource = doc->GetCurrentLayer();
    KeepSelectionAcross(doc, [&] {
        if (!doc->CopyLayer())
            return;
        m_bDragCopy = true;
        // CopyLayer makes the copy current, so the copy is dragged and the source stays where it
        // was. If copying fails, m_bDragCopy stays false and RestoreStart deletes no layer.
        m_pMoved = doc->GetCurrentLayer();
        m_nState |= STATE_LAYER | (selection ? STATE_OUTLINE : 0);
    });
}

void CMoveTool::MoveLayer(IToolView* view, int dx, int dy)
{
    if (!m_pMoved)
        return;
    DocumentEdit edit(*view->GetDocument());
    edit.Layer(m_pMoved)->Offset(dx, dy);
}

void CMoveTool::TrackOutside(IToolView* view, POINT client)
{
    // Leaving moves nothing; coming back goes on from the last point inside.
    if (m_nState & STATE_OUTSIDE)
        view->SetCursorById(CanDropAt(view, client) ? kCursorDrop : kCursorNothing);
    // The cursor changes from the second move outside on; the first one only sets this flag.
    m_nState |= STATE_OUTSIDE;
}

// Another document has to lie under the pointer. Colour modes 0 and 2 take a layer, while a
// floating object may go to a document in any mode.
bool CMoveTool::CanDropAt(IToolView* view, POINT client) const
{
    const CPhotoDoc* target = view->CanvasDocumentAt(client);
    if (!target || target == view->GetDocument() || !m_pMoved)
        return false;
    const int mode = target->GetColorMode();
    return mode == 0 || mode == 2 || (m_nState & STATE_FLOATING);
}

void CMoveTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || !view->HasCapture() || !m_bButtonDown || !(flags & MK_LBUTTON) || m_nState == 0)
        return;
    POINT client = *point;
    // The inside test needs plain client pixels, while ToImage gets the scrolled point, so only
    // this copy is shifted.
    view->SubtractScrollOffset(&client);
    if (!view->IsInsideClient(client)) {
        TrackOutside(view, client);
        return;
    }
    m_nState &= ~STATE_OUTSIDE;
    const POINT cur = ToImage(view, *point, TRUE), prev = ToImage(view, s_ptLast, TRUE);
    const int dx = cur.x - prev.x, dy = cur.y - prev.y;
    // Less than a whole image pixel waits until one is crossed.
    if (dx == 0 && dy == 0)
        return;
    // Done before the edit below opens, because a failed lift shows a message.
    if ((m_nState & STATE_LIFT) && !doc->IsFloating() && !Lift(view))
        return;
    DocumentEdit edit(*doc);
    if (m_nState & STATE_FLOATING) {
        // The copy is made before the offset, so one set of pixels stays at the old place and the
        // other moves. Both helpers clear STATE_COPY, which limits a drag to one copy.
        if (m_nState & STATE_COPY)
            StampFloatingCopy(view);
        doc->OffsetSelection(dx, dy);
    } else {
        if (m_nState & STATE_COPY)
            StartDragCopy(view);
        if (m_nState & STATE_LAYER)
            MoveLayer(view, dx, dy);
        if (m_nState & STATE_OUTLINE)
            edit.Region().Offset(dx, dy);
    }
    // Advances only after a move was carried out. At zoom 4, with coordinates rounded down, going
    // from 100 to 103 changes nothing and 104 moves one pixel; updating on each event would lose
    // those small steps.
    s_ptLast = *point;
    view->SetCursorById(kCursorMoving);
    Refresh(view, edit);
}

void CMoveTool::ReleaseOutside(IToolView* view, POINT client)
{
    // The object keeps its place under the pointer in the other document.
    if (CanDropAt(view, client))
        view->DropOnCanvasAt(client, m_pMoved, POINT{m_ptPress.x - m_ptStart.x, m_ptPress.y - m_ptStart.y});
    {
        DocumentEdit edit(*view->GetDocument());
        RestoreStart(view, edit);
        if (view->GetDocument()->HasSelection())
            edit.Region().UpdateOutline();
        Refresh(view, edit);
    }
    m_nState = 0;
    m_nGesture = 0;
}

void CMoveTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || !m_bButtonDown)
        return;
    if (m_nState & STATE_OUTSIDE) {
        if (CUndoManager* history = view->GetUndoManager())
            history->WaitForSave();
        POINT client = *point;
        view->SubtractScrollOffset(&client);
        ReleaseOutside(view, client);
        CTool::OnLButtonUp(view, flags, point);
        return;
    }
    // Lifting and stamping change the layer's pixels, so the document counts as modified even if
    // the object ended where it began.
    if (m_nGesture & (GESTURE_LIFTED | GESTURE_STAMPED))
        doc->SetModifiedFlag(TRUE);
    const POINT release = ToImage(view, *point, TRUE);
    const bool moved = release.x != m_ptPress.x || release.y != m_ptPress.y;
    // The message comes before the edit opens: no event loop runs inside one.
    if (m_pMoved && !m_bDragCopy && m_pMoved->GetFillKind() != FILL_TRANSPARENT && moved)
        AfxMessageBox(QStringLiteral("背景ﾚｲﾔｰは移動できません。"), MB_ICONSTOP);
    DocumentEdit edit(*doc);
    // The moves only shift the region; its outline is brought up to date once, here.
    if ((m_nState & (STATE_FLOATING | STATE_OUTLINE)) && doc->HasSelection())
        edit.Region().UpdateOutline();
    if (m_nState & STATE_LAYER)
        doc->SetModifiedFlag(TRUE);
    if (m_bDragCopy)
        doc->RepaintLayerList();
    const CLayer* current = doc->GetCurrentLayer();
    const int kind = current ? CPhotoDoc::GetLayerKind(current) : LAYER_KIND_PLAIN;
    // The layer's kind is asked first, so a dragged copy of a text layer is recorded under the
    // text code and not as UNDO_MOVE_COPY.
    const int code = kind == LAYER_KIND_TEXT     ? UNDO_TEXT_LAYER_MOVE
                     : kind == LAYER_KIND_3DTEXT ? UNDO_3D_TEXT_MOVE
                     : m_bDragCopy               ? UNDO_MOVE_COPY
                                                 : UNDO_MOVE;
    RecordUndo(view, code);
    ForgetGesture();
    m_bDragCopy = false;
    CTool::OnLButtonUp(view, flags, point);
    Refresh(view, edit);
}

// Puts everything back as it was at the press, for Esc and for a release outside. An object that
// was already floating goes on floating at its old place; a lifted one is dissolved back into its
// layer; in the remaining cases outline and layer are shifted back or the dragged copy is deleted.
void CMoveTool::RestoreStart(IToolView* view, const DocumentEdit& edit)
{
    CPhotoDoc* doc = view->GetDocument();
    CLayer* current = edit.CurrentLayer();
    if (doc->IsFloating() && (m_nGesture & GESTURE_ON_FLOATING)) {
        CRgnLayer& floating = edit.FloatingLayer();
        // Offset takes a distance, so the way back is start minus present: from 130 to a start of
        // 100 it is -30.
        floating.Offset(m_ptStart.x - floating.GetX(), m_ptStart.y - floating.GetY());
        edit.Region().SetPosition(m_rcSaved.left, m_rcSaved.top);
        if ((m_nGesture & GESTURE_STAMPED) && m_pSavedLayer && current)
            current->CopyFrom(m_pSavedLayer.get(), m_pSavedLayer->GetName());
    } else if (doc->IsFloating() && (m_nGesture & GESTURE_LIFTED)) {
        // FALSE, unlike the TRUE that puts the pixels down where they float: here the layer gets
        // them back from m_pSavedLayer.
        doc->DropRegionLayer(FALSE);
        if (m_pSavedLayer && current)
            current->CopyFrom(m_pSavedLayer.get(), m_pSavedLayer->GetName());
        // Rebuilt from the mask and not just repositioned, because the lift may have clipped the
        // selection to the layer.
        edit.Region().SetFromMask(&m_savedMask, m_rcSaved.left, m_rcSaved.top, REGION_NEW);
    } else {
        // Comes before the copy is deleted, so KeepSelectionAcross saves and restores the outline
        // at its starting place.
        if ((m_nState & STATE_OUTLINE) && doc->HasSelection())
            edit.Region().SetPosition(m_rcSaved.left, m_rcSaved.top);
        if (m_bDragCopy) {
            KeepSelectionAcross(doc, [&] {
                // The dragged copy is still the current layer, so its index is the one to delete;
                // the source then becomes current again.
                doc->DeleteLayer(doc->GetCurrentLayerIndex(), TRUE);
                doc->SetCurrentLayer(m_pCopySource);
            });
            m_bDragCopy = false;
            doc->RepaintLayerList();
        } else if ((m_nState & STATE_LAYER) && m_pMoved) {
            edit.Layer(m_pMoved)->Offset(m_ptStart.x - m_pMoved->GetX(), m_ptStart.y - m_pMoved->GetY());
        }
    }
    ForgetGesture();
}

void CMoveTool::OnCancel(IToolView* view)
{
    if (!m_bButtonDown || !view->GetDocument())
        return;
    DocumentEdit edit(*view->GetDocument());
    RestoreStart(view, edit);
    // With the state at 0, moves that still arrive while the button is held do nothing.
    m_nState = 0;
    m_nGesture = 0;
    CTool::OnLButtonUp(view, 0, &s_ptLast);
    Refresh(view, edit);
}

// Nothing is restored, since the document may be going too: the pointers are dropped without being
// followed, and the button flag is cleared directly instead of through CTool::OnLButtonUp.
void CMoveTool::OnViewClosed(IToolView*)
{
    m_nState = 0;
    m_nGesture = 0;
    m_pMoved = nullptr;
    m_pCopySource = nullptr;
    m_bDragCopy = false;
    m_bButtonDown = FALSE;
    ForgetGesture();
}

void CMoveTool::OnSetCursor(IToolView* view, int mouseState, UINT cursorId)
{
    // During a drag the cursor is set by OnMouseMove and must not be replaced here.
    if (m_bButtonDown)
        return;
    CTool::OnSetCursor(view, mouseState, cursorId);
    // As the temporary Ctrl tool the move tool picks no layers.
    if (!IsSelectedTool())
        m_bCtrl = FALSE;
    const CPhotoDoc* doc = view->GetDocument();
    if (!doc)
        return;
    POINT at = s_ptLast;
    view->GetCursorPoint(&at);
    const POINT p = ToImage(view, at, TRUE);
    // The first match wins: nothing to move, then Alt for a copy, then a floating object, then the
    // inside of the selection. So Alt shows the copy cursor even over a floating object.
    UINT id = kCursorPlain;
    if (!doc->HasSelection() && !HasArea(doc->GetCurrentLayer()))
        id = kCursorNothing;
    else if (m_bAlt)
        id = kCursorCopy;
    else if (doc->IsFloating())
        id = kCursorMoving;
    else if (doc->HasSelection() && doc->GetRegion().PtInRegion(p.x, p.y))
        id = kCursorInside;
    view->SetCursorById(id);
}
