/*
 * Gathers the small steps shared by the operations on whole documents. A change first tests
 * InTemporaryMode, then calls BeginChange, works on the layers UserLayers lists, and finishes with
 * RecordStep.
 */
#include "model/edits/DocumentOps.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/document/IPaintColors.h"

namespace docops {

void BeginChange(const DocumentEdit& edit)
{
    if (edit.Doc().IsFloating())
        edit.Doc().DropRegionLayer(TRUE);
}

bool InTemporaryMode(const CPhotoDoc& doc)
{
    return doc.IsDragCopy() || doc.IsLayerResize();
}

COLORREF BackgroundColour(const CPhotoDoc& doc)
{
    const IPaintColors* colours = doc.GetPanels().colors;
    return colours ? colours->GetBackgroundColor() : RGB(255, 255, 255);
}

COLORREF ForegroundColour(const CPhotoDoc& doc)
{
    const IPaintColors* colours = doc.GetPanels().colors;
    return colours ? colours->GetForegroundColor() : RGB(0, 0, 0);
}

std::vector<const CLayer*> UserLayers(const CPhotoDoc& doc)
{
    std::vector<const CLayer*> layers;
    // The loop has no step of its own: GetNextUserLayer moves pos on and returns null after the
    // last user layer.
    for (auto pos = doc.GetHeadPosition(); const CLayer* layer = doc.GetNextUserLayer(pos);)
        layers.push_back(layer);
    return layers;
}

std::vector<CLayer*> UserLayers(const DocumentEdit& edit)
{
    std::vector<CLayer*> layers;
    // edit.Layer turns each read-only pointer into one that may be changed, so the order is that
    // of the read-only list.
    for (const CLayer* layer : UserLayers(edit.Doc()))
        layers.push_back(edit.Layer(layer));
    return layers;
}

void RecordStep(CUndoManager* history, int code, const CLayer* layer, UndoExtra extra)
{
    if (!history || !layer)
        return;
    // The record is handed over as a raw pointer and is not touched here after AddRecord.
    auto* record = new CUndoRecord;
    record->m_nAction = code;
    record->m_pLayer = layer;
    record->m_Extra = std::move(extra);
    history->AddRecord(record);
}

} // namespace docops
