#pragma once

// The fourteen tool-group buttons of the tool palette: each group's place,
// icon, shortcut letter and tools; for the eight groups of several tools
// their flyout bar, the profile key of the remembered choice and its default.
// A sub-tool id is read with its group: 1061 is the stamp in the brush
// group and the gradient in the gradient group.

#include "platform/WinTypes.h"

#include <array>

struct SubToolInfo {
    int id;          // the sub-tool button; 0 in a group of one tool
    UINT icon;       // 28 x 28 strip of three images
    int tool;        // the main frame's tool index
    const char* tip; // UTF-8
    int flyoutX;     // the button's place on the flyout
};

struct ToolGroupInfo {
    int id;
    CPoint place;
    UINT icon;
    char key;
    int count;       // sub-tools in use
    std::array<SubToolInfo, 3> subTools;
    // Groups of several tools only.
    const char* profileKey;
    int defaultSubTool;
    const char* flyoutName;
    UINT flyoutBarId;
    int flyoutWidth;
    UINT flyoutDialog;

    bool HasFlyout() const { return count > 1; }
    const SubToolInfo* SubTool(int id) const;
};

// In the palette's order (two columns, top to bottom).
extern const std::array<ToolGroupInfo, 14> kToolGroupTable;

const ToolGroupInfo* FindToolGroup(int id);
const ToolGroupInfo* ToolGroupOfKey(UINT virtualKey);

constexpr int kGroupMarquee = 1059;
constexpr int kGroupLasso = 1083;
constexpr int kGroupText = 1111;
