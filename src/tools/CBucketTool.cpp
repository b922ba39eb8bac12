// The bucket fill's click: the source, the fill into the stroke buffer, the commit.

#include "tools/CBucketTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/IPaintColors.h"
#include "model/undo/UndoActions.h"
#include "tools/BucketFiller.h"
#include "tools/IToolView.h"

// Fixes the fill colour at the press, so a foreground colour changed before the release does not
// alter this fill. Fill later reads it from m_crFill. Without a document the press ends here and
// the base class does not see it.
void CBucketTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    const CPhotoDoc* doc = view->GetDocument();
    if (!doc)
        return;
    const IPaintColors* colors = doc->GetPanels().colors;
    // With no colour panel the fill is black. Either colour is mapped to the document's colour
    // mode before it is kept.
    m_crFill = doc->MapColorToMode(colors ? colors->GetForegroundColor() : RGB(0, 0, 0));
    CTool::OnLButtonDown(view, flags, point);
}

// Tries the sources in order: the composite when all layers are asked for and one exists, the
// floating layer when p lies in the selection, then the current layer. Only that last path sets
// m_bLayerWasEmpty, and it may also create the layer's pixels.
const CLayer* CBucketTool::SourceLayer(const DocumentEdit& edit, POINT p, const CRect& sel)
{
    const CPhotoDoc& doc = edit.Doc();
    const CLayer* composite = doc.GetDisplayCache().GetComposite();
    if (m_bAllLayers && composite)
        return composite;
    if (doc.IsFloating() && sel.PtInRect(p))
        return &doc.GetFloatingLayer();
    // Used without a null check: outside channel mode OnLButtonUp has already turned away a
    // document with no current layer.
    CLayer* layer = edit.CurrentLayer();
    m_bLayerWasEmpty = !layer->HasPixels();
    if (m_bLayerWasEmpty) {
        const RECT canvas{0, 0, doc.GetWidth(), doc.GetHeight()};
        layer->CreateFromRect(&canvas, FILL_TRANSPARENT, 0);
    }
    return layer;
}

void CBucketTool::Fill(const DocumentEdit& edit, POINT p, const CRect& sel)
{
    CPhotoDoc* doc = &edit.Doc();
    const CRect canvas(0, 0, doc->GetWidth(), doc->GetHeight());
    const bool selection = doc->HasSelection();
    const bool channel = doc->GetMaskChannel().IsChannelMode();
    const CLayer* source = channel ? &doc->GetMaskChannel() : SourceLayer(edit, p, sel);
    CToolLayer& buffer = edit.ToolLayer();
    BucketFiller filler(*source, buffer.Image(), buffer.Mask());
    if (channel)
        filler.SetChannelPaint(BucketFiller::ChannelGrey(m_crFill), m_nOpacity * 0.01);
    filler.SetStart(p);
    filler.SetTolerance(m_nTolerance);
    // Asked once the start point is set. The answer decides below how far the layer grows and
    // which area is filled.
    const bool transparent = filler.StartsTransparent();
    CLayer* current = edit.CurrentLayer();
    // Only the current layer is grown, never the composite or a floating layer. It grows to take
    // in the selection, or the whole canvas when the clicked pixel is transparent; otherwise it is
    // united with itself and keeps its size.
    if (m_bContiguous && source == current) {
        CRect grown = current->GetRect();
        grown.UnionRect(grown, selection ? sel : transparent ? canvas : grown);
        CRgnLayer::GrowToInclude(current, grown);
    }
    // On a 100 x 80 canvas with no selection and a source at (20,10)-(60,50), an opaque start
    // gives just that rectangle, and a transparent one gives (0,0)-(100,80) unless all layers are
    // measured.
    const CRect area = (selection ? sel : !m_bAllLayers && transparent ? canvas : source->GetRect()) & canvas;
    buffer.SetGateMask(selection ? doc->GetRegion().GetGateMask() : nullptr);
    // The tool's opacity is the fill's coverage; the buffer adds no strength of its own.
    buffer.BeginStroke(nullptr, m_crFill, 100, m_nMode, selection, nullptr);
    doc->InsertToolLayer(SOURCE_BUCKET);
    // Percent becomes a byte, rounded down: 50 gives 127 and 100 gives 255.
    if (!channel)
        filler.SetPaint(m_crFill, BYTE(int(m_nOpacity * 0.01 * 255)));
    // A layer that was empty is transparent throughout, so there is no edge to search for and the
    // whole area is filled at once.
    if (m_bLayerWasEmpty || !m_bContiguous) {
        filler.FillArea(area);
    } else {
        const CRect sourceRect = source->GetRect();
        const CRect rows = selection ? sel : !m_bAllLayers && transparent ? canvas : sourceRect;
        // The search keeps the source's full width even when a selection limits its rows.
        const CRect bounds = CRect(sourceRect.left, rows.top, sourceRect.right, rows.bottom) & canvas;
        filler.FillConnected(p, bounds);
    }
    buffer.SetStrokeRect(area);
    buffer.EndStroke();
    // The commit must go to what was measured: the mask channel, the floating layer or the current
    // layer.
    if (channel)
        ApplyToChannel(edit, area);
    else if (doc->IsFloating() && source == &doc->GetFloatingLayer())
        doc->CommitToolLayerToFloating(&area);
    else
        doc->CommitToolLayer(&area);
    doc->RemoveToolLayer();
    // Cleared for the next click, whose source may be one that does not set the flag.
    m_bLayerWasEmpty = false;
}

