// The airbrush's repeat: extra dabs only while the pointer rests with the
// button held, and no timer left running by any path that ends a stroke.

#include <gtest/gtest.h>

#include <functional>

#include "model/document/DocumentEdit.h"
#include "ToolTestSupport.h"
#include "tools/CAirBrushTool.h"

using namespace tooltest;

namespace {

struct AirFixture {
    AirFixture() : f(40, 20)
    {
        auto owned = std::make_unique<FakeTimer>();
        timer = owned.get();
        tool = std::make_unique<CAirBrushTool>(std::move(owned));
        // A half-strength tip: each dab at one place adds coverage.
        preset = SquarePreset(4, 0.25f, FALSE);
        KitFillBitmap(&preset->m_bmTipA, 127);
        KitFillBitmap(&preset->m_bmTipB, 127);
        tool->SetBrush(preset.get(), 0, TRUE);
    }

    BYTE Coverage(int x, int y) const { return f.doc.GetToolLayer().GetMask()->Row(y)[x]; }
    void Press(POINT p) { tool->OnLButtonDown(&f.view, MK_LBUTTON, &p); }
    void Move(POINT p) { tool->OnMouseMove(&f.view, MK_LBUTTON, &p); }
    void Release(POINT p) { tool->OnLButtonUp(&f.view, 0, &p); }

    PaintDocument f;
    FakeTimer* timer = nullptr;
    std::unique_ptr<CAirBrushTool> tool;
    std::unique_ptr<CBrushInfo> preset;
};

TEST(AirBrush, LaysADabEvery100msWhileResting)
{
    AirFixture a;
    a.Press({10, 10});
    const BYTE first = a.Coverage(10, 10);
    ASSERT_GT(first, 0);
    EXPECT_NE(a.tool->m_nTimerId, 0u);
    a.timer->Advance(99);
    EXPECT_EQ(a.Coverage(10, 10), first);
    a.timer->Advance(1);
    const BYTE second = a.Coverage(10, 10);
    EXPECT_GT(second, first);
    a.timer->Advance(100);
    EXPECT_GT(a.Coverage(10, 10), second);
}

TEST(AirBrush, EveryMoveRestartsTheWait)
{
    AirFixture a;
    a.Press({10, 10});
    a.timer->Advance(60);
    const BYTE pressed = a.Coverage(10, 10);
    a.Move({25, 10});
    const BYTE moved = a.Coverage(25, 10);
    ASSERT_GT(moved, 0);
    a.timer->Advance(60);  // 120 ms after the press, 60 after the move
    EXPECT_EQ(a.Coverage(25, 10), moved);
    EXPECT_EQ(a.Coverage(10, 10), pressed);
    a.timer->Advance(40);
    EXPECT_GT(a.Coverage(25, 10), moved);
}

TEST(AirBrush, RepeatedDabsKeepTheStrokeRectangleAndRecordCode11)
{
    AirFixture a;
    a.Press({10, 10});
    const CRect rect = a.tool->GetStrokeRect();
    a.timer->Advance(500);
    EXPECT_EQ(a.tool->GetStrokeRect(), rect);
    const int steps = a.f.manager.GetUndoCount();
    a.Release({10, 10});
    ASSERT_EQ(a.f.manager.GetUndoCount(), steps + 1);
    EXPECT_EQ(a.f.manager.GetRecord(steps)->m_nAction, 11);
}

// Each way a stroke can end, as the view or the main frame does it.
struct EndCase {
    const char* name;
    std::function<void(AirFixture&)> end;
    bool toolCommits;  // the tool (not the view) commits the stroke
    bool ended;        // nothing is left to commit afterwards
};

class AirBrushEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(AirBrushEnd, NoDabAfterTheStrokeEnds)
{
    AirFixture a;
    const int steps = a.f.manager.GetUndoCount();
    a.Press({10, 10});
    a.timer->Advance(100);
    GetParam().end(a);
    const std::string layer = LayerBytes(a.f.layer);
    const BYTE coverage = a.Coverage(10, 10);
    a.timer->Advance(1000);
    EXPECT_FALSE(a.timer->IsRunning());
    EXPECT_EQ(a.tool->m_nTimerId, 0u);
    EXPECT_EQ(a.Coverage(10, 10), coverage);
    EXPECT_EQ(LayerBytes(a.f.layer), layer);
    if (GetParam().toolCommits) {
        EXPECT_EQ(a.f.manager.GetUndoCount(), steps + 1);
        EXPECT_FALSE(a.f.view.capture);
    }
    if (GetParam().ended) {
        // A later tool change commits nothing more.
        a.tool->AbortStroke();
        EXPECT_EQ(LayerBytes(a.f.layer), layer);
    }
}

void ViewEndsStroke(AirFixture& a)
{
    // What the view does on focus loss: end, commit and remove the stroke
    // itself, clear the tool's button flag and release the capture.
    CPhotoDoc& doc = a.f.doc;
    DocumentEdit(doc).ToolLayer().EndStroke();
    const CRect rect = a.tool->GetStrokeRect();
    doc.CommitToolLayer(&rect);
    doc.RemoveToolLayer();
    a.tool->m_flags.buttonDown = FALSE;
    a.f.view.capture = false;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AirBrushEnd,
    ::testing::Values(EndCase{"ButtonUp", [](AirFixture& a) { a.Release({10, 10}); }, true, true},
                      EndCase{"ToolSwitch", [](AirFixture& a) { a.tool->AbortStroke(); }, true, true},
                      EndCase{"ViewEndsOnFocusLoss", ViewEndsStroke, false, true},
                      EndCase{"CaptureLost", [](AirFixture& a) { a.f.view.capture = false; }, false, false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(AirBrush, APressOutsideTheCanvasSpraysNothing)
{
    AirFixture a;
    a.Press({-20, -20});
    a.timer->Advance(300);
    a.Release({-20, -20});
    EXPECT_TRUE(a.tool->GetStrokeRect().IsRectEmpty());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(PixelAt(a.f.layer, x, y), RGB(255, 255, 255));
        }
}

} // namespace
