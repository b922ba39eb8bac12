// The move tool's gestures as a table: what each press, drag, key and
// release leaves in the document and which undo step it records; Esc puts
// everything back byte for byte.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "platform/MessageBoxHook.h"
#include "platform/VirtualKey.h"
#include "tools/CMoveTool.h"

using namespace tooltest;

namespace {

// A white background and above it a transparent layer holding a red
// square at (5, 5)-(15, 15), the current layer; the history knows both.
struct MoveFixture {
    MoveFixture() : f(40, 40)
    {
        top = new CLayer;
        const RECT r{5, 5, 15, 15};
        top->CreateFromRect(&r, FILL_TRANSPARENT, 0);
        KitFillBitmap(top->Image(), RGB(255, 0, 0));
        KitFillBitmap(top->Mask(), 255);
        top->SetName(QStringLiteral("top"));
        f.doc.AddLayer(top, -1);
        f.doc.SetCurrentLayer(top);
        // Recorded after the layer is added, so that undoing a gesture returns to a state that
        // contains it.
        f.manager.RecordAction(45);
    }

    // Sets the tool's modifier flags directly, so a press does not depend on keys held in the
    // view; flags left from an earlier press are overwritten.
    void Press(POINT p, BOOL alt = FALSE, BOOL ctrl = FALSE)
    {
        tool.m_bAlt = alt;
        tool.m_bCtrl = ctrl;
        tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
    }
    void DragTo(POINT p) { tool.OnMouseMove(&f.view, MK_LBUTTON, &p); }
    void Release(POINT p) { tool.OnLButtonUp(&f.view, 0, &p); }
    int Steps() const { return f.manager.GetUndoCount(); }
    int LastCode() const { return f.manager.GetRecord(Steps() - 1)->m_nAction; }

    PaintDocument f;
    CLayer* top = nullptr;
    CMoveTool tool;
    MessageBoxHook boxes;
};

// One gesture: optional setUp, press, drag points, release, check. The name becomes part of the
// test's name, so it must be unique and made of letters, digits and underscores.
struct MoveCase {
    const char* name;
    std::function<void(MoveFixture&)> setUp;
    POINT press;
    BOOL alt, ctrl;
    std::vector<POINT> drag;
    // Checked after the release.
    std::function<void(MoveFixture&)> check;
    int code;  // 0: no step
};

class MoveGestures : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveGestures, LeaveTheirStateAndUndoStep)
{
    const MoveCase& c = GetParam();
    MoveFixture t;
    if (c.setUp)
        c.setUp(t);
    // Counted after setUp, so that steps made by the preparation are not taken for the gesture's.
    const int steps = t.Steps();
    t.Press(c.press, c.alt, c.ctrl);
    for (POINT p : c.drag)
        t.DragTo(p);
    t.Release(c.drag.empty() ? c.press : c.drag.back());
    c.check(t);
    EXPECT_FALSE(t.f.view.capture);
    if (c.code == 0) {
        EXPECT_EQ(t.Steps(), steps);
    } else {
        ASSERT_EQ(t.Steps(), steps + 1);
        EXPECT_EQ(t.LastCode(), c.code);
    }
}

