/*
 * Builds the painting tools, gives each its remembered strength and, where asked, its blend mode,
 * and hands them to the main frame by tool index. Each tool is wrapped in a bridge that owns it,
 * and the frame then owns the bridge. The lookups go the other way, from the frame's slot through
 * the bridge to the concrete tool, with checked casts. A new brush preset takes that path to every
 * brush-based tool installed at that moment, so presets are applied after the installation.
 */
#include "tools/PaintingTools.h"

#include <algorithm>
#include <memory>

#include <QString>

#include "app/CMainFrame.h"
#include "model/blend/BlendModes.h"
#include "tools/CAirBrushTool.h"
#include "tools/CBlurTool.h"
#include "tools/CBrushTool.h"
#include "tools/CBurnTool.h"
#include "tools/CDodgeTool.h"
#include "tools/CEraserTool.h"
#include "tools/CGradationTool.h"
#include "tools/CPencilTool.h"
#include "tools/CSharpenTool.h"
#include "tools/CSmudgeTool.h"
#include "tools/CStampTool.h"
#include "tools/CViewToolBridge.h"

namespace {

// The frame forgets the stamp's source when it switches away from the
// stamp: the bridge it holds passes that on.
class StampBridge : public CViewToolBridge, public ICloneSourceTool {
public:
    explicit StampBridge(std::unique_ptr<CTool> tool) : CViewToolBridge(std::move(tool)) {}
    // The unchecked cast holds because this bridge is only ever built around a CStampTool, in the
    // last Install call below.
    void ResetSource() override { static_cast<CStampTool*>(GetTool())->ResetSource(); }
};

// Shared by the brush tool's opacity and mode, read in Install, and the preset index written by
// ApplyBrushToTools.
const char kBrushSection[] = "Tool Section\\Brush Tool\\";

// The tools that paint with the brush list's preset, in the order they take it.
constexpr int kBrushBasedTools[] = {TOOL_BRUSH, TOOL_AIRBRUSH, TOOL_ERASER, TOOL_DODGE, TOOL_SHARPEN,
                                    TOOL_BLUR,  TOOL_BURN,     TOOL_SMUDGE, TOOL_PENCIL, TOOL_STAMP};

// Gives nullptr for an empty slot, for a tool that is not behind a bridge and for a bridged tool
// outside the brush family, so callers need just one test.
CBrushTool* BrushToolAt(const CMainFrame& frame, int index)
{
    auto* bridge = dynamic_cast<CViewToolBridge*>(frame.GetTool(index));
    return bridge ? dynamic_cast<CBrushTool*>(bridge->GetTool()) : nullptr;
}

// The settings section of a tool; withMode: its blend mode is kept too.
template <class Tool, class Bridge = CViewToolBridge>
void Install(CMainFrame& frame, int index, const char* section, bool withMode)
{
    auto tool = std::make_unique<Tool>();
    const ToolSettings& settings = frame.GetToolSettings();
    const QString name = QString::fromLatin1(section);
    // A stored value outside the percentage range is pulled in: 250 becomes 100 and -5 becomes 0.
    tool->m_nStrength = std::clamp(settings.Get(name, QStringLiteral("Opacity")), 0, 100);
    const int mode = settings.Get(name, QStringLiteral("Merge Mode"));
    // An unknown stored mode is ignored, and the tool keeps the mode its constructor gave it.
    if (withMode && IsNamedBlendMode(mode))
        tool->m_nMode = mode;
    // The tool is moved into the bridge here, so all its fields have to be set before this line.
    frame.InstallTool(index, std::make_unique<Bridge>(std::move(tool)));
}

} // namespace

void InstallPaintingTools(CMainFrame& frame)
{
    Install<CBrushTool>(frame, TOOL_BRUSH, kBrushSection, true);
    Install<CEraserTool>(frame, TOOL_ERASER, "Tool Section\\Eraser Tool\\", false);
    Install<CBlurTool>(frame, TOOL_BLUR, "Tool Section\\Blur Tool\\", false);
    Install<CBurnTool>(frame, TOOL_BURN, "Tool Section\\Burn Tool\\", false);
    Install<CAirBrushTool>(frame, TOOL_AIRBRUSH, "Tool Section\\Airbrush Tool\\", true);
    Install<CPencilTool>(frame, TOOL_PENCIL, "Tool Section\\Pencil Tool\\", true);
    Install<CSharpenTool>(frame, TOOL_SHARPEN, "Tool Section\\Sharpen Tool\\", false);
    Install<CSmudgeTool>(frame, TOOL_SMUDGE, "Tool Section\\Smudge Tool\\", false);
    Install<CDodgeTool>(frame, TOOL_DODGE, "Tool Section\\Dodge Tool\\", false);
    Install<CStampTool, StampBridge>(frame, TOOL_STAMP, "Tool Section\\StampBrush Tool\\", true);
}

void InstallGradationTool(CMainFrame& frame, const QString& folder, COLORREF background, COLORREF foreground)
{
    auto tool = std::make_unique<CGradationTool>();
    // Defaults go in first, so that whatever LoadSettings sets replaces them and not the reverse.
    tool->InitDefaults(folder, background, foreground);
    tool->LoadSettings(frame.GetToolSettings());
    frame.InstallTool(TOOL_GRADATION, std::make_unique<CViewToolBridge>(std::move(tool)));
}

CGradationTool* GradationToolOf(const CMainFrame& frame)
{
    auto* bridge = dynamic_cast<CViewToolBridge*>(frame.GetTool(TOOL_GRADATION));
    return bridge ? dynamic_cast<CGradationTool*>(bridge->GetTool()) : nullptr;
}

void ApplyBrushToTools(CMainFrame& frame, CBrushInfo* brush, int index, BOOL hardEdged)
{
    for (int tool : kBrushBasedTools) {
        if (CBrushTool* painter = BrushToolAt(frame, tool))
            painter->SetBrush(brush, index, tool == TOOL_PENCIL ? FALSE : hardEdged);
    }
    // The index is stored once under the brush tool's section, even when no slot held a
    // brush-based tool.
    frame.GetToolSettings().Set(QString::fromLatin1(kBrushSection), QStringLiteral("Brush Index"), index);
}
