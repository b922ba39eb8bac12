/*
 * Keeps the palette's choice of tools: the last group run and the current sub-tool of each flyout
 * group. Running a group updates this state and yields a tool index, and PressedGroup goes the
 * other way, from a tool to its button. Load and Save move the state to and from the profile, with
 * kToolGroupTable supplying keys and defaults.
 */
#include "panels/ToolPaletteState.h"

#include "panels/ToolGroupTable.h"
#include "platform/Profile.h"
#include "tools/ToolTable.h"

namespace {

const QString kSection = QStringLiteral("ToolBarState\\MainToolBar\\");
const QString kLastGroupKey = QStringLiteral("nLastExecuteTool");

bool SetsFrameSubTool(int group)
{
    return group == kGroupMarquee || group == kGroupLasso || group == kGroupText;
}

// -1 when the stored id is none of the group's tools; a group of one tool always resolves.
int ToolOf(const ToolGroupInfo& group, int subTool)
{
    const SubToolInfo* info = group.SubTool(subTool);
    return info ? info->tool : -1;
}

} // namespace

ToolPaletteState::ToolPaletteState() : m_lastGroup(kGroupMarquee)
{
    for (const ToolGroupInfo& group : kToolGroupTable)
        if (group.HasFlyout())
            m_subTools[group.id] = group.defaultSubTool;
    // Must follow the loop: before it the map is empty and SubToolOf would give 0 instead of 1015.
    m_frameSubTool = SubToolOf(kGroupMarquee);
}

int ToolPaletteState::SubToolOf(int group) const
{
    const auto found = m_subTools.find(group);
    return found == m_subTools.end() ? 0 : found->second;
}

// Unknown groups and groups of one tool are ignored. The sub-tool id is not checked here; a wrong
// one shows up as -1 from RunGroup.
void ToolPaletteState::SetSubTool(int group, int subTool)
{
    const ToolGroupInfo* info = FindToolGroup(group);
    if (info && info->HasFlyout())
        m_subTools[group] = subTool;
}

// An unknown group gives -1 and changes nothing. Running 1071 returns TOOL_MOVE and leaves the
// frame's sub-tool as it was.
int ToolPaletteState::RunGroup(int group)
{
    const ToolGroupInfo* info = FindToolGroup(group);
    if (!info)
        return -1;
    m_lastGroup = group;
    if (SetsFrameSubTool(group))
        m_frameSubTool = SubToolOf(group);
    return ToolOf(*info, SubToolOf(group));
}

int ToolPaletteState::SelectedToolIndex(int fallback) const
{
    // Both lasso sub-tools are the selection tool, whatever the stored one.
    if (m_lastGroup == kGroupLasso)
        return TOOL_RGN;
    const ToolGroupInfo* info = FindToolGroup(m_lastGroup);
    const int tool = info ? ToolOf(*info, SubToolOf(m_lastGroup)) : -1;
    return tool >= 0 ? tool : fallback;
}

// With the lasso group run last, TOOL_RGN gives 1083. With the brush group last and the marquee on
// 1015, it gives 1059. TOOL_STAMP while the brush group stands on 1060 is found only by the last
// search, which gives 1095.
int ToolPaletteState::PressedGroup(int tool) const
{
    const ToolGroupInfo* last = FindToolGroup(m_lastGroup);
    if (last && ToolOf(*last, SubToolOf(m_lastGroup)) == tool)
        return m_lastGroup;
    for (const ToolGroupInfo& group : kToolGroupTable)
        if (ToolOf(group, SubToolOf(group.id)) == tool)
            return group.id;
    for (const ToolGroupInfo& group : kToolGroupTable)
        for (int i = 0; i < group.count; ++i)
            if (group.subTools[size_t(i)].tool == tool)
                return group.id;
    return 0;
}

void ToolPaletteState::Load()
{
    // Stored sub-tool ids are taken as they are; SelectedToolIndex falls back when one names no
    // tool.
    for (const ToolGroupInfo& group : kToolGroupTable)
        if (group.HasFlyout())
            m_subTools[group.id] = GetProfileInt(kSection, QString::fromLatin1(group.profileKey), group.defaultSubTool);
    const int last = GetProfileInt(kSection, kLastGroupKey, kGroupMarquee);
    m_lastGroup = FindToolGroup(last) ? last : kGroupMarquee;
}

// Load reads from kSection, so only state saved under that section comes back through it.
void ToolPaletteState::Save(const QString& section) const
{
    WriteProfileInt(section, kLastGroupKey, m_lastGroup);
    for (const ToolGroupInfo& group : kToolGroupTable)
        if (group.HasFlyout())
            WriteProfileInt(section, QString::fromLatin1(group.profileKey), SubToolOf(group.id));
}
