// The eraser's mode and colour by the layer's fill kind, what a stroke does
// to each, and its undo code by whether trimming changed the layer.

#include <gtest/gtest.h>

#include "model/document/DocumentEdit.h"
#include "ToolTestSupport.h"
#include "model/blend/BlendModes.h"
#include "tools/CEraserTool.h"

using namespace tooltest;

namespace {

void Click(CTool& tool, FakeToolView& view, POINT p)
{
    tool.OnLButtonDown(&view, MK_LBUTTON, &p);
    tool.OnLButtonUp(&view, 0, &p);
}

// Fills every pixel of layer with colour at full coverage.
void Cover(CLayer* layer, COLORREF colour)
{
    KitFillBitmap(layer->Image(), colour);
    KitFillBitmap(layer->Mask(), 255);
}

struct EraserCase {
    const char* name;
    int fillKind;
    int colorMode;
    int expectedMode;
    COLORREF expectedColour;
    BYTE coverageAfter;     // at the dab
    COLORREF pixelAfter;    // at the dab, when coverage stays
};

class EraserModes : public ::testing::TestWithParam<EraserCase> {};

TEST_P(EraserModes, ModeAndColourFollowTheFillKind)
{
    const EraserCase& c = GetParam();
    PaintDocument f(30, 20, c.fillKind, RGB(90, 90, 90));
    Cover(f.layer, RGB(90, 90, 90));
    f.colors.background = RGB(0, 0, 200);
    DocumentEdit(f.doc).SetColorMode(c.colorMode);
    // The palette of an indexed document has no pure blue: its nearest is navy.
    DocumentEdit(f.doc).Palette()[0] = RGBQUAD{128, 0, 0, 0};
    for (int i = 1; i < 256; ++i)
        DocumentEdit(f.doc).Palette()[i] = RGBQUAD{255, 255, 255, 0};
    CEraserTool eraser;
    auto preset = SquarePreset(4, 0.25f);
    eraser.SetBrush(preset.get(), 0, TRUE);
    Click(eraser, f.view, {10, 10});
    EXPECT_EQ(eraser.m_nMode, c.expectedMode);
    EXPECT_EQ(eraser.m_crPaint, c.expectedColour);
    EXPECT_EQ(f.layer->GetMask()->Row(10 - f.layer->GetY())[10 - f.layer->GetX()], c.coverageAfter);
    if (c.coverageAfter) {
        EXPECT_EQ(PixelAt(f.layer, 10, 10), c.pixelAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FillKinds, EraserModes,
    ::testing::Values(
        EraserCase{"Transparent", FILL_TRANSPARENT, 0, BLEND_ERASE, RGB(255, 255, 255), 0, 0},
        EraserCase{"White", FILL_WHITE, 0, BLEND_NORMAL, RGB(255, 255, 255), 255, RGB(255, 255, 255)},
        EraserCase{"Colour", FILL_COLOR, 0, BLEND_NORMAL, RGB(0, 0, 200), 255, RGB(0, 0, 200)},
        EraserCase{"ColourIndexed", FILL_COLOR, 3, BLEND_NORMAL, RGB(0, 0, 128), 255, RGB(0, 0, 128)}),
    [](const ::testing::TestParamInfo<EraserCase>& info) { return std::string(info.param.name); });

TEST(Eraser, TheMaskChannelErasesWithColour0)
{
    PaintDocument f(20, 20, FILL_WHITE);
    DocumentEdit(f.doc).MaskChannel().SetChannelMode(TRUE);
    DocumentEdit(f.doc).MaskChannel().SetInUse(TRUE);
    CEraserTool eraser;
    eraser.UpdateColor(&f.view);
    EXPECT_EQ(eraser.m_nMode, BLEND_ERASE);
    EXPECT_EQ(eraser.m_crPaint, RGB(0, 0, 0));
}

TEST(Eraser, UndoCodeTellsWhetherTrimmingChangedTheLayer)
{
    struct Case {
        POINT click;
        int code;
    };
    // Inside the layer its rectangle stays (6); at its edge the erased
    // pixels trim it (7).
    for (const Case c : {Case{{15, 10}, 6}, Case{{0, 10}, 7}}) {
        PaintDocument f(30, 20, FILL_TRANSPARENT);
        CLayer* layer = f.layer;
        Cover(layer, RGB(50, 60, 70));
        CEraserTool eraser;
        auto preset = MakePreset(std::vector<std::string>(20, std::string(4, '#')), 0.25f, TRUE);
        eraser.SetBrush(preset.get(), 0, TRUE);
        const CRect before = layer->GetRect();
        const int steps = f.manager.GetUndoCount();
        Click(eraser, f.view, c.click);
        ASSERT_EQ(f.manager.GetUndoCount(), steps + 1);
        EXPECT_EQ(f.manager.GetRecord(steps)->m_nAction, c.code) << c.click.x;
        EXPECT_EQ(layer->GetRect() != before, c.code == 7);
    }
}

} // namespace
