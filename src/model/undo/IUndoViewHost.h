#pragma once

// What the undo history needs of the canvas view that owns it: the
// document, a few tool states read while a step is prepared, and the
// refreshes and panel calls that undo and redo make. The view implements
// it; the defaults do what the model can do itself.

class CPhotoDoc;
class IPhotoViewSink;

class IUndoViewHost {
public:
    virtual ~IUndoViewHost() = default;

    virtual CPhotoDoc* GetUndoDocument() = 0;
    // The sink the display is rebuilt for; nullptr redraws without a view.
    virtual IPhotoViewSink* GetViewSink() { return nullptr; }

    // Set by the brush tool when the stroke began by merging a floating selection.
    virtual bool IsStrokeMerged() const { return false; }
    // The move tool's mode word; bit 0 limits a move to the selection.
    virtual int GetMoveToolMode() const { return 0; }

    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // The marching-ants timer of the view.
    virtual void SetAntsTimer(bool on) { (void)on; }
    // Ends a pending layer resize (the tool reset, the view repainted).
    virtual void CancelLayerResize();

    // The layer panel moves a layer without recording a step; by default the
    // document does it.
    virtual void MoveLayerWithoutRecord(int from, int to);
    virtual void DeleteLayerWithoutRecord(int index);
    virtual void ShowOpacity(int percent) { (void)percent; }
    virtual void ShowBlendMode(int mode) { (void)mode; }
    virtual void RedrawTextTracker() {}

    enum Refresh : unsigned {
        REFRESH_VIEW = 1,       // the view invalidated, navigator and channel panel
        REFRESH_LAYERS = 2,     // the layer panel
        REFRESH_DOCUMENT = 4,   // navigator, colour, tool and brush panels after mode or canvas changes
        REFRESH_GEOMETRY = 8,   // the view re-centred and the rulers updated
    };
    virtual void RefreshAfterUndo(unsigned what) { (void)what; }
};
