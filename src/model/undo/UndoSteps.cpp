// What undoing and redoing each kind of step does to the document.

#include <cmath>
#include <cstring>

#include "model/layers/C3DTextLayer.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/IUndoViewHost.h"
#include "model/layers/LayerBitmaps.h"
#include "model/undo/UndoActions.h"

// Steps that reach the default, such as opacity, blend mode and plain rebuilds, ask for no refresh
// here. The code must have an entry in the action table, because the result of FindUndoAction is
// used at once.
unsigned CUndoManager::RefreshFor(int code)
{
    switch (FindUndoAction(code)->step) {
    case UndoStepKind::DocumentLayers:
    case UndoStepKind::CanvasSize:
        return IUndoViewHost::REFRESH_LAYERS | IUndoViewHost::REFRESH_DOCUMENT | IUndoViewHost::REFRESH_GEOMETRY;
    case UndoStepKind::ColorMode:
    case UndoStepKind::Grayscale:
        return IUndoViewHost::REFRESH_LAYERS | IUndoViewHost::REFRESH_DOCUMENT;
    case UndoStepKind::Merged:
    case UndoStepKind::MergeDown:
    case UndoStepKind::Create:
    case UndoStepKind::Create3D:
    case UndoStepKind::Delete:
    case UndoStepKind::Order:
    case UndoStepKind::Rename:
    case UndoStepKind::Flatten:
    case UndoStepKind::Paste:
    case UndoStepKind::TextEdit:
        return IUndoViewHost::REFRESH_LAYERS;
    default:
        return 0;
    }
}

// A null layer, one that is not a user layer or one the document does not list leaves the current
// layer as it is.
void CUndoManager::SetCurrent(const CLayer* layer)
{
    CPhotoDoc* doc = Doc();
    if (layer && CPhotoDoc::IsUserLayer(layer) && doc->FindUserLayer(layer) != doc->NoPosition())
        doc->SelectLayer(layer);
}

void CUndoManager::Include(const CLayer* layer, bool current)
{
    if (!layer)
        return;
    DocumentEdit(*Doc()).Layer(layer)->SetExcluded(FALSE);
    if (current)
        SetCurrent(layer);
}

// Hides a layer by its flag without freeing it, so that a later Include can bring it back. If it
// was the current or target layer, the one before it is selected: index 3 gives 2, index 0 stays
// 0.
void CUndoManager::Exclude(const CLayer* layer)
{
    if (!layer)
        return;
    CPhotoDoc* doc = Doc();
    const DocumentEdit edit(*doc);
    // Read before the flag is set, so that the neighbour follows from the position the layer had
    // while included.
    const int index = doc->GetUserLayerIndex(layer);
    edit.Layer(layer)->SetExcluded(TRUE);
    if (doc->GetCurrentLayer() == layer || doc->GetTargetLayer() == layer) {
        doc->SelectLayer(doc->GetUserLayerAt(index > 0 ? index - 1 : 0));
    }
}

