// The clone stamp: Alt+click sets the source, the first stroke fixes the
// offset that later strokes keep, a stroke without a source says so, and
// each stroke is one undo step undone byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "ToolTestSupport.h"
#include "platform/MessageBoxHook.h"
#include "tools/CStampTool.h"

using namespace tooltest;

namespace {

// Each column x has the red value 6 x: where a copy came from shows in its colour.
struct StampFixture {
    StampFixture() : f(40, 20)
    {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                BYTE* px = f.layer->Image()->Row(y) + x * 3;
                px[0] = px[1] = 0;
                px[2] = BYTE(6 * x);
            }
        // The painted layer as the history's own first state.
        f.manager.RecordAction(1);
        preset = SquarePreset(4, 0.25f);
        tool.SetBrush(preset.get(), 0, TRUE);
    }
    void Click(POINT p, BOOL alt)
    {
        tool.m_bAlt = alt;
        tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
        tool.OnLButtonUp(&f.view, 0, &p);
    }
    BYTE Red(int x, int y) const { return GetRValue(PixelAt(f.layer, x, y)); }

    PaintDocument f;
    std::unique_ptr<CBrushInfo> preset;
    CStampTool tool;
    MessageBoxHook boxes;
};

TEST(StampTool, AStrokeWithoutASourceSaysSoAndPaintsNothing)
{
    StampFixture t;
    const std::string before = LayerBytes(t.f.layer);
    const int steps = t.f.manager.GetUndoCount();
    t.Click({20, 10}, FALSE);
    ASSERT_EQ(t.boxes.Count(), 1u);
    EXPECT_EQ(t.boxes.Last().text,
              QStringLiteral("元の位置が指定されていません。\r\nAlt+左ﾎﾞﾀﾝで指定して下さい。"));
    EXPECT_TRUE(LayerBytes(t.f.layer) == before);
    EXPECT_EQ(t.f.manager.GetUndoCount(), steps);
    EXPECT_FALSE(t.f.view.capture);
}

TEST(StampTool, AltClickSetsTheSourceWithoutAStroke)
{
    StampFixture t;
    const int steps = t.f.manager.GetUndoCount();
    t.Click({5, 10}, TRUE);
    EXPECT_TRUE(t.tool.HasSource());
    EXPECT_FALSE(t.tool.IsAligned());
    EXPECT_EQ(t.f.manager.GetUndoCount(), steps);
    EXPECT_FALSE(t.f.view.capture);
}

TEST(StampTool, LaterStrokesKeepTheOffsetOfTheFirst)
{
    StampFixture t;
    t.Click({5, 10}, TRUE);
    t.Click({25, 10}, FALSE);
    EXPECT_EQ(t.Red(25, 10), 6 * 5) << "copied from the source point";
    EXPECT_EQ(t.f.manager.GetRecord(t.f.manager.GetUndoCount() - 1)->m_nAction, 9);
    t.Click({35, 4}, FALSE);
    EXPECT_EQ(t.Red(35, 4), 6 * 15) << "the offset of -20, not the source point again";
    POINT p{30, 6};
    t.tool.m_bAlt = FALSE;
    t.tool.OnMouseMove(&t.f.view, 0, &p);
    EXPECT_EQ(t.tool.GetCrossHair().x, 10);
    EXPECT_EQ(t.tool.GetCrossHair().y, 6);
}

TEST(StampTool, UndoGivesTheLayerBackByteForByte)
{
    StampFixture t;
    // The state before is a stroke's own, so the history holds it.
    t.Click({5, 10}, TRUE);
    t.Click({25, 10}, FALSE);
    const std::string before = LayerBytes(t.f.layer);
    t.Click({35, 4}, FALSE);
    ASSERT_FALSE(LayerBytes(t.f.layer) == before);
    ASSERT_TRUE(t.f.manager.Undo());
    EXPECT_TRUE(LayerBytes(t.f.layer) == before);
}

TEST(StampTool, ResetForgetsTheSourceAndTheOffset)
{
    StampFixture t;
    t.Click({5, 10}, TRUE);
    t.Click({25, 10}, FALSE);
    t.tool.ResetSource();
    EXPECT_FALSE(t.tool.HasSource());
    EXPECT_FALSE(t.tool.IsAligned());
    t.Click({30, 10}, FALSE);
    EXPECT_EQ(t.boxes.Count(), 1u);
}

} // namespace
