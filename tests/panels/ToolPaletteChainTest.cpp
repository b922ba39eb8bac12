/*
 * Works the tool palette of a real main frame with clicks, held buttons and shortcut letters, and
 * checks which tool becomes current and which button shows it. The fixture builds the frame first
 * and then the bars, which share one ToolColors. The input helpers finish with OnIdle, so the
 * palette is read only after it has caught up with the frame. Destroying the panels and building
 * them again plays a restart, with the sandboxed profile carrying the choices across.
 */
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/ShellFakes.h"
#include "panels/CCustomIconButton.h"
#include "panels/CCustomMiniDockFrameWnd.h"
#include "panels/CMainToolBar.h"
#include "panels/CMainToolDlg.h"
#include "panels/CToolExpandMenu.h"
#include "panels/CToolMenuDlg.h"
#include "panels/CPropertyBars.h"
#include "panels/PaletteBars.h"
#include "panels/ToolColors.h"
#include "panels/ToolGroupTable.h"
#include "platform/MessageBoxHook.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "platform/UserMessages.h"
#include "platform/widgets/ModalDialog.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMdiArea>
#include <QToolTip>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using shelltest::FakeDocumentWindow;

// Pressing a group button, holding it, a shortcut letter and the Ctrl key,
// each against the tool that ends up current and the button that looks it.
class ToolPaletteChainTest : public testing::Test {
protected:
    void SetUp() override
    {
        // In test mode QStandardPaths points to separate test folders, which keeps the user's own
        // settings out of the run.
        QStandardPaths::setTestModeEnabled(true);
        frame = std::make_unique<CMainFrame>(nullptr);
        frame->resize(900, 700);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        MakePanels();
        ASSERT_NE(Dlg(), nullptr);
    }
    void TearDown() override
    {
        // The frame holds only a plain pointer to the panels, so it lets go of them before they
        // are destroyed. The frame itself goes last, because the bars were built on it.
        frame->SetPanels(nullptr);
        panels.reset();
        frame.reset();
    }
    void MakePanels()
    {
        CMainFrame* main = frame.get();
        panels = std::make_unique<CPropertyBars>(
            main, [this, main](const PropertyBarPlace& place) { return MakePaletteBar(place, main, colors); });
        // The frame knows the panels before RestoreBarState runs, so the saved state has bars to
        // go to. The restart test relies on the same order when it calls MakePanels a second time.
        frame->SetPanels(panels.get());
        frame->RestoreBarState();
    }
    // Null when the bar is missing or of another class. SetUp asserts that it is there, so the
    // helpers below use the result unchecked.
    CMainToolDlg* Dlg() const
    {
        const auto* bar = dynamic_cast<CMainToolBar*>(panels->GetBar(IDB_MAIN_TOOL_BAR));
        return bar ? bar->GetToolDlg() : nullptr;
    }
    CCustomIconButton* Button(int group) const { return Dlg()->GroupButton(group); }
    // Stands in for the program's idle loop; tests that change the frame's tool directly must call
    // it before they look at the buttons.
    void Idle() { panels->OnIdle(); }
    void Click(int group)
    {
        // The release follows at once, well short of the 300 ms after which a held button opens
        // its flyout, so this counts as a plain click.
        QTest::mousePress(Button(group), Qt::LeftButton, {}, QPoint(14, 14));
        QTest::mouseRelease(Button(group), Qt::LeftButton, {}, QPoint(14, 14));
        Idle();
    }
    // Holds the group button past 300 ms and releases it over the flyout's
    // button of that index (-1: far from the flyout).
    void Hold(int group, int pick)
    {
        CCustomIconButton* button = Button(group);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(14, 14));
        // qWaitFor keeps events running, which lets the hold time run out; 5000 ms is only the
        // upper limit before the test gives up.
        ASSERT_TRUE(QTest::qWaitFor([button] { return button->IsFlyoutShown(); }, 5000));
        CToolExpandMenu* flyout = Dlg()->Flyout(group);
        ASSERT_NE(flyout, nullptr);
        ASSERT_TRUE(flyout->GetFloatingFrame() && flyout->GetFloatingFrame()->isVisible());
        const QPoint at = pick >= 0 ? flyout->Panel()->Button(pick)->mapToGlobal(QPoint(14, 14))
                                    : button->mapToGlobal(QPoint(-200, 300));
        // Move and release both go to the button that was pressed, as they do while it holds the
        // mouse. The target's screen position is therefore mapped back into that button's
        // coordinates.
        QTest::mouseMove(button, button->mapFromGlobal(at));
        // The group's current tool is greyed while the pointer is over the
        // flyout, the one under the pointer highlighted.
        const ToolGroupInfo& info = *FindToolGroup(group);
        for (int i = 0; i < info.count; ++i) {
            CCustomIconButton* tool = flyout->Panel()->Button(i);
            // With pick -1 no index matches, so every button of the flyout has to be unchecked.
            // The sub tool is compared before the release, while the earlier choice still stands.
            EXPECT_EQ(tool->isEnabled(), info.subTools[size_t(i)].id != Dlg()->State().SubToolOf(group));
            EXPECT_EQ(tool->GetCheck(), i == pick ? BST_CHECKED : BST_UNCHECKED);
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFromGlobal(at));
        EXPECT_FALSE(flyout->GetFloatingFrame()->isVisible());
        // The greying lasts only as long as the flyout is shown, whichever button was picked.
        for (int i = 0; i < info.count; ++i) {
            EXPECT_TRUE(flyout->Panel()->Button(i)->isEnabled());
        }
        Idle();
    }
    void Key(char letter)
    {
        panels->SendToolKey(WPARAM(letter), 1);
        Idle();
    }
    FakeDocumentWindow* OpenWindow()
    {
        auto* window = new FakeDocumentWindow;
        // The MDI area becomes the parent of the window and deletes it, so callers get a borrowed
        // pointer.
        frame->GetMDIClient()->addSubWindow(window);
        window->show();
        frame->GetMDIClient()->setActiveSubWindow(window);
        return window;
    }
    int Tool() const { return frame->GetCurrentToolIndex(); }

    // Members are destroyed in reverse order, so the profile sandbox and the colours outlive the
    // frame and the panels that use them.
    ProfileSandbox sandbox;
    ToolColors colors;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CPropertyBars> panels;
};

