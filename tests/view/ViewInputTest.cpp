/*
 * Drives a view with mouse, keyboard, focus and timer input and checks what reaches the tools, the
 * cursor, the status and the history. Input goes in through QTest or by calling the view's
 * handlers directly, and the tests read back the calls that the host's recording tools got.
 * Setting a tool's buttonDown flag stands for a drag in progress. Where history steps are counted,
 * WaitForSave comes first, as the history saves on a worker.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/CUndoRecord.h"
#include "model/undo/UndoActions.h"
#include "platform/VirtualKey.h"
#include "ViewTestSupport.h"

using viewtest::ViewWindow;

namespace {

// The view is zoomed to the middle of a large image so that both scroll positions are above 0; at
// 0 a point without the scroll added would pass too. A press at client (10, 20) must arrive as (10
// + s.x, 20 + s.y). No tool is selected, so tool 2 has to be the current one from the start.
TEST(ViewInput, PressDragReleaseReachTheToolInScrolledPixelsWithFlags)
{
    ViewWindow w(4000, 4000, 600, 400);
    w.view->SetZoomAt(1.0, 2000, 2000);
    const CPoint s = w.view->GetScrollPosition();
    ASSERT_GT(s.x, 0);
    ASSERT_GT(s.y, 0);
    QTest::mousePress(w.view, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseMove(w.view, QPoint(30, 40));
    QTest::mouseRelease(w.view, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    viewtest::RecordingTool& brush = w.host.Tool(2);
    const viewtest::ToolCall* down = brush.Last("down");
    const viewtest::ToolCall* up = brush.Last("up");
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->point, CPoint(10 + s.x, 20 + s.y));
    EXPECT_EQ(down->flags & (MK_LBUTTON | MK_SHIFT), UINT(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(up->point, CPoint(30 + s.x, 40 + s.y));
    EXPECT_EQ(up->flags & MK_SHIFT, UINT(MK_SHIFT));
    ASSERT_TRUE(brush.Last("move"));
    EXPECT_EQ(brush.Last("move")->point, CPoint(30 + s.x, 40 + s.y));
}

// One tool in one document state: setUp runs on the document before the tool is selected, and
// allowed is the expected answer.
struct ActCase {
    const char* name;
    int tool;
    bool allowed;
    std::function<void(CPhotoDoc&)> setUp;
};

void Hide(CPhotoDoc& doc) { DocumentEdit(doc).CurrentLayer()->SetVisible(false); }
void SixteenColours(CPhotoDoc& doc) { DocumentEdit(doc).SetColorMode(3); }
void ChannelUnused(CPhotoDoc& doc) { DocumentEdit(doc).MaskChannel().SetChannelMode(TRUE); }
void ChannelInUse(CPhotoDoc& doc)
{
    DocumentEdit(doc).MaskChannel().SetChannelMode(TRUE);
    DocumentEdit(doc).MaskChannel().SetInUse(TRUE);
}
void EmptyLayer(CPhotoDoc& doc) { doc.NewLayer(-1, nullptr); }
void NoLayer(CPhotoDoc& doc) { DocumentEdit(doc).SetCurrentLayer(nullptr); }

// Five of the states have both a refused and an allowed tool, so a rule that refuses or allows
// everything fails. Tool 2 shows the channel rule: refused while the channel is not in use,
// allowed once it is.
const ActCase kActCases[] = {
    {"HiddenLayerRefusesBrush", 2, false, Hide},
    {"HiddenLayerLetsZoom", 1, true, Hide},
    {"HiddenLayerLetsHand", 17, true, Hide},
    {"SixteenColoursRefuseBlur", 5, false, SixteenColours},
    {"SixteenColoursRefuseGradient", 16, false, SixteenColours},
    {"SixteenColoursLetBrush", 2, true, SixteenColours},
    {"UnusedChannelLetsMeasure", 19, true, ChannelUnused},
    {"UnusedChannelRefusesBrush", 2, false, ChannelUnused},
    {"ChannelInUseLetsBrush", 2, true, ChannelInUse},
    {"ChannelInUseRefusesMove", 12, false, ChannelInUse},
    {"EmptyLayerRefusesSmudge", 7, false, EmptyLayer},
    {"EmptyLayerLetsBrush", 2, true, EmptyLayer},
    {"NoCurrentLayerRefusesBrush", 2, false, NoLayer},
    {"BackgroundLetsEverything", 9, true, [](CPhotoDoc&) {}},
};

// GoogleTest finds this through the namespace of ActCase; without it a failure would print the
// struct's raw bytes.
void PrintTo(const ActCase& c, std::ostream* os) { *os << c.name; }

class ToolMayAct : public testing::TestWithParam<ActCase> {};

TEST_P(ToolMayAct, ByModeAndLayer)
{
    const ActCase& c = GetParam();
    ViewWindow w(200, 200, 300, 300);
    c.setUp(w.doc);
    w.host.Select(c.tool);
    EXPECT_EQ(bool(w.view->CanToolActOnLayer()), c.allowed);
    // A refused tool gets no call and the no-entry cursor shows.
    QTest::mousePress(w.view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    QTest::mouseRelease(w.view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(w.host.Tool(c.tool).Last("down") != nullptr, c.allowed);
    if (!c.allowed) {
        EXPECT_EQ(w.view->GetCursorId(), kNoEntryCursor);
    }
}

INSTANTIATE_TEST_SUITE_P(View, ToolMayAct, testing::ValuesIn(kActCases),
                         [](const testing::TestParamInfo<ActCase>& info) { return std::string(info.param.name); });

// For tool 17 the last argument picks the id, 252 for 1 and 253 for 0, while tools 0 and 19 give 0
// and -1. Tool 3 then gets a cursor call with 309 in point.x, and with the stamp selected the view
// ends up with kStampCursor.
TEST(ViewInput, CursorTableHandsTheToolItsResource)
{
    EXPECT_EQ(photoview::ToolCursorId(1, FALSE, 0), 303);
    EXPECT_EQ(photoview::ToolCursorId(6, FALSE, 0), 277);
    EXPECT_EQ(photoview::ToolCursorId(0, FALSE, 0), 0);
    EXPECT_EQ(photoview::ToolCursorId(17, TRUE, 1), 252);
    EXPECT_EQ(photoview::ToolCursorId(17, TRUE, 0), 253);
    EXPECT_EQ(photoview::ToolCursorId(19, FALSE, 0), -1);
    ViewWindow w(200, 200, 300, 300);
    w.host.Select(3);
    QTest::mouseMove(w.view, QPoint(50, 50));
    w.view->OnSetCursor(w.view, HTCLIENT, WM_MOUSEMOVE);
    const viewtest::ToolCall* cursor = w.host.Tool(3).Last("cursor");
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->flags, 2u);
    EXPECT_EQ(cursor->point.x, 309);
    w.host.Select(VIEW_TOOL_STAMP);
    w.view->OnSetCursor(w.view, HTCLIENT, WM_MOUSEMOVE);
    EXPECT_EQ(w.view->GetCursorId(), kStampCursor);
}

// Ctrl switches to the move tool, or from the hand to the zoom, and its release brings the earlier
// tool back. The tool that was left has to be remembered for this: 2, move, 2 and then hand, zoom,
// hand.
TEST(ViewInput, CtrlSwitchesToTheTemporaryToolsAndBack)
{
    ViewWindow w(200, 200, 300, 300);
    w.host.Select(2);
    w.host.Tool(2).flags.buttonDown = TRUE;
    w.view->OnKeyDown(VK_CONTROL, 1, 0);
    EXPECT_EQ(w.host.current, 2) << "no switch in the middle of a stroke";
    w.host.Tool(2).flags.buttonDown = FALSE;
    w.view->OnKeyDown(VK_CONTROL, 1, 0);
    EXPECT_EQ(w.host.current, VIEW_TOOL_MOVE);
    w.view->OnKeyUp(VK_CONTROL, 1, KF_UP);
    EXPECT_EQ(w.host.current, 2);

    w.host.Select(VIEW_TOOL_HAND);
    w.view->OnKeyDown(VK_CONTROL, 1, 0);
    EXPECT_EQ(w.host.current, VIEW_TOOL_ZOOM);
    // A held key repeats while the zoom is already current; this must neither switch again nor
    // replace the remembered hand.
    w.view->OnKeyDown(VK_CONTROL, 2, KF_REPEAT);
    EXPECT_EQ(w.host.current, VIEW_TOOL_ZOOM) << "the hand's zoom stays";
    w.view->OnKeyUp(VK_CONTROL, 1, KF_UP);
    EXPECT_EQ(w.host.current, VIEW_TOOL_HAND);

    // The same through the keyboard.
    w.host.Select(4);
    QTest::keyPress(w.view, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(w.host.current, VIEW_TOOL_MOVE);
    QTest::keyRelease(w.view, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(w.host.current, 4);
}

TEST(ViewInput, ArrowNudgesMoveTheSelectionAndLeaveOneStep)
{
    ViewWindow w(200, 200, 300, 300);
    w.Init();
    ASSERT_TRUE(DocumentEdit(w.doc).Region().CreateRect(10, 10, 50, 50, 0.0, 0));
    w.view->GetUndoManager()->WaitForSave();
    const int before = w.view->GetUndoManager()->GetUndoCount();
    // Four steps of one pixel move the left edge from 10 to 14 and the right one from 50 to 54,
    // yet the history grows by one, since the nudges share a step.
    for (int i = 0; i < 4; ++i) {
        w.view->OnKeyDown(VK_RIGHT, 1, 0);
        w.view->OnKeyUp(VK_RIGHT, 1, KF_UP);
    }
    w.view->GetUndoManager()->WaitForSave();
    EXPECT_EQ(w.doc.GetSelectionRect(), CRect(14, 10, 54, 50));
    EXPECT_EQ(w.view->GetUndoManager()->GetUndoCount(), before + 1);
    const CUndoRecord* last = w.view->GetUndoManager()->GetRecord(w.view->GetUndoManager()->GetUndoCount() - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->m_nAction, UNDO_MOVE_REGION);
    w.doc.GetDisplayCache().StopRender();
}

// The selection's step and each nudge's are followed at once by the next
// nudge, while the history's worker still copies the large selection.
TEST(ViewInput, NudgesRightAfterTheirStepUndoAndRedoAsOneMove)
{
    ViewWindow w(1024, 1024, 300, 300);
    w.Init();
    CUndoManager* undo = w.view->GetUndoManager();
    constexpr int kCreateRectRegion = 29;
    undo->WaitForSave();
    ASSERT_TRUE(DocumentEdit(w.doc).Region().CreateRect(8, 8, 1000, 1000, 0.0, 0));
    // There is no WaitForSave between here and the nudges: waiting would let the worker finish
    // first, and the overlap would not be tested.
    ASSERT_TRUE(undo->RecordAction(kCreateRectRegion));
    // Even passes go right and odd ones down, three of each, so 8 becomes 11 and 1000 becomes 1003
    // on both axes. One Undo has to take back all six.
    for (int i = 0; i < 6; ++i) {
        const UINT key = i % 2 ? VK_DOWN : VK_RIGHT;
        w.view->OnKeyDown(key, 1, 0);
        w.view->OnKeyUp(key, 1, KF_UP);
    }
    EXPECT_EQ(w.doc.GetSelectionRect(), CRect(11, 11, 1003, 1003));
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(w.doc.GetSelectionRect(), CRect(8, 8, 1000, 1000));
    ASSERT_TRUE(undo->Redo());
    EXPECT_EQ(w.doc.GetSelectionRect(), CRect(11, 11, 1003, 1003));
    w.doc.GetDisplayCache().StopRender();
}

TEST(ViewInput, FocusLossEndsAPaintStrokeAsAButtonUp)
{
    ViewWindow w(100, 100, 300, 300);
    w.Init();
    w.host.Select(2);
    viewtest::RecordingTool& brush = w.host.Tool(2);
    // Tool layer, button flag and stroke rectangle together stand for a half-finished stroke. The
    // modified flag is cleared afterwards, so that finding it set shows the stroke was completed.
    w.doc.InsertToolLayer(0);
    brush.flags.buttonDown = TRUE;
    brush.strokeRect = CRect(5, 5, 20, 20);
    w.doc.SetModifiedFlag(FALSE);
    w.view->GetUndoManager()->WaitForSave();
    const int before = w.view->GetUndoManager()->GetUndoCount();
    w.view->OnSetFocus(nullptr);
    w.view->OnKillFocus(nullptr);
    w.view->GetUndoManager()->WaitForSave();
    EXPECT_FALSE(brush.flags.buttonDown);
    EXPECT_TRUE(w.doc.IsModified());
    EXPECT_EQ(w.view->GetUndoManager()->GetUndoCount(), before + 1);
    EXPECT_EQ(std::count(w.doc.GetLayers().begin(), w.doc.GetLayers().end(), &w.doc.GetToolLayer()), 0);
    EXPECT_FALSE(w.view->HasTimer(kAntsTimerId));
}

// Unlike the brush, the stamp keeps its stroke: button flag, tool layer and timer survive the
// focus loss, so the test has to remove the tool layer itself.
TEST(ViewInput, FocusLossKeepsACloneStrokeOpenAndTheAntsRunning)
{
    ViewWindow w(100, 100, 300, 300);
    w.Init();
    w.host.Select(VIEW_TOOL_STAMP);
    w.doc.InsertToolLayer(0);
    w.host.Tool(VIEW_TOOL_STAMP).flags.buttonDown = TRUE;
    w.view->OnSetFocus(nullptr);
    w.view->OnKillFocus(nullptr);
    EXPECT_TRUE(w.host.Tool(VIEW_TOOL_STAMP).flags.buttonDown);
    EXPECT_TRUE(w.view->HasTimer(kAntsTimerId));
    EXPECT_EQ(std::count(w.doc.GetLayers().begin(), w.doc.GetLayers().end(), &w.doc.GetToolLayer()), 1);
    w.doc.RemoveToolLayer();
}

TEST(ViewInput, ClosingTheViewAbortsADragInProgress)
{
    ViewWindow w(50, 50, 100, 100);
    w.host.Select(11);
    w.host.Tool(11).flags.buttonDown = TRUE;
    // The host belongs to w and outlives the frame, so the tool's calls can still be read. The
    // pointer is cleared because the frame is gone.
    delete w.frame;
    w.frame = nullptr;
    EXPECT_EQ(w.host.Tool(11).Names(), std::vector<std::string>{"abort"});
}

TEST(ViewInput, AntsStepBackwardOnTheTimer)
{
    ViewWindow w(100, 100, 300, 300);
    w.Init();
    ASSERT_TRUE(DocumentEdit(w.doc).Region().CreateRect(10, 10, 50, 50, 0.0, 0));
    w.view->UpdateWindow();
    // A deep copy, since OnTimer redraws the back buffer without an UpdateWindow in between.
    const QImage before = w.view->BackBuffer().copy();
    w.view->OnTimer(kAntsTimerId);
    EXPECT_EQ(w.view->GetOutlinePhase(), 7);
    EXPECT_NE(w.view->BackBuffer(), before) << "the outline is redrawn in its new phase";
    w.view->OnTimer(kAntsTimerId);
    EXPECT_EQ(w.view->GetOutlinePhase(), 6);
    w.view->OnTimer(12345);
    EXPECT_EQ(w.view->GetOutlinePhase(), 6);
}

TEST(ViewInput, StatusShowsThePixelAndDashesRightOfTheImage)
{
    ViewWindow w(100, 100, 300, 300);
    w.Init();
    w.view->CalcCentringOffset();
    // Image point (10, 10) is converted to a client point and sent as the mouse position, so the
    // status has to convert it back to 10. The centring offset must be computed before that.
    CPoint inside(10, 10);
    w.view->ImageToClient(&inside);
    QTest::mouseMove(w.view, QPoint(inside.x, inside.y));
    ASSERT_FALSE(w.host.status.empty());
    EXPECT_EQ(w.host.status.back().x, 10);
    EXPECT_EQ(w.host.status.back().colour, RGB(255, 255, 255));
    EXPECT_TRUE(w.host.status.back().valid);
    QTest::mouseMove(w.view, QPoint(w.view->width() - 2, inside.y));
    EXPECT_EQ(w.host.status.back().x, -1);
}

} // namespace
