#include "model/edits/DocumentModes.h"

#include <algorithm>
#include <memory>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentOps.h"
#include "model/document/ILayerResizeHost.h"

namespace docmodes {
namespace {

CPhotoDoc::POSITION Find(CPhotoDoc& doc, const CLayer* layer)
{
    return std::find(doc.m_Layers.begin(), doc.m_Layers.end(), layer);
}

void Redisplay(CPhotoDoc& doc)
{
    doc.m_DisplayCache.Update(doc.m_Layers, -1.0, nullptr);
    doc.RepaintLayerList();
}

} // namespace

BOOL CreatePrintBitmap(CPhotoDoc& doc)
{
    DocumentEdit edit(doc);
    KitFreeBitmap(&doc.m_PrintBitmap);
    CLayer flat;
    if (!flat.Create(doc.m_nWidth, doc.m_nHeight, FILL_TRANSPARENT, RGB(255, 255, 255)))
        return FALSE;
    if (KitAllocateBitmap(&doc.m_PrintBitmap, doc.m_nWidth, doc.m_nHeight, 24) != 1)
        return FALSE;
    flat.Flatten(doc.m_Layers, nullptr);
    // Cells of size 0: plain white behind the picture, no checkerboard.
    flat.DrawOverCheckerboard(&doc.m_PrintBitmap, 0, nullptr);
    return TRUE;
}

BOOL FreePrintBitmap(CPhotoDoc& doc)
{
    DocumentEdit edit(doc);
    KitFreeBitmap(&doc.m_PrintBitmap);
    return TRUE;
}

BOOL BeginDragCopy(CPhotoDoc& doc, CLayer* layer)
{
    DocumentEdit edit(doc);
    if (!layer || docops::InTemporaryMode(doc) || doc.FindUserLayer(layer) == doc.NoPosition())
        return FALSE;
    CLayer& copy = doc.m_DragCopyLayer;
    if (!copy.CopyFrom(layer, QString())) {
        copy.FreeBitmaps();
        return FALSE;
    }
    doc.m_Layers.insert(std::next(Find(doc, layer)), &copy);
    doc.m_bDragCopy = TRUE;
    doc.RepaintLayerList();
    return TRUE;
}

BOOL EndDragCopy(CPhotoDoc& doc, BOOL keep, IUndoSaveWait* view)
{
    DocumentEdit edit(doc);
    if (!doc.m_bDragCopy)
        return FALSE;
    CLayer& work = doc.m_DragCopyLayer;
    const CPhotoDoc::POSITION pos = Find(doc, &work);
    BOOL kept = FALSE;
    if (keep && pos != doc.m_Layers.end()) {
        auto layer = std::make_unique<CLayer>();
        if (layer->CopyFrom(&work, doc.MakeCopyName(work.m_strName))) {
            CLayer* added = layer.release();
            doc.m_Layers.insert(pos, added);
            doc.SetCurrentLayer(added, view);
            // Strokes go to the new layer, not to the one dragged from.
            doc.m_pTargetLayer = added;
            kept = TRUE;
        }
    }
    if (pos != doc.m_Layers.end())
        doc.m_Layers.erase(pos);
    work.FreeBitmaps();
    doc.m_bDragCopy = FALSE;
    Redisplay(doc);
    return kept;
}

BOOL BeginLayerResize(CPhotoDoc& doc, ILayerResizeHost* host)
{
    DocumentEdit edit(doc);
    CLayer* current = doc.m_pCurrentLayer;
    if (!current || docops::InTemporaryMode(doc))
        return FALSE;
    docops::BeginChange(doc, nullptr);
    const CPhotoDoc::POSITION pos = doc.FindUserLayer(current);
    CLayer& work = doc.m_ResizeLayer;
    if (pos == doc.NoPosition() || !work.CopyFrom(current, QString()))
        return FALSE;
    *pos = &work;
    if (host)
        host->ArmLayerResizeTool(current->GetRect());
    doc.m_bLayerResize = TRUE;
    doc.RepaintLayerList();
    return TRUE;
}

void EndLayerResize(CPhotoDoc& doc, ILayerResizeHost* host)
{
    DocumentEdit edit(doc);
    const CPhotoDoc::POSITION pos = Find(doc, &doc.m_ResizeLayer);
    if (pos == doc.m_Layers.end() && !doc.m_bLayerResize)
        return;
    if (pos != doc.m_Layers.end() && doc.m_pCurrentLayer)
        *pos = doc.m_pCurrentLayer;
    doc.m_bLayerResize = FALSE;
    if (host)
        host->RestorePreviousTool();
    Redisplay(doc);
}

} // namespace docmodes
