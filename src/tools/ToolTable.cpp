// The tool table as data.

#include "tools/ToolTable.h"

#include "model/undo/UndoActions.h"

#include <algorithm>
#include <utility>

namespace {

using K = ToolCursorKind;
// The starting mode of the brush, pencil, airbrush and stamp; the other brush-family rows hold
// fixed codes above the blend range.
constexpr int kBlendNormal = 100;

} // namespace

// Rows stand in ToolIndex order, so a row's position equals its index, and a new tool needs its
// row at the matching place. Tool tips and sub-tool ids pair up by position: the third tip of the
// selection tool belongs to SUBTOOL_LASSO. Places left out become nullptr or 0, which is how the
// layer-resize row has no tips at all.
const std::array<ToolTableEntry, TOOL_COUNT> kToolTable = {{
    {TOOL_RGN, "CRgnTool", "CTool", {"矩形選択(M)", "楕円選択(M)", "自由選択(L)", "多角選択(L)"},
     {SUBTOOL_RECTANGLE, SUBTOOL_ELLIPSE, SUBTOOL_LASSO, SUBTOOL_POLYGON}, TOOL_MODE_NONE, K::OwnChoice, 0},
    {TOOL_ZOOM, "CZoomTool", "CTool", {"拡大/縮小(Z)"}, {}, TOOL_MODE_NONE, K::Fixed, 303},
    {TOOL_BRUSH, "CBrushTool", "CTool", {"ﾌﾞﾗｼ(B)"}, {}, kBlendNormal, K::Fixed, 295},
    {TOOL_PENCIL, "CPencilTool", "CBrushTool", {"ﾍﾟﾝ(B)"}, {}, kBlendNormal, K::Fixed, 309},
    {TOOL_ERASER, "CEraserTool", "CBrushTool", {"消しｺﾞﾑ(E)"}, {}, 117, K::Fixed, 280},
    {TOOL_BLUR, "CBlurTool", "CBrushTool", {"ぼかし(R)"}, {}, 122, K::Fixed, 277},
    {TOOL_SHARPEN, "CSharpenTool", "CBrushTool", {"ｼｬｰﾌﾟ(R)"}, {}, 123, K::Fixed, 277},
    {TOOL_SMUDGE, "CSmudgeTool", "CBrushTool", {"擦り(R)"}, {}, 124, K::Fixed, 308},
    {TOOL_DODGE, "CDodgeTool", "CBrushTool", {"明るく(O)"}, {}, 119, K::Fixed, 277},
    {TOOL_BURN, "CBurnTool", "CBrushTool", {"暗く(O)"}, {}, 120, K::Fixed, 277},
    {TOOL_MAGIC, "CMagicTool", "CTool", {"自動選択(W)"}, {}, TOOL_MODE_NONE, K::Fixed, 281},
    {TOOL_AIRBRUSH, "CAirBrushTool", "CBrushTool", {"ｴｱﾌﾞﾗｼ(A)"}, {}, kBlendNormal, K::Fixed, 306},
    {TOOL_MOVE, "CMoveTool", "CTool", {"移動(V)"}, {}, TOOL_MODE_NONE, K::OwnChoice, 0},
    {TOOL_TYPE, "CTypeTool", "CTool", {"ﾃｷｽﾄ(T)"}, {}, TOOL_MODE_NONE, K::Fixed, 304},
    {TOOL_3DTEXT, "C3DTextTool", "CTool", {"3Dﾃｷｽﾄ(T)"}, {}, TOOL_MODE_NONE, K::Fixed, 305},
    {TOOL_SPOID, "CSpoidTool", "CTool", {"ｽﾎﾟｲﾄ(I)"}, {}, TOOL_MODE_NONE, K::Fixed, 278},
    {TOOL_GRADATION, "CGradationTool", "CTool", {"ｸﾞﾗﾃﾞｰｼｮﾝ(F)"}, {}, TOOL_MODE_OWN_FIELD, K::Fixed, 250},
    {TOOL_HAND, "CHandTool", "CTool", {"ﾊﾝﾄﾞ(H)"}, {}, TOOL_MODE_NONE, K::Hand, 253},
    {TOOL_BUCKET, "CBucketTool", "CTool", {"塗り潰し(F)"}, {}, TOOL_MODE_OWN_FIELD, K::Fixed, 279},
    {TOOL_RULER, "CRulerTool", "CTool", {"物差し(I)"}, {}, TOOL_MODE_NONE, K::Tracking, 0},
    {TOOL_CROP, "CCropTool", "CTool", {"ｶｯﾄ(M)"}, {}, TOOL_MODE_NONE, K::Tracking, 0},
    {TOOL_LAYER_RESIZE, "CLayerResizeTool", "CTool", {}, {}, TOOL_MODE_NONE, K::Tracking, 0},
    {TOOL_STAMP, "CStampTool", "CBrushTool", {"ｽﾀﾝﾌﾟ(B)"}, {}, kBlendNormal, K::ViewSets, 385},
}};

