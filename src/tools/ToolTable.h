#pragma once

// The table of the 23 tools: index, class, tool-bar entries, the stroke mode
// of the brush family, the undo codes each records, the cursor the view
// hands it and the tool-bar groups with their key letters. Tools that are
// built later join the main frame by their index here.

#include <array>

#include "platform/WinTypes.h"

enum ToolIndex : int {
    TOOL_RGN = 0,
    TOOL_ZOOM = 1,
    TOOL_BRUSH = 2,
    TOOL_PENCIL = 3,
    TOOL_ERASER = 4,
    TOOL_BLUR = 5,
    TOOL_SHARPEN = 6,
    TOOL_SMUDGE = 7,
    TOOL_DODGE = 8,
    TOOL_BURN = 9,
    TOOL_MAGIC = 10,
    TOOL_AIRBRUSH = 11,
    TOOL_MOVE = 12,
    TOOL_TYPE = 13,
    TOOL_3DTEXT = 14,
    TOOL_SPOID = 15,
    TOOL_GRADATION = 16,
    TOOL_HAND = 17,
    TOOL_BUCKET = 18,
    TOOL_RULER = 19,
    TOOL_CROP = 20,
    TOOL_LAYER_RESIZE = 21,
    TOOL_STAMP = 22,
    TOOL_COUNT = 23,
};

// The sub-tool buttons of the selection tool, told apart by the main
// frame's current sub-tool id.
enum : int {
    SUBTOOL_RECTANGLE = 1015,
    SUBTOOL_ELLIPSE = 1039,
    SUBTOOL_LASSO = 1022,
    SUBTOOL_POLYGON = 1033,
};

// The stroke mode a tool starts with.
enum : int {
    TOOL_MODE_NONE = -1,       // not a painting tool
    TOOL_MODE_OWN_FIELD = -2,  // gradient and bucket keep their own blend mode
};

// What the view does about the cursor of a tool.
enum class ToolCursorKind {
    Fixed,     // the view hands the tool the cursor id
    OwnChoice, // the view hands 0: the tool sets its own
    Hand,      // 252 while dragging, else 253
    Tracking,  // the view does not call the tool: it sets cursors while tracking
    ViewSets,  // the view sets the cursor itself
};

struct ToolTableEntry {
    int index;
    const char* className;
    const char* baseName;
    std::array<const char*, 4> toolTips;  // UTF-8; unused entries nullptr
    std::array<int, 4> subToolIds;        // the sub-tool button of each tool tip; 0 for none
    int initialMode;                      // 100-116 blend, fixed code, or TOOL_MODE_*
    ToolCursorKind cursorKind;
    UINT cursorId;
};

extern const std::array<ToolTableEntry, TOOL_COUNT> kToolTable;

struct ToolGroup {
    char key;
    std::array<int, 3> indices;  // -1 for unused places
};

// Index 21 has no button: the view's layer-resize command switches to it.
extern const std::array<ToolGroup, 14> kToolGroups;

// Whether the option bar's blend mode applies to the tool.
bool ToolTakesBlendMode(int index);
// The undo code a brush-family stroke records for the tool index;
// layerRectChanged only matters for the eraser.
int BrushUndoCode(int index, bool layerRectChanged);
