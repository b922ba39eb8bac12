// The filter tools of the brush family: their stroke modes take effect on
// the layer (blur, sharpen and smudge dab by dab, burn and dodge at the
// commit), each records its own step, and its undo gives back the layer
// byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "ToolTestSupport.h"
#include "tools/CBlurTool.h"
#include "tools/CBurnTool.h"
#include "tools/CDodgeTool.h"
#include "tools/CPencilTool.h"
#include "tools/CSharpenTool.h"
#include "tools/CSmudgeTool.h"

using namespace tooltest;

namespace {

struct FilterCase {
    const char* name;
    std::function<std::unique_ptr<CBrushTool>()> make;
    int code;
    std::function<void(CLayer*)> paint;
    // The red byte at (probeX, 10) before and after the stroke.
    std::function<bool(BYTE before, BYTE after)> changed;
    int probeX;
};

class FilterTools : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTools, StrokeChangesTheLayerAndRecordsTheToolsCode)
{
    const FilterCase& c = GetParam();
    PaintDocument f(40, 20);
    // The history's first state is the layer before the painting.
    const std::string first = LayerBytes(f.layer);
    c.paint(f.layer);
    const BYTE before = GetRValue(PixelAt(f.layer, c.probeX, 10));
    const COLORREF away = PixelAt(f.layer, 36, 2);
    std::unique_ptr<CBrushTool> tool = c.make();
    auto preset = SquarePreset(8, 0.25f);
    tool->SetBrush(preset.get(), 0, TRUE);
    const int steps = f.manager.GetUndoCount();
    POINT p{14, 10};
    tool->OnLButtonDown(&f.view, MK_LBUTTON, &p);
    for (int x = 15; x <= 26; ++x) {
        p.x = x;
        tool->OnMouseMove(&f.view, MK_LBUTTON, &p);
    }
    tool->OnLButtonUp(&f.view, 0, &p);
    const BYTE after = GetRValue(PixelAt(f.layer, c.probeX, 10));
    EXPECT_TRUE(c.changed(before, after)) << int(before) << " -> " << int(after);
    EXPECT_EQ(PixelAt(f.layer, 36, 2), away) << "outside the stroke";
    ASSERT_EQ(f.manager.GetUndoCount(), steps + 1);
    EXPECT_EQ(f.manager.GetRecord(steps)->m_nAction, c.code);
    ASSERT_TRUE(f.manager.Undo());
    EXPECT_TRUE(LayerBytes(f.layer) == first);
}

// Black on the left half, white on the right.
void Edge(CLayer* layer)
{
    for (int y = 0; y < layer->GetHeight(); ++y)
        for (int x = 0; x < 20; ++x)
            std::fill_n(layer->Image()->Row(y) + x * 3, 3, BYTE(0));
}

// Dark grey on the left half, light grey on the right.
void GreyEdge(CLayer* layer)
{
    KitFillBitmap(layer->Image(), RGB(160, 160, 160));
    for (int y = 0; y < layer->GetHeight(); ++y)
        for (int x = 0; x < 20; ++x)
            std::fill_n(layer->Image()->Row(y) + x * 3, 3, BYTE(96));
}

void Grey(CLayer* layer)
{
    KitFillBitmap(layer->Image(), RGB(128, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FilterTools,
    ::testing::Values(
        FilterCase{"BlurSoftensAnEdge", [] { return std::make_unique<CBlurTool>(); }, 16, Edge,
                   [](BYTE b, BYTE a) { return b == 255 && a > 0 && a < 255; }, 20},
        FilterCase{"BurnDarkens", [] { return std::make_unique<CBurnTool>(); }, 15, Grey,
                   [](BYTE b, BYTE a) { return a < b; }, 20},
        FilterCase{"DodgeLightens", [] { return std::make_unique<CDodgeTool>(); }, 14, Grey,
                   [](BYTE b, BYTE a) { return a > b; }, 20},
        FilterCase{"SharpenRaisesTheBrightSideOfAnEdge", [] { return std::make_unique<CSharpenTool>(); }, 17,
                   GreyEdge, [](BYTE b, BYTE a) { return a > b; }, 20},
        FilterCase{"SmudgeDragsTheDarkSideAlong", [] { return std::make_unique<CSmudgeTool>(); }, 18, Edge,
                   [](BYTE b, BYTE a) { return b == 255 && a < 255; }, 22}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(SmudgeTool, ThePressAloneChangesNothing)
{
    PaintDocument f(40, 20);
    Edge(f.layer);
    const std::string bytes = LayerBytes(f.layer);
    CSmudgeTool tool;
    auto preset = SquarePreset(8, 0.25f);
    tool.SetBrush(preset.get(), 0, TRUE);
    const int steps = f.manager.GetUndoCount();
    POINT p{20, 10};
    tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
    tool.OnLButtonUp(&f.view, 0, &p);
    EXPECT_TRUE(LayerBytes(f.layer) == bytes);
    EXPECT_EQ(f.manager.GetUndoCount(), steps);
}

TEST(PencilTool, PaintsWithTheHardTipOfASoftPreset)
{
    PaintDocument f(20, 20);
    auto preset = SquarePreset(6, 0.25f);
    // A faint soft tip: a brush would lay barely any paint.
    KitFillBitmap(&preset->m_bmTipA, RGB(250, 250, 250));
    f.colors.foreground = RGB(0, 0, 0);
    CPencilTool tool;
    tool.SetBrush(preset.get(), 0, FALSE);
    POINT p{10, 10};
    tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
    tool.OnLButtonUp(&f.view, 0, &p);
    EXPECT_EQ(PixelAt(f.layer, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(f.manager.GetRecord(f.manager.GetUndoCount() - 1)->m_nAction, 10);
}

} // namespace
