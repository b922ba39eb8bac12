/*
 * Checks how group buttons, sub tools and tool indexes are turned into one another, without any
 * window. A group remembers one sub tool; RunGroup turns it into a tool index and notes the group
 * as the last one run. PressedGroup goes the other way, from the frame's tool to a button. The
 * last test sends the state through a sandboxed profile.
 */
#include "panels/ToolGroupTable.h"
#include "panels/ToolPaletteState.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "tools/ToolTable.h"

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("ToolBarState\\MainToolBar\\");

TEST(ToolGroupTable, KeysAndSharedIdsAreReadWithTheirGroup)
{
    EXPECT_EQ(ToolGroupOfKey('B')->id, 1095);
    EXPECT_EQ(ToolGroupOfKey('Z')->id, 1121);
    EXPECT_EQ(ToolGroupOfKey('C'), nullptr);
    EXPECT_EQ(ToolGroupOfKey('1'), nullptr);
    // Id 1061 stands for a different tool in each of these groups, so a sub tool must always be
    // looked up within its group.
    EXPECT_STREQ(FindToolGroup(1095)->SubTool(1061)->tip, "ｽﾀﾝﾌﾟ(B)");
    EXPECT_STREQ(FindToolGroup(1101)->SubTool(1061)->tip, "ｸﾞﾗﾃﾞｰｼｮﾝ(F)");
    EXPECT_EQ(FindToolGroup(1101)->SubTool(1073), nullptr);
    // Every tool but layer resize has a button.
    for (int tool = 0; tool < TOOL_COUNT; ++tool) {
        ToolPaletteState state;
        EXPECT_EQ(state.PressedGroup(tool) == 0, tool == TOOL_LAYER_RESIZE) << tool;
    }
}

TEST(ToolPaletteState, GroupsRunTheirCurrentSubTool)
{
    ToolPaletteState state;
    const struct {
        int group, subTool, tool;
    } cases[] = {
        {1059, 1015, TOOL_RGN},  {1059, 1066, TOOL_CROP},    {1083, 1033, TOOL_RGN},   {1095, 1061, TOOL_STAMP},
        {1095, 1073, TOOL_PENCIL}, {1101, 1061, TOOL_GRADATION}, {1101, 1074, TOOL_BUCKET}, {1104, 1084, TOOL_SMUDGE},
        {1106, 1076, TOOL_BURN}, {1111, 1078, TOOL_3DTEXT},  {1114, 1077, TOOL_RULER}, {1071, 0, TOOL_MOVE},
        {1118, 0, TOOL_HAND},    {1059, 1073, -1},
    };
    // One state runs through all cases. The last case gives group 1059 a sub tool it does not
    // have: the result is -1, yet 1059 becomes the last group. The unknown group 1234 also gives
    // -1 but leaves the last group alone.
    for (const auto& c : cases) {
        state.SetSubTool(c.group, c.subTool);
        EXPECT_EQ(state.RunGroup(c.group), c.tool) << c.group << " " << c.subTool;
        EXPECT_EQ(state.LastGroup(), c.group);
    }
    EXPECT_EQ(state.RunGroup(1234), -1);
    EXPECT_EQ(state.LastGroup(), 1059);
}

TEST(ToolPaletteState, OnlySelectionAndTextGroupsSetTheFramesSubTool)
{
    ToolPaletteState state;
    state.SetSubTool(1059, 1039);
    state.RunGroup(1059);
    EXPECT_EQ(state.FrameSubTool(), 1039);
    state.RunGroup(1095);
    EXPECT_EQ(state.FrameSubTool(), 1039);
    state.RunGroup(1111);
    // No sub tool was set for group 1111, so 1065 is its default.
    EXPECT_EQ(state.FrameSubTool(), 1065);
}

TEST(ToolPaletteState, SelectedToolFallsBackForAnUnknownSubTool)
{
    ToolPaletteState state;
    // The argument 7 is the fallback. Group 1083 ignores it and gives TOOL_RGN even for an unknown
    // sub tool, while group 1104 returns the 7.
    state.SetSubTool(1083, 4711);
    state.RunGroup(1083);
    EXPECT_EQ(state.SelectedToolIndex(7), TOOL_RGN);
    state.SetSubTool(1104, 4711);
    state.RunGroup(1104);
    EXPECT_EQ(state.SelectedToolIndex(7), 7);
}

TEST(ToolPaletteState, PressedGroupFollowsTheFramesTool)
{
    ToolPaletteState state;
    state.SetSubTool(1114, 1077);
    state.RunGroup(1114);
    EXPECT_EQ(state.PressedGroup(TOOL_RULER), 1114);
    // The temporary move and zoom tools show their own buttons.
    EXPECT_EQ(state.PressedGroup(TOOL_MOVE), 1071);
    EXPECT_EQ(state.PressedGroup(TOOL_ZOOM), 1121);
    // Groups 1059 and 1083 both lead to TOOL_RGN, so the tool alone does not name the button; the
    // group run last decides.
    state.SetSubTool(1083, 1033);
    state.RunGroup(1083);
    EXPECT_EQ(state.PressedGroup(TOOL_RGN), 1083);
}

TEST(ToolPaletteState, ProfileRoundTripAndDefaults)
{
    ProfileSandbox sandbox;
    ToolPaletteState fresh;
    fresh.Load();
    EXPECT_EQ(fresh.LastGroup(), 1059);
    EXPECT_EQ(fresh.SubToolOf(1101), 1074);
    EXPECT_EQ(fresh.SubToolOf(1059), 1015);

    fresh.SetSubTool(1095, 1073);
    fresh.RunGroup(1095);
    fresh.Save(kSection);
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("DefaultBrushPencilTool"), 0), 1073);
    ToolPaletteState read;
    read.Load();
    EXPECT_EQ(read.LastGroup(), 1095);
    EXPECT_EQ(read.SelectedToolIndex(0), TOOL_PENCIL);

    // 1015 is the id of a sub tool and not of a group. Load does not take it over as the last
    // group but ends at 1059.
    WriteProfileInt(kSection, QStringLiteral("nLastExecuteTool"), 1015);
    read.Load();
    EXPECT_EQ(read.LastGroup(), 1059);
}

} // namespace
