/*
 * Runs the main frame against fake documents, bars and tools and judges it mainly by what it asks
 * of them. The fakes log their calls as strings in order, and message boxes get their answers
 * queued beforehand. The frame needs SetPanels before it can reach any bars, and a log is often
 * cleared just before the step under test because the setup logs calls too. The tests go from
 * switching tools through keys, closing, bar places and menus to the painting of the status bar
 * and the background.
 */
#include "MainFrameFixture.h"

#include "app/CCustomStatusBar.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "platform/CommandIds.h"
#include "platform/Commands.h"
#include "platform/MessageBoxHook.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

using MainFrameTest = MainFrameFixture;

TEST_F(MainFrameTest, ConfirmToolSwitchWithoutADocumentWindowGoesOn)
{
    EXPECT_EQ(frame->ConfirmToolSwitch(), 2);
    EXPECT_EQ(boxes.Count(), 0u);
}

// One state of the frame and the answer expected from ConfirmToolSwitch: 0 after Cancel, 1 once a
// pending edit has been settled by Yes or No, and 2 when there was nothing to ask.
struct ConfirmCase {
    const char* name;
    int tool;
    bool crop;
    bool resize;
    int answer;  // 0: no box expected
    int result;
    const char* call;  // what the window was asked to do, or nullptr
};

class ConfirmToolSwitchTable : public MainFrameTest, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmToolSwitchTable, Answers)
{
    const ConfirmCase& c = GetParam();
    FakeDocumentWindow* window = OpenWindow();
    window->cropPending = c.crop;
    window->resizePending = c.resize;
    frame->SetCurrentTool(c.tool);
    window->calls.clear();
    // The answer has to be queued before the call, since ConfirmToolSwitch does not return until
    // its box is answered.
    if (c.answer)
        boxes.Answer(c.answer);

    EXPECT_EQ(frame->ConfirmToolSwitch(), c.result);
    ASSERT_EQ(boxes.Count(), c.answer ? 1u : 0u);
    if (c.answer) {
        EXPECT_EQ(boxes.Last().type & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_EQ(boxes.Last().text, c.crop ? QStringLiteral("選択された領域を切り取りますか？")
                                             : QStringLiteral("ﾚｲﾔｰのｻｲｽﾞを変更しますか？"));
    }
    // Other calls, such as repaints, are filtered out. No has to reach the window as a Cancel call
    // of its own; silence is expected only after Cancel or when no box appears.
    const QStringList edits = window->calls.filter(QRegularExpression(QStringLiteral("Crop|Resize")));
    EXPECT_EQ(edits, c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList());
}

// A pending crop is asked about only while the crop tool is current, so the same flag under tool 2
// expects no box and the result 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmToolSwitchTable,
    testing::Values(ConfirmCase{"OrdinaryToolOpensFlyouts", 2, false, false, 0, 2, nullptr},
                    ConfirmCase{"CropToolWithNothingPending", kToolCrop, false, false, 0, 2, nullptr},
                    ConfirmCase{"CropPendingUnderAnotherTool", 2, true, false, 0, 2, nullptr},
                    ConfirmCase{"CropCancelled", kToolCrop, true, false, IDCANCEL, 0, nullptr},
                    ConfirmCase{"CropYes", kToolCrop, true, false, IDYES, 1, "ApplyCrop"},
                    ConfirmCase{"CropNo", kToolCrop, true, false, IDNO, 1, "CancelCrop"},
                    ConfirmCase{"ResizeCancelled", kToolLayerResize, false, true, IDCANCEL, 0, nullptr},
                    ConfirmCase{"ResizeYes", kToolLayerResize, false, true, IDYES, 1, "ApplyLayerResize"},
                    ConfirmCase{"ResizeNo", kToolLayerResize, false, true, IDNO, 1, "CancelLayerResize"}),
    [](const testing::TestParamInfo<ConfirmCase>& info) { return std::string(info.param.name); });

TEST_F(MainFrameTest, ConfirmToolSwitchFromTheStampForgetsItsSource)
{
    OpenWindow();
    auto stamp = std::make_unique<FakeStamp>();
    // The frame takes ownership of the stamp, so a plain pointer is kept to look into it later.
    FakeStamp* tool = stamp.get();
    frame->InstallTool(kToolStamp, std::move(stamp));
    EXPECT_EQ(tool->frame, frame);
    frame->SetCurrentTool(kToolStamp);
    EXPECT_EQ(frame->GetCurrentTool(), tool);
    // No edit is pending, yet the result is 1 as after an answered box, not the 2 of an ordinary
    // tool.
    EXPECT_EQ(frame->ConfirmToolSwitch(), 1);
    EXPECT_EQ(tool->resets, 1);
}

