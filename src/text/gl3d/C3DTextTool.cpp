/*
 * Turns mouse drags on the canvas into new, moved or resized 3-D text layers. The press chooses
 * between band, move and resize from the grip under the pointer, moves only draw a rubber band,
 * and the release hands the final box to the matching Finish method. Boxes stay in scrolled client
 * pixels during the drag and become image pixels at the end. Creating and resizing go through the
 * dialog, and a successful change ends in Changed, which renders, records undo and repaints.
 */
#include "text/gl3d/C3DTextTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/IPaintColors.h"
#include "model/layers/C3DTextLayer.h"
#include "model/undo/UndoActions.h"
#include "panels/CColorWellButton.h"
#include "platform/widgets/ModalDialog.h"
#include "text/gl3d/C3DTextDlg.h"
#include "text/gl3d/CText3D.h"
#include "tools/CLayerResizeTool.h"
#include "tools/IToolView.h"

namespace {

// Scrolled client pixels to window pixels, where overlays are drawn.
CRect ToWindow(const IToolView* view, CRect r)
{
    // With the view scrolled down by 100, a box at y 150 is drawn at y 50.
    const POINT s = view->GetScrollPosition();
    r.OffsetRect(-s.x, -s.y);
    return r;
}

} // namespace

const C3DTextLayer* C3DTextTool::BoxLayer(IToolView* view)
{
    // The layer list is tested before the current layer is asked for. A current layer of another
    // type gives nullptr through the cast, so callers need only one test.
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || doc->GetLayers().empty())
        return nullptr;
    return dynamic_cast<const C3DTextLayer*>(doc->GetCurrentLayer());
}

CRect C3DTextTool::ClientBox(const IToolView* view, const C3DTextLayer& layer)
{
    CRect box = layer.GetRect();
    view->ImageToClientRect(&box);
    return box;
}

CRect C3DTextTool::DraggedBox(const POINT& point) const
{
    // A band runs from the press point to the pointer and may come out reversed; callers normalize
    // it. A move uses grip 0, which shifts the whole starting box, while a resize passes the grip
    // that was caught.
    const SIZE d{point.x - s_ptStart.x, point.y - s_ptStart.y};
    if (m_drag == Drag::Band)
        return CRect(s_ptStart.x, s_ptStart.y, point.x, point.y);
    return DragRectByGrip(m_rcStart, m_drag == Drag::Move ? 0 : m_nGrip, d);
}

CRect C3DTextTool::ToImageBox(IToolView* view, CRect box) const
{
    // Normalizing first makes the two converted corners the real top left and bottom right,
    // whichever way the box was dragged.
    box.NormalizeRect();
    const POINT a = ToImage(view, box.TopLeft(), FALSE), b = ToImage(view, box.BottomRight(), FALSE);
    return CRect(a.x, a.y, b.x, b.y);
}

void C3DTextTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    CTool::OnLButtonDown(view, flags, point);
    // Band is the default: it stays when there is no 3-D text box or the pointer misses it, which
    // GripAt reports with a negative value. Grip 0 is the inside of the box, higher values are its
    // handles.
    m_drag = Drag::Band;
    if (const C3DTextLayer* layer = BoxLayer(view)) {
        const CRect box = ClientBox(view, *layer);
        const int grip = CLayerResizeTool::GripAt(box, *point);
        if (grip >= 0) {
            m_drag = grip == 0 ? Drag::Move : Drag::Resize;
            m_nGrip = grip;
            m_rcStart = box;
        }
    }
}

void C3DTextTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    CTool::OnMouseMove(view, flags, point);
    if (!m_bButtonDown || m_drag == Drag::None)
        return;
    CRect band = ToWindow(view, DraggedBox(*point));
    band.NormalizeRect();
    m_band.Show(view, &band);
}

void C3DTextTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    // The drag state and the box are taken before m_drag is reset, because DraggedBox depends on
    // m_drag. The band is removed before a dialog can open over it.
    const bool dragging = m_bButtonDown && m_drag != Drag::None;
    const Drag drag = m_drag;
    const CRect box = DraggedBox(*point);
    m_drag = Drag::None;
    m_band.Show(view, nullptr);
    CTool::OnLButtonUp(view, flags, point);
    if (!dragging || !view->GetDocument())
        return;
    if (drag == Drag::Move)
        FinishMove(view, box);
    else if (drag == Drag::Resize)
        FinishResize(view, box);
    else
        FinishBand(view, box);
}

void C3DTextTool::Changed(IToolView* view, int undoCode)
{
    // The inner block ends the edit, with its rendering, before undo is recorded and the view
    // repainted.
    CPhotoDoc* doc = view->GetDocument();
    {
        DocumentEdit edit(*doc);
        edit.RenderAfter(view->GetViewSink());
    }
    RecordUndo(view, undoCode);
    doc->SetModifiedFlag(TRUE);
    view->InvalidateClient(nullptr, FALSE);
}

void C3DTextTool::FinishMove(IToolView* view, const CRect& box)
{
    const C3DTextLayer* layer = BoxLayer(view);
    // A click without movement leaves the box equal to its start, so it makes no undo step.
    if (!layer || box == m_rcStart)
        return;
    const CRect image = ToImageBox(view, box);
    {
        DocumentEdit edit(*view->GetDocument());
        edit.Layer(layer)->SetPosition(image.left, image.top);
    }
    Changed(view, UNDO_3D_TEXT_MOVE);
}

