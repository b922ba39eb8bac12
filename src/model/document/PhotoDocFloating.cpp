// The stroke buffer's place in the layer list and the floating selection:
// lifting, inserting, dropping, and the selection the document holds.

#include "model/blend/BlendModes.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/IPaintColors.h"
#include "model/display/IPhotoViewSink.h"

namespace {

// Without a view the cache is given -1.0 in place of a zoom.
double ZoomOf(const IPhotoViewSink* view)
{
    return view ? view->GetZoom() : -1.0;
}

} // namespace

// Puts the stroke buffer directly above the current layer, or leaves it out of the list in
// in-place mode, where UpdateStrokeDisplay writes strokes into the target layer directly.
void CPhotoDoc::InsertToolLayer(int sourceMode)
{
    DocumentEdit edit(*this);
    m_ToolLayer.SetName(QStringLiteral("ToolLayer"));
    // Removing it first keeps the list from holding the buffer twice when a stroke starts with it
    // still inserted.
    m_Layers.remove(&m_ToolLayer);
    m_ToolLayer.SetSourceMode(sourceMode);
    if (!m_ToolLayer.IsInPlaceMode()) {
        const POSITION current = Find(m_pCurrentLayer);
        m_Layers.insert(current == m_Layers.end() ? current : std::next(current), &m_ToolLayer);
    }
    // Strokes go to the floating selection while there is one, otherwise to the current layer.
    m_pTargetLayer = m_bFloating ? &m_RgnLayer : m_pCurrentLayer;
    RepaintLayerList();
}

void CPhotoDoc::RemoveToolLayer()
{
    DocumentEdit edit(*this);
    m_Layers.remove(&m_ToolLayer);
    m_ToolLayer.SetSourceMode(SOURCE_PAINT);
    RepaintLayerList();
}

// Makes the finished stroke permanent, in the mask channel when that is being edited, else in the
// current layer. CommitToolLayerToFloating is the counterpart for a floating selection.
void CPhotoDoc::CommitToolLayer(const RECT* clip)
{
    DocumentEdit edit(*this);
    // In this mode UpdateStrokeDisplay has already applied the stroke to the target; applying it
    // here would do so a second time.
    if (m_ToolLayer.IsInPlaceMode())
        return;
    if (m_MaskChannel.IsChannelMode()) {
        if (!m_MaskChannel.IsInUse())
            return;
        if (m_ToolLayer.GetBlendMode() == BLEND_ERASE)
            m_ToolLayer.CLayer::CompositeErase(&m_MaskChannel, clip);
        else
            m_ToolLayer.PaintIntoMask(&m_MaskChannel, clip, FALSE);
        m_MaskChannel.SetPendingStroke(FALSE);
        return;
    }
    if (!m_pCurrentLayer)
        return;
    // The layer is extended before Apply, so that the stroke is applied to the layer's new extent.
    m_ToolLayer.ExtendTargetLayer(m_pCurrentLayer);
    m_ToolLayer.Apply(m_pCurrentLayer, clip);
    m_MaskChannel.SetPendingStroke(FALSE);
}

// Shows the stroke in progress. For the mask channel it paints into an overlay copy, so the
// channel itself stays unchanged until CommitToolLayer.
void CPhotoDoc::UpdateStrokeDisplay(IPhotoViewSink* view, const RECT* rect)
{
    DocumentEdit edit(*this);
    if (m_MaskChannel.IsChannelMode()) {
        if (!m_MaskChannel.IsInUse())
            return;
        CMaskLayer& overlay = m_DisplayCache.m_OverlayCopy;
        // Copied afresh within rect each time, so the stroke is painted over the untouched channel
        // and not over its own earlier preview.
        m_MaskChannel.CopyTo(&overlay, rect);
        overlay.SetOpacity(m_MaskChannel.GetOpacity());
        if (m_ToolLayer.GetBlendMode() == BLEND_ERASE)
            m_ToolLayer.EraseFromMask(&overlay, rect);
        else
            m_ToolLayer.PaintIntoMask(&overlay, rect, TRUE);
        m_DisplayCache.Redraw(ZoomOf(view), rect);
        return;
    }
    if (m_ToolLayer.IsInPlaceMode() && m_pTargetLayer)
        m_ToolLayer.Apply(m_pTargetLayer, rect);
    m_DisplayCache.Update(m_Layers, ZoomOf(view), rect);
}

// Places the floating layer directly above the current layer and makes it the target. It opens no
// edit of its own: call it with one open and with m_RgnLayer already filled.
CPhotoDoc::POSITION CPhotoDoc::InsertFloatingLayer()
{
    m_Layers.remove(&m_RgnLayer);
    const POSITION current = Find(m_pCurrentLayer);
    const POSITION pos = m_Layers.insert(current == m_Layers.end() ? current : std::next(current), &m_RgnLayer);
    m_pTargetLayer = &m_RgnLayer;
    m_bFloating = TRUE;
    return pos;
}

