/*
 * Maps an action code to the row that drives its undo step: preparation reads the rectangle kind
 * and name, the save worker the store kind, and replay the step kind. FindUndoAction reaches a row
 * by position, which works because a compile-time check ties each row's place to its code. The
 * group tests further down work on the code values themselves, so they and the table have to
 * change together when a code is added. The table is constant, so the calling thread and the
 * worker can read it without a lock.
 */
#include "model/undo/UndoActions.h"

namespace {

using R = UndoRect;
using S = UndoStore;
using K = UndoStepKind;

// Read a row across to follow a step. UNDO_CROP, code 8, sits at index 7: its record is built by
// the caller, preparation adds a whole sub-record for each layer of the new list, the worker has
// no more pixels to copy, and replay handles it as a DocumentLayers step. The rows for 55 and 69
// hold their places, since removing one would shift the later rows off their codes.
constexpr UndoActionInfo kActions[kUndoActionCount] = {
    {UNDO_NEW_DOCUMENT, "NEW", false, R::Layer, S::First, K::Rebuild},
    {UNDO_OPENED_DOCUMENT, "Brush", false, R::Opened, S::Nothing, K::Rebuild},
    {UNDO_BRUSH, "Brush", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_MOVE, "Move tool", false, R::MoveTool, S::RowsSelection, K::RebuildSelection},
    {UNDO_MOVE_COPY, "Move tool", false, R::AsGiven, S::Whole, K::Create},
    {UNDO_ERASE, "Erase", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_ERASE_RESIZED, "Erase", false, R::Layer, S::Rows, K::Rebuild},
    {UNDO_CROP, "Crop", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {UNDO_STAMP, "Stamp", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_PENCIL, "Pencil", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_AIRBRUSH, "Airbrush", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_GRADATION, "Gradation", false, R::FillStroke, S::Rows, K::Rebuild},
    {UNDO_BUCKET, "Bucket", false, R::FillStroke, S::Rows, K::Rebuild},
    {UNDO_DODGE, "Dodge", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_BURN, "Burn", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_BLUR, "Blur", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_SHARPEN, "Sharpen", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_SMUDGE, "Smudge", false, R::Stroke, S::Rows, K::Rebuild},
    {UNDO_PASTE, "Paste", true, R::Layer, S::CallerWhole, K::Paste},
    {UNDO_DRAG_LAYER, "drag layer", true, R::Layer, S::CallerWhole, K::Paste},
    {UNDO_TEXT_MASK, "Text Mask", false, R::AsGiven, S::Rows, K::Rebuild},
    {UNDO_MODE_1BIT, "ColorMode->1bit", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {UNDO_MODE_2BIT, "ColorMode->2bit", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {UNDO_MODE_4BIT, "ColorMode->4bit", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {UNDO_MODE_GRAYSCALE, "ColorMode->Grayscale", true, R::AsGiven, S::CallerWhole, K::Grayscale},
    {UNDO_MODE_8BIT, "ColorMode->8bit", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {UNDO_MODE_RGB, "ColorMode->RGB(24bit)", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {UNDO_PALETTE_CHANGE, "Palette Change", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {UNDO_RECT_REGION, "Create Rect region", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_ROUND_REGION, "Round Region", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_FREE_SELECT, "Free-Select", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_POLY_REGION, "Create Poly Region", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_MAGIC_WAND, "Magicwand", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_REGION_BORDER, "Region Border", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_MOVE_REGION, "Move Region", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_DESELECT, "Deselect", false, R::AsGiven, S::Nothing, K::Selection},
    {UNDO_LOAD_REGION, "Load Region", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_CREATE_REGION, "Create Region", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_EXPAND_REGION, "Expand", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_REDUCE_REGION, "Reduce", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_FEATHER_REGION, "Feather", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_INVERT_REGION, "Invert Region", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_SELECT_ALL, "Select All", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_TEXT_REGION, "Create Text Region", false, R::AsGiven, S::Selection, K::Selection},
    {UNDO_LAYER_CREATE, "Layer Create", false, R::AsGiven, S::Whole, K::Create},
    {UNDO_LAYER_DUPLICATE, "Duplicate", false, R::AsGiven, S::Whole, K::Create},
    {UNDO_TEXT_LAYER_CREATE, "Text Layer Create", false, R::AsGiven, S::WholeText, K::Create},
    {UNDO_TEXT_LAYER_MOVE, "Move TextLayer", false, R::Layer, S::WholeText, K::Rebuild},
    {UNDO_TEXT_LAYER_EDIT, "TextLayer Edit", false, R::AsGiven, S::WholeText, K::TextEdit},
    {UNDO_3D_TEXT_CREATE, "3D TextLayer Create", false, R::AsGiven, S::Whole3D, K::Create3D},
    {UNDO_3D_TEXT_EDIT, "3D TextLayer Edit", false, R::AsGiven, S::Whole3D, K::Edit3D},
    {UNDO_3D_TEXT_MOVE, "Move 3DText", false, R::AsGiven, S::Whole3D, K::Move3D},
    {UNDO_LAYER_DELETE, "Layer Delete", false, R::AsGiven, S::Nothing, K::Delete},
    {UNDO_LAYER_ORDER, "Change Layer Order", true, R::AsGiven, S::Nothing, K::Order},
    {UNDO_REFUSED_55, nullptr, false, R::AsGiven, S::Nothing, K::None},
    {UNDO_MERGE_ALL, "Merge All", true, R::Layer, S::CallerWhole, K::Merged},
    {UNDO_MERGE_DOWN, "Merge Down", true, R::Layer, S::CallerWhole, K::MergeDown},
    {UNDO_MERGE_VISIBLE, "Merge Visible", true, R::Layer, S::CallerWhole, K::Merged},
    {UNDO_LAYER_RENAME, "Layer Rename", true, R::AsGiven, S::Nothing, K::Rename},
    {UNDO_LAYERIZE, "Layerize", true, R::AsGiven, S::CallerWhole, K::Rename},
    {UNDO_FLATTEN_TEXT, "Flatten Text", true, R::AsGiven, S::CallerWhole, K::Flatten},
    {UNDO_FLATTEN_3D_TEXT, "Flatten 3DText", true, R::AsGiven, S::CallerWhole, K::Flatten},
    {UNDO_OPACITY, "Opacity", false, R::AsGiven, S::Opacity, K::Opacity},
    {UNDO_BLEND_MODE, "blending mode", false, R::AsGiven, S::BlendMode, K::BlendMode},
    {UNDO_LAYER_RESIZE, "Layer Resize", false, R::AsGiven, S::Whole, K::Rebuild},
    {UNDO_IMAGE_RESIZE, "Image Resize", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {UNDO_CANVAS_RESIZE, "Canvas Resize", true, R::CanvasSubs, S::Nothing, K::CanvasSize},
    {UNDO_ROTATE_LAYER, "Rotate Layer", false, R::Layer, S::Rows, K::Rebuild},
    {UNDO_REFUSED_69, nullptr, false, R::AsGiven, S::Nothing, K::None},
    {UNDO_ROTATE_CANVAS, "Rotate Canvas", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {UNDO_CANVAS_FLIP, "Canvas Flip", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {UNDO_CANVAS_MIRROR, "Canvas Mirror", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {UNDO_LAYER_MIRROR, "Layer Mirror", false, R::AsGiven, S::Whole, K::Rebuild},
    {UNDO_LAYER_FLIP, "Layer Flip", false, R::AsGiven, S::Whole, K::Rebuild},
    {UNDO_HSB, "H/S/B", true, R::AsGiven, S::CallerWhole, K::Merged},
    {UNDO_CONTRAST, "Contrast", true, R::AsGiven, S::CallerWhole, K::Merged},
    {UNDO_SOLARIZE, "Solarize", true, R::AsGiven, S::CallerWhole, K::Merged},
    {UNDO_INVERT_COLOR, "Invert Color", true, R::AsGiven, S::CallerWhole, K::Merged},
    {UNDO_GRAYSCALE, "Grayscale", true, R::AsGiven, S::CallerWhole, K::Merged},
    {UNDO_COLOR_BALANCE, "Color Balance", true, R::AsGiven, S::CallerWhole, K::Merged},
    {UNDO_LEVEL, "Level", true, R::AsGiven, S::CallerWhole, K::Merged},
    {UNDO_FILL, "Fill", false, R::Fill, S::Rows, K::Rebuild},
    {UNDO_DELETE, "Delete", false, R::Selection, S::Rows, K::RebuildSelection},
    {UNDO_DELETE_RESIZED, "Delete", false, R::Layer, S::Rows, K::RebuildSelection},
    {UNDO_PLUG_IN, "Plug-in", false, R::PlugIn, S::Rows, K::Rebuild},
    {UNDO_NOT_STORED, nullptr, false, R::AsGiven, S::Nothing, K::None},
};

// FindUndoAction reads the row of a code by its place.
constexpr bool RowsInCodeOrder()
{
    // The array length is fixed at 86, so a forgotten row leaves a zero-filled one at the end. Its
    // code 0 cannot equal i + 1, so the check catches a missing row as well as swapped ones.
    for (int i = 0; i < kUndoActionCount; ++i)
        if (kActions[i].code != i + 1)
            return false;
    return true;
}
// Stops the build, so a wrong order cannot reach FindUndoAction at run time.
static_assert(RowsInCodeOrder());

} // namespace

// The pointer leads into the constant table: it stays valid for the whole run and must not be
// freed.
const UndoActionInfo* FindUndoAction(int code)
{
    // Code 1 is index 0 and code 86 is index 85. The range is tested before the index is formed,
    // so 0, a negative code or 87 gives nullptr.
    return code >= 1 && code <= kUndoActionCount ? &kActions[code - 1] : nullptr;
}

// Code 86 passes although its name is nullptr: it is prepared and then turned down by StoreRecord.
bool IsRecordableActionCode(int code)
{
    // The two refused codes have rows, so the lookup alone would let them through.
    return FindUndoAction(code) && code != UNDO_REFUSED_55 && code != UNDO_REFUSED_69;
}

// Works by range, 29 to 44, which matches the rows whose step is K::Selection, Deselect included.
// A selection code placed outside the range would count as a layer step, and replay could then
// take its record for a layer snapshot.
bool IsSelectionActionCode(int code)
{
    return code >= UNDO_RECT_REGION && code <= UNDO_TEXT_REGION;
}

// The plain opposite of the selection range, so a code outside 1..86 also counts as a layer
// action. Replay relies on this test to pass over selection records while it gathers the snapshots
// of a layer.
bool IsLayerActionCode(int code)
{
    return !IsSelectionActionCode(code);
}

// The cases are the codes whose rectangle kind is Opened, NewLayerSubs or CanvasSubs, for which
// PrepareSubRecords fills a list of sub-records. A new row with one of these kinds needs a case
// here too.
bool IsMultiLayerActionCode(int code)
{
    switch (code) {
    case UNDO_OPENED_DOCUMENT:
    case UNDO_CROP:
    case UNDO_IMAGE_RESIZE:
    case UNDO_CANVAS_RESIZE:
    case UNDO_ROTATE_CANVAS:
    case UNDO_CANVAS_FLIP:
    case UNDO_CANVAS_MIRROR:
        return true;
    // UNDO_NEW_DOCUMENT ends here: its layer is stored in the record itself, and a mask channel
    // goes to the bases.
    default:
        return false;
    }
}