void C3DTextTool::FinishResize(IToolView* view, const CRect& box)
{
    const C3DTextLayer* layer = BoxLayer(view);
    if (!layer || box == m_rcStart)
        return;
    const CRect image = ToImageBox(view, box);
    // The dialog redraws the text at the new size. If it is cancelled, the position is not touched
    // either and no undo is recorded.
    if (!EditLayer(view, layer, image))
        return;
    {
        DocumentEdit edit(*view->GetDocument());
        // Dragging a left or top grip also moves the box's origin, so the position is set as well
        // as the size.
        edit.Layer(layer)->SetPosition(image.left, image.top);
    }
    Changed(view, UNDO_3D_TEXT_EDIT);
}

void C3DTextTool::FinishBand(IToolView* view, CRect box)
{
    CPhotoDoc* doc = view->GetDocument();
    // The size limit is checked in client pixels, so it filters out clicks and tiny drags at every
    // zoom. Only the box's top left has to lie in the document; the rest may reach past the right
    // or bottom edge.
    box.NormalizeRect();
    if (box.Width() < kMinBox || box.Height() < kMinBox)
        return;
    const CRect image = ToImageBox(view, box);
    // At a high zoom a box of client pixels can be less than one image pixel.
    if (image.IsRectEmpty() || !CRect(0, 0, doc->GetWidth(), doc->GetHeight()).PtInRect(image.TopLeft()))
        return;
    const IPaintColors* colors = doc->GetPanels().colors;
    const COLORREF colour = colors ? colors->GetForegroundColor() : RGB(0, 0, 0);
    C3DTextDlg dialog;
    dialog.m_pDoc = doc;
    dialog.m_nWidth = image.Width();
    dialog.m_nHeight = image.Height();
    // Model and colour well get the same colour, so the button shows what the preview draws. Black
    // is used when there is no colour panel.
    dialog.Model().SetTextColor(colour);
    dialog.ColorWell().SetColor(colour);
    if (dialog.DoModal() != IDOK)
        return;
    std::unique_ptr<C3DTextLayer> layer = dialog.TakeNewLayer();
    if (!layer)
        return;
    // The region layer and the selection are dropped only now, so a cancelled dialog leaves them
    // as they were.
    doc->DropRegionLayer(TRUE);
    doc->ClearSelection();
    {
        DocumentEdit edit(*doc);
        edit.SetNeedsNative(TRUE);
        // Where the box was drawn, whichever corner the drag began at.
        layer->SetPosition(image.left, image.top);
        // The document takes over the layer here; release leaves the local pointer empty, so the
        // position has to be set before.
        doc->AddLayer(layer.release(), -1);
    }
    doc->RepaintLayerList();
    Changed(view, UNDO_3D_TEXT_CREATE);
}

bool C3DTextTool::EditLayer(IToolView* view, const C3DTextLayer* layer, const CRect& imageBox)
{
    // An empty box cannot be rendered, so the dialog is not opened for it.
    if (imageBox.IsRectEmpty())
        return false;
    C3DTextDlg dialog;
    dialog.m_pDoc = view->GetDocument();
    // The dialog changes the layer under an edit of its own when it is OK'd.
    dialog.m_pLayer = DocumentEdit(*dialog.m_pDoc).Layer(layer);
    dialog.m_nWidth = imageBox.Width();
    dialog.m_nHeight = imageBox.Height();
    return dialog.DoModal() == IDOK;
}

void C3DTextTool::OnLButtonDblClk(IToolView* view, UINT, POINT* point)
{
    const C3DTextLayer* layer = BoxLayer(view);
    if (!layer)
        return;
    CRect box = ClientBox(view, *layer);
    // Only a double click inside the box, grip 0, opens the dialog. The handles and the area
    // outside do nothing, and a cancelled dialog records no undo.
    if (CLayerResizeTool::GripAt(box, *point) != 0 || !EditLayer(view, layer, ToImageBox(view, box)))
        return;
    Changed(view, UNDO_3D_TEXT_EDIT);
}

void C3DTextTool::OnSetCursor(IToolView* view, int mouseState, UINT cursorId)
{
    CTool::OnSetCursor(view, mouseState, cursorId);
    const C3DTextLayer* layer = BoxLayer(view);
    POINT p;
    if (!layer || m_bButtonDown || !view->GetCursorPoint(&p))
        return;
    CRect box = ClientBox(view, *layer);
    const int grip = CLayerResizeTool::GripAt(box, p);
    // The base class has already set the tool's cursor; it is replaced only over a handle, not
    // over the inside.
    if (grip > 0)
        view->SetCursorById(GripCursorId(grip));
}

void C3DTextTool::DrawOverlay(CDC* dc, IToolView* view)
{
    const C3DTextLayer* layer = BoxLayer(view);
    if (!layer)
        return;
    CRect box = ClientBox(view, *layer);
    box = ToWindow(view, box);
    DrawGripFrame(dc, box, GripPoints(box));
    m_band.Forget();
}
