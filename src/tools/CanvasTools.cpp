/*
 * Builds each tool, copies its remembered settings into its fields and hands it to the main frame
 * behind a CViewToolBridge. The frame thus holds only bridges, one under each tool index. Most
 * stored numbers are brought into range on the way in.
 */
#include "tools/CanvasTools.h"

#include <algorithm>
#include <memory>

#include <QString>

#include "app/CMainFrame.h"
#include "model/blend/BlendModes.h"
#include "tools/CBucketTool.h"
#include "tools/CCropTool.h"
#include "tools/CHandTool.h"
#include "tools/CLayerResizeTool.h"
#include "tools/CMagicTool.h"
#include "tools/CMoveTool.h"
#include "tools/CRgnTool.h"
#include "tools/CRulerTool.h"
#include "tools/CSpoidTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/CZoomTool.h"
#include "tools/ToolTable.h"

namespace {

// Ownership goes from the caller to the bridge and from there to the frame. The caller's pointer
// is empty afterwards, so a tool's fields must be set before this call.
void Install(CMainFrame& frame, int index, std::unique_ptr<CTool> tool)
{
    frame.InstallTool(index, std::make_unique<CViewToolBridge>(std::move(tool)));
}

// The bucket stops at 250 while the wand below allows 255, so the two limits are not
// interchangeable.
constexpr int kMaxTolerance = 250;

std::unique_ptr<CBucketTool> MakeBucketTool(const ToolSettings& settings)
{
    auto tool = std::make_unique<CBucketTool>();
    const QString section = QStringLiteral("Tool Section\\Pour Tool\\");
    auto get = [&](const char* key) { return settings.Get(section, QString::fromLatin1(key)); };
    // A stored 140 becomes 100 and a stored -5 becomes 0.
    tool->m_nOpacity = std::clamp(get("Opacity"), 0, 100);
    const int mode = get("Merge Mode");
    // A stored number that names no blend mode leaves the tool's own default in place.
    if (IsNamedBlendMode(mode))
        tool->m_nMode = mode;
    tool->m_bContiguous = get("Contiguous") != 0;
    tool->m_bAllLayers = get("All Layers") != 0;
    tool->m_nTolerance = std::clamp(get("Value"), 0, kMaxTolerance);
    return tool;
}

std::unique_ptr<CRgnTool> MakeRegionTool(const ToolSettings& settings)
{
    auto tool = std::make_unique<CRgnTool>();
    // The selection tool reads its settings itself, unlike the bucket and the wand, whose fields
    // are filled from here.
    tool->LoadSettings(settings);
    return tool;
}

} // namespace

void InstallCanvasTools(CMainFrame& frame)
{
    const ToolSettings& settings = frame.GetToolSettings();
    Install(frame, TOOL_ZOOM, std::make_unique<CZoomTool>());
    Install(frame, TOOL_HAND, std::make_unique<CHandTool>());
    auto spoid = std::make_unique<CSpoidTool>();
    spoid->m_nSampleSize = settings.Get(QStringLiteral("EyeDropper Tool Section"), QStringLiteral("Sample Size"));
    Install(frame, TOOL_SPOID, std::move(spoid));
    auto wand = std::make_unique<CMagicTool>();
    const QString magic = QStringLiteral("Tool Section\\Magic Tool\\");
    wand->m_nTolerance = std::clamp(settings.Get(magic, QStringLiteral("Value")), 0, 255);
    wand->m_bAllLayers = settings.Get(magic, QStringLiteral("All Layers")) != 0;
    wand->m_bContiguous = settings.Get(magic, QStringLiteral("Contiguous")) != 0;
    Install(frame, TOOL_MAGIC, std::move(wand));
    Install(frame, TOOL_CROP, std::make_unique<CCropTool>());
    Install(frame, TOOL_LAYER_RESIZE, std::make_unique<CLayerResizeTool>());
    Install(frame, TOOL_RGN, MakeRegionTool(settings));
    Install(frame, TOOL_MOVE, std::make_unique<CMoveTool>());
    Install(frame, TOOL_RULER, std::make_unique<CRulerTool>());
    Install(frame, TOOL_BUCKET, MakeBucketTool(settings));
}