// Carries out one step in either direction. The index is the history position of the state to
// arrive at: on undo, the record there supplies values that the undone record does not hold, while
// redo can read them from the record itself.
void CUndoManager::ApplyStep(CUndoRecord& record, int index, bool undo)
{
    const DocumentEdit edit(*Doc());
    CLayer* layer = edit.Layer(record.m_pLayer);
    // Done for each kind of step and in both directions, even when the step then excludes the
    // layer.
    layer->SetVisible(true);
    const UndoStepKind kind = FindUndoAction(record.m_nAction)->step;
    switch (kind) {
    case UndoStepKind::Rebuild:
        RebuildLayer(layer, index, true);
        break;
    case UndoStepKind::RebuildSelection:
        RebuildLayer(layer, index, true);
        if (!undo)
            SetCurrent(layer);
        // The test is on this record but the mask is found through the index, so undo gives back
        // the selection of the earlier state.
        if (record.m_bHadSelection)
            RestoreSelectionAt(index);
        break;
    case UndoStepKind::TextEdit:
    case UndoStepKind::Edit3D:
    case UndoStepKind::Move3D:
        RebuildLayer(layer, index, true);
        // Undoing an Edit3D step is the one case in this group that does not redraw the text
        // tracker.
        if (!undo || kind != UndoStepKind::Edit3D)
            m_pHost->RedrawTextTracker();
        break;
    case UndoStepKind::Create:
    case UndoStepKind::Create3D:
        StepCreate(record, undo);
        break;
    case UndoStepKind::DocumentLayers:
        SwapDocumentLayers(record, index, undo);
        break;
    case UndoStepKind::Paste:
        StepPaste(record, index, undo);
        break;
    case UndoStepKind::ColorMode:
        SwapColorModeLayers(record, index, undo);
        break;
    case UndoStepKind::Grayscale:
        SwapGrayscaleLayers(record, undo);
        break;
    case UndoStepKind::Selection:
        // Undo has to look the earlier selection up, as an older record may hold its mask; redo
        // has it in this record.
        if (undo)
            RestoreSelectionAt(index);
        else
            RestoreSelection(record);
        break;
    case UndoStepKind::Delete:
        StepDelete(layer, undo);
        break;
    case UndoStepKind::Order:
        StepOrder(record, undo);
        break;
    case UndoStepKind::Merged:
    case UndoStepKind::MergeDown:
        SwapMergedLayers(record, undo);
        break;
    case UndoStepKind::Rename:
        StepRename(record, index, undo);
        break;
    case UndoStepKind::Flatten:
        SwapFlattened(record, undo);
        break;
    case UndoStepKind::Opacity:
        StepLayerValue(record, index, undo, &CLayer::SetOpacity, &CUndoRecord::m_nOpacity, &IUndoViewHost::ShowOpacity);
        break;
    case UndoStepKind::BlendMode:
        StepLayerValue(record, index, undo, &CLayer::SetBlendMode, &CUndoRecord::m_nBlendMode,
                       &IUndoViewHost::ShowBlendMode);
        break;
    case UndoStepKind::CanvasSize:
        RestoreCanvasSize(record, index, undo);
        break;
    case UndoStepKind::None:
        break;
    }
}

void CUndoManager::StepDelete(CLayer* layer, bool undo)
{
    if (undo) {
        Include(layer, true);
        return;
    }
    // The host takes an index, so it is looked up and used before Exclude sets the flag.
    m_pHost->DeleteLayerWithoutRecord(Doc()->GetUserLayerIndex(layer));
    Exclude(layer);
}

void CUndoManager::StepCreate(CUndoRecord& record, bool undo)
{
    // Stored settings are written back in both directions, and before the layer is included, so
    // they are in place when redo redraws the tracker.
    if (const auto* settings = std::get_if<Text3DSettings>(&record.m_Extra))
        if (auto* text3d = dynamic_cast<const C3DTextLayer*>(record.m_pLayer))
            DocumentEdit(*Doc()).Layer(text3d)->Settings() = *settings;
    if (undo) {
        Exclude(record.m_pLayer);
        return;
    }
    Include(record.m_pLayer, true);
    if (record.m_nAction == UNDO_3D_TEXT_CREATE)
        m_pHost->RedrawTextTracker();
}

// The layer in m_Extra tells where the paste went. If it is the record's own layer, rebuilding
// that layer's pixels is enough; if it is another, the pasted layer is hidden or shown as a whole.
// Without a stored layer, just the selection is handled.
void CUndoManager::StepPaste(CUndoRecord& record, int index, bool undo)
{
    CLayer* const* stored = std::get_if<CLayer*>(&record.m_Extra);
    CLayer* previous = stored ? *stored : nullptr;
    if (previous == record.m_pLayer) {
        RebuildLayer(record.m_pLayer, index, true);
    } else if (previous && undo) {
        Exclude(record.m_pLayer);
        // Comes after Exclude, which may have made a neighbour current, so that the stored layer
        // wins.
        SetCurrent(previous);
    } else if (previous) {
        Include(record.m_pLayer, true);
    }
    if (!record.m_bHadSelection)
        return;
    if (undo)
        RestoreSelectionAt(index);
    else
        RestoreSelection(record);
}

void CUndoManager::StepOrder(const CUndoRecord& record, bool undo)
{
    const std::uint32_t* word = std::get_if<std::uint32_t>(&record.m_Extra);
    if (!word)
        return;
    // The low 16 bits hold the source index and the high 16 bits the insertion index: 0x00030001
    // moves layer 1 to before index 3.
    int from = int(*word & 0xFFFF);
    int to = int(*word >> 16);
    if (!undo) {
        m_pHost->MoveLayerWithoutRecord(from, to);
        return;
    }
    // The move inserted before index "to" of the old order.
    if (from < to)
        --to;
    else
        ++from;
    // Moving 1 to 3 turned A B C D into A C B D, so B is taken from 2 and put before 1. Moving 3
    // to 1 gave A D B C, so D is taken from 1 and put before 4, the end. Equal indexes, such as 2
    // and 2, give a move from 2 to before 3, which changes nothing.
    m_pHost->MoveLayerWithoutRecord(to, from);
}

