#pragma once

// The undo history of one canvas view: the records (oldest first), the
// current position, the per-layer bases that trimming leaves behind, and
// one serial worker that stores each step's snapshots and frees discarded
// records at idle. One lock guards the history; every change of the
// document waits for the pending snapshot first (WaitForSave, without a
// time-out). Recording, undo and redo open the document's change gate
// before they take the lock, so the edits of their steps nest in it and
// never wait under the lock.

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "model/undo/CUndoRecord.h"
#include "model/document/IUndoSaveWait.h"
#include "model/undo/UndoWorker.h"
#include "platform/CObject.h"
#include "platform/WinTypes.h"

class CLayer;
class CPhotoDoc;
class IUndoViewHost;
struct UndoActionInfo;

class CUndoManager : public CObject, public IUndoSaveWait {
public:
    static constexpr int kDefaultLimit = 10;

    // Reads the limit from the profile. synchronous: snapshots are taken and
    // records freed on the calling thread (tests).
    explicit CUndoManager(bool synchronous = false);
    ~CUndoManager() override;
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Remembers the view and records the first state (1 new, 2 opened).
    BOOL Attach(IUndoViewHost* host);
    BOOL RecordAction(int code);
    // Takes ownership of record in every case.
    BOOL AddRecord(CUndoRecord* record);
    // n 0 or 1: one step; otherwise bIndex: to the record with index n,
    // else n steps.
    BOOL Undo(int n = 0, BOOL bIndex = TRUE);
    BOOL Redo(int n = 0, BOOL bIndex = TRUE);
    // Waits until the worker has stored every pending snapshot. Always 0.
    DWORD WaitForSave();
    void WaitForUndoSave() override { WaitForSave(); }
    // Idle: frees discarded records until StopFreeing.
    void StartFreeThread();
    void StopFreeing() { m_bKeepFreeing.store(false); }

    // The preferences store a new limit; 0 switches recording off.
    void SetLimit(UINT limit) { m_nLimit = limit; }
    UINT GetLimit() const { return m_nLimit; }
    int GetUndoCount() const;
    int GetRedoCount() const;
    BOOL CanUndo() const { return GetUndoCount() > 1; }
    BOOL CanRedo() const { return GetRedoCount() > 0; }
    std::size_t GetDiscardCount() const;
    // Bytes held by the history, the bases and the discard list.
    std::size_t HeldBytes() const;
    // The record with index (0 = oldest), or nullptr; valid until the next change.
    const CUndoRecord* GetRecord(int index) const;

    static void FreeRecord(CUndoRecord* record) { delete record; }

private:
    using RecordPtr = std::unique_ptr<CUndoRecord>;

    // --- recording (UndoRecording.cpp) ---
    BOOL Record(RecordPtr record, bool callerBuilt);
    bool MergeWithNewest(int code);
    bool PrepareRecord(CUndoRecord& record, bool callerBuilt);
    bool PrepareRecordSafely(CUndoRecord& record, bool callerBuilt);
    void PrepareRect(CUndoRecord& record, const UndoActionInfo& info);
    bool PrepareSubRecords(CUndoRecord& record, const UndoActionInfo& info);
    void CopyLayerState(CUndoRecord& record) const;
    void KeepChannelBase(RecordPtr snapshot);
    bool StoreRecord(CUndoRecord& record, bool callerBuilt) const;
    void Save(RecordPtr record, bool callerBuilt);

    // --- trimming (UndoTrimming.cpp) ---
    void EmptyHistory();
    void DropRedoTail();
    void Trim();
    void TrimHead();
    // A trimmed snapshot of a layer becomes its base (the state before the
    // oldest record); a partial one is laid over the old base first.
    void KeepBase(RecordPtr snapshot);
    void KeepSelectionBase(CUndoRecord& head);
    static bool AbsorbSafely(CUndoRecord& newer, const CUndoRecord& older);
    RecordPtr MakeSubRecord(const CUndoRecord& owner, CLayer* layer, bool colour) const;

    // --- replay (UndoReplay.cpp) ---
    // The snapshot of layer in the record, nullptr when the record has none.
    static const CUndoRecord* SnapshotOf(const CUndoRecord& record, const CLayer* layer);
    bool RebuildLayer(const CLayer* layer, int index, bool apply);
    bool CanStep(const CUndoRecord& record, int index) const;
    // Undo (direction -1) or Redo (1) as their n and bIndex say.
    BOOL MoveBy(int n, BOOL bIndex, int direction);
    bool Move(int target);
    // Undoes (undo) or redoes the step of record; index is the position the
    // history moves to.
    void ApplyStep(CUndoRecord& record, int index, bool undo);
    void FinishMove(int index, unsigned refresh);
    // The newest record of layer before index (or its base), nullptr when none.
    const CUndoRecord* LatestOf(const CLayer* layer, int before) const;
    static unsigned RefreshFor(int code);

    // --- steps by code (UndoSteps.cpp) ---
    void RestoreSelectionAt(int index);
    void RestoreSelection(const CUndoRecord& record);
    void RestoreFloating(const CUndoRecord& record);
    void Include(const CLayer* layer, bool current);
    void Exclude(const CLayer* layer);
    void SetCurrent(const CLayer* layer);
    void StepCreate(CUndoRecord& record, bool undo);
    void StepPaste(CUndoRecord& record, int index, bool undo);
    void StepOrder(const CUndoRecord& record, bool undo);
    void StepRename(CUndoRecord& record, int index, bool undo);
    void StepDelete(CLayer* layer, bool undo);
    // Opacity or blend mode: value of the layer, stored of the record, show
    // tells the view.
    void StepLayerValue(CUndoRecord& record, int index, bool undo, void (CLayer::*set)(int), int CUndoRecord::*stored,
                        void (IUndoViewHost::*show)(int));
    void SwapDocumentLayers(CUndoRecord& record, int index, bool undo);
    void SwapColorModeLayers(CUndoRecord& record, int index, bool undo);
    void SwapGrayscaleLayers(CUndoRecord& record, bool undo);
    void SwapMergedLayers(CUndoRecord& record, bool undo);
    void SwapFlattened(CUndoRecord& record, bool undo);
    bool RestoreCanvasSize(CUndoRecord& record, int index, bool undo);
    void ApplyCanvas(int width, int height, int index, bool scaleChannel);

    CPhotoDoc* Doc() const;

    mutable std::mutex m_lock;
    std::vector<RecordPtr> m_History;
    int m_nUndoCount = 0;
    IUndoViewHost* m_pHost = nullptr;
    std::map<const CLayer*, RecordPtr> m_Bases;
    RecordPtr m_pSelectionBase;  // the selection before the oldest record, once trimmed
    std::deque<RecordPtr> m_Discard;
    std::atomic<UINT> m_nLimit{kDefaultLimit};
    std::atomic<bool> m_bKeepFreeing{false};
    // Last: the worker ends, its queued jobs run, before anything it uses goes.
    UndoWorker m_Worker;
};
