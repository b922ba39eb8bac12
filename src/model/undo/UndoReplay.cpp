// Moving through the history: rebuilding a layer from its base and the
// records after it, checking a step before anything changes, and the
// walk of undo and redo.

#include <algorithm>

#include "model/layers/C3DTextLayer.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/layers/CTextLayer.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/IUndoViewHost.h"
#include "model/layers/LayerBitmaps.h"
#include "model/undo/UndoActions.h"

namespace {

bool IsTextCode(int code)
{
    return code >= 47 && code <= 49;
}

// Text and 3-D settings from the newest record of the chain that holds them.
void ApplyTextFields(CLayer& layer, const std::vector<const CUndoRecord*>& chain)
{
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CUndoRecord& record = **it;
        if (auto* text = dynamic_cast<CTextLayer*>(&layer); text && IsTextCode(record.m_nAction)) {
            if (const QString* rtf = std::get_if<QString>(&record.m_Extra)) {
                text->SetRTF(*rtf);
                return;
            }
        }
        if (auto* text3d = dynamic_cast<C3DTextLayer*>(&layer)) {
            if (const auto* settings = std::get_if<Text3DSettings>(&record.m_Extra)) {
                text3d->Settings() = *settings;
                return;
            }
        }
    }
}

} // namespace

const CUndoRecord* CUndoManager::SnapshotOf(const CUndoRecord& record, const CLayer* layer)
{
    if (const CUndoRecord* sub = record.SubRecordFor(layer))
        return sub;
    if (record.m_pLayer == layer && IsLayerActionCode(record.m_nAction) && !record.SubRecords())
        return &record;
    return nullptr;
}

bool CUndoManager::RebuildLayer(const CLayer* rebuilt, int index, bool apply)
{
    std::vector<const CUndoRecord*> chain;
    bool based = false;
    for (int i = index; i >= 0 && !based; --i)
        if (const CUndoRecord* snapshot = SnapshotOf(*m_History[std::size_t(i)], rebuilt)) {
            chain.push_back(snapshot);
            based = snapshot->IsBase();
        }
    if (!based) {
        auto base = m_Bases.find(rebuilt);
        if (base == m_Bases.end())
            return false;
        chain.push_back(base->second.get());
    }
    if (!apply)
        return true;
    const DocumentEdit edit(*Doc());
    CLayer* layer = edit.Layer(rebuilt);
    std::reverse(chain.begin(), chain.end());
    const CUndoRecord& newest = *chain.back();
    const CRect target = newest.LayerRect();
    const bool channel = layer == &Doc()->GetMaskChannel();
    CRect covered;
    covered.IntersectRect(&chain.front()->m_rcSnapshot, &target);
    const bool own = layer->GetRect() == target && layer->GetMask() && (channel || layer->HasPixels()) &&
                     covered == target;
    KitBitmapHandle* image = channel ? nullptr : own ? layer->Image() : layerbits::NewBitmap(target.Width(), target.Height(), 24);
    KitBitmapHandle* mask = own ? layer->Mask() : layerbits::NewBitmap(target.Width(), target.Height(), 8);
    if (!mask || (!channel && !image)) {
        layerbits::DeleteBitmap(image);
        layerbits::DeleteBitmap(mask);
        return false;
    }
    for (const CUndoRecord* record : chain)
        record->PasteRows(image, mask, target.TopLeft());
    newest.ApplyLayerAttributes(*layer);
    if (!own)
        layer->InstallBitmaps(image, mask);
    ApplyTextFields(*layer, chain);
    return true;
}

bool CUndoManager::CanStep(const CUndoRecord& record, int index) const
{
    auto* self = const_cast<CUndoManager*>(this);
    switch (FindUndoAction(record.m_nAction)->step) {
    case UndoStepKind::Rebuild:
    case UndoStepKind::RebuildSelection:
    case UndoStepKind::TextEdit:
    case UndoStepKind::Edit3D:
    case UndoStepKind::Move3D:
        return self->RebuildLayer(record.m_pLayer, index, false);
    case UndoStepKind::Paste: {
        CLayer* const* previous = std::get_if<CLayer*>(&record.m_Extra);
        return !previous || *previous != record.m_pLayer || self->RebuildLayer(record.m_pLayer, index, false);
    }
    case UndoStepKind::ColorMode: {
        const auto* data = std::get_if<ColorModeUndoData>(&record.m_Extra);
        return data && (data->hasLayerLists || record.m_nAction != UNDO_MODE_RGB ||
                        self->RebuildLayer(record.m_pLayer, index, false));
    }
    case UndoStepKind::CanvasSize: {
        const auto* block = std::get_if<UndoCanvasBlock>(&record.m_Extra);
        return block && std::all_of(block->layers.begin(), block->layers.end(),
                                    [&](const CLayer* layer) { return self->RebuildLayer(layer, index, false); });
    }
    default:
        return true;
    }
}