void CBucketTool::ApplyToChannel(const DocumentEdit& edit, const CRect& area)
{
    CMaskLayer& channel = edit.MaskChannel();
    const KitBitmapHandle* fill = edit.ToolLayer().GetMask();
    KitBitmapHandle* mask = channel.Mask();
    // The fill is addressed in canvas coordinates and the channel from its own origin, so the area
    // is first cut to the channel's bitmap. With the channel at x = 10, canvas column 15 is its
    // column 5.
    const CRect rows = area & CRect(channel.GetX(), channel.GetY(), channel.GetX() + mask->Width,
                                    channel.GetY() + mask->Height);
    for (int y = rows.top; y < rows.bottom; ++y) {
        const BYTE* c = fill->Row(y);
        BYTE* m = mask->Row(y - channel.GetY());
        for (int x = rows.left; x < rows.right; ++x)
            if (c[x] != 0)
                m[x - channel.GetX()] = c[x];
    }
    channel.SetPendingStroke(FALSE);
}

void CBucketTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || !view->HasCapture())
        return;
    // The fill starts from the press point, not from where the button was released.
    const POINT p = ToImage(view, s_ptStart, TRUE);
    const CRect canvas(0, 0, doc->GetWidth(), doc->GetHeight());
    const CRect sel = doc->GetSelectionRect() & canvas;
    // Only a contiguous fill must start inside the selection. Otherwise a pixel outside it may
    // serve as the sample, while the filled area is still the selection.
    const bool outside = !canvas.PtInRect(p) || (doc->HasSelection() && m_bContiguous && !sel.PtInRect(p));
    const CMaskLayer& channel = doc->GetMaskChannel();
    const bool nothing = channel.IsChannelMode() ? !channel.IsInUse() : !doc->GetCurrentLayer();
    if (outside || nothing) {
        CTool::OnLButtonUp(view, flags, point);
        return;
    }
    view->BeginWaitCursor();
    {
        // The edit lives only in this block, so it has ended before the undo step is recorded.
        DocumentEdit edit(*doc);
        Fill(edit, p, sel);
        edit.RenderAfter(view->GetViewSink());
    }
    view->InvalidateClient(nullptr, FALSE);
    view->EndWaitCursor();
    RecordUndo(view, UNDO_BUCKET);
    doc->SetModifiedFlag(TRUE);
    CTool::OnLButtonUp(view, flags, point);
}
