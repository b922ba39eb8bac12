// Clicks of the brush and the eraser with the history's own worker storing
// each step's snapshot while the next click follows at once. The same clicks
// on a synchronous history give the states to expect.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "tools/CBrushTool.h"
#include "tools/CEraserTool.h"

using namespace tooltest;

namespace {

struct Click {
    POINT at;
    int tipWidth;
    int tipHeight;
    COLORREF colour;
};

struct RaceCase {
    const char* name;
    bool eraser;
    int fillKind;
    // The second click lands below the first one's rows, which the worker
    // copies top down, or reallocates the layer by trimming.
    Click first;
    Click second;
};

void PrintTo(const RaceCase& c, std::ostream* os)
{
    *os << c.name;
}

void ClickWith(CBrushTool& tool, PaintDocument& f, const Click& click)
{
    const auto preset = MakePreset(std::vector<std::string>(std::size_t(click.tipHeight),
                                                            std::string(std::size_t(click.tipWidth), '#')),
                                   1.0f, FALSE);
    tool.SetBrush(preset.get(), 0, FALSE);
    f.colors.foreground = click.colour;
    POINT p = click.at;
    tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
    tool.OnLButtonUp(&f.view, 0, &p);
}

std::unique_ptr<CBrushTool> MakeTool(bool eraser)
{
    if (eraser)
        return std::make_unique<CEraserTool>();
    return std::make_unique<CBrushTool>();
}

// Two clicks, then the second undone, three times over; the layer after
// each round.
std::vector<std::string> Rounds(PaintDocument& f, const RaceCase& c)
{
    auto tool = MakeTool(c.eraser);
    // Covered all over, a transparent layer shrinks when its edge is erased.
    if (c.fillKind == FILL_TRANSPARENT)
        FillKitBitmapRect(f.layer->Mask(), RGB(255, 255, 255), nullptr);
    std::vector<std::string> states;
    for (int round = 0; round < 3; ++round) {
        ClickWith(*tool, f, c.first);
        ClickWith(*tool, f, c.second);
        EXPECT_TRUE(f.manager.Undo());
        states.push_back(LayerBytes(f.doc.GetCurrentLayer()));
    }
    return states;
}

class StrokeOnWorker : public ::testing::TestWithParam<RaceCase> {};

TEST_P(StrokeOnWorker, UndoingTheSecondOfTwoQuickClicksGivesBackTheFirst)
{
    const RaceCase& c = GetParam();
    PaintDocument expected(640, 640, c.fillKind);
    PaintDocument f(640, 640, c.fillKind, RGB(255, 255, 255), false);
    const std::vector<std::string> want = Rounds(expected, c);
    const std::vector<std::string> got = Rounds(f, c);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(got[i] == want[i]) << "round " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, StrokeOnWorker,
    ::testing::Values(RaceCase{"BrushOverTheFirstClick", false, FILL_WHITE, {{320, 320}, 600, 600, RGB(200, 0, 0)},
                               {{600, 600}, 4, 4, RGB(0, 0, 200)}},
                      RaceCase{"EraserTrimsTheLayer", true, FILL_TRANSPARENT, {{320, 320}, 600, 600, 0},
                               {{1, 320}, 4, 640, 0}}),
    [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

} // namespace