// Unused places need an explicit -1, because an omitted one would become 0, which is TOOL_RGN. The
// B and R groups fill all three places, so a loop cannot count on finding a -1. TOOL_RGN stands
// under both M and L, so a tool does not determine its key letter.
const std::array<ToolGroup, 14> kToolGroups = {{
    {'M', {TOOL_RGN, TOOL_CROP, -1}},
    {'L', {TOOL_RGN, -1, -1}},
    {'W', {TOOL_MAGIC, -1, -1}},
    {'V', {TOOL_MOVE, -1, -1}},
    {'B', {TOOL_BRUSH, TOOL_STAMP, TOOL_PENCIL}},
    {'A', {TOOL_AIRBRUSH, -1, -1}},
    {'E', {TOOL_ERASER, -1, -1}},
    {'F', {TOOL_GRADATION, TOOL_BUCKET, -1}},
    {'R', {TOOL_BLUR, TOOL_SHARPEN, TOOL_SMUDGE}},
    {'O', {TOOL_DODGE, TOOL_BURN, -1}},
    {'I', {TOOL_SPOID, TOOL_RULER, -1}},
    {'T', {TOOL_TYPE, TOOL_3DTEXT, -1}},
    {'H', {TOOL_HAND, -1, -1}},
    {'Z', {TOOL_ZOOM, -1, -1}},
}};

bool ToolTakesBlendMode(int index)
{
    // The range test relies on the enum's numbering: 2 to 9 runs from the brush to the burn tool
    // without a gap. The airbrush, at 11, is named separately because the magic wand holds 10. An
    // index outside the table gives false.
    return (index >= TOOL_BRUSH && index <= TOOL_BURN) || index == TOOL_AIRBRUSH || index == TOOL_GRADATION ||
           index == TOOL_BUCKET || index == TOOL_STAMP;
}

int BrushUndoCode(int index, bool layerRectChanged)
{
    // The plain brush is left out on purpose of the fallback below. A new brush-family tool needs
    // a pair here, or its strokes are recorded as brush strokes.
    static constexpr std::pair<int, int> kCodes[] = {
        {TOOL_PENCIL, UNDO_PENCIL}, {TOOL_BLUR, UNDO_BLUR}, {TOOL_SHARPEN, UNDO_SHARPEN},
        {TOOL_SMUDGE, UNDO_SMUDGE}, {TOOL_DODGE, UNDO_DODGE},   {TOOL_BURN, UNDO_BURN},
        {TOOL_AIRBRUSH, UNDO_AIRBRUSH}, {TOOL_STAMP, UNDO_STAMP},
    };
    // The eraser has two codes, so it is settled before the one-to-one search.
    if (index == TOOL_ERASER)
        return layerRectChanged ? UNDO_ERASE_RESIZED : UNDO_ERASE;
    const auto* it = std::find_if(std::begin(kCodes), std::end(kCodes), [&](const auto& c) { return c.first == index; });
    // Any index without a pair ends up as UNDO_BRUSH, TOOL_BRUSH itself included.
    return it == std::end(kCodes) ? UNDO_BRUSH : it->second;
}
