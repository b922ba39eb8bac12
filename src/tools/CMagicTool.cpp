/*
 * Selects pixels by colour at the pressed point, or drags the existing outline. The press decides
 * what the gesture will be and keeps it in m_nCombine; moves shift the region only in the drag
 * case, and the release either ends that drag or runs SelectAtPress. SelectAtPress picks an image
 * and a coverage mask as source, lets magicwand::Select build a mask and combines it with the
 * region. The release resets the gesture state for the next press.
 */
#include "tools/CMagicTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "platform/VirtualKey.h"
#include "tools/IToolView.h"
#include "tools/MagicWandFill.h"
#include "tools/OwnedBitmap.h"

namespace {

constexpr int kUndoMagicWand = 33;
constexpr int kUndoDeselect = 36;
constexpr int kUndoSelectAll = 43;

void Record(IToolView* view, int code)
{
    if (CUndoManager* undo = view->GetUndoManager())
        undo->RecordAction(code);
}

POINT ImagePoint(const IToolView* view, POINT p)
{
    view->ClientToImage(&p, TRUE);
    return p;
}

// Modifiers count only when there is a selection to combine with, so Shift on an unselected canvas
// still gives MAGIC_NEW. The point is in image coordinates.
int CombineOf(const CPhotoDoc& doc, bool shift, bool alt, POINT at)
{
    if (!doc.HasSelection())
        return MAGIC_NEW;
    if (shift || alt)
        return shift && alt ? MAGIC_INTERSECT : shift ? MAGIC_ADD : MAGIC_SUBTRACT;
    return doc.GetRegion().PtInRegion(at.x, at.y) ? MAGIC_DRAG_SELECTION : MAGIC_NEW;
}

} // namespace

void CMagicTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    // Floating pixels are put down and their selection cleared before CombineOf looks, so such a
    // press starts a new selection.
    if (doc->IsFloating()) {
        DocumentEdit edit(*doc);
        doc->DropRegionLayer(TRUE);
        doc->ClearSelection();
    }
    const POINT at = ImagePoint(view, *point);
    m_bOffCanvas = at.x < 0 || at.y < 0 || at.x >= doc->GetWidth() || at.y >= doc->GetHeight();
    m_nCombine = CombineOf(*doc, view->IsKeyDown(VK_SHIFT), view->IsKeyDown(VK_MENU), at);
    m_bMoved = FALSE;
    CTool::OnLButtonDown(view, flags, point);
}

void CMagicTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!view->HasCapture() || m_bOffCanvas || m_nCombine != MAGIC_DRAG_SELECTION || !doc->HasSelection())
        return;
    // Both ends are converted before subtracting, so the region moves by whole image pixels and
    // rounding does not build up over many small steps.
    const POINT from = ImagePoint(view, s_ptLast), to = ImagePoint(view, *point);
    if (from.x != to.x || from.y != to.y) {
        DocumentEdit(*doc).Region().Offset(to.x - from.x, to.y - from.y);
        m_bMoved = TRUE;
    }
    CTool::OnMouseMove(view, flags, point);
    view->InvalidateClient(nullptr, FALSE);
}

void CMagicTool::EndSelectionDrag(IToolView* view, const POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    const POINT press = ImagePoint(view, s_ptStart), release = ImagePoint(view, *point);
    // m_bMoved tells a click from a drag that came back to its starting pixel; only the click
    // removes the selection.
    if (press.x == release.x && press.y == release.y && !m_bMoved) {
        doc->ClearSelection();
        Record(view, kUndoDeselect);
        view->InvalidateClient(nullptr, FALSE);
    } else {
        DocumentEdit(*doc).Region().UpdateOutline();
    }
}

void CMagicTool::SelectAtPress(IToolView* view)
{
    CPhotoDoc* doc = view->GetDocument();
    const CMaskLayer& channel = doc->GetMaskChannel();
    OwnedBitmap blackImage;
    magicwand::Source source;
    if (channel.IsChannelMode() && channel.IsInUse() && channel.GetMask()) {
        // Only the channel's coverage decides: the colour compared is one black.
        KitAllocateBitmap(blackImage.get(), channel.GetMask()->Width, channel.GetMask()->Height, 24);
        source = {blackImage.get(), channel.GetMask(), {0, 0}};
    } else if (m_bAllLayers) {
        // The composite is read whole: a render still drawing it finishes first.
        doc->GetDisplayCache().WaitForRender();
        if (const CLayer* composite = doc->GetDisplayCache().GetComposite())
            source = {composite->GetImage(), composite->GetMask(), {0, 0}};
    } else if (const CLayer* layer = doc->GetCurrentLayer()) {
        // The layer's position goes along because its bitmap need not start at the canvas origin.
        source = {layer->GetImage(), layer->GetMask(), {layer->GetX(), layer->GetY()}};
    }
    DocumentEdit edit(*doc);
    // The tests run left to right, so the pointers are checked before they are followed. A source
    // without pixels, or with image and coverage of different sizes, selects the whole canvas
    // instead.
    const bool empty = !source.image || !source.image->Bits() || !source.coverage || !source.coverage->Bits() ||
                       source.coverage->Width == 0 || source.coverage->Height == 0 ||
                       source.image->Width != source.coverage->Width || source.image->Height != source.coverage->Height;
    if (empty) {
        if (edit.Region().SelectAll())
            view->InvalidateClient(nullptr, FALSE);
        Record(view, kUndoSelectAll);
        return;
    }
    OwnedBitmap mask;
    POINT offset{0, 0};
    const magicwand::Settings settings{m_nTolerance, m_bContiguous != FALSE};
    if (!magicwand::Select(source, CSize(doc->GetWidth(), doc->GetHeight()), ImagePoint(view, s_ptStart), settings,
                           mask.get(), &offset))
        return;
    if (m_bAllLayers)
        magicwand::TrimToContent(mask.get(), &offset);
    // The selection may have gone since the press, so it is tested again and MAGIC_NEW is the
    // fallback. These numbers go straight to SetFromMask as its mode and must keep matching the
    // region's own.
    const int mode = doc->HasSelection() && m_nCombine >= MAGIC_ADD && m_nCombine <= MAGIC_INTERSECT ? m_nCombine : MAGIC_NEW;
    edit.Region().SetFromMask(mask.get(), offset.x, offset.y, mode);
    view->InvalidateClient(nullptr, FALSE);
    Record(view, kUndoMagicWand);
}

void CMagicTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    if (!view->HasCapture())
        return;
    if (m_bOffCanvas)
        m_bOffCanvas = FALSE;
    else if (m_nCombine == MAGIC_DRAG_SELECTION)
        EndSelectionDrag(view, point);
    else
        SelectAtPress(view);
    m_nCombine = MAGIC_NEW;
    m_bMoved = FALSE;
    CTool::OnLButtonUp(view, flags, point);
}
