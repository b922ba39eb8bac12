#pragma once

// The undo action codes 1..86: display name, who builds the record, which
// rectangle preparation snapshots, what the save worker stores and how undo
// and redo treat the step. One table; everything else reads from it.

enum class UndoRect {
    AsGiven,       // left as the caller set it
    Stroke,        // layer ∩ stroke rectangle (selection bounds after a merged float)
    FillStroke,    // gradation, bucket
    Fill,          // Edit > Fill
    Selection,     // layer ∩ selection bounds
    PlugIn,        // current layer, or layer ∩ selection bounds
    MoveTool,      // layer, or layer ∩ selection bounds by the move mode
    Layer,         // the record's layer rectangle
    Opened,        // sub-records of every user layer and the channel base
    NewLayerSubs,  // sub-records of the new layer list
    CanvasSubs,    // sub-records of the block's layer list
};

enum class UndoStore {
    Nothing,
    First,        // whole layer and the channel base
    Rows,         // rows of the snapshot rectangle
    RowsSelection,
    Whole,
    Selection,
    WholeText,
    Whole3D,
    Opacity,
    BlendMode,
    CallerWhole,  // caller-built: whole layer and, with a selection, the selection
};

enum class UndoStepKind {
    Rebuild,
    RebuildSelection,  // rebuild, then the selection of the target state
    Create,            // exclude on undo, include on redo
    DocumentLayers,
    Paste,
    ColorMode,
    Grayscale,
    Selection,
    TextEdit,
    Create3D,
    Edit3D,
    Move3D,
    Delete,
    Order,
    Merged,
    MergeDown,
    Rename,
    Flatten,
    Opacity,
    BlendMode,
    CanvasSize,
    None,
};

struct UndoActionInfo {
    int code;
    const char* name;  // nullptr: never recorded
    bool callerBuilt;
    UndoRect rect;
    UndoStore store;
    UndoStepKind step;
};

constexpr int kUndoActionCount = 86;

// The table row of code, or nullptr outside 1..86.
const UndoActionInfo* FindUndoAction(int code);
// Codes that pass preparation (1..86 except the refused 55 and 69).
bool IsRecordableActionCode(int code);
bool IsSelectionActionCode(int code);
bool IsLayerActionCode(int code);
// Records that carry one whole sub-record per layer they touched.
bool IsMultiLayerActionCode(int code);
