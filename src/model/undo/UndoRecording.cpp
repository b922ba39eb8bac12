// Recording a step: merging into the newest record, preparation on the
// calling thread and the snapshots stored on the worker.

#include <new>
#include <optional>

#include "model/layers/C3DTextLayer.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/layers/CTextLayer.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/IUndoViewHost.h"
#include "model/undo/UndoActions.h"

namespace {

// Steps on the layer list and a layer's own properties. In channel mode
// they keep their layer: recorded on the channel, their undo would rebuild
// the channel and leave the list as it was.
bool IsLayerListStep(int code)
{
    // A code without a row is no list step; preparation refuses it later.
    const UndoActionInfo* info = FindUndoAction(code);
    if (!info)
        return false;
    switch (info->step) {
    case UndoStepKind::Create:
    case UndoStepKind::Create3D:
    case UndoStepKind::Delete:
    case UndoStepKind::Order:
    case UndoStepKind::Merged:
    case UndoStepKind::MergeDown:
    case UndoStepKind::Rename:
    case UndoStepKind::Flatten:
    case UndoStepKind::Opacity:
    case UndoStepKind::BlendMode:
        return true;
    default:
        return false;
    }
}

} // namespace

// Entry for steps described by their code alone. Without a document the layer stays null and
// Record returns FALSE.
BOOL CUndoManager::RecordAction(int code)
{
    auto record = std::make_unique<CUndoRecord>();
    record->m_nAction = code;
    if (CPhotoDoc* doc = Doc()) {
        // The record keeps the layer to rebuild on undo.
        DocumentEdit edit(*doc);
        CMaskLayer& channel = edit.MaskChannel();
        // In channel mode a brush stroke is recorded on the mask channel, an opacity change still
        // on the current layer.
        record->m_pLayer = channel.IsChannelMode() && !IsLayerListStep(code) ? &channel : doc->GetCurrentLayer();
    }
    return Record(std::move(record), false);
}

// Takes ownership of raw, which is freed on a refusal too, so the caller must not use the pointer
// afterwards.
BOOL CUndoManager::AddRecord(CUndoRecord* raw)
{
    return Record(RecordPtr(raw), true);
}

// Both entries meet here: merge or prepare under the lock, then store on the worker. TRUE means
// merged or posted; Save may still drop the step if its pixels cannot be stored.
BOOL CUndoManager::Record(RecordPtr record, bool callerBuilt)
{
    // Save appends on the worker, and merging needs the previous step to be in m_History already.
    WaitForSave();
    // Opened before the lock, as in MoveBy: the preparation's edits nest in it.
    std::optional<DocumentEdit> edit;
    if (CPhotoDoc* doc = Doc())
        edit.emplace(*doc);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_nLimit == 0) {
            EmptyHistory();
            return FALSE;
        }
        if (!Doc() || !record || record->m_nAction == 0)
            return FALSE;
        // Tried before preparation, so a merged repeat copies no pixels. Caller-built records
        // bring their own data and are not merged.
        if (!callerBuilt && MergeWithNewest(record->m_nAction))
            return TRUE;
        if (!record->m_pLayer || !PrepareRecordSafely(*record, callerBuilt))
            return FALSE;
        // Dropped only once preparation has succeeded, so a refused step keeps the redo steps. It
        // has to happen before Save, which appends at the end and makes that the current position.
        DropRedoTail();
        Trim();
    }
    // The worker may be this thread (synchronous mode): post without the lock.
    m_Worker.Post([this, raw = record.release(), callerBuilt] { Save(RecordPtr(raw), callerBuilt); });
    return TRUE;
}

