/*
 * Produces the flattened bitmap for printing and switches the drag-copy and layer-resize modes on
 * and off. Both modes put a work layer owned by the document into the layer list by address, so
 * ending a mode takes it out of the list and does not delete it. The mode flags are what
 * docops::InTemporaryMode reads, and each Begin function refuses while either is set. Every Begin
 * that returned TRUE therefore needs its End.
 */
#include "model/edits/DocumentModes.h"

#include <algorithm>
#include <memory>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentOps.h"
#include "model/document/ILayerResizeHost.h"

namespace docmodes {
namespace {

void Redisplay(CPhotoDoc& doc)
{
    doc.GetDisplayCache().Update(doc.GetLayers(), -1.0, nullptr);
    doc.RepaintLayerList();
}

} // namespace

BOOL CreatePrintBitmap(CPhotoDoc& doc)
{
    DocumentEdit edit(doc);
    // Freed before anything can fail, so that a FALSE return does not leave the previous picture
    // behind as the print bitmap.
    KitFreeBitmap(&edit.PrintBitmap());
    CLayer flat;
    if (!flat.Create(doc.GetWidth(), doc.GetHeight(), FILL_TRANSPARENT, RGB(255, 255, 255)))
        return FALSE;
    if (KitAllocateBitmap(&edit.PrintBitmap(), doc.GetWidth(), doc.GetHeight(), 24) != 1)
        return FALSE;
    flat.Flatten(doc.GetLayers(), nullptr);
    // Cells of size 0: plain white behind the picture, no checkerboard.
    flat.DrawOverCheckerboard(&edit.PrintBitmap(), 0, nullptr);
    return TRUE;
}

BOOL FreePrintBitmap(CPhotoDoc& doc)
{
    DocumentEdit edit(doc);
    KitFreeBitmap(&edit.PrintBitmap());
    return TRUE;
}

BOOL BeginDragCopy(CPhotoDoc& doc, const CLayer* layer)
{
    DocumentEdit edit(doc);
    // The document has one drag-copy layer; without the mode test a second call would put the same
    // object into the list twice.
    if (!layer || docops::InTemporaryMode(doc) || doc.FindUserLayer(layer) == doc.NoPosition())
        return FALSE;
    CLayer& copy = edit.DragCopyLayer();
    if (!copy.CopyFrom(layer, QString())) {
        copy.FreeBitmaps();
        return FALSE;
    }
    edit.Layers().insert(std::next(doc.FindLayer(layer)), &copy);
    edit.SetDragCopy(TRUE);
    doc.RepaintLayerList();
    return TRUE;
}

BOOL EndDragCopy(CPhotoDoc& doc, BOOL keep)
{
    DocumentEdit edit(doc);
    if (!doc.IsDragCopy())
        return FALSE;
    CLayer& work = edit.DragCopyLayer();
    const CPhotoDoc::POSITION pos = doc.FindLayer(&work);
    BOOL kept = FALSE;
    if (keep && pos != doc.GetLayers().end()) {
        auto layer = std::make_unique<CLayer>();
        if (layer->CopyFrom(&work, doc.MakeCopyName(work.GetName()))) {
            CLayer* added = layer.release();
            // The new layer goes in below the work layer, which is erased afterwards: A, B, work
            // becomes A, B, added, work and then A, B, added. pos has to stay valid across the
            // insert.
            edit.Layers().insert(pos, added);
            doc.SetCurrentLayer(added);
            // Strokes go to the new layer, not to the one dragged from.
            edit.SetTargetLayer(added);
            kept = TRUE;
        }
    }
    // Runs whether or not a layer was kept, so a failed copy still ends the mode and returns
    // FALSE.
    if (pos != doc.GetLayers().end())
        edit.Layers().erase(pos);
    work.FreeBitmaps();
    edit.SetDragCopy(FALSE);
    Redisplay(doc);
    return kept;
}

BOOL BeginLayerResize(CPhotoDoc& doc, ILayerResizeHost* host)
{
    DocumentEdit edit(doc);
    CLayer* current = edit.CurrentLayer();
    if (!current || docops::InTemporaryMode(doc))
        return FALSE;
    docops::BeginChange(edit);
    const CPhotoDoc::POSITION pos = doc.FindUserLayer(current);
    CLayer& work = edit.ResizeLayer();
    if (pos == doc.NoPosition() || !work.CopyFrom(current, QString()))
        return FALSE;
    // From here on the current layer is reachable through the document's current-layer pointer and
    // not through the list; EndLayerResize relies on that pointer to put it back.
    edit.Layers().replace(pos, &work);
    if (host)
        host->ArmLayerResizeTool(current->GetRect());
    edit.SetLayerResize(TRUE);
    doc.RepaintLayerList();
    return TRUE;
}

void EndLayerResize(CPhotoDoc& doc, ILayerResizeHost* host)
{
    DocumentEdit edit(doc);
    const CPhotoDoc::POSITION pos = doc.FindLayer(&doc.GetResizeLayer());
    // Returns when neither sign of the mode is left, so a second call does not restore the tool
    // again.
    if (pos == doc.GetLayers().end() && !doc.IsLayerResize())
        return;
    if (pos != doc.GetLayers().end() && edit.CurrentLayer())
        edit.Layers().replace(pos, edit.CurrentLayer());
    edit.SetLayerResize(FALSE);
    if (host)
        host->RestorePreviousTool();
    Redisplay(doc);
}

} // namespace docmodes
