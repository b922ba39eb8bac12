#pragma once

// When the canvas view lets the main window's commands run: one rule per
// group of command ids, read from one table. A rule that holds lets the
// command's other targets decide (a command nobody carries out stays
// disabled); one that fails disables the command.

#include <optional>

#include "platform/WinTypes.h"

// What the rules read of the view and its document.
struct ViewCommandState {
    // In crop or layer-resize mode.
    bool busy = false;
    bool cropMode = false;
    bool modified = false;
    bool selection = false;
    bool floating = false;
    bool channelMode = false;
    // Of the current layer: kind (0 plain, 1 text, 2 3-D text), fill kind,
    // whether it has a width and a height.
    int layerKind = 0;
    int fillKind = 0;
    bool layerHasArea = false;
    // User layers: how many, how many visible, the current one's index
    // (bottom first, -1 for none), whether the one below it is visible.
    int userLayers = 0;
    int visibleLayers = 0;
    int currentIndex = -1;
    bool belowVisible = false;
    int colorMode = 0;
    double zoom = 1.0;
    int undoCount = 0;
    int redoCount = 0;
    bool clipboardImage = false;
    // A save-for-web companion program is configured.
    bool saveForWeb = false;
};

enum class ViewCommandRule {
    Always,
    // Also while busy, but only with a companion program to hand the file to.
    SaveForWeb,
    FileSave,
    NotBusy,
    EditCopy,
    EditUndo,
    EditRedo,
    EditCut,
    Selection,
    EditPaste,
    EditClear,
    ZoomIn,
    ZoomOut,
    PaletteEdit,
    Adjust,
    PlugIn,
    LayerForward,
    LayerBackward,
    MergeAll,
    MergeVisible,
    MergeDown,
    LayerTransform,
    LayerResize,
    LayerNew,
    LayerDelete,
    FlattenText,
    Disabled,
    // The crop menu's apply and cancel.
    Crop,
    // The colour-mode items: disabled while busy, else checked on the
    // document's mode.
    Mode,
};

struct ViewCommandRuleEntry {
    UINT first;
    UINT last;
    ViewCommandRule rule;
};

// Every id range the view decides, in no particular order; ranges do not overlap.
extern const ViewCommandRuleEntry kViewCommandRules[];
extern const int kViewCommandRuleCount;

// The rule of a command id, nothing when the view leaves it to others.
std::optional<ViewCommandRule> FindViewCommandRule(UINT id);
bool IsViewCommandEnabled(ViewCommandRule rule, const ViewCommandState& state);
// The colour mode whose item id carries the check mark.
int ModeOfCommand(UINT id);