// Folds a repeat of the newest step into its record. A record holds the state after its step, so
// overwriting that state is enough: opacity set to 80 and then to 50 leaves one record with 50,
// and one undo passes both changes.
bool CUndoManager::MergeWithNewest(int code)
{
    // Codes 35 to 63 bracket the cases below. With redo steps ahead, the back of the list is not
    // the current state, so the count must equal the size.
    if (code < UNDO_MOVE_REGION || code > UNDO_OPACITY || m_History.empty() || m_nUndoCount != int(m_History.size()))
        return false;
    CUndoRecord& newest = *m_History.back();
    if (newest.m_nAction != code)
        return false;
    CPhotoDoc* doc = Doc();
    const CLayer* layer = doc->GetCurrentLayer();
    if (!layer && code != UNDO_MOVE_REGION && code != UNDO_DESELECT)
        return false;
    switch (code) {
    case UNDO_MOVE_REGION:
        newest.m_nSelectionX = doc->GetRegion().GetOffset().x;
        newest.m_nSelectionY = doc->GetRegion().GetOffset().y;
        return true;
    case UNDO_DESELECT:
        return true;
    case UNDO_TEXT_LAYER_MOVE:
    case UNDO_3D_TEXT_MOVE:
        // Moving keeps the pixels: the snapshot only follows the layer.
        if (newest.m_pLayer != layer || newest.m_nLayerWidth != layer->GetWidth() ||
            newest.m_nLayerHeight != layer->GetHeight())
            return false;
        newest.m_nLayerX = layer->GetX();
        newest.m_nLayerY = layer->GetY();
        // A snapshot at left 10 and a layer now at X 25 shift the rectangle by 15; its size stays.
        newest.m_rcSnapshot.OffsetRect(layer->GetX() - newest.m_rcSnapshot.left, layer->GetY() - newest.m_rcSnapshot.top);
        return true;
    case UNDO_OPACITY:
        if (newest.m_pLayer != layer)
            return false;
        newest.m_nOpacity = layer->GetOpacity();
        return true;
    default:
        return false;
    }
}

// Runs on the calling thread under m_lock; returning false refuses the step before the history
// changes.
bool CUndoManager::PrepareRecord(CUndoRecord& record, bool callerBuilt)
{
    const UndoActionInfo* info = FindUndoAction(record.m_nAction);
    // Comes before the first use of info, which is nullptr for a code outside the table.
    if (!IsRecordableActionCode(record.m_nAction))
        return false;
    CPhotoDoc* doc = Doc();
    if (doc->IsFloating()) {
        const CRgnLayer& floating = doc->GetFloatingLayer();
        if (!floating.HasPixels())
            return false;
        auto snapshot = std::make_unique<UndoFloatingSnapshot>();
        const CRect rect = floating.GetRect();
        snapshot->left = rect.left;
        snapshot->top = rect.top;
        snapshot->right = rect.right;
        snapshot->bottom = rect.bottom;
        snapshot->colourRows = undorows::Copy(*floating.GetImage(), rect.TopLeft(), rect);
        snapshot->coverageRows = undorows::Copy(*floating.GetMask(), rect.TopLeft(), rect);
        record.m_pFloating = std::move(snapshot);
    }
    // A caller-built record keeps its own rectangle, as for H/S/B, unless its row asks for the
    // layer's, as for Merge All.
    if (!callerBuilt || info->rect == UndoRect::Layer)
        PrepareRect(record, *info);
    // Set before the sub-records are made, because they copy it.
    record.m_strName = info->name ? QString::fromLatin1(info->name) : QString();
    CopyLayerState(record);
    return PrepareSubRecords(record, *info);
}