TEST_F(MainFrameTest, SetCurrentToolNotifiesTheBarsOncePerChange)
{
    frame->SetPanels(&panels);
    FakeDocumentWindow* window = OpenWindow();
    // Tool 0 is current from the start; its first selection still notifies.
    frame->SetCurrentTool(0);
    frame->SetCurrentTool(0);
    // The second call changed neither the tool nor its sub-tool, so it was not passed on.
    EXPECT_EQ(panels.Count(QStringLiteral("ShowToolOptions(0)")), 1);
    EXPECT_EQ(frame->GetSubTool(), 1015);

    // A new sub-tool counts as a change even though the tool index stays 0, so the bars are told
    // again.
    panels.subTool = 1039;  // the ellipse of the same group
    frame->SetCurrentTool(0);
    EXPECT_EQ(panels.Count(QStringLiteral("ShowToolOptions(0)")), 2);

    panels.calls.clear();
    frame->SetCurrentTool(kToolPencil);
    EXPECT_EQ(panels.calls, (QStringList{"ShowToolOptions(3)", "SetHardEdged(1)"}));
    // The pencil is hard-edged by itself, other tools only with a document in colour mode 3. Each
    // mode is tried with a new tool index, because selecting the same tool again would not notify
    // the bars.
    window->colorMode = 3;
    frame->SetCurrentTool(2);
    EXPECT_EQ(panels.calls.last(), QStringLiteral("SetHardEdged(1)")) << "a palette document";
    window->colorMode = 2;
    frame->SetCurrentTool(4);
    EXPECT_EQ(panels.calls.last(), QStringLiteral("SetHardEdged(0)")) << "grey has no palette";

    window->calls.clear();
    frame->SetCurrentTool(kToolRuler);
    EXPECT_EQ(window->Count("Repaint"), 2) << "entering the ruler repaints once more";
}

TEST_F(MainFrameTest, LayerResizeToolComesAndGoesBackToThePreviousTool)
{
    frame->SetPanels(&panels);
    frame->SetCurrentTool(5);
    panels.calls.clear();
    frame->SwitchToLayerResizeTool();
    EXPECT_EQ(frame->GetCurrentToolIndex(), kToolLayerResize);
    // The bars are not told about the resize tool. Going back does notify them, although tool 5
    // was also the last one they had heard of.
    EXPECT_TRUE(panels.calls.isEmpty());
    frame->RestorePreviousTool();
    EXPECT_EQ(frame->GetCurrentToolIndex(), 5);
    EXPECT_EQ(panels.Count(QStringLiteral("ShowToolOptions(5)")), 1);
}

