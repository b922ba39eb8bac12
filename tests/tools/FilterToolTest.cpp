// The blur and burn tools: their stroke modes take effect on the layer
// (blur dab by dab, burn at the commit) and each records its own step.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "ToolTestSupport.h"
#include "tools/CBlurTool.h"
#include "tools/CBurnTool.h"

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
}

// Black on the left half, white on the right.
void Edge(CLayer* layer)
{
    for (int y = 0; y < layer->m_nHeight; ++y)
        for (int x = 0; x < 20; ++x)
            std::fill_n(layer->m_pImage->Row(y) + x * 3, 3, BYTE(0));
}

void Grey(CLayer* layer)
{
    KitFillBitmap(layer->m_pImage, RGB(128, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FilterTools,
    ::testing::Values(
        FilterCase{"BlurSoftensAnEdge", [] { return std::make_unique<CBlurTool>(); }, 16, Edge,
                   [](BYTE b, BYTE a) { return b == 255 && a > 0 && a < 255; }, 20},
        FilterCase{"BurnDarkens", [] { return std::make_unique<CBurnTool>(); }, 15, Grey,
                   [](BYTE b, BYTE a) { return a < b; }, 20}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

} // namespace