// Chooses the area whose rows are saved. Stroke and selection areas are clipped to the record's
// layer, which has no pixels beyond its edges.
void CUndoManager::PrepareRect(CUndoRecord& record, const UndoActionInfo& info)
{
    CPhotoDoc* doc = Doc();
    const CRect layer = record.m_pLayer->GetRect();
    const CRect current = doc->GetCurrentLayer() ? doc->GetCurrentLayer()->GetRect() : layer;
    const bool selection = doc->HasSelection();
    const CRect bounds = selection ? doc->GetRegion().GetBounds() : CRect();
    const CRect stroke(doc->GetToolLayer().GetStrokeRect());
    // A layer spanning 0 to 100 and a stroke from 80 to 130 give 80 to 100; without overlap the
    // result is empty.
    auto meet = [&layer](const CRect& other) {
        CRect rect;
        if (!rect.IntersectRect(&layer, &other))
            rect.SetRectEmpty();
        return rect;
    };
    // While a selection floats the area is empty, as its pixels are already in the floating
    // snapshot.
    auto fill = [&] { return !selection ? meet(stroke) : doc->IsFloating() ? CRect() : meet(bounds); };
    switch (info.rect) {
    // Merging the float changed the layer across the selection bounds, so the stroke rectangle
    // alone would miss pixels.
    case UndoRect::Stroke:
        record.m_rcSnapshot = meet(m_pHost->IsStrokeMerged() ? bounds : stroke);
        break;
    case UndoRect::FillStroke:
        record.m_rcSnapshot = fill();
        break;
    case UndoRect::Fill:
        record.m_rcSnapshot = selection ? fill() : current;
        break;
    case UndoRect::Selection:
        record.m_rcSnapshot = meet(bounds);
        break;
    case UndoRect::PlugIn:
        record.m_rcSnapshot = selection ? meet(bounds) : current;
        break;
    // Bit 0 of the mode counts only with a selection that is not floating; otherwise the whole
    // layer is saved.
    case UndoRect::MoveTool:
        record.m_rcSnapshot =
            selection && !doc->IsFloating() && (m_pHost->GetMoveToolMode() & 1) ? meet(bounds) : layer;
        break;
    case UndoRect::Layer:
        record.m_rcSnapshot = layer;
        break;
    default:
        break;
    }
}

// The layer is set before CopyLayerState, which reads through it. A nullptr result means the
// pixels could not be taken.
CUndoManager::RecordPtr CUndoManager::MakeSubRecord(const CUndoRecord& owner, CLayer* layer, bool colour) const
{
    auto sub = std::make_unique<CUndoRecord>();
    sub->m_nAction = owner.m_nAction;
    sub->m_strName = owner.m_strName;
    sub->m_pLayer = layer;
    CopyLayerState(*sub);
    if (!sub->TakeWholeLayer(*layer, colour))
        return nullptr;
    return sub;
}

// Snapshots the layers named by the rectangle kind, then the mask channel if there is one. Where
// the list comes from the caller, a record without the matching block is refused.
bool CUndoManager::PrepareSubRecords(CUndoRecord& record, const UndoActionInfo& info)
{
    DocumentEdit edit(*Doc());
    CPhotoDoc* doc = Doc();
    CMaskLayer* channel = &edit.MaskChannel();
    UndoLayers layers;
    if (info.rect == UndoRect::Opened) {
        for (auto pos = doc->GetHeadPosition(); const CLayer* layer = doc->GetNextUserLayer(pos);)
            layers.push_back(edit.Layer(layer));
        record.m_Extra = UndoOpenedBlock{layers, {}};
    } else if (info.rect == UndoRect::NewLayerSubs) {
        auto* set = std::get_if<UndoLayerSetBlock>(&record.m_Extra);
        if (!set)
            return false;
        layers = set->newLayers;
    } else if (info.rect == UndoRect::CanvasSubs) {
        auto* list = std::get_if<UndoCanvasBlock>(&record.m_Extra);
        if (!list)
            return false;
        layers = list->layers;
    } else if (info.store != UndoStore::First) {
        // A new document goes on with an empty list, just for its channel; other steps need no
        // sub-records.
        return true;
    }
    UndoSubRecords* subs = record.SubRecords();
    if (m_pHost)
        m_pHost->BeginWaitCursor();
    bool ok = true;
    for (CLayer* layer : layers) {
        RecordPtr sub = MakeSubRecord(record, layer, true);
        // One failure refuses the whole record, yet the loop runs on to reach EndWaitCursor.
        ok = ok && sub;
        if (sub)
            subs->push_back(std::move(sub));
    }
    // Canvas-wide steps change the mask channel too: it goes with them.
    RecordPtr channelSnapshot = channel->HasChannel() ? MakeSubRecord(record, channel, false) : nullptr;
    // Without a sub-record list the channel snapshot becomes the base that RebuildLayer falls back
    // on.
    if (channelSnapshot && subs)
        subs->push_back(std::move(channelSnapshot));
    else if (channelSnapshot)
        KeepChannelBase(std::move(channelSnapshot));
    if (m_pHost)
        m_pHost->EndWaitCursor();
    return ok;
}