TEST_F(MainFrameTest, PlainKeysReachTheToolPaletteUnlessTypedIntoText)
{
    frame->SetPanels(&panels);
    // A widget gets the keyboard focus only in the active window, so the frame has to be activated
    // before setFocus can work.
    QApplication::setActiveWindow(frame);
    frame->GetMDIClient()->setFocus();
    // Keys are sent to whichever widget really took the focus, which need not be the MDI area
    // itself.
    QWidget* background = QApplication::focusWidget();
    ASSERT_NE(background, nullptr);

    QTest::keyClick(background, Qt::Key_B);
    ASSERT_EQ(panels.keys.size(), 1u);
    EXPECT_EQ(panels.keys[0].first, WPARAM('B'));
    // The low word of a key message's LPARAM is the repeat count, 1 for a single press.
    EXPECT_EQ(panels.keys[0].second & 0xFFFF, 1);

    QTest::keyClick(background, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(background, Qt::Key_B, Qt::ShiftModifier);
    // The key list is not cleared in this test, so a size of 1 here and below means nothing was
    // added since the first B.
    EXPECT_EQ(panels.keys.size(), 1u) << "modified keys are no shortcuts";

    auto* name = new QLineEdit(frame);
    name->show();
    name->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClick(name, Qt::Key_B);
    EXPECT_EQ(panels.keys.size(), 1u) << "typing a layer name must not switch tools";
    // Keeping the key from the palette is not enough; it still has to arrive in the field.
    EXPECT_EQ(name->text(), QStringLiteral("b"));

    // The focus leaves the text field first, so that only the modal dialog can be what holds the
    // key back.
    background->setFocus();
    QDialog modal(frame);
    modal.setModal(true);
    modal.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    QTest::keyClick(&modal, Qt::Key_B);
    EXPECT_EQ(panels.keys.size(), 1u) << "keys in a modal dialog are the dialog's";
}

TEST_F(MainFrameTest, ClosingAnswersAPendingCropFirstThenSavesTheStates)
{
    frame->SetPanels(&panels);
    FakeDocumentWindow* window = OpenWindow();
    window->cropPending = true;
    // Both edits are pending but one answer is queued, so a second question would show in the box
    // count below.
    window->resizePending = true;
    bool cropAnsweredBeforeSaving = false;
    boxes.Answer(IDNO);
    // This value is set only in the frame's settings and read back from the profile after closing,
    // which shows that closing writes them out.
    frame->GetToolSettings().Set(QStringLiteral("Tool Section\\Eraser Tool\\"), QStringLiteral("Opacity"), 55);

    // The bars and the window keep separate logs, which say nothing of the order between them.
    // This fake therefore looks into the window's log at the moment a bar is saved, to see whether
    // the crop was already cancelled.
    struct SaveWatch : FakePanels {
        FakeDocumentWindow* window = nullptr;
        bool* answered = nullptr;
        void SaveBarState(UINT id) override
        {
            FakePanels::SaveBarState(id);
            *answered = window->Count("CancelCrop") == 1;
        }
    } watch;
    watch.window = window;
    watch.answered = &cropAnsweredBeforeSaving;
    frame->SetPanels(&watch);

    EXPECT_TRUE(frame->close());
    ASSERT_EQ(boxes.Count(), 1u) << "only the crop is asked about";
    // Unlike the tool switch, closing offers no Cancel, so the answer cannot keep the frame open.
    EXPECT_EQ(boxes.Last().type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("選択された領域を切り取りますか？"));
    EXPECT_TRUE(cropAnsweredBeforeSaving);
    EXPECT_EQ(watch.calls, (QStringList{"SaveBarState(32937)", "SaveBarState(32906)", "SaveBarState(32828)",
                                        "SaveBarState(32905)", "SaveBarState(32907)"}));
    EXPECT_EQ(window->Count("ApplyCrop"), 0);
    EXPECT_FALSE(GetProfileString(QStringLiteral("Settings"), QStringLiteral("WindowPlacement")).isEmpty());
    EXPECT_EQ(GetProfileInt(QStringLiteral("Tool Section\\Eraser Tool\\"), QStringLiteral("Opacity"), 0), 55);
}

// No crop is pending, so the resize gets its turn. No panels are installed either, so the frame
// must also close without bars.
TEST_F(MainFrameTest, ClosingWithAPendingResizeAnsweredYesAppliesIt)
{
    FakeDocumentWindow* window = OpenWindow();
    window->resizePending = true;
    boxes.Answer(IDYES);
    EXPECT_TRUE(frame->close());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾚｲﾔｰのｻｲｽﾞを変更しますか？"));
    EXPECT_EQ(window->Count("ApplyLayerResize"), 1);
}

TEST_F(MainFrameTest, BarsFloatAtTheirSavedPlacesOrAtTheScreensRightEdge)
{
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\"), QStringLiteral("XPos"), 300);
    // A single -1 does not mean that no place was saved: this bar still goes to (300, -1). The
    // bars sent to the right edge have neither value stored.
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\"), QStringLiteral("YPos"), -1);
    // The saved parent comes back as SetBarLinks(235,236,0), where the final 0 is the child link
    // that was not stored.
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\"), QStringLiteral("Mag_Parent"), kLinkNavigatorOptions);
    WriteProfileInt(QStringLiteral("ToolBarState\\MainToolBar\\"), QStringLiteral("XPos"), 5);
    WriteProfileInt(QStringLiteral("ToolBarState\\MainToolBar\\"), QStringLiteral("YPos"), 6);
    frame->SetPanels(&panels);
    frame->RestoreBarState();
    const int right = QGuiApplication::primaryScreen()->geometry().width() - 5;
    // A bar without a saved place is floated twice, first at (-1, -1) and then at the edge. For id
    // 32907 the x value is right - 7 - 100, so a screen 1920 pixels wide gives 1915 - 107 = 1808.
    auto edge = [right](UINT id, int y) {
        return QStringList{QStringLiteral("FloatBar(%1,-1,-1)").arg(id),
                           QStringLiteral("FloatBar(%1,%2,%3)").arg(id).arg(right - int(id % 100) - 100).arg(y)};
    };
    QStringList expected = edge(32907, 77);
    expected << "FloatBar(32906,300,-1)" << "SetBarLinks(235,236,0)";
    expected << edge(32905, 447) << edge(32937, 581);
    expected << "FloatBar(32828,5,6)";
    expected << "RestoreTabState(32906)" << "RestoreTabState(32905)" << "RestoreTabState(32907)"
             << "RestoreTabState(32937)";
    ASSERT_GE(panels.calls.size(), expected.size());
    // Only the start of the log is compared, in exact order. Later calls are allowed, such as the
    // ShowToolOptions(0) looked for next.
    EXPECT_EQ(panels.calls.mid(0, expected.size()), expected);
    EXPECT_TRUE(panels.calls.contains(QStringLiteral("ShowToolOptions(0)")));
}

TEST_F(MainFrameTest, FrameMovesSnapOnlyOnceTheTabbedBarsExist)
{
    // This pointer is just a link code cast to an address, so it may be compared or cast back but
    // never followed.
    const void* layersFrame = reinterpret_cast<const void*>(std::uintptr_t(kLinkLayersChannels));
    EXPECT_EQ(frame->OnFrameMoved(layersFrame), -1);
    // Installed panels are not enough: until their tabbed bars exist, a move still answers -1 and
    // snaps nothing.
    panels.tabbedBars = false;
    frame->SetPanels(&panels);
    EXPECT_EQ(frame->OnFrameMoved(layersFrame), -1);

    panels.tabbedBars = true;
    MagneticBar& colors = panels.bars.Bar(kLinkColorsPalettes);
    colors.visible = true;
    colors.window = CRect(100, 100, 300, 200);
    MagneticBar& layers = panels.bars.Bar(kLinkLayersChannels);
    layers.visible = true;
    layers.window = CRect(120, 205, 320, 300);
    layers.frame = layers.window;
    EXPECT_EQ(frame->OnFrameMoved(layersFrame), 1);
    ASSERT_EQ(panels.lastMoves.size(), 1u);
    // The place comes from the colours window, (100 - 1, 200 + 1), so it does not matter that the
    // layers frame has no border here.
    EXPECT_EQ(panels.lastMoves[0].topLeft, CPoint(99, 201));
    EXPECT_EQ(panels.bars.Bar(kLinkColorsPalettes).childLink, kLinkLayersChannels);

    // Closing the upper bar has to release the one hanging below it, or that bar would keep a
    // parent that is hidden.
    frame->OnBarClosed(kLinkColorsPalettes);
    EXPECT_EQ(panels.bars.Bar(kLinkLayersChannels).parentLink, kLinkNone);
    EXPECT_EQ(panels.calls.last(), QStringLiteral("HideBar(234)"));
}

TEST_F(MainFrameTest, TheFileMenuListsTheRecentFiles)
{
    QMenu* file = frame->menuBar()->actions()[0]->menu();
    // Picks out the entries whose command id lies in the four recent-file slots and marks disabled
    // ones, so that text and state can be compared in one list.
    auto recent = [file] {
        QStringList texts;
        for (QAction* action : file->actions())
            if (GetCommandId(action) >= ID_FILE_MRU_FILE1 && GetCommandId(action) < ID_FILE_MRU_FILE1 + 4)
                texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return texts;
    };
    // The entries are brought up to date on aboutToShow, so emitting it replaces opening the menu.
    // An empty list leaves one disabled placeholder.
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(recent(), QStringList{"最近使ったﾌｧｲﾙ (off)"});

    app.GetRecentFileList().Add(QStringLiteral("/p/one.kpt"));
    app.GetRecentFileList().Add(QStringLiteral("/p/two.kpt"));
    Q_EMIT file->aboutToShow();
    // The newest file comes first and the number is its position, so removing entry 0 below turns
    // one.kpt from 2 into 1.
    EXPECT_EQ(recent(), (QStringList{"&1 /p/two.kpt", "&2 /p/one.kpt"}));

    app.GetRecentFileList().Remove(0);
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(recent(), QStringList{"&1 /p/one.kpt"});
    // Refilling the list must not disturb the entries around it; the exit command stays last.
    EXPECT_EQ(file->actions().last()->text(), QStringLiteral("終了(&X)\tAlt+F4"));
}

TEST_F(MainFrameTest, SelectionOutlineAnimatesOnlyWhileTheWindowIsActive)
{
    auto stamp = std::make_unique<FakeStamp>();
    FakeStamp* tool = stamp.get();
    // Tool 0 is current from the start, so the stamp installed there is the tool that hears about
    // the deactivation.
    frame->InstallTool(0, std::move(stamp));
    FakeDocumentWindow* window = OpenWindow();
    window->selection = true;
    QApplication::setActiveWindow(frame);
    // Activation changes may reach the frame as queued events, so they are processed before the
    // log is read. The counts are lower bounds because more than one such event may arrive.
    QCoreApplication::processEvents();
    EXPECT_GE(window->Count("Animate"), 1);
    auto* other = new QWidget;
    other->show();
    QApplication::setActiveWindow(other);
    QCoreApplication::processEvents();
    EXPECT_GE(window->Count("StopAnimation"), 1);
    EXPECT_GE(tool->altCleared, 1);
    delete other;
}

TEST_F(MainFrameTest, StatusBarHasTheSixPanes)
{
    CCustomStatusBar* bar = frame->GetStatusBar();
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("準備完了"));
    // The ids start at pane 1 and do not simply ascend: pane 3 has 393 and pane 5 has 391.
    const UINT ids[] = {389, 390, 393, 392, 391};
    for (int pane = 1; pane < CCustomStatusBar::kPaneCount; ++pane) {
        EXPECT_EQ(bar->GetPaneId(pane), ids[pane - 1]);
    }
    bar->SetPaneText(4, QStringLiteral("255, 0, 0"));
    EXPECT_EQ(bar->GetPaneText(4), QStringLiteral("255, 0, 0"));
}

