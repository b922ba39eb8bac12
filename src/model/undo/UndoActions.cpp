#include "model/undo/UndoActions.h"

namespace {

using R = UndoRect;
using S = UndoStore;
using K = UndoStepKind;

constexpr UndoActionInfo kActions[kUndoActionCount] = {
    {1, "NEW", false, R::Layer, S::First, K::Rebuild},
    {2, "Brush", false, R::Opened, S::Nothing, K::Rebuild},
    {3, "Brush", false, R::Stroke, S::Rows, K::Rebuild},
    {4, "Move tool", false, R::MoveTool, S::RowsSelection, K::RebuildSelection},
    {5, "Move tool", false, R::AsGiven, S::Whole, K::Create},
    {6, "Erase", false, R::Stroke, S::Rows, K::Rebuild},
    {7, "Erase", false, R::Layer, S::Rows, K::Rebuild},
    {8, "Crop", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {9, "Stamp", false, R::Stroke, S::Rows, K::Rebuild},
    {10, "Pencil", false, R::Stroke, S::Rows, K::Rebuild},
    {11, "Airbrush", false, R::Stroke, S::Rows, K::Rebuild},
    {12, "Gradation", false, R::FillStroke, S::Rows, K::Rebuild},
    {13, "Bucket", false, R::FillStroke, S::Rows, K::Rebuild},
    {14, "Dodge", false, R::Stroke, S::Rows, K::Rebuild},
    {15, "Burn", false, R::Stroke, S::Rows, K::Rebuild},
    {16, "Blur", false, R::Stroke, S::Rows, K::Rebuild},
    {17, "Sharpen", false, R::Stroke, S::Rows, K::Rebuild},
    {18, "Smudge", false, R::Stroke, S::Rows, K::Rebuild},
    {19, "Paste", true, R::Layer, S::CallerWhole, K::Paste},
    {20, "drag layer", true, R::Layer, S::CallerWhole, K::Paste},
    {21, "Text Mask", false, R::AsGiven, S::Rows, K::Rebuild},
    {22, "ColorMode->1bit", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {23, "ColorMode->2bit", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {24, "ColorMode->4bit", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {25, "ColorMode->Grayscale", true, R::AsGiven, S::CallerWhole, K::Grayscale},
    {26, "ColorMode->8bit", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {27, "ColorMode->RGB(24bit)", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {28, "Palette Change", true, R::AsGiven, S::CallerWhole, K::ColorMode},
    {29, "Create Rect region", false, R::AsGiven, S::Selection, K::Selection},
    {30, "Round Region", false, R::AsGiven, S::Selection, K::Selection},
    {31, "Free-Select", false, R::AsGiven, S::Selection, K::Selection},
    {32, "Create Poly Region", false, R::AsGiven, S::Selection, K::Selection},
    {33, "Magicwand", false, R::AsGiven, S::Selection, K::Selection},
    {34, "Region Border", false, R::AsGiven, S::Selection, K::Selection},
    {35, "Move Region", false, R::AsGiven, S::Selection, K::Selection},
    {36, "Deselect", false, R::AsGiven, S::Nothing, K::Selection},
    {37, "Load Region", false, R::AsGiven, S::Selection, K::Selection},
    {38, "Create Region", false, R::AsGiven, S::Selection, K::Selection},
    {39, "Expand", false, R::AsGiven, S::Selection, K::Selection},
    {40, "Reduce", false, R::AsGiven, S::Selection, K::Selection},
    {41, "Feather", false, R::AsGiven, S::Selection, K::Selection},
    {42, "Invert Region", false, R::AsGiven, S::Selection, K::Selection},
    {43, "Select All", false, R::AsGiven, S::Selection, K::Selection},
    {44, "Create Text Region", false, R::AsGiven, S::Selection, K::Selection},
    {45, "Layer Create", false, R::AsGiven, S::Whole, K::Create},
    {46, "Duplicate", false, R::AsGiven, S::Whole, K::Create},
    {47, "Text Layer Create", false, R::AsGiven, S::WholeText, K::Create},
    {48, "Move TextLayer", false, R::Layer, S::WholeText, K::Rebuild},
    {49, "TextLayer Edit", false, R::AsGiven, S::WholeText, K::TextEdit},
    {50, "3D TextLayer Create", false, R::AsGiven, S::Whole3D, K::Create3D},
    {51, "3D TextLayer Edit", false, R::AsGiven, S::Whole3D, K::Edit3D},
    {52, "Move 3DText", false, R::AsGiven, S::Whole3D, K::Move3D},
    {53, "Layer Delete", false, R::AsGiven, S::Nothing, K::Delete},
    {54, "Change Layer Order", true, R::AsGiven, S::Nothing, K::Order},
    {55, nullptr, false, R::AsGiven, S::Nothing, K::None},
    {56, "Merge All", true, R::Layer, S::CallerWhole, K::Merged},
    {57, "Merge Down", true, R::Layer, S::CallerWhole, K::MergeDown},
    {58, "Merge Visible", true, R::Layer, S::CallerWhole, K::Merged},
    {59, "Layer Rename", true, R::AsGiven, S::Nothing, K::Rename},
    {60, "Layerize", true, R::AsGiven, S::CallerWhole, K::Rename},
    {61, "Flatten Text", true, R::AsGiven, S::CallerWhole, K::Flatten},
    {62, "Flatten 3DText", true, R::AsGiven, S::CallerWhole, K::Flatten},
    {63, "Opacity", false, R::AsGiven, S::Opacity, K::Opacity},
    {64, "blending mode", false, R::AsGiven, S::BlendMode, K::BlendMode},
    {65, "Layer Resize", false, R::AsGiven, S::Whole, K::Rebuild},
    {66, "Image Resize", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {67, "Canvas Resize", true, R::CanvasSubs, S::Nothing, K::CanvasSize},
    {68, "Rotate Layer", false, R::Layer, S::Rows, K::Rebuild},
    {69, nullptr, false, R::AsGiven, S::Nothing, K::None},
    {70, "Rotate Canvas", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {71, "Canvas Flip", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {72, "Canvas Mirror", true, R::NewLayerSubs, S::Nothing, K::DocumentLayers},
    {73, "Layer Mirror", false, R::AsGiven, S::Whole, K::Rebuild},
    {74, "Layer Flip", false, R::AsGiven, S::Whole, K::Rebuild},
    {75, "H/S/B", true, R::AsGiven, S::CallerWhole, K::Merged},
    {76, "Contrast", true, R::AsGiven, S::CallerWhole, K::Merged},
    {77, "Solarize", true, R::AsGiven, S::CallerWhole, K::Merged},
    {78, "Invert Color", true, R::AsGiven, S::CallerWhole, K::Merged},
    {79, "Grayscale", true, R::AsGiven, S::CallerWhole, K::Merged},
    {80, "Color Balance", true, R::AsGiven, S::CallerWhole, K::Merged},
    {81, "Level", true, R::AsGiven, S::CallerWhole, K::Merged},
    {82, "Fill", false, R::Fill, S::Rows, K::Rebuild},
    {83, "Delete", false, R::Selection, S::Rows, K::RebuildSelection},
    {84, "Delete", false, R::Layer, S::Rows, K::RebuildSelection},
    {85, "Plug-in", false, R::PlugIn, S::Rows, K::Rebuild},
    {86, nullptr, false, R::AsGiven, S::Nothing, K::None},
};

} // namespace

const UndoActionInfo* FindUndoAction(int code)
{
    return code >= 1 && code <= kUndoActionCount ? &kActions[code - 1] : nullptr;
}

bool IsRecordableActionCode(int code)
{
    return FindUndoAction(code) && code != 55 && code != 69;
}

bool IsSelectionActionCode(int code)
{
    return code >= 29 && code <= 44;
}

bool IsLayerActionCode(int code)
{
    return !IsSelectionActionCode(code);
}

bool IsMultiLayerActionCode(int code)
{
    switch (code) {
    case 2: case 8: case 66: case 67: case 70: case 71: case 72:
        return true;
    default:
        return false;
    }
}