void CUndoManager::KeepChannelBase(RecordPtr snapshot)
{
    if (!snapshot)
        return;
    auto& base = m_Bases[snapshot->m_pLayer];
    // The replaced base is queued, not freed here, where m_lock is held.
    if (base)
        m_Discard.push_back(std::move(base));
    base = std::move(snapshot);
}

// Serves records and sub-records alike, so m_pLayer must be set. A sub-record gets the floating
// flag, but the floating pixels stay with its owner.
void CUndoManager::CopyLayerState(CUndoRecord& record) const
{
    record.TakeLayerAttributes(*record.m_pLayer);
    const CPhotoDoc& doc = *Doc();
    record.m_nDocWidth = doc.GetWidth();
    record.m_nDocHeight = doc.GetHeight();
    // Deselect is recorded just before the region clears (and by callers
    // that cleared it first): its state never has a selection.
    record.m_bHadSelection = doc.HasSelection() && record.m_nAction != UNDO_DESELECT;
    record.m_bNeedsNative = doc.NeedsNative();
    record.m_nColorMode = doc.GetColorMode();
    record.m_bFloating = doc.IsFloating();
}

// Reads the live document from the worker, so Record and MoveBy wait for the save before going on.
bool CUndoManager::StoreRecord(CUndoRecord& record, bool callerBuilt) const
{
    const UndoActionInfo& info = *FindUndoAction(record.m_nAction);
    CPhotoDoc* doc = Doc();
    const CLayer& layer = *record.m_pLayer;
    const bool channel = &layer == &doc->GetMaskChannel();
    auto selection = [&] {
        if (record.m_bHadSelection)
            record.TakeSelection(*doc->GetRegion().GetMask(), doc->GetRegion().GetOffset());
        return true;
    };
    if (record.m_nAction == UNDO_NOT_STORED)
        return false;
    // Caller-built steps such as Crop are complete after preparation.
    if (callerBuilt && info.store != UndoStore::CallerWhole)
        return true;
    switch (info.store) {
    case UndoStore::Rows:
    case UndoStore::RowsSelection:
        // The channel is stored whole and without colour, even for a small stroke.
        if (channel)
            return record.TakeWholeLayer(layer, false);
        return record.TakeRows(layer, true) && (info.store == UndoStore::Rows || selection());
    case UndoStore::First:
    case UndoStore::Whole:
        return record.TakeWholeLayer(layer, !channel);
    case UndoStore::CallerWhole:
        return record.TakeWholeLayer(layer, !channel) && selection();
    case UndoStore::Selection:
        return selection();
    // The RTF goes into m_Extra, where replay looks for it. A layer of another type still stores
    // its pixels here, while the 3-D case refuses it.
    case UndoStore::WholeText:
        if (const auto* text = dynamic_cast<const CTextLayer*>(&layer))
            record.m_Extra = text->GetRTF();
        return record.TakeWholeLayer(layer, true);
    case UndoStore::Whole3D: {
        const auto* text3d = dynamic_cast<const C3DTextLayer*>(&layer);
        if (!text3d)
            return false;
        record.m_Extra = text3d->GetSettings();
        return record.TakeWholeLayer(layer, true);
    }
    default:
        // Opacity and blend mode were copied with the layer's state.
        return true;
    }
}

// Turns a failed allocation into an ordinary refusal, so Record leaves the redo steps in place.
bool CUndoManager::PrepareRecordSafely(CUndoRecord& record, bool callerBuilt)
{
    // Short of memory the step is simply not recorded; the edit stands.
    try {
        return PrepareRecord(record, callerBuilt);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Owns the record, which is freed if storing fails; the history then stays as it is.
void CUndoManager::Save(RecordPtr record, bool callerBuilt)
{
    bool stored = false;
    try {
        // The pixels are copied before m_lock is taken, so the lock covers only the short append.
        stored = StoreRecord(*record, callerBuilt);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_History.push_back(std::move(record));
    // Makes the new record the current state: after three earlier records the count is 4, and
    // MoveBy takes index 3 as current.
    m_nUndoCount = int(m_History.size());
}