void CPhotoDoc::FloatSelectionForMove(int flag)
{
    DocumentEdit edit(*this);
    if (HasSelection() && m_pCurrentLayer) {
        const CRect bounds = m_Region.GetBounds();
        // Null when the region has no mask bits; the bounds alone then describe the selection.
        const KitBitmapHandle* mask = m_Region.GetMask()->Bits() ? m_Region.GetMask() : nullptr;
        const COLORREF background = m_panels.colors ? m_panels.colors->GetBackgroundColor() : RGB(255, 255, 255);
        if (m_RgnLayer.LiftFromLayer(m_pCurrentLayer, &bounds, mask, m_nWidth, m_nHeight, flag, background))
            InsertFloatingLayer();
    } else {
        // Without a selection there is nothing to lift, so the current layer itself becomes the
        // target.
        m_pTargetLayer = m_pCurrentLayer;
    }
    RepaintLayerList();
}

void CPhotoDoc::FloatSelection(const KitBitmapHandle* image, const KitBitmapHandle* mask, int x, int y)
{
    DocumentEdit edit(*this);
    if (HasSelection() && m_pCurrentLayer) {
        // m_RgnLayer is the only floating layer, so what it holds must be merged back before
        // LiftFromBitmap fills it again.
        if (m_bFloating)
            DropRegionLayer(TRUE);
        if (m_RgnLayer.LiftFromBitmap(image, mask, m_pCurrentLayer, m_nWidth, m_nHeight, x, y))
            InsertFloatingLayer();
    }
    RepaintLayerList();
}

// Like FloatSelection, but an earlier floating selection is dropped without being applied. Returns
// the end position when nothing was inserted, and leaves repainting the layer list after the
// insertion to the caller.
CPhotoDoc::POSITION CPhotoDoc::FloatSelectionReplace(const KitBitmapHandle* image, const KitBitmapHandle* mask,
                                                     int x, int y)
{
    DocumentEdit edit(*this);
    if (!HasSelection() || !m_pCurrentLayer)
        return m_Layers.end();
    if (m_bFloating)
        DropRegionLayer(FALSE);
    if (!m_RgnLayer.LiftFromBitmap(image, mask, m_pCurrentLayer, m_nWidth, m_nHeight, x, y))
        return m_Layers.end();
    return InsertFloatingLayer();
}

// Ends the floating state: takes the layer out of the list and has MergeBack empty it, applying
// its pixels or not as asked.
void CPhotoDoc::DropRegionLayer(BOOL apply)
{
    DocumentEdit edit(*this);
    m_Layers.remove(&m_RgnLayer);
    m_RgnLayer.MergeBack(apply);
    m_bFloating = FALSE;
    // The floating layer is empty now; strokes go to the layer it covered.
    if (m_pTargetLayer == &m_RgnLayer)
        m_pTargetLayer = m_pCurrentLayer;
    RepaintLayerList();
}

// Frees only the region's mask; a floating layer stays, so callers that want both gone drop it
// first, as EndSelectionForListChange does.
void CPhotoDoc::ClearSelection()
{
    DocumentEdit edit(*this);
    m_Region.FreeMask();
}

CRect CPhotoDoc::GetSelectionRect() const
{
    return HasSelection() ? m_Region.GetBounds() : CRect(0, 0, 0, 0);
}

BOOL CPhotoDoc::ClipSelectionToLayer()
{
    DocumentEdit edit(*this);
    if (!m_pCurrentLayer || !m_pCurrentLayer->GetMask())
        return FALSE;
    return m_Region.IntersectWithMask(m_pCurrentLayer->GetMask(), m_pCurrentLayer->GetRect());
}

void CPhotoDoc::OffsetSelection(int dx, int dy)
{
    DocumentEdit edit(*this);
    // The pixels and the outline move by the same amount, so they stay aligned.
    if (m_bFloating)
        m_RgnLayer.Offset(dx, dy);
    m_Region.Offset(dx, dy);
}

// Trims the floating layer to the present selection by copying it, emptying it and lifting the
// selected part back out of the copy. The rest is lost with the copy.
void CPhotoDoc::CutFloatingToSelection()
{
    // Tested before the edit is opened, so a call with nothing to do doesn't interrupt a render.
    if (!m_bFloating || !HasSelection())
        return;
    DocumentEdit edit(*this);
    CLayer copy;
    copy.CopyFrom(&m_RgnLayer, QString());
    m_Layers.remove(&m_RgnLayer);
    m_RgnLayer.MergeBack(FALSE);
    const CRect bounds = m_Region.GetBounds();
    const KitBitmapHandle* mask = m_Region.GetMask()->Bits() ? m_Region.GetMask() : nullptr;
    if (m_RgnLayer.LiftFromLayer(&copy, &bounds, mask, m_nWidth, m_nHeight, FALSE, RGB(255, 255, 255))) {
        // The lift was made from a local copy that dies with this method; the floating layer's
        // source must be the real layer.
        m_RgnLayer.SetSourceLayer(m_pCurrentLayer);
        InsertFloatingLayer();
    } else {
        // Nothing was lifted and the floating layer is already out of the list, so the flag and
        // target must go back as well.
        m_bFloating = FALSE;
        m_pTargetLayer = m_pCurrentLayer;
    }
    RepaintLayerList();
}

void CPhotoDoc::CommitToolLayerToFloating(const RECT* clip)
{
    DocumentEdit edit(*this);
    if (!m_bFloating)
        return;
    // Same order as in CommitToolLayer: extend, then apply.
    m_ToolLayer.ExtendTargetLayer(&m_RgnLayer);
    m_ToolLayer.Apply(&m_RgnLayer, clip);
}
