#include "view/ViewCommandRules.h"

#include <iterator>

#include "platform/CommandIds.h"

namespace {

using R = ViewCommandRule;

constexpr UINT kModeFirst = 32956;  // "2色 (1bit)", then 4, 16 colours, grey, 256 colours
constexpr UINT kModeLast = 32961;   // "RGB (24bit)"

bool IsTextKind(int kind)
{
    return kind == 1 || kind == 2;
}

bool IsIndexed(int mode)
{
    return mode != 0 && mode != 2;
}

} // namespace

const ViewCommandRuleEntry kViewCommandRules[] = {
    {32787, 32788, R::Always},  // actual pixels, fit to window
    {32955, 32955, R::Always},  // help
    {32982, 32982, R::SaveForWeb},
    {ID_FILE_CLOSE, ID_FILE_CLOSE, R::Always},
    {ID_FILE_SAVE, ID_FILE_SAVE, R::FileSave},
    {32772, 32772, R::NotBusy},  // save a copy
    {32778, 32778, R::NotBusy},  // preferences
    {32792, 32792, R::NotBusy},  // select all
    {32814, 32814, R::NotBusy},  // canvas size
    {32886, 32887, R::NotBusy},  // scanning
    {32929, 32929, R::NotBusy},  // canvas flips
    {32933, 32933, R::NotBusy},
    {32935, 32936, R::NotBusy},  // print options, fill
    {32943, 32946, R::NotBusy},  // canvas rotations
    {32950, 32950, R::NotBusy},  // image size
    {32970, 32970, R::NotBusy},  // load selection
    {55296, 57343, R::NotBusy},  // plug-in information
    {ID_FILE_NEW, ID_FILE_OPEN, R::NotBusy},
    {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, R::NotBusy},
    {ID_FILE_PRINT, ID_FILE_PRINT, R::NotBusy},
    {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW, R::NotBusy},
    {ID_WINDOW_NEW, ID_WINDOW_TILE_HORZ, R::NotBusy},
    {ID_APP_ABOUT, ID_APP_EXIT, R::NotBusy},
    // The bars' check marks are the main frame's, which is asked next.
    {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, R::NotBusy},
    {ID_EDIT_COPY, ID_EDIT_COPY, R::EditCopy},
    {ID_EDIT_UNDO, ID_EDIT_UNDO, R::EditUndo},
    {ID_EDIT_REDO, ID_EDIT_REDO, R::EditRedo},
    {ID_EDIT_CUT, ID_EDIT_CUT, R::EditCut},
    {32780, 32780, R::Selection},  // copy merged
    {32793, 32798, R::Selection},  // deselect, invert, feather, expand, contract, ...
    {32968, 32968, R::Selection},  // save selection
    {32977, 32977, R::Selection},  // border
    {ID_EDIT_PASTE, ID_EDIT_PASTE, R::EditPaste},
    {ID_EDIT_CLEAR, ID_EDIT_CLEAR, R::EditClear},
    {32785, 32785, R::ZoomIn},
    {32786, 32786, R::ZoomOut},
    {32976, 32976, R::PaletteEdit},
    {32817, 32821, R::Adjust},  // hue/saturation, contrast, tones, invert, grey
    {32980, 32981, R::Adjust},  // levels, colour balance
    {53248, 55295, R::PlugIn},  // the effects
    {32804, 32805, R::LayerForward},
    {32806, 32807, R::LayerBackward},
    {32809, 32809, R::MergeAll},
    {32934, 32934, R::MergeVisible},
    {32808, 32808, R::MergeDown},
    {32939, 32939, R::LayerTransform},  // layer 90°
    {32947, 32948, R::LayerTransform},  // layer flips
    {32952, 32954, R::LayerTransform},  // layer 180°, 270°, by angle
    {32949, 32949, R::LayerResize},
    {32800, 32801, R::LayerNew},  // new, duplicate
    {32803, 32803, R::LayerNew},  // properties
    {32802, 32802, R::LayerDelete},
    {32963, 32963, R::FlattenText},
    {32799, 32799, R::Disabled},
    {32965, 32965, R::Crop},  // crop apply
    {32967, 32967, R::Crop},  // crop cancel
    {kModeFirst, kModeLast, R::Mode},
};

const int kViewCommandRuleCount = int(std::size(kViewCommandRules));

std::optional<ViewCommandRule> FindViewCommandRule(UINT id)
{
    for (const ViewCommandRuleEntry& entry : kViewCommandRules)
        if (id >= entry.first && id <= entry.last)
            return entry.rule;
    return std::nullopt;
}

int ModeOfCommand(UINT id)
{
    return int(kModeLast - id);
}

bool IsViewCommandEnabled(ViewCommandRule rule, const ViewCommandState& s)
{
    const bool idle = !s.busy;
    // The layer list's ends are compared by user index: deleted layers kept
    // for undo stay in the list but are no place to move to.
    const bool movable = idle && !s.floating && s.userLayers != 1 && s.currentIndex >= 0;
    const bool transformable = idle && s.fillKind == 2 && s.layerHasArea && !IsTextKind(s.layerKind);
    switch (rule) {
    case R::Always: return true;
    case R::SaveForWeb: return s.saveForWeb;
    case R::FileSave: return idle && s.modified;
    case R::NotBusy: return idle;
    case R::EditCopy: return s.selection;
    case R::EditUndo: return s.undoCount > 1;
    case R::EditRedo: return s.redoCount > 0;
    case R::EditCut:
    case R::EditClear: return idle && s.selection && !IsTextKind(s.layerKind);
    case R::Selection: return idle && s.selection;
    case R::EditPaste: return idle && s.clipboardImage;
    case R::ZoomIn: return s.zoom < 16;
    case R::ZoomOut: return s.zoom > 0.125;
    case R::PaletteEdit: return idle && IsIndexed(s.colorMode);
    case R::Adjust: return idle && !IsTextKind(s.layerKind);
    case R::PlugIn: return idle && !s.channelMode && !IsTextKind(s.layerKind);
    case R::LayerForward: return movable && s.currentIndex < s.userLayers - 1;
    case R::LayerBackward: return movable && s.currentIndex > 0;
    case R::MergeAll: return idle && s.userLayers >= 2;
    case R::MergeVisible: return idle && s.userLayers > 1 && s.visibleLayers >= 2;
    case R::MergeDown: return idle && s.userLayers > 1 && s.currentIndex >= 1 && s.belowVisible;
    case R::LayerTransform: return transformable;
    case R::LayerResize: return transformable && !s.selection;
    case R::LayerNew: return idle && !IsIndexed(s.colorMode);
    case R::LayerDelete: return idle && s.userLayers != 1 && !IsIndexed(s.colorMode);
    case R::FlattenText: return idle && IsTextKind(s.layerKind);
    case R::Disabled: return false;
    case R::Crop: return s.cropMode;
    case R::Mode: return idle;
    }
    return false;
}
