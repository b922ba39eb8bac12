/*
 * Sets up and tears down the undo history, binds it to a view, frees discarded records and answers
 * queries about counts and memory. The view must be attached before the first action is recorded,
 * since the document is reached through it. The freeing job and the queries share one lock, so the
 * worker is waited for only while that lock is released.
 */
#include "model/undo/CUndoManager.h"

#include "model/document/CPhotoDoc.h"
#include "model/undo/IUndoViewHost.h"
#include "model/undo/UndoActions.h"
#include "platform/Profile.h"

CUndoManager::CUndoManager(bool synchronous) : m_Worker(synchronous)
{
    const int limit = GetProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), kDefaultLimit);
    // Cast without the clamp, a stored -1 would become a huge unsigned limit.
    m_nLimit = UINT(limit < 0 ? 0 : limit);
}

CUndoManager::~CUndoManager()
{
    // Clearing the flag ends a running free job after its current record; what is left in the list
    // goes below, under the lock.
    StopFreeing();
    WaitForSave();
    if (m_pHost)
        m_pHost->BeginWaitCursor();
    std::lock_guard<std::mutex> guard(m_lock);
    m_History.clear();
    m_Bases.clear();
    m_pSelectionBase.reset();
    m_Discard.clear();
    if (m_pHost)
        m_pHost->EndWaitCursor();
}

CPhotoDoc* CUndoManager::Doc() const
{
    return m_pHost ? m_pHost->GetUndoDocument() : nullptr;
}

BOOL CUndoManager::Attach(IUndoViewHost* host)
{
    if (!host || !host->GetUndoDocument())
        return FALSE;
    m_pHost = host;
    RecordAction(Doc()->GetPathName().isEmpty() ? UNDO_NEW_DOCUMENT : UNDO_OPENED_DOCUMENT);
    return TRUE;
}

DWORD CUndoManager::WaitForSave()
{
    m_Worker.WaitIdle();
    return 0;
}

void CUndoManager::StartFreeThread()
{
    m_bKeepFreeing.store(true);
    m_Worker.Post([this] {
        while (m_bKeepFreeing.load()) {
            RecordPtr victim;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (m_Discard.empty())
                    return;
                // Taken off the list under the lock but destroyed after it is released, so queries
                // need not wait while a large record is freed.
                victim = std::move(m_Discard.front());
                m_Discard.pop_front();
            }
            victim.reset();
        }
    });
}

int CUndoManager::GetUndoCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nUndoCount;
}

int CUndoManager::GetRedoCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // With 5 records and a position of 3, 2 steps can be redone.
    return int(m_History.size()) - m_nUndoCount;
}

std::size_t CUndoManager::GetDiscardCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_Discard.size();
}

std::size_t CUndoManager::HeldBytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::size_t total = 0;
    for (const auto& record : m_History)
        total += record->HeldBytes();
    for (const auto& [layer, base] : m_Bases)
        total += base->HeldBytes();
    for (const auto& record : m_Discard)
        total += record->HeldBytes();
    if (m_pSelectionBase)
        total += m_pSelectionBase->HeldBytes();
    return total;
}

const CUndoRecord* CUndoManager::GetRecord(int index) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return index >= 0 && index < int(m_History.size()) ? m_History[std::size_t(index)].get() : nullptr;
}
