#include "tools/CanvasTools.h"

#include <algorithm>
#include <memory>

#include <QString>

#include "app/CMainFrame.h"
#include "model/blend/BlendModes.h"
#include "tools/CBucketTool.h"
#include "tools/CMoveTool.h"
#include "tools/CRgnTool.h"
#include "tools/CRulerTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/ToolTable.h"

namespace {

constexpr int kMaxFeather = 250;
constexpr int kMaxTolerance = 250;

struct RegionKeys {
    int subTool;
    const char* feather;
    const char* antiAlias;  // nullptr: the rectangle has none
};

constexpr RegionKeys kRegionKeys[] = {
    {SUBTOOL_RECTANGLE, "Rectagle Feather Value", nullptr},
    {SUBTOOL_ELLIPSE, "Ellipse Feather Value", "Ellipse Anti-Aliasing"},
    {SUBTOOL_LASSO, "Free Feather Value", "Free Anti-Aliasing"},
    {SUBTOOL_POLYGON, "Poly Feather Value", "Poly Anti-Aliasing"},
};

std::unique_ptr<CBucketTool> MakeBucketTool(const ToolSettings& settings)
{
    auto tool = std::make_unique<CBucketTool>();
    const QString section = QStringLiteral("Tool Section\\Pour Tool\\");
    auto get = [&](const char* key) { return settings.Get(section, QString::fromLatin1(key)); };
    tool->m_nOpacity = std::clamp(get("Opacity"), 0, 100);
    const int mode = get("Merge Mode");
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
    const QString section = QStringLiteral("Tool Section\\Region Tool\\");
    for (const RegionKeys& k : kRegionKeys) {
        CRgnTool::ShapeSettings& s = tool->Settings(k.subTool);
        s.feather = std::clamp(settings.Get(section, QString::fromLatin1(k.feather)), 0, kMaxFeather);
        s.antiAlias = k.antiAlias ? BOOL(settings.Get(section, QString::fromLatin1(k.antiAlias)) != 0) : FALSE;
    }
    return tool;
}

} // namespace

void InstallCanvasTools(CMainFrame& frame)
{
    frame.InstallTool(TOOL_RGN, std::make_unique<CViewToolBridge>(MakeRegionTool(frame.GetToolSettings())));
    frame.InstallTool(TOOL_MOVE, std::make_unique<CViewToolBridge>(std::make_unique<CMoveTool>()));
    frame.InstallTool(TOOL_RULER, std::make_unique<CViewToolBridge>(std::make_unique<CRulerTool>()));
    frame.InstallTool(TOOL_BUCKET, std::make_unique<CViewToolBridge>(MakeBucketTool(frame.GetToolSettings())));
}