BOOL CUndoManager::Undo(int n, BOOL bIndex)
{
    return MoveBy(n, bIndex, -1);
}

BOOL CUndoManager::Redo(int n, BOOL bIndex)
{
    return MoveBy(n, bIndex, 1);
}

BOOL CUndoManager::MoveBy(int n, BOOL bIndex, int direction)
{
    WaitForSave();
    CPhotoDoc* doc = Doc();
    if (!doc)
        return FALSE;
    // Opened before the lock: the steps' own changes of the document nest
    // in it, and its wait must not meet the freeing job that takes the lock.
    DocumentEdit edit(*doc);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_History.empty())
        return FALSE;
    if (doc->IsLayerResize()) {
        m_pHost->CancelLayerResize();
        m_pHost->RefreshAfterUndo(IUndoViewHost::REFRESH_VIEW);
        return TRUE;
    }
    const int current = m_nUndoCount - 1;
    // In 64 bits: a step count near the int limit must not wrap into range.
    const long long target = n <= 1 ? current + direction : bIndex ? n : current + (long long)direction * n;
    if (target < 0 || target >= (long long)m_History.size() || (target - current) * direction <= 0)
        return FALSE;
    return Move(int(target));
}

bool CUndoManager::Move(int target)
{
    const int current = m_nUndoCount - 1;
    const int step = target < current ? -1 : 1;
    // Every record passed over is checked first, so a step that cannot be
    // undone leaves the document and the position as they were.
    for (int i = current; i != target; i += step) {
        const int record = step < 0 ? i : i + 1;
        if (!CanStep(*m_History[std::size_t(record)], step < 0 ? i - 1 : i + 1))
            return false;
    }
    m_pHost->BeginWaitCursor();
    // The floating selection of the target state is made anew at the end;
    // one left in place would be merged by the layer changes on the way.
    if (Doc()->IsFloating())
        Doc()->DropRegionLayer(FALSE);
    unsigned refresh = IUndoViewHost::REFRESH_VIEW;
    for (int i = current; i != target; i += step) {
        const int record = step < 0 ? i : i + 1;
        CUndoRecord& passed = *m_History[std::size_t(record)];
        refresh |= RefreshFor(passed.m_nAction);
        ApplyStep(passed, i + step, step < 0);
        m_nUndoCount = i + step + 1;
    }
    FinishMove(target, refresh);
    return true;
}

void CUndoManager::FinishMove(int index, unsigned refresh)
{
    const CUndoRecord& record = *m_History[std::size_t(index)];
    // The target state's selection first: a step that ended the selection
    // as a side effect (a new layer, a canvas flip) does not bring it back
    // itself, and a floating selection needs its outline to float in.
    RestoreSelectionAt(index);
    // The steps passed over merged a floating selection into its layer
    // first, which no record holds: the layer under it comes back too.
    if (record.m_bFloating && record.m_pFloating && record.m_pLayer)
        RebuildLayer(record.m_pLayer, index, true);
    RestoreFloating(record);
    m_pHost->SetAntsTimer(record.m_bHadSelection);
    m_pHost->EndWaitCursor();
    Doc()->UpdateDisplay(m_pHost->GetViewSink(), nullptr);
    m_pHost->RefreshAfterUndo(refresh);
}

const CUndoRecord* CUndoManager::LatestOf(const CLayer* layer, int before) const
{
    for (int i = std::min(before, int(m_History.size())) - 1; i >= 0; --i) {
        const CUndoRecord& record = *m_History[std::size_t(i)];
        if (record.m_pLayer == layer && IsLayerActionCode(record.m_nAction))
            return &record;
    }
    auto base = m_Bases.find(layer);
    return base != m_Bases.end() ? base->second.get() : nullptr;
}