// The record's own fields hold the state after the renaming, so redo copies them; the old name is
// kept apart in m_Extra.
void CUndoManager::StepRename(CUndoRecord& record, int index, bool undo)
{
    DocumentEdit edit(*Doc());
    CLayer* layer = edit.Layer(record.m_pLayer);
    if (!undo) {
        layer->SetName(record.m_strLayerName);
        layer->SetFillKind(record.m_nFillKind);
        edit.SetNeedsNative(record.m_bNeedsNative);
        return;
    }
    if (const QString* oldName = std::get_if<QString>(&record.m_Extra))
        layer->SetName(*oldName);
    // The fill kind belongs to the layer, so it comes from an earlier record of that same layer
    // and stays unchanged if there is none.
    if (const CUndoRecord* earlier = LatestOf(layer, index + 1))
        layer->SetFillKind(earlier->m_nFillKind);
    // This flag belongs to the document, so the record at the index supplies it, whichever layer
    // that record is about.
    edit.SetNeedsNative(m_History[std::size_t(index)]->m_bNeedsNative);
}

// One body serves opacity and blend mode. The setter, the record field and the host call are
// passed as member pointers and must concern the same attribute.
void CUndoManager::StepLayerValue(CUndoRecord& record, int index, bool undo, void (CLayer::*set)(int),
                                  int CUndoRecord::*stored, void (IUndoViewHost::*show)(int))
{
    // The value of this layer's own earlier state, not of whatever record
    // happens to stand at the new position; 100 is the default of both
    // opacity and blend mode.
    const DocumentEdit edit(*Doc());
    CLayer* layer = edit.Layer(record.m_pLayer);
    const CUndoRecord* earlier = undo ? LatestOf(layer, index + 1) : &record;
    // Undoing a layer's first opacity change, say to 40, finds no earlier record and so gives 100.
    const int value = earlier ? earlier->*stored : 100;
    (layer->*set)(value);
    (m_pHost->*show)(value);
    SetCurrent(layer);
}

// Exchanges the merged layer and its sources by their flags alone; no pixels are rebuilt. Without
// a layer list the step does nothing.
void CUndoManager::SwapMergedLayers(CUndoRecord& record, bool undo)
{
    const UndoLayers* listed = std::get_if<UndoLayers>(&record.m_Extra);
    if (!listed)
        return;
    if (!undo) {
        for (CLayer* layer : *listed)
            layer->SetExcluded(TRUE);
        Include(record.m_pLayer, true);
        return;
    }
    for (CLayer* layer : *listed)
        layer->SetExcluded(FALSE);
    Exclude(record.m_pLayer);
    // Overrides the neighbour Exclude may have picked: merge down returns to the first listed
    // layer, other merges to the last. With an empty list, the choice made by Exclude stands.
    if (!listed->empty())
        SetCurrent(record.m_nAction == UNDO_MERGE_DOWN ? listed->front() : listed->back());
}

void CUndoManager::SwapFlattened(CUndoRecord& record, bool undo)
{
    CLayer* const* stored = std::get_if<CLayer*>(&record.m_Extra);
    CLayer* old = stored ? *stored : nullptr;
    if (!old)
        return;
    const CLayer* shown = undo ? old : record.m_pLayer;
    const CLayer* hidden = undo ? record.m_pLayer : old;
    // Sets the flag directly, because Exclude could first select a neighbour; Include then selects
    // the layer that is shown.
    DocumentEdit(*Doc()).Layer(hidden)->SetExcluded(TRUE);
    Include(shown, true);
}