TEST(CustomStatusBar, DrawsTheIconWithoutItsKeyColourAndTheTextBesideIt)
{
    QImage pane(120, 20, QImage::Format_RGB32);
    // Magenta makes any pixel that DrawItem leaves unpainted stand out.
    pane.fill(Qt::magenta);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&pane);
        CCustomStatusBar::DrawItem(painter, pane.rect(), 392, QStringLiteral("000"));
    }
    const QRgb face = pane.pixel(0, 0);  // a key-coloured corner of the icon
    // The corner may show neither the key colour nor the magenta fill, so the face has to be
    // painted under the icon.
    EXPECT_NE(face, qRgb(192, 192, 192));
    EXPECT_NE(face, qRgb(255, 0, 255));
    EXPECT_EQ(pane.pixel(4, 4), qRgb(255, 0, 0)) << "the red swatch of the colour icon";
    bool textDrawn = false;
    for (int y = 0; y < pane.height(); ++y) {
        EXPECT_EQ(pane.pixel(17, y), face) << "nothing between icon and text, row " << y;
        // Only dark pixels count as text. Even leftover magenta would not pass, since its qGray is
        // 127 and the limit is 120.
        for (int x = 18; x < pane.width(); ++x)
            textDrawn = textDrawn || qGray(pane.pixel(x, y)) < 120;
    }
    EXPECT_TRUE(textDrawn);
}

TEST_F(MainFrameTest, BackgroundIsTiledWithThe32PixelBitmap)
{
    CMDIClientWnd* client = frame->GetMDIClient();
    frame->showNormal();
    // This is two tiles across and one row more than a tile down, so the repeat is checked in both
    // directions.
    client->viewport()->setFixedSize(64, 33);
    QCoreApplication::processEvents();
    const QImage shown = client->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(64, 33));
    const QImage tile = QImage(QStringLiteral(":/bitmaps/316.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(tile.isNull());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // ASSERT stops at the first wrong pixel; EXPECT could report up to 64 * 33 = 2112 of
            // them.
            ASSERT_EQ(shown.pixel(x, y), tile.pixel(x % 32, y % 32)) << x << "," << y;
        }
}

TEST_F(MainFrameTest, DoubleClickOnTheBackgroundAsksForANewImage)
{
    int dialogs = 0;
    // The comma expression counts the request and then returns false, so no settings are accepted.
    app.SetNewImageDialog([&dialogs](NewImageSettings&) { return ++dialogs, false; });
    QTest::mouseDClick(frame->GetMDIClient()->viewport(), Qt::LeftButton);
    EXPECT_EQ(dialogs, 1);
}

} // namespace
