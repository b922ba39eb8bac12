// The painting tools in the main frame's table: installed with their
// remembered settings, and a tool change ends the stroke of the tool it
// leaves (the airbrush's stroke committed, its timer stopped).

#include <gtest/gtest.h>

#include "BrushTestSupport.h"
#include "ToolTestSupport.h"
#include "app/CMainFrame.h"
#include "app/ShellFakes.h"
#include "app/ToolSettings.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "tools/CAirBrushTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/CCropTool.h"
#include "tools/CHandTool.h"
#include "tools/CMagicTool.h"
#include "tools/CSpoidTool.h"
#include "tools/CZoomTool.h"
#include "tools/CanvasTools.h"
#include "tools/PaintingTools.h"

using namespace tooltest;

namespace {

// Starts the application on fake documents and a sandboxed profile, then checks its tools through
// the main frame's table. The document factory goes in before InitInstance, and the frame pointer
// is fetched after it. Tests write their settings first and install the tools afterwards, since
// installing is what reads them. The table holds bridges, so a test unwraps one to reach the tool
// inside.
class FrameTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.SetDocumentFactory(shelltest::FakeDocuments());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null frame.
        ASSERT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
    }
    void TearDown() override { app.ExitInstance(); }

    // Gives null both when the slot holds no bridge and when the bridged tool is not a brush, so
    // callers check the result before using it.
    CBrushTool* BrushAt(int index) const
    {
        auto* bridge = dynamic_cast<CViewToolBridge*>(frame->GetTool(index));
        return bridge ? dynamic_cast<CBrushTool*>(bridge->GetTool()) : nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the sandbox and the message
    // hook are there before the application and outlive it.
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    CMerPhotoApp app;
    CMainFrame* frame = nullptr;
};

TEST_F(FrameTools, InstalledWithTheirRememberedStrengthAndMode)
{
    ToolSettings& settings = frame->GetToolSettings();
    settings.Set(QStringLiteral("Tool Section\\Brush Tool\\"), QStringLiteral("Opacity"), 40);
    settings.Set(QStringLiteral("Tool Section\\Brush Tool\\"), QStringLiteral("Merge Mode"), 102);
    // 5000 is no blend mode, so the airbrush is expected to keep 100, while the brush above takes
    // its stored 102.
    settings.Set(QStringLiteral("Tool Section\\Airbrush Tool\\"), QStringLiteral("Merge Mode"), 5000);
    settings.Set(QStringLiteral("Tool Section\\Burn Tool\\"), QStringLiteral("Opacity"), 70);
    InstallPaintingTools(*frame);
    // Where no opacity was stored, a strength of 100 is expected, as for the blur and the eraser.
    struct Expect {
        int index;
        int strength;
        int mode;
    };
    // A mode outside the blend modes keeps the tool's own; fixed modes stay.
    for (const Expect e : {Expect{TOOL_BRUSH, 40, 102}, Expect{TOOL_AIRBRUSH, 100, 100}, Expect{TOOL_BURN, 70, 120},
                           Expect{TOOL_BLUR, 100, 122}, Expect{TOOL_ERASER, 100, 117}}) {
        CBrushTool* tool = BrushAt(e.index);
        ASSERT_NE(tool, nullptr) << e.index;
        EXPECT_EQ(tool->GetToolIndex(), e.index);
        EXPECT_EQ(tool->m_nStrength, e.strength) << e.index;
        EXPECT_EQ(tool->m_nMode, e.mode) << e.index;
    }
}

TEST_F(FrameTools, APresetReachesEveryBrushToolWithItsTipAndIndex)
{
    InstallPaintingTools(*frame);
    CBrushInfo preset;
    brushtest::SetFields(preset, 9, 50, 100, 0);
    ASSERT_TRUE(preset.CreateStandardImages(36, 36));
    // The last argument picks the tip: TRUE gives the tools m_bmTipB, FALSE m_bmTipA. The images
    // have to be created before this call.
    ApplyBrushToTools(*frame, &preset, 4, TRUE);
    for (int index : {TOOL_BRUSH, TOOL_AIRBRUSH, TOOL_ERASER, TOOL_BLUR, TOOL_BURN}) {
        CBrushTool* tool = BrushAt(index);
        ASSERT_NE(tool, nullptr) << index;
        EXPECT_EQ(tool->m_nBrushIndex, 4) << index;
        EXPECT_EQ(tool->m_bmTip.Width, preset.m_bmTipB.Width) << index;
    }
    ApplyBrushToTools(*frame, &preset, 2, FALSE);
    EXPECT_EQ(BrushAt(TOOL_BRUSH)->m_bmTip.Width, preset.m_bmTipA.Width);
    // Applying a preset also writes its index to the settings, where the later 2 has replaced the
    // 4.
    EXPECT_EQ(frame->GetToolSettings().Get(QStringLiteral("Tool Section\\Brush Tool\\"), QStringLiteral("Brush Index")), 2);
}