TEST_F(ToolPaletteChainTest, FirstStartSelectsTheRectangleWithBlackOnWhite)
{
    // Three kinds of numbers run through these tests: small tool indexes (0 here), sub tool ids
    // (1015) and ids of group buttons (1059).
    EXPECT_EQ(Tool(), 0);
    EXPECT_EQ(frame->GetSubTool(), 1015);
    EXPECT_EQ(Dlg()->PressedGroup(), 1059);
    EXPECT_EQ(colors.GetForegroundColor(), RGB(0, 0, 0));
    EXPECT_EQ(colors.GetBackgroundColor(), RGB(255, 255, 255));
}

TEST_F(ToolPaletteChainTest, ButtonsHoldsAndKeysSelectTheToolTheyShow)
{
    Click(1071);
    EXPECT_EQ(Tool(), 12);
    EXPECT_EQ(Dlg()->PressedGroup(), 1071);
    Click(1095);
    EXPECT_EQ(Tool(), 2);
    EXPECT_EQ(Dlg()->GroupButton(1095)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(Dlg()->GroupButton(1071)->GetCheck(), BST_UNCHECKED);
    Hold(1095, 2);
    EXPECT_EQ(Tool(), 3);
    EXPECT_EQ(Dlg()->State().SubToolOf(1095), 1073);
    // Sub tools 1015 and 1039 of this group both run tool 0, so only the frame's sub tool tells
    // them apart.
    Hold(1059, 1);
    EXPECT_EQ(Tool(), 0);
    EXPECT_EQ(frame->GetSubTool(), 1039);
    // B runs group 1095 with the sub tool last picked in it, 1073, which is tool 3. A second B
    // stays there and does not step on to the next sub tool.
    Key('B');
    EXPECT_EQ(Tool(), 3);
    Key('B');
    EXPECT_EQ(Tool(), 3);
    Key('M');
    EXPECT_EQ(Tool(), 0);
    EXPECT_EQ(frame->GetSubTool(), 1039);
    // C belongs to no group, so the current tool stays.
    Key('C');
    EXPECT_EQ(Tool(), 0);
    Hold(1095, 1);
    EXPECT_EQ(Tool(), 22);
    Key('I');
    Key('B');
    EXPECT_EQ(Tool(), 22);
    EXPECT_EQ(Dlg()->ToolTipText(1095), QString::fromUtf8("ｽﾀﾝﾌﾟ(B)"));
    // The help event goes to the dialog, at the centre of the button, and not to the button
    // itself; the dialog has to find out which button lies under the point.
    const QPoint brush = Button(1095)->geometry().center();
    QHelpEvent help(QEvent::ToolTip, brush, Dlg()->mapToGlobal(brush));
    QApplication::sendEvent(Dlg(), &help);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("ｽﾀﾝﾌﾟ(B)"));
    EXPECT_EQ(Dlg()->ToolTipText(1101), QString::fromUtf8("塗り潰し(F)"));
}

TEST_F(ToolPaletteChainTest, ReleasingOutsideTheFlyoutChangesNothing)
{
    Click(1104);
    Hold(1104, -1);
    EXPECT_EQ(Tool(), 5);
    EXPECT_EQ(Dlg()->State().SubToolOf(1104), 1062);
}

