#pragma once

// The view's undo history saves snapshots on a worker; the document waits
// for a pending save before it changes the current layer underneath it.
// The view implements it.

class IUndoSaveWait {
public:
    virtual ~IUndoSaveWait() = default;

    virtual void WaitForUndoSave() = 0;
};
