/*
 * Describes the palette's tool buttons as one constant table and searches it by group id, shortcut
 * key or sub-tool id. The searches return pointers into the table, which callers neither own nor
 * free, and nullptr when nothing matches.
 */
#include "panels/ToolGroupTable.h"

#include "tools/ToolTable.h"

// Order matters: ToolPaletteState::PressedGroup takes the first match, so TOOL_RGN, held by both
// 1059 and 1083, falls to 1059 unless the lasso group ran last. Places form two columns at x = 3
// and 36 with rows 33 apart from y = 22. The number after the key letter must equal the count of
// sub-tools listed. The default need not be the first tool: group 1101 starts on 1074, its second.
const std::array<ToolGroupInfo, 14> kToolGroupTable = {{
    {1059, {3, 22}, 173, 'M', 3,
     {{{1015, 173, TOOL_RGN, "矩形選択(M)", 0}, {1039, 171, TOOL_RGN, "楕円選択(M)", 28}, {1066, 169, TOOL_CROP, "ｶｯﾄ(M)", 56}}},
     "DefaultMarqueeTool", 1015, "MarqueeExpandMenu", 32831, 89, 147},
    {1071, {36, 22}, 158, 'V', 1, {{{0, 158, TOOL_MOVE, "移動(V)", 0}}}, nullptr, 0, nullptr, 0, 0, 0},
    {1083, {3, 55}, 146, 'L', 2, {{{1022, 146, TOOL_RGN, "自由選択(L)", 0}, {1033, 149, TOOL_RGN, "多角選択(L)", 28}}},
     "DefaultLassoTool", 1022, "LassoExpandMenu", 32832, 62, 150},
    {1088, {36, 55}, 160, 'W', 1, {{{0, 160, TOOL_MAGIC, "自動選択(W)", 0}}}, nullptr, 0, nullptr, 0, 0, 0},
    {1095, {3, 88}, 256, 'B', 3,
     {{{1060, 256, TOOL_BRUSH, "ﾌﾞﾗｼ(B)", 0}, {1061, 381, TOOL_STAMP, "ｽﾀﾝﾌﾟ(B)", 28}, {1073, 161, TOOL_PENCIL, "ﾍﾟﾝ(B)", 57}}},
     "DefaultBrushPencilTool", 1060, "BrushPencilMenu", 32883, 89, 265},
    {1092, {36, 88}, 159, 'A', 1, {{{0, 159, TOOL_AIRBRUSH, "ｴｱﾌﾞﾗｼ(A)", 0}}}, nullptr, 0, nullptr, 0, 0, 0},
    {1098, {3, 121}, 162, 'E', 1, {{{0, 162, TOOL_ERASER, "消しｺﾞﾑ(E)", 0}}}, nullptr, 0, nullptr, 0, 0, 0},
    {1101, {36, 121}, 163, 'F', 2, {{{1061, 163, TOOL_GRADATION, "ｸﾞﾗﾃﾞｰｼｮﾝ(F)", 0}, {1074, 260, TOOL_BUCKET, "塗り潰し(F)", 28}}},
     "DefaultGradationBucketTool", 1074, "GradationMenu", 32881, 62, 266},
    {1106, {3, 154}, 165, 'O', 2, {{{1063, 165, TOOL_DODGE, "明るく(O)", 0}, {1076, 263, TOOL_BURN, "暗く(O)", 28}}},
     "DefaultDodgeBurnTool", 1063, "DodgeBurnMenu", 32882, 62, 268},
    {1104, {36, 154}, 164, 'R', 3,
     {{{1062, 164, TOOL_BLUR, "ぼかし(R)", 0}, {1075, 261, TOOL_SHARPEN, "ｼｬｰﾌﾟ(R)", 28}, {1084, 262, TOOL_SMUDGE, "擦り(R)", 56}}},
     "DefaultBlurSharpenSmudgeTool", 1062, "BlurMenu", 32884, 89, 267},
    {1111, {3, 187}, 153, 'T', 2, {{{1065, 153, TOOL_TYPE, "ﾃｷｽﾄ(T)", 0}, {1078, 155, TOOL_3DTEXT, "3Dﾃｷｽﾄ(T)", 28}}},
     "DefaultText3DTextTool", 1065, "TextExpandMenu", 32833, 62, 270},
    {1114, {36, 187}, 154, 'I', 2, {{{1064, 154, TOOL_SPOID, "ｽﾎﾟｲﾄ(I)", 0}, {1077, 264, TOOL_RULER, "物差し(I)", 28}}},
     "DefaultSpoidRulerTool", 1064, "SpoidRulerMenu", 32885, 62, 269},
    {1121, {3, 220}, 156, 'Z', 1, {{{0, 156, TOOL_ZOOM, "拡大/縮小(Z)", 0}}}, nullptr, 0, nullptr, 0, 0, 0},
    {1118, {36, 220}, 157, 'H', 1, {{{0, 157, TOOL_HAND, "ﾊﾝﾄﾞ(H)", 0}}}, nullptr, 0, nullptr, 0, 0, 0},
}};

const SubToolInfo* ToolGroupInfo::SubTool(int subToolId) const
{
    // A group of one tool ignores the id asked for and gives its only entry.
    if (!HasFlyout())
        return &subTools[0];
    // Stops at count because the array always has three slots and unused ones are zeroed: in group
    // 1083 an id of 0 must give nullptr, not the empty third slot.
    for (int i = 0; i < count; ++i)
        if (subTools[size_t(i)].id == subToolId)
            return &subTools[size_t(i)];
    return nullptr;
}

const ToolGroupInfo* FindToolGroup(int id)
{
    for (const ToolGroupInfo& group : kToolGroupTable)
        if (group.id == id)
            return &group;
    return nullptr;
}

// Virtual-key codes of letters equal their upper-case ASCII codes, so the key compares directly
// with the table's letter. No letter occurs twice in the table.
const ToolGroupInfo* ToolGroupOfKey(UINT virtualKey)
{
    if (virtualKey < 'A' || virtualKey > 'Z')
        return nullptr;
    for (const ToolGroupInfo& group : kToolGroupTable)
        if (UINT(group.key) == virtualKey)
            return &group;
    return nullptr;
}
