#pragma once

// The undo action codes 1..86: display name, who builds the record, which
// rectangle preparation snapshots, what the save worker stores and how undo
// and redo treat the step. One table; everything else reads from it.

// The codes by name. 55 and 69 are refused by preparation and 86 is
// prepared but never stored.
enum UndoActionCode : int {
    UNDO_NEW_DOCUMENT = 1,
    UNDO_OPENED_DOCUMENT = 2,
    UNDO_BRUSH = 3,
    UNDO_MOVE = 4,
    UNDO_MOVE_COPY = 5,
    UNDO_ERASE = 6,
    UNDO_ERASE_RESIZED = 7,
    UNDO_CROP = 8,
    UNDO_STAMP = 9,
    UNDO_PENCIL = 10,
    UNDO_AIRBRUSH = 11,
    UNDO_GRADATION = 12,
    UNDO_BUCKET = 13,
    UNDO_DODGE = 14,
    UNDO_BURN = 15,
    UNDO_BLUR = 16,
    UNDO_SHARPEN = 17,
    UNDO_SMUDGE = 18,
    UNDO_PASTE = 19,
    UNDO_DRAG_LAYER = 20,
    UNDO_TEXT_MASK = 21,
    UNDO_MODE_1BIT = 22,
    UNDO_MODE_2BIT = 23,
    UNDO_MODE_4BIT = 24,
    UNDO_MODE_GRAYSCALE = 25,
    UNDO_MODE_8BIT = 26,
    UNDO_MODE_RGB = 27,
    UNDO_PALETTE_CHANGE = 28,
    UNDO_RECT_REGION = 29,
    UNDO_ROUND_REGION = 30,
    UNDO_FREE_SELECT = 31,
    UNDO_POLY_REGION = 32,
    UNDO_MAGIC_WAND = 33,
    UNDO_REGION_BORDER = 34,
    UNDO_MOVE_REGION = 35,
    UNDO_DESELECT = 36,
    UNDO_LOAD_REGION = 37,
    UNDO_CREATE_REGION = 38,
    UNDO_EXPAND_REGION = 39,
    UNDO_REDUCE_REGION = 40,
    UNDO_FEATHER_REGION = 41,
    UNDO_INVERT_REGION = 42,
    UNDO_SELECT_ALL = 43,
    UNDO_TEXT_REGION = 44,
    UNDO_LAYER_CREATE = 45,
    UNDO_LAYER_DUPLICATE = 46,
    UNDO_TEXT_LAYER_CREATE = 47,
    UNDO_TEXT_LAYER_MOVE = 48,
    UNDO_TEXT_LAYER_EDIT = 49,
    UNDO_3D_TEXT_CREATE = 50,
    UNDO_3D_TEXT_EDIT = 51,
    UNDO_3D_TEXT_MOVE = 52,
    UNDO_LAYER_DELETE = 53,
    UNDO_LAYER_ORDER = 54,
    UNDO_REFUSED_55 = 55,
    UNDO_MERGE_ALL = 56,
    UNDO_MERGE_DOWN = 57,
    UNDO_MERGE_VISIBLE = 58,
    UNDO_LAYER_RENAME = 59,
    UNDO_LAYERIZE = 60,
    UNDO_FLATTEN_TEXT = 61,
    UNDO_FLATTEN_3D_TEXT = 62,
    UNDO_OPACITY = 63,
    UNDO_BLEND_MODE = 64,
    UNDO_LAYER_RESIZE = 65,
    UNDO_IMAGE_RESIZE = 66,
    UNDO_CANVAS_RESIZE = 67,
    UNDO_ROTATE_LAYER = 68,
    UNDO_REFUSED_69 = 69,
    UNDO_ROTATE_CANVAS = 70,
    UNDO_CANVAS_FLIP = 71,
    UNDO_CANVAS_MIRROR = 72,
    UNDO_LAYER_MIRROR = 73,
    UNDO_LAYER_FLIP = 74,
    UNDO_HSB = 75,
    UNDO_CONTRAST = 76,
    UNDO_SOLARIZE = 77,
    UNDO_INVERT_COLOR = 78,
    UNDO_GRAYSCALE = 79,
    UNDO_COLOR_BALANCE = 80,
    UNDO_LEVEL = 81,
    UNDO_FILL = 82,
    UNDO_DELETE = 83,
    UNDO_DELETE_RESIZED = 84,
    UNDO_PLUG_IN = 85,
    UNDO_NOT_STORED = 86,
};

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