TEST_F(ToolPaletteChainTest, AShortPressRunsTheGroupWithoutAFlyout)
{
    Click(1106);
    EXPECT_EQ(Tool(), 8);
    // The flyout is made on the first hold, so after a mere click there is none to find.
    EXPECT_EQ(Dlg()->Flyout(1106), nullptr);
}

TEST_F(ToolPaletteChainTest, TheTemporaryMoveToolShowsItsButtonUntilItEnds)
{
    Click(1098);
    // Storing an index changes the current tool and leaves the selected one alone, as a temporary
    // tool does. Group 1098 stays selected, so GetSelectedToolIndex still gives 4 and leads the
    // way back.
    frame->StoreCurrentToolIndex(12);
    Idle();
    EXPECT_EQ(Dlg()->PressedGroup(), 1071);
    frame->StoreCurrentToolIndex(frame->GetSelectedToolIndex());
    Idle();
    EXPECT_EQ(Dlg()->PressedGroup(), 1098);
    EXPECT_EQ(Dlg()->GetSelectedToolIndex(), 4);
}

TEST_F(ToolPaletteChainTest, ARefusedSwitchKeepsTheToolAndItsButton)
{
    FakeDocumentWindow* window = OpenWindow();
    // With a document and nothing pending, a held button of another group
    // still opens its flyout.
    Hold(1095, 0);
    EXPECT_EQ(Tool(), 2);
    Hold(1059, 2);
    EXPECT_EQ(Tool(), 20);
    // A pending crop makes the switch ask first. Cancel keeps tool 20 and its pressed button; yes
    // applies the crop once and only then goes on to tool 4.
    window->cropPending = true;
    MessageBoxHook boxes;
    boxes.Answer(IDCANCEL);
    Click(1098);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(Tool(), 20);
    EXPECT_EQ(Dlg()->PressedGroup(), 1059);
    boxes.Answer(IDYES);
    Click(1098);
    EXPECT_EQ(window->Count("ApplyCrop"), 1);
    EXPECT_EQ(Tool(), 4);
}

TEST_F(ToolPaletteChainTest, TheChoiceSurvivesARestart)
{
    // Two choices have to last: the current tool, from group 1101, and the sub tool remembered by
    // group 1095, which was not used last. The B at the end brings out the second.
    Hold(1095, 2);
    Click(1101);
    colors.SetForegroundColor(RGB(3, 2, 1));
    frame->SaveBarState();
    panels.reset();
    frame->SetPanels(nullptr);
    // The colours outlive the panels. Without this reset they would still hold 3, 2, 1, and the
    // check below would pass without anything being loaded.
    colors.Reset();
    MakePanels();
    EXPECT_EQ(Tool(), 18);
    EXPECT_EQ(colors.GetForegroundColor(), RGB(3, 2, 1));
    Key('B');
    EXPECT_EQ(Tool(), 3);
}

TEST_F(ToolPaletteChainTest, SwatchesPickResetAndSwap)
{
    const CRect fg = Dlg()->Swatches().foreground;
    colors.SetForegroundColor(RGB(1, 2, 3));
    colors.SetBackgroundColor(RGB(4, 5, 6));
    const CRect swap = Dlg()->Swatches().swap;
    QTest::mouseClick(Dlg(), Qt::LeftButton, {}, QPoint(swap.left + 2, swap.top + 2));
    EXPECT_EQ(colors.GetForegroundColor(), RGB(4, 5, 6));
    // After the swap the tip must name the red, green and blue parts of the new foreground, the 4,
    // 5, 6 that were the background before.
    EXPECT_EQ(Dlg()->ToolTipText(CMainToolDlg::IDC_FOREGROUND_TIP), QString::fromUtf8("赤:4 緑:5 青:6"));
    ModalDialogHook hook([](QDialog*) { return IDCANCEL; });
    // The overlap picks the foreground; the L-shaped rest the background.
    QTest::mouseClick(Dlg(), Qt::LeftButton, {}, QPoint(fg.right - 2, fg.bottom - 2));
    QTest::mouseClick(Dlg(), Qt::LeftButton, {}, QPoint(fg.right + 5, fg.bottom + 5));
    EXPECT_EQ(hook.Count(), 2);
    const CRect reset = Dlg()->Swatches().reset;
    QTest::mouseClick(Dlg(), Qt::LeftButton, {}, QPoint(reset.left + 2, reset.top + 2));
    EXPECT_EQ(colors.GetForegroundColor(), RGB(0, 0, 0));
    EXPECT_EQ(colors.GetBackgroundColor(), RGB(255, 255, 255));
}

} // namespace