TEST_F(FrameTools, LeavingTheAirbrushMidStrokeCommitsItAndStopsTheTimer)
{

    auto timerOwned = std::make_unique<FakeTimer>();
    // The timer moves into the tool and the tool into the frame's table, so plain pointers are
    // kept for the checks. They own nothing and hold only while the tool stays installed.
    FakeTimer* timer = timerOwned.get();
    auto airOwned = std::make_unique<CAirBrushTool>(std::move(timerOwned));
    CAirBrushTool* air = airOwned.get();
    frame->InstallTool(TOOL_AIRBRUSH, std::make_unique<CViewToolBridge>(std::move(airOwned)));
    // Installing reaches through the bridge and gives the inner tool its frame.
    EXPECT_EQ(air->m_pMainFrame, frame);
    // The airbrush must be the current tool before the press, or the later change would not be
    // leaving it.
    frame->SetCurrentTool(TOOL_AIRBRUSH);

    PaintDocument f(30, 20);
    auto preset = SquarePreset(4, 0.25f);
    air->SetBrush(preset.get(), 0, TRUE);
    const int steps = f.manager.GetUndoCount();
    POINT p{10, 10};
    air->OnLButtonDown(&f.view, MK_LBUTTON, &p);
    // Without a running timer here, finding it stopped after the change would say nothing.
    ASSERT_TRUE(timer->IsRunning());
    // No button release is sent: the change of tool alone has to end the stroke, release the
    // capture and record one step.
    frame->SetCurrentTool(TOOL_BRUSH);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_FALSE(air->IsStroking());
    EXPECT_FALSE(f.view.capture);
    EXPECT_EQ(f.manager.GetUndoCount(), steps + 1);
    // The paint is still in the layer, so the stroke was committed and not thrown away.
    EXPECT_EQ(PixelAt(f.layer, 10, 10), RGB(0, 0, 0));
}

} // namespace

TEST_F(FrameTools, CanvasToolsInstalledWithTheWandsAndEyedroppersSettings)
{
    ToolSettings& settings = frame->GetToolSettings();
    const QString magic = QStringLiteral("Tool Section\\Magic Tool\\");
    // Beyond the range on purpose: 300 has to arrive in the wand as 255.
    settings.Set(magic, QStringLiteral("Value"), 300);
    settings.Set(magic, QStringLiteral("All Layers"), 1);
    // The opposite of the value for all layers, so that two mixed-up settings would show.
    settings.Set(magic, QStringLiteral("Contiguous"), 0);
    settings.Set(QStringLiteral("EyeDropper Tool Section"), QStringLiteral("Sample Size"), 2);
    InstallCanvasTools(*frame);
    // Returns the tool by its base type; the casts below then prove that each slot holds the right
    // class, and an empty slot fails them too.
    auto toolAt = [this](int index) {
        auto* bridge = dynamic_cast<CViewToolBridge*>(frame->GetTool(index));
        return bridge ? bridge->GetTool() : nullptr;
    };
    EXPECT_NE(dynamic_cast<CZoomTool*>(toolAt(TOOL_ZOOM)), nullptr);
    EXPECT_NE(dynamic_cast<CHandTool*>(toolAt(TOOL_HAND)), nullptr);
    EXPECT_NE(dynamic_cast<CCropTool*>(toolAt(TOOL_CROP)), nullptr);
    auto* wand = dynamic_cast<CMagicTool*>(toolAt(TOOL_MAGIC));
    ASSERT_NE(wand, nullptr);
    EXPECT_EQ(wand->m_nTolerance, 255) << "held to a channel's range";
    EXPECT_TRUE(wand->m_bAllLayers);
    EXPECT_FALSE(wand->m_bContiguous);
    auto* spoid = dynamic_cast<CSpoidTool*>(toolAt(TOOL_SPOID));
    ASSERT_NE(spoid, nullptr);
    EXPECT_EQ(spoid->m_nSampleSize, 2);
}