void CUndoManager::SwapColorModeLayers(CUndoRecord& record, int index, bool undo)
{
    DocumentEdit edit(*Doc());
    auto* data = std::get_if<ColorModeUndoData>(&record.m_Extra);
    if (!data)
        return;
    // Without layer lists, UNDO_MODE_RGB is the one action handled: its layer is rebuilt in place
    // and the mode is set. Other codes change nothing here.
    if (!data->hasLayerLists) {
        if (record.m_nAction == UNDO_MODE_RGB) {
            RebuildLayer(record.m_pLayer, index, true);
            edit.SetColorMode(undo ? data->oldColorMode : data->newColorMode);
        }
        return;
    }
    for (CLayer* layer : data->oldLayers)
        layer->SetExcluded(undo ? FALSE : TRUE);
    edit.SetColorMode(undo ? data->oldColorMode : data->newColorMode);
    std::memcpy(edit.Palette(), undo ? data->oldPalette : data->newPalette, sizeof edit.Palette());
    if (undo) {
        // Exclude runs before the selection, so that the last old layer ends up current rather
        // than a neighbour of the hidden one.
        Exclude(record.m_pLayer);
        if (!data->oldLayers.empty())
            SetCurrent(data->oldLayers.back());
    } else {
        Include(record.m_pLayer, true);
    }
}

// Both sides are lists here, unlike in SwapColorModeLayers, and the palette is left alone. The
// flags are set directly, so the current layer changes once, at the end.
void CUndoManager::SwapGrayscaleLayers(CUndoRecord& record, bool undo)
{
    DocumentEdit edit(*Doc());
    auto* data = std::get_if<ColorModeUndoData>(&record.m_Extra);
    if (!data)
        return;
    for (CLayer* layer : data->newLayers)
        layer->SetExcluded(undo ? TRUE : FALSE);
    for (CLayer* layer : data->oldLayers)
        layer->SetExcluded(undo ? FALSE : TRUE);
    edit.SetColorMode(undo ? data->oldColorMode : data->newColorMode);
    if (undo && !data->oldLayers.empty())
        SetCurrent(data->oldLayers.back());
    else if (!undo)
        SetCurrent(record.m_pLayer);
}

void CUndoManager::SwapDocumentLayers(CUndoRecord& record, int index, bool undo)
{
    DocumentEdit edit(*Doc());
    auto* set = std::get_if<UndoLayerSetBlock>(&record.m_Extra);
    if (!set)
        return;
    const UndoLayers& shown = undo ? set->oldLayers : set->newLayers;
    const UndoLayers& hidden = undo ? set->newLayers : set->oldLayers;
    // Hiding comes before showing, so a layer that stands in both lists ends up included.
    for (CLayer* layer : hidden)
        layer->SetExcluded(TRUE);
    for (CLayer* layer : shown)
        layer->SetExcluded(FALSE);
    if (!shown.empty())
        SetCurrent(shown.back());
    // This record holds the size after the step, so undo takes the size from the record at the
    // index. The resolution needs no such lookup, as the step stores both values.
    const CUndoRecord& sized = undo ? *m_History[std::size_t(index)] : record;
    edit.SetResolution(undo ? set->resolutionBefore : set->resolutionAfter);
    ApplyCanvas(sized.m_nDocWidth, sized.m_nDocHeight, index, true);
}

bool CUndoManager::RestoreCanvasSize(CUndoRecord& record, int index, bool undo)
{
    auto* block = std::get_if<UndoCanvasBlock>(&record.m_Extra);
    if (!block)
        return false;
    // The layers are rebuilt before the canvas changes, so if one cannot be rebuilt the document
    // still has its old canvas size when false is returned.
    for (CLayer* layer : block->layers)
        if (!RebuildLayer(layer, index, true))
            return false;
    const CUndoRecord& sized = undo ? *m_History[std::size_t(index)] : record;
    ApplyCanvas(sized.m_nDocWidth, sized.m_nDocHeight, index, false);
    return true;
}

// Brings whatever is as large as the canvas to the new size: display cache, mask channel, tool
// layer and selection region. With scaleChannel, a mask channel without a snapshot is stretched;
// otherwise its canvas is resized.
void CUndoManager::ApplyCanvas(int width, int height, int index, bool scaleChannel)
{
    DocumentEdit edit(*Doc());
    CPhotoDoc* doc = Doc();
    CMaskLayer& channel = edit.MaskChannel();
    // The old size has to be read before SetCanvasSize replaces it, as the scale factors depend on
    // it.
    const int oldWidth = doc->GetWidth();
    const int oldHeight = doc->GetHeight();
    doc->GetDisplayCache().Resize(width, height);
    // The channel's own snapshot of that state is exact; without one it
    // follows the canvas as the step itself changed it.
    if (!RebuildLayer(&channel, index, true)) {
        // Going from 800 x 600 to 400 x 300 scales by 0.5 each way; without the cast, integer
        // division would give 0. An old size of zero cannot be divided by and takes the other
        // branch.
        if (scaleChannel && oldWidth > 0 && oldHeight > 0)
            channel.Scale(double(width) / oldWidth, double(height) / oldHeight, TRUE);
        else
            channel.ResizeMaskCanvas(width, height);
    }
    edit.SetCanvasSize(width, height);
    edit.ToolLayer().ResizeBuffer(width, height);
    // The gate mask must follow the canvas: painting reads it canvas-wide.
    edit.Region().SetDocumentSize(width, height);
}

