// The bucket fill's click: the source, the fill into the stroke buffer, the commit.

#include "tools/CBucketTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/IPaintColors.h"
#include "tools/BucketFiller.h"
#include "tools/IToolView.h"

namespace {

constexpr int kUndoBucket = 13;

} // namespace

void CBucketTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    const CPhotoDoc* doc = view->GetDocument();
    if (!doc)
        return;
    const IPaintColors* colors = doc->GetPanels().colors;
    m_crFill = doc->MapColorToMode(colors ? colors->GetForegroundColor() : RGB(0, 0, 0));
    CTool::OnLButtonDown(view, flags, point);
}

const CLayer* CBucketTool::SourceLayer(CPhotoDoc* doc, POINT p, const CRect& sel)
{
    if (m_bAllLayers && doc->CompositeLayer())
        return doc->CompositeLayer();
    if (doc->IsFloating() && sel.PtInRect(p))
        return &doc->FloatingLayer();
    CLayer* layer = doc->CurrentLayer();
    m_bLayerWasEmpty = !layer->HasPixels();
    if (m_bLayerWasEmpty) {
        const RECT canvas{0, 0, doc->Width(), doc->Height()};
        layer->CreateFromRect(&canvas, FILL_TRANSPARENT, 0);
    }
    return layer;
}

void CBucketTool::Fill(IToolView* view, POINT p, const CRect& sel)
{
    CPhotoDoc* doc = view->GetDocument();
    const CRect canvas(0, 0, doc->Width(), doc->Height());
    const bool selection = doc->HasSelection();
    const CLayer* source = SourceLayer(doc, p, sel);
    CToolLayer& buffer = doc->StrokeBuffer();
    BucketFiller filler(*source, buffer.m_pImage, buffer.m_pMask);
    filler.SetStart(p);
    filler.SetTolerance(m_nTolerance);
    const bool transparent = filler.StartsTransparent();
    CLayer* current = doc->CurrentLayer();
    if (m_bContiguous && source == current) {
        CRect grown = current->GetRect();
        grown.UnionRect(grown, selection ? sel : transparent ? canvas : grown);
        CRgnLayer::GrowToInclude(current, grown);
    }
    const CRect area = (selection ? sel : !m_bAllLayers && transparent ? canvas : source->GetRect()) & canvas;
    buffer.SetGateMask(selection ? doc->Selection().GetGateMask() : nullptr);
    // The tool's opacity is the fill's coverage; the buffer adds no strength of its own.
    buffer.BeginStroke(nullptr, m_crFill, 100, m_nMode, selection, nullptr);
    doc->InsertToolLayer(SOURCE_BUCKET);
    filler.SetPaint(m_crFill, BYTE(int(m_nOpacity * 0.01 * 255)));
    if (m_bLayerWasEmpty || !m_bContiguous) {
        filler.FillArea(area);
    } else {
        const CRect sourceRect = source->GetRect();
        const CRect rows = selection ? sel : !m_bAllLayers && transparent ? canvas : sourceRect;
        const CRect bounds = CRect(sourceRect.left, rows.top, sourceRect.right, rows.bottom) & canvas;
        filler.FillConnected(p, bounds);
    }
    buffer.m_rcStroke = area;
    buffer.EndStroke();
    if (doc->IsFloating() && source == &doc->FloatingLayer())
        doc->CommitToolLayerToFloating(&area);
    else
        doc->CommitToolLayer(&area);
    doc->RemoveToolLayer();
    m_bLayerWasEmpty = false;
}

void CBucketTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || !view->HasCapture())
        return;
    const POINT p = ToImage(view, s_ptStart, TRUE);
    const CRect canvas(0, 0, doc->Width(), doc->Height());
    const CRect sel = doc->GetSelectionRect() & canvas;
    const bool outside = !canvas.PtInRect(p) || (doc->HasSelection() && m_bContiguous && !sel.PtInRect(p));
    // The mask channel's own fill is not built: a fill there would go by the layer's pixels.
    if (outside || !doc->CurrentLayer() || doc->IsChannelMode()) {
        CTool::OnLButtonUp(view, flags, point);
        return;
    }
    WaitForUndoSave(view);
    doc->StopRender();
    view->BeginWaitCursor();
    Fill(view, p, sel);
    doc->RenderAll(view->GetViewSink());
    view->InvalidateClient(nullptr, FALSE);
    view->EndWaitCursor();
    RecordUndo(view, kUndoBucket);
    doc->SetModifiedFlag(TRUE);
    CTool::OnLButtonUp(view, flags, point);
}