// A 4 x 4 box inside the 10 x 10 red square: (10, 10) is within both, (6, 6) on the layer but
// outside the selection.
void SelectInner(MoveFixture& t)
{
    t.f.Select(CRect(8, 8, 12, 12));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveGestures,
    ::testing::Values(
        MoveCase{"LayerMoves", nullptr, {10, 10}, FALSE, FALSE, {{13, 10}, {17, 12}},
                 [](MoveFixture& t) {
                     // The drag ends (7, 2) from the press, so the layer goes from (5, 5) to (12,
                     // 7); the point in between is not counted twice.
                     EXPECT_EQ(t.top->GetRect(), CRect(12, 7, 22, 17));
                     EXPECT_EQ(t.boxes.Count(), 0u);
                 },
                 4},
        MoveCase{"ClickWithoutMovingStillRecords", nullptr, {10, 10}, FALSE, FALSE, {},
                 [](MoveFixture& t) { EXPECT_EQ(t.top->GetRect(), CRect(5, 5, 15, 15)); }, 4},
        MoveCase{"BackgroundStaysWithAMessage",
                 [](MoveFixture& t) { t.f.doc.SetCurrentLayer(t.f.layer); }, {30, 30}, FALSE, FALSE, {{35, 35}},
                 [](MoveFixture& t) {
                     // The layer stays put and the user gets one message, yet the gesture still
                     // records a step with code 4.
                     EXPECT_EQ(t.f.layer->GetRect(), CRect(0, 0, 40, 40));
                     ASSERT_EQ(t.boxes.Count(), 1u);
                     EXPECT_EQ(t.boxes.Last().text, QStringLiteral("背景ﾚｲﾔｰは移動できません。"));
                     EXPECT_EQ(t.boxes.Last().type & MB_ICONSTOP, MB_ICONSTOP);
                 },
                 4},
        MoveCase{"AltDuplicatesTheLayer", nullptr, {10, 10}, TRUE, FALSE, {{20, 10}},
                 [](MoveFixture& t) {
                     EXPECT_EQ(t.f.doc.GetLayerCount(), 3);
                     EXPECT_EQ(t.top->GetRect(), CRect(5, 5, 15, 15));
                     EXPECT_EQ(t.f.doc.GetCurrentLayer()->GetRect(), CRect(15, 5, 25, 15));
                 },
                 5},
        MoveCase{"CtrlPicksTheLayerUnderThePointer",
                 [](MoveFixture& t) { t.f.doc.SetCurrentLayer(t.f.layer); }, {10, 10}, FALSE, TRUE, {{12, 10}},
                 [](MoveFixture& t) {
                     // The current layer was the background; the press at (10, 10) hits the red
                     // square, which becomes current and moves in the same gesture.
                     EXPECT_EQ(t.f.doc.GetCurrentLayer(), t.top);
                     EXPECT_EQ(t.top->GetRect(), CRect(7, 5, 17, 15));
                 },
                 4},
        MoveCase{"InsideTheSelectionLiftsThePixels", SelectInner, {10, 10}, FALSE, FALSE, {{20, 10}},
                 [](MoveFixture& t) {
                     EXPECT_TRUE(t.f.doc.IsFloating());
                     EXPECT_EQ(t.f.doc.GetSelectionRect(), CRect(18, 8, 22, 12));
                     // The mask is indexed from the layer's own corner: row 5, column 5 is canvas
                     // point (10, 10), in the middle of the selection.
                     EXPECT_EQ(t.top->GetMask()->Row(5)[5], 0) << "the lifted pixels left the layer";
                     EXPECT_EQ(t.f.doc.GetFloatingLayer().GetRect(), CRect(18, 8, 22, 12));
                 },
                 4},
        MoveCase{"OutsideTheSelectionMovesLayerAndOutline", SelectInner, {6, 6}, FALSE, FALSE, {{9, 6}},
                 [](MoveFixture& t) {
                     EXPECT_FALSE(t.f.doc.IsFloating());
                     EXPECT_EQ(t.top->GetRect(), CRect(8, 5, 18, 15));
                     EXPECT_EQ(t.f.doc.GetSelectionRect(), CRect(11, 8, 15, 12));
                 },
                 4},
        MoveCase{"InsideTheSelectionOnAnEmptyLayerSaysSo",
                 [](MoveFixture& t) {
                     // Freed before the selection is made, so the press inside it finds no image
                     // to lift.
                     t.top->FreeBitmaps();
                     SelectInner(t);
                 },
                 {10, 10}, FALSE, FALSE, {{20, 10}},
                 [](MoveFixture& t) {
                     ASSERT_EQ(t.boxes.Count(), 1u);
                     EXPECT_EQ(t.boxes.Last().text, QStringLiteral("現在の領域に有効なｲﾒｰｼﾞが存在しません。"));
                     EXPECT_FALSE(t.f.doc.IsFloating());
                 },
                 0}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

struct DropCase {
    const char* what;
    int targetMode;   // the other canvas's colour mode
    bool sameDocument;
    bool floating;    // the drag moves a lifted selection
    bool dropped;
};

TEST(MoveTool, ADragReleasedOverAnotherDocumentsCanvasCopiesThereAndPutsEverythingBack)
{
    // Mode 3 appears with two outcomes: a whole layer is refused by a 16-colour document, while a
    // lifted selection is taken. The last case drops nothing because source and target are one
    // document, not because of the mode.
    const DropCase cases[] = {
        {"a layer onto RGB", 0, false, false, true},
        {"a layer onto grey", 2, false, false, true},
        {"a layer onto 16 colours", 3, false, false, false},
        {"a selection onto 16 colours", 3, false, true, true},
        {"a selection onto its own document's second window", 0, true, true, false},
    };
    for (const DropCase& c : cases) {
        MoveFixture t;
        CPhotoDoc other;
        doctest::MakeNewDocument(other, 30, 30);
        DocumentEdit(other).SetColorMode(c.targetMode);
        // The view's own area ends at x = 40 and the other canvas spans 50 to 90 in the same
        // coordinates, so (60, 10) and (70, 12) are outside the first and over the second.
        t.f.view.client = CRect(0, 0, 40, 40);
        t.f.view.canvas = CRect(50, 0, 90, 40);
        t.f.view.canvasDoc = c.sameDocument ? &t.f.doc : &other;
        if (c.floating)
            SelectInner(t);
        const std::string before = LayerBytes(t.top);
        const int layers = t.f.doc.GetLayerCount();
        const int steps = t.Steps();

        t.Press({10, 10});
        t.DragTo({13, 10});
        t.DragTo({60, 10});
        EXPECT_EQ(t.f.doc.IsFloating(), c.floating) << c.what;
        const CRect moved = c.floating ? t.f.doc.GetFloatingLayer().GetRect() : t.top->GetRect();
        t.DragTo({70, 12});
        EXPECT_EQ(c.floating ? t.f.doc.GetFloatingLayer().GetRect() : t.top->GetRect(), moved)
            << c.what << ": nothing moves outside";
        EXPECT_EQ(t.f.view.cursor, c.dropped ? 354u : 307u) << c.what;
        t.Release({70, 12});

        ASSERT_EQ(t.f.view.drops.size(), c.dropped ? 1u : 0u) << c.what;
        if (c.dropped) {
            EXPECT_EQ(t.f.view.drops[0].at, CPoint(70, 12));
            // Pressed at (10, 10) on an object then at (5, 5), or at (8, 8) once lifted.
            EXPECT_EQ(t.f.view.drops[0].offset, c.floating ? CPoint(2, 2) : CPoint(5, 5)) << c.what;
            EXPECT_NE(t.f.view.drops[0].source, nullptr);
        }
        // Dropped or not, the source is restored: a lifted selection is put back and no undo step
        // is added.
        EXPECT_FALSE(t.f.doc.IsFloating()) << c.what;
        EXPECT_TRUE(LayerBytes(t.top) == before) << c.what << ": the source is as it was";
        EXPECT_EQ(t.f.doc.GetLayerCount(), layers);
        EXPECT_EQ(t.Steps(), steps) << c.what;
        EXPECT_FALSE(t.f.view.capture);
    }
}

TEST(MoveTool, ComingBackInsideGoesOnFromTheLastPointInside)
{
    MoveFixture t;
    t.f.view.client = CRect(0, 0, 40, 40);
    t.Press({10, 10});
    t.DragTo({12, 10});
    t.DragTo({60, 10});
    t.DragTo({65, 30});
    t.DragTo({14, 11});
    t.Release({14, 11});
    // The points outside are skipped: (2, 0) up to (12, 10), then (2, 1) from there to (14, 11),
    // in total (4, 1). Measuring from a point outside would make the layer jump.
    EXPECT_EQ(t.top->GetRect(), CRect(9, 6, 19, 16));
    EXPECT_EQ(t.LastCode(), 4);
}

TEST(MoveTool, EscAfterALiftPutsLayerAndSelectionBack)
{
    MoveFixture t;
    SelectInner(t);
    // Taken before the press, because once the selection floats its pixels have left the layer.
    const std::string before = LayerBytes(t.top);
    t.Press({10, 10});
    t.DragTo({20, 14});
    ASSERT_TRUE(t.f.doc.IsFloating());
    const int steps = t.Steps();
    t.tool.OnKeyDown(&t.f.view, VK_ESCAPE, 1, 0);
    EXPECT_FALSE(t.f.doc.IsFloating());
    EXPECT_TRUE(LayerBytes(t.top) == before);
    EXPECT_EQ(t.f.doc.GetSelectionRect(), CRect(8, 8, 12, 12));
    EXPECT_FALSE(t.f.view.capture);
    EXPECT_EQ(t.Steps(), steps) << "a cancelled gesture is no step";
}

TEST(MoveTool, AltDragOfAFloatingSelectionLeavesACopyThatEscTakesBack)
{
    MoveFixture t;
    SelectInner(t);
    t.Press({10, 10});
    t.DragTo({20, 10});
    t.Release({20, 10});
    ASSERT_TRUE(t.f.doc.IsFloating());
    // The state Esc has to return to is the one after the first lift, with the hole in the layer
    // and the selection floating at (18, 8), not the untouched layer.
    const std::string lifted = LayerBytes(t.top);

    t.Press({20, 10}, TRUE);
    t.DragTo({30, 10});
    EXPECT_EQ(t.tool.GetGesture() & CMoveTool::GESTURE_STAMPED, CMoveTool::GESTURE_STAMPED);
    EXPECT_EQ(t.f.doc.GetFloatingLayer().GetRect(), CRect(28, 8, 32, 12));
    // The layer ended at x = 15 and the copy lies at 18 to 22, so the layer has to grow to take it
    // in.
    EXPECT_GT(t.top->GetRect().right, 18) << "the copy went into the layer where the drag started";
    t.tool.OnKeyDown(&t.f.view, VK_ESCAPE, 1, 0);
    EXPECT_TRUE(LayerBytes(t.top) == lifted);
    EXPECT_EQ(t.f.doc.GetFloatingLayer().GetRect(), CRect(18, 8, 22, 12));
}

TEST(MoveTool, EscAfterAnAltDragCopyDropsTheCopy)
{
    MoveFixture t;
    t.Press({10, 10}, TRUE);
    t.DragTo({20, 10});
    // The copy exists while the drag is still going on, before a release, so Esc has to remove it
    // and make the original current again.
    ASSERT_EQ(t.f.doc.GetLayerCount(), 3);
    t.tool.OnKeyDown(&t.f.view, VK_ESCAPE, 1, 0);
    EXPECT_EQ(t.f.doc.GetLayerCount(), 2);
    EXPECT_EQ(t.f.doc.GetCurrentLayer(), t.top);
    EXPECT_EQ(t.top->GetRect(), CRect(5, 5, 15, 15));
}

TEST(MoveTool, UndoPutsAMovedLayerBack)
{
    MoveFixture t;
    t.Press({10, 10});
    t.DragTo({20, 10});
    t.Release({20, 10});
    ASSERT_EQ(t.top->GetRect(), CRect(15, 5, 25, 15));
    ASSERT_TRUE(t.f.manager.Undo());
    // The layer is looked up in the document again instead of through top, so the check does not
    // rely on that object outliving the undo.
    EXPECT_EQ(t.f.doc.GetUserLayerAt(1)->GetRect(), CRect(5, 5, 15, 15));
}

TEST(MoveTool, AsTheTemporaryToolCtrlPicksNoLayer)
{
    struct Temporary : CMoveTool {
        bool IsSelectedTool() const override { return false; }
    } tool;
    MoveFixture t;
    t.f.view.keys = {VK_CONTROL};
    // Both tools see the same view with Ctrl held; IsSelectedTool is the difference, so it decides
    // whether m_bCtrl is set.
    tool.OnSetCursor(&t.f.view, 0, 0);
    EXPECT_FALSE(tool.m_bCtrl);
    t.tool.OnSetCursor(&t.f.view, 0, 0);
    EXPECT_TRUE(t.tool.m_bCtrl);
}

} // namespace
