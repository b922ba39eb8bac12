#pragma once

// What the tool palette remembers between presses: the group run last and
// each group's current tool, the sub-tool the main frame is told about, and
// their profile keys under "ToolBarState\MainToolBar\".

#include <QString>

#include <map>

class ToolPaletteState {
public:
    // Every group on its default tool, the marquee group run last.
    ToolPaletteState();

    int LastGroup() const { return m_lastGroup; }
    // The group's current sub-tool id; 0 for a group of one tool.
    int SubToolOf(int group) const;
    void SetSubTool(int group, int subTool);
    // The sub-tool id the main frame keeps: the selection and text groups
    // set it when they run, the others leave it.
    int FrameSubTool() const { return m_frameSubTool; }

    // The group's command: it becomes the last group run; the tool index
    // it selects, or -1 when its sub-tool is none of its tools.
    int RunGroup(int group);
    // The tool of the last group run with its current sub-tool; fallback
    // when that names no tool (only a hand-edited profile does).
    int SelectedToolIndex(int fallback) const;
    // The group whose button shows the tool as current: the last group run
    // when it holds the tool, else the first group whose current tool it
    // is, else the first group that holds it; 0 for a tool without a button.
    int PressedGroup(int tool) const;

    // A stored last group that is no group button gives the marquee group.
    void Load();
    void Save(const QString& section) const;

private:
    int m_lastGroup;
    int m_frameSubTool;
    std::map<int, int> m_subTools;
};