void CUndoManager::RestoreSelectionAt(int index)
{
    const CUndoRecord& record = *m_History[std::size_t(index)];
    const int code = record.m_nAction;
    // A "Move Region" state is its own mask at its own place: the merge of
    // successive moves keeps that place current.
    if (code == UNDO_MOVE || (IsSelectionActionCode(code) && code != UNDO_DESELECT)) {
        RestoreSelection(record);
        return;
    }
    // No selection in that state: RestoreSelection then deselects.
    if (!record.m_bHadSelection) {
        RestoreSelection(record);
        return;
    }
    // A record can note that a selection existed without holding its rows, so the nearest one with
    // rows is used. If 2 and 1 have none and 0 has, index 2 ends at 0. When the search fails, the
    // base kept by trimming stands in.
    for (int i = index; i >= 0; --i) {
        const CUndoRecord& earlier = *m_History[std::size_t(i)];
        if (earlier.m_bHadSelection && !earlier.m_SelectionRows.empty()) {
            RestoreSelection(earlier);
            return;
        }
    }
    if (m_pSelectionBase)
        RestoreSelection(*m_pSelectionBase);
}

void CUndoManager::RestoreSelection(const CUndoRecord& record)
{
    DocumentEdit edit(*Doc());
    CPhotoDoc* doc = Doc();
    // Deselecting would apply a floating selection; the floating state of
    // the target is rebuilt afterwards anyway.
    if (doc->IsFloating())
        doc->DropRegionLayer(FALSE);
    // No selection means deselect, but a selection noted without rows leaves the present one
    // untouched.
    if (!record.m_bHadSelection || record.m_SelectionRows.empty()) {
        if (!record.m_bHadSelection)
            edit.Region().Deselect();
        return;
    }
    KitBitmapHandle* mask = layerbits::NewBitmap(record.m_nSelectionWidth, record.m_nSelectionHeight, 8);
    if (!mask)
        return;
    // The rows are laid over a white mask, so pixels that no row covers stay 255.
    layerbits::Fill(mask, RGB(255, 255, 255), CRect(0, 0, mask->Width, mask->Height));
    undorows::Paste(mask, CPoint(0, 0), CRect(0, 0, mask->Width, mask->Height), record.m_SelectionRows);
    edit.Region().SetFromMask(mask, record.m_nSelectionX, record.m_nSelectionY, 0);
    // The mask is still owned here and is freed once the region has been set from it.
    layerbits::DeleteBitmap(mask);
}

void CUndoManager::RestoreFloating(const CUndoRecord& record)
{
    CPhotoDoc* doc = Doc();
    const UndoFloatingSnapshot* snapshot = record.m_pFloating.get();
    // A state without a floating selection, or without its snapshot, drops one that is floating
    // now.
    if (!record.m_bFloating || !snapshot) {
        if (doc->IsFloating())
            doc->DropRegionLayer(FALSE);
        return;
    }
    // A snapshot from (40, 30) to (140, 80) needs bitmaps of 100 x 50. The pastes get this
    // rectangle itself, not a zero-based one as in RestoreSelection.
    const CRect rect(snapshot->left, snapshot->top, snapshot->right, snapshot->bottom);
    KitBitmapHandle* image = layerbits::NewBitmap(rect.Width(), rect.Height(), 24);
    KitBitmapHandle* mask = layerbits::NewBitmap(rect.Width(), rect.Height(), 8);
    // Both bitmaps are needed; if either is missing, the floating state stays as it is.
    if (image && mask) {
        undorows::Paste(image, rect.TopLeft(), rect, snapshot->colourRows);
        undorows::Paste(mask, rect.TopLeft(), rect, snapshot->coverageRows);
        doc->FloatSelectionReplace(image, mask, rect.left, rect.top);
    }
    layerbits::DeleteBitmap(image);
    layerbits::DeleteBitmap(mask);
}
