// Trimming the history to its limit. The oldest record that goes leaves
// its layer's pixels behind as that layer's base (a partial record laid
// over the previous base), so every step that remains can still be undone;
// the selection keeps a base the same way.

#include <new>
#include <utility>

#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"

void CUndoManager::EmptyHistory()
{
    for (auto& record : m_History)
        m_Discard.push_back(std::move(record));
    for (auto& [layer, base] : m_Bases)
        m_Discard.push_back(std::move(base));
    if (m_pSelectionBase)
        m_Discard.push_back(std::move(m_pSelectionBase));
    m_History.clear();
    m_Bases.clear();
    m_nUndoCount = 0;
}

void CUndoManager::DropRedoTail()
{
    while (int(m_History.size()) > m_nUndoCount) {
        m_Discard.push_back(std::move(m_History.back()));
        m_History.pop_back();
    }
}

void CUndoManager::Trim()
{
    // The new record will be counted too: limit + 1 states, limit undo steps.
    while (m_nUndoCount > int(m_nLimit) && !m_History.empty())
        TrimHead();
}

void CUndoManager::TrimHead()
{
    RecordPtr head = std::move(m_History.front());
    m_History.erase(m_History.begin());
    --m_nUndoCount;
    if (UndoSubRecords* subs = head->SubRecords()) {
        for (auto& sub : *subs)
            KeepBase(std::move(sub));
        subs->clear();
    }
    KeepSelectionBase(*head);
    const bool layerRecord = head->m_pLayer && IsLayerActionCode(head->m_nAction);
    if (layerRecord && head->HasRows()) {
        KeepBase(std::move(head));
        return;
    }
    // A step without rows still changed the layer's attributes.
    if (auto base = m_Bases.find(head->m_pLayer); layerRecord && base != m_Bases.end())
        base->second->CopyAttributesFrom(*head);
    m_Discard.push_back(std::move(head));
}

bool CUndoManager::AbsorbSafely(CUndoRecord& newer, const CUndoRecord& older)
{
    try {
        return newer.AbsorbOlder(older);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CUndoManager::KeepSelectionBase(CUndoRecord& head)
{
    if (head.m_bHadSelection && head.m_SelectionRows.empty())
        return;
    // The selection as it stood at the trimmed step, for the steps after it.
    auto base = std::make_unique<CUndoRecord>();
    base->m_bHadSelection = head.m_bHadSelection;
    std::swap(base->m_SelectionRows, head.m_SelectionRows);
    base->m_nSelectionWidth = head.m_nSelectionWidth;
    base->m_nSelectionHeight = head.m_nSelectionHeight;
    base->m_nSelectionX = head.m_nSelectionX;
    base->m_nSelectionY = head.m_nSelectionY;
    if (m_pSelectionBase)
        m_Discard.push_back(std::move(m_pSelectionBase));
    m_pSelectionBase = std::move(base);
}

void CUndoManager::KeepBase(RecordPtr snapshot)
{
    // Even with a later whole snapshot of the layer, the positions before
    // that one still need this state.
    const CLayer* layer = snapshot->m_pLayer;
    auto base = m_Bases.find(layer);
    // A partial snapshot becomes the new base over the old one; without an
    // old base the layer could not be rebuilt before it anyway.
    if (!snapshot->m_bWhole && (base == m_Bases.end() || !AbsorbSafely(*snapshot, *base->second))) {
        m_Discard.push_back(std::move(snapshot));
        return;
    }
    if (base != m_Bases.end())
        m_Discard.push_back(std::move(base->second));
    m_Bases[layer] = std::move(snapshot);
}

