/*
 * Exercises a two-page bar floating in its mini frame, the geometry helpers behind that frame, and
 * the page class on its own. In the BarsTest cases Float() creates the bar with a Recorder as its
 * main window and puts it into a frame. From then on size flows both ways: selecting a page sizes
 * the frame from what that page remembers, and sizing the frame updates the active page. Messages
 * to the main window collect in main.got, which tests clear just before the step they check.
 * Profile values must be written before Float().
 */
#include "PanelTestSupport.h"
#include "TwoPageBar.h"
#include "panels/CBarPageDlg.h"
#include "panels/CCustomButton.h"
#include "panels/CCustomMiniDockFrameWnd.h"
#include "panels/CPropertyBar.h"
#include "panels/FrameGeometry.h"
#include "platform/ProfileSandbox.h"
#include "platform/SysColors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using paneltest::Recorder;
using paneltest::TwoPageBar;

namespace {

class BarsTest : public testing::Test {
protected:
    // The bar has to exist before it can be floated. A failed ASSERT leaves only this function,
    // and frame may then still be null.
    void Float(CPoint at = CPoint(100, 100))
    {
        ASSERT_TRUE(bar.CreateBar(&main));
        frame = CCustomMiniDockFrameWnd::FloatBar(&bar, &main, at);
        ASSERT_NE(frame, nullptr);
    }
    CSize BarSize() const { return CSize(bar.width(), bar.height()); }
    CSheetWnd& Sheet() { return bar.GetSheet(); }
    // A press and release at a window point of the bar.
    void ClickBar(CPoint at)
    {
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(at.x, at.y));
    }

    // Declared first, so the sandbox is in place before the bar is built and goes only after the
    // bar is gone.
    ProfileSandbox profile;
    Recorder main;
    TwoPageBar bar;
    CCustomMiniDockFrameWnd* frame = nullptr;
};

// ---- geometry

TEST(FrameGeometry, FramesKeepToTheScreen)
{
    const CRect screen(0, 0, 800, 600);
    struct Case {
        CRect window;
        CPoint at;
    } cases[] = {
        {CRect(-30, 10, 70, 60), CPoint(0, 10)},     {CRect(10, -5, 110, 45), CPoint(10, 0)},
        {CRect(750, 10, 850, 60), CPoint(700, 10)},  {CRect(10, 590, 110, 640), CPoint(10, 550)},
        {CRect(900, 900, 1000, 950), CPoint(700, 550)}, {CRect(5, 5, 105, 55), CPoint(5, 5)},
    };
    // The size is kept and only the corner moves: a window 100 wide at 750 goes back to 800 - 100
    // = 700. One that lies wholly outside is brought in on both axes.
    for (const Case& c : cases) {
        EXPECT_EQ(framegeometry::KeepOnScreen(c.window, screen), c.at) << c.window.left << "," << c.window.top;
    }
    EXPECT_EQ(framegeometry::KeepOnScreen(CRect(-2000, 10, -1900, 60), CRect(-1920, 0, 0, 1080)), CPoint(-1920, 10))
        << "a screen left of the primary one";
}

TEST(FrameGeometry, TrackingLimitsComeFromTheBarsSizes)
{
    // A maximum of 0 stands for no limit of the bar's own and becomes 10000. The minimum grows by
    // 2 each way, from 204 x 128 to 206 x 130.
    const auto open = framegeometry::LimitsFor(CSize(204, 128), CSize(0, 0), CSize(6, 6));
    EXPECT_EQ(open.minimum, CSize(206, 130));
    EXPECT_EQ(open.maximum, CSize(10000, 10000));
    const auto inverted = framegeometry::LimitsFor(CSize(204, 128), CSize(204, 90), CSize(6, 6));
    EXPECT_EQ(inverted.maximum, CSize(206, 130)) << "a maximum below the minimum gives way";
    // Width and height are clamped apart from each other: 10 rises to 206 while 20000 falls to
    // 10000.
    EXPECT_EQ(framegeometry::ClampSize(CSize(10, 20000), open), CSize(206, 10000));
}

TEST(FrameGeometry, BorderDragsMoveOnlyTheirEdges)
{
    const CRect window(100, 100, 300, 250);
    // With a border of 3 the right band covers x = 297 to 299 and the top band y = 100 to 102;
    // where two bands meet the corner wins. 300 is the exclusive right edge and already outside.
    const std::pair<CPoint, UINT> hits[] = {
        {CPoint(100, 100), HTTOPLEFT}, {CPoint(150, 101), HTTOP},    {CPoint(299, 102), HTTOPRIGHT},
        {CPoint(101, 200), HTLEFT},    {CPoint(150, 200), HTCLIENT}, {CPoint(298, 200), HTRIGHT},
        {CPoint(100, 249), HTBOTTOMLEFT}, {CPoint(200, 248), HTBOTTOM}, {CPoint(299, 249), HTBOTTOMRIGHT},
        {CPoint(300, 200), HTNOWHERE},
    };
    for (const auto& [point, part] : hits) {
        EXPECT_EQ(framegeometry::HitTestBorder(window, point, 3), part) << point.x << "," << point.y;
    }
    // The window is 200 x 150. Dragging the left edge by 150 would leave 50, so it stops at 300 -
    // 100 = 200; dragging the top by -500 would give 650, so it stops at 250 - 300 = -50.
    const framegeometry::TrackingLimits limits{CSize(100, 80), CSize(400, 300)};
    EXPECT_EQ(framegeometry::ResizeByBorder(window, HTBOTTOMRIGHT, CSize(20, 10), limits), CRect(100, 100, 320, 260));
    EXPECT_EQ(framegeometry::ResizeByBorder(window, HTLEFT, CSize(150, 0), limits), CRect(200, 100, 300, 250))
        << "stops at the minimum width, the right edge stays";
    EXPECT_EQ(framegeometry::ResizeByBorder(window, HTTOP, CSize(0, -500), limits), CRect(100, -50, 300, 250));
}

// ---- tab strip

TEST_F(BarsTest, TabsSelectTheirPagesAndTellThem)
{
    Float();
    EXPECT_EQ(Sheet().GetPages().size(), 2u);
    EXPECT_EQ(Sheet().GetPageTitle(&bar.pages[1]), QStringLiteral("Sheet"));
    ASSERT_TRUE(Sheet().SelectPage(0));
    // No page was active before, so there is one activation and no deactivation.
    EXPECT_EQ(bar.pages[0].heard, (std::vector<UINT>{UM_PAGE_ACTIVATE}));
    EXPECT_EQ(Sheet().GetActivePageIndex(), 0);
    // An index past the last page is refused and the active page stays.
    EXPECT_FALSE(Sheet().SelectPage(2));
    EXPECT_EQ(Sheet().GetActivePageIndex(), 0);

    const std::vector<CSheetWnd::TabText> tabs = Sheet().LayOutTabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].left, CSheetWnd::kFirstTabX);
    EXPECT_EQ(tabs[1].left, tabs[0].left + tabs[0].width + CSheetWnd::kTabStep);
    EXPECT_EQ(Sheet().HitTestTab(tabs[1].left - 5, 12), &bar.pages[0]) << "still the first tab's right end";
    // The last tab reaches 21 pixels past the end of its text; one pixel further hits nothing.
    EXPECT_EQ(Sheet().HitTestTab(tabs[1].left + tabs[1].width + 21, 12), &bar.pages[1]);
    EXPECT_EQ(Sheet().HitTestTab(tabs[1].left + tabs[1].width + 22, 12), nullptr);

    // Forgets the activation from SelectPage, so the list below holds only what the click caused.
    bar.pages[0].heard.clear();
    QTest::mouseClick(&Sheet(), Qt::LeftButton, {}, QPoint(tabs[0].left + 2, 12));
    // A click on the active tab activates its page once more without deactivating it first.
    EXPECT_EQ(bar.pages[0].heard, (std::vector<UINT>{UM_PAGE_ACTIVATE})) << "the active tab again";
    EXPECT_TRUE(bar.pages[1].heard.empty());
    QTest::mouseClick(&Sheet(), Qt::LeftButton, {}, QPoint(tabs[1].left + 2, 12));
    EXPECT_EQ(bar.pages[0].heard.back(), UM_PAGE_DEACTIVATE);
    EXPECT_EQ(bar.pages[1].heard, (std::vector<UINT>{UM_PAGE_ACTIVATE}));
    EXPECT_TRUE(bar.pages[0].isHidden());
    // The strip takes the top kHeight pixels, and the active page starts right below it.
    EXPECT_EQ(bar.pages[1].pos(), QPoint(0, CSheetWnd::kHeight));
    // The tabs are drawn where they are hit: the active second one from
    // 6 left of its text, the first one from 3 left of its own.
    const QImage strip = paneltest::Painted(Sheet());
    EXPECT_EQ(paneltest::PixelAt(strip, tabs[1].left - 6, 12), RGB(0, 0, 0));
    EXPECT_EQ(paneltest::PixelAt(strip, tabs[1].left - 7, 12), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(paneltest::PixelAt(strip, tabs[0].left - 3, 12), RGB(0, 0, 0));
    QTest::mouseClick(&Sheet(), Qt::LeftButton, {}, QPoint(Sheet().width() - 30, 12));
    EXPECT_EQ(Sheet().GetActivePageIndex(), 1) << "right of the last tab selects nothing";
}

TEST_F(BarsTest, TheOptionButtonAsksTheActivePageForItsMenu)
{
    Float();
    CBitmapButton* option = Sheet().GetOptionButton();
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(bar.pages[0].heard.empty()) << "no page is active yet";
    Sheet().SelectPage(0);
    EXPECT_TRUE(option->isVisible()) << "the first page has an option menu";
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(4, 4));
    // The menu is asked for at the button's bottom left corner in screen coordinates, packed with
    // x in the low word and y in the high word.
    const QPoint corner = option->mapToGlobal(QPoint(0, option->height()));
    EXPECT_EQ(bar.pages[0].menuAt, LPARAM(MAKELONG(corner.x(), corner.y())));
    Sheet().SelectPage(1);
    EXPECT_FALSE(option->isVisible());

    frame->SetWindowPos(0, 0, 300, 200, SWP_NOMOVE);
    EXPECT_EQ(Sheet().width(), bar.GetClientWindow()->width()) << "the strip spans the bar";
    // The button keeps its place 16 pixels from the strip's right end, so it has to move whenever
    // the strip's width changes.
    EXPECT_EQ(option->x(), Sheet().width() - 16);
    EXPECT_EQ(option->y(), 4);
}

// ---- pages and the bar's sizes

TEST_F(BarsTest, PagesSizeTheFrameToWhatTheyRemember)
{
    // Written before Float(), because the bar already opens at the remembered size.
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\LayerBar\\"), QStringLiteral("Width"), 260);
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\LayerBar\\"), QStringLiteral("Height"), 240);
    Float();
    EXPECT_EQ(BarSize(), CSize(258, 238)) << "the focused page's size less 2";
    Sheet().SelectPage(0);
    // The remembered size is the frame's, and the bar inside is 2 smaller each way: 260 x 240
    // against 258 x 238.
    EXPECT_EQ(frame->GetWindowRect().Size(), CSize(260, 240));
    EXPECT_TRUE(bar.IsResizable());

    // The second page has a fixed size, so the same border point that sizes the frame for the
    // first page only moves it here.
    Sheet().SelectPage(1);
    EXPECT_EQ(BarSize(), CSize(204, 100)) << "a page never sized opens at its minimum";
    EXPECT_FALSE(bar.IsResizable());
    EXPECT_EQ(frame->OnNcHitTest(frame->GetWindowRect().TopLeft() + CSize(1, 40)), HTCAPTION)
        << "a fixed page's frame only moves";
    frame->SetWindowPos(0, 0, 400, 400, SWP_NOMOVE);
    EXPECT_EQ(BarSize(), CSize(204, 100)) << "nor does a program size it";
    // The refused 400 x 400 must not reach the first page either; only the active page takes on a
    // new frame size.
    EXPECT_EQ(bar.pages[0].GetRememberedSize(), CSize(260, 240)) << "a hidden page keeps its size";

    Sheet().SelectPage(0);
    // With the first page active again the frame can be sized, and the page remembers the result.
    frame->SetWindowPos(0, 0, 300, 250, SWP_NOMOVE);
    EXPECT_EQ(bar.pages[0].GetRememberedSize(), CSize(300, 250));
    EXPECT_EQ(frame->OnNcHitTest(frame->GetWindowRect().TopLeft() + CSize(1, 40)), HTLEFT);
    frame->SetWindowPos(0, 0, 20000, 20000, SWP_NOMOVE);
    EXPECT_EQ(frame->GetWindowRect().Size(), CSize(10000, 10000)) << "maximum 0 is unbounded up to 10000";
    frame->SetWindowPos(0, 0, 10, 10, SWP_NOMOVE);
    EXPECT_EQ(BarSize(), CSize(204, 128)) << "never below the minimum";
}

TEST_F(BarsTest, APageSizeOfNoneOrDamagedStartsTheBarAtThePagesMinimum)
{
    // 0 stands for a size never stored and -500 for a damaged one; both give way to the page's
    // minimum of 204 x 128.
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\LayerBar\\"), QStringLiteral("Width"), 0);
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\LayerBar\\"), QStringLiteral("Height"), -500);
    Float();
    EXPECT_EQ(BarSize(), CSize(204, 128));
}

TEST_F(BarsTest, TheMinimiseBoxCyclesMinimumCollapsedMinimum)
{
    Float();
    Sheet().SelectPage(0);
    // The bar must be larger than its minimum at first, so that the first click shrinks it instead
    // of collapsing it.
    frame->SetWindowPos(0, 0, 320, 260, SWP_NOMOVE);
    // The box sits at the bar's right end, which moves as the bar resizes.
    auto box = [this] { return bar.GetMinimizeBox().at + CSize(3, 3); };
    ClickBar(box());
    EXPECT_EQ(BarSize(), CSize(204, 128));
    EXPECT_TRUE(bar.IsExpanded());
    ClickBar(box());
    EXPECT_EQ(BarSize(), CSize(204, CCustomGripperControlBar::kCollapsedHeight));
    EXPECT_FALSE(bar.IsExpanded());
    EXPECT_FALSE(bar.IsResizable());
    // Expanding goes back to the minimum, not to the 320 x 260 from before the first click.
    ClickBar(box());
    EXPECT_EQ(BarSize(), CSize(204, 128));
    EXPECT_TRUE(bar.IsExpanded());
    EXPECT_TRUE(bar.IsResizable());
}

TEST_F(BarsTest, TheCloseBoxAsksTheMainWindowToCloseTheBar)
{
    Float();
    // Two different numbers, so that a swap in the packed lParam would show: the first goes in the
    // low word, the second in the high word.
    bar.SetLinks(234, 236);
    main.got.clear();
    const CPoint close = bar.GetCloseBox().at + CSize(3, 3);
    // Pressed on the minimise box and released on the close box. Only the box under the release
    // may act, so the bar must still be expanded afterwards.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.GetMinimizeBox().at.x + 3, 7));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(close.x, close.y));
    ASSERT_EQ(main.Count(UM_BAR_CLOSE), 1) << "the box under the release acts";
    EXPECT_TRUE(bar.IsExpanded());
    const paneltest::Message& m = main.got.back();
    EXPECT_EQ(reinterpret_cast<CPanelWnd*>(m.wParam), &bar);
    EXPECT_EQ(m.lParam, LPARAM(MAKELONG(234, 236)));

    bar.ShowBoxes(false);
    // close was worked out while the box was still there, so the click lands on the same spot.
    main.got.clear();
    ClickBar(close);
    EXPECT_EQ(main.Count(UM_BAR_CLOSE), 0) << "a bar without boxes has no close box";
}

TEST_F(BarsTest, HoverOverABoxIsTakenAtIdleTime)
{
    Float();
    const QPoint box = bar.mapToGlobal(QPoint(bar.GetCloseBox().at.x + 3, bar.GetCloseBox().at.y + 3));
    // No mouse event is sent to the bar. OnUpdateCmdUI compares the pointer's place on the screen
    // with the boxes, which is why both positions are mapped to global coordinates.
    QCursor::setPos(box);
    bar.OnUpdateCmdUI();
    EXPECT_TRUE(bar.GetCloseBox().hover);
    EXPECT_FALSE(bar.GetMinimizeBox().hover);
    QCursor::setPos(bar.mapToGlobal(QPoint(100, 60)));
    bar.OnUpdateCmdUI();
    EXPECT_FALSE(bar.GetCloseBox().hover);
}

TEST_F(BarsTest, TheCaptionIsAGradientUnlessTheDesktopTurnsThemOff)
{
    Float();
    // A point just left of the minimise box, where the gradient has moved furthest from its
    // starting colour.
    const int right = bar.GetMinimizeBox().at.x - 4;
    QImage strip = paneltest::Painted(bar).copy();
    EXPECT_EQ(paneltest::PixelAt(strip, 2, 8), GetSysColor(COLOR_INACTIVECAPTION)) << "nothing has the focus";
    EXPECT_NE(paneltest::PixelAt(strip, right, 8), GetSysColor(COLOR_INACTIVECAPTION));
    CCustomGripperControlBar::SetGradientCaptions(false);
    bar.Invalidate(FALSE);
    strip = paneltest::Painted(bar).copy();
    // The switch is static and shared by the bars of later tests, so it is turned back on as soon
    // as the strip is painted, ahead of the checks.
    CCustomGripperControlBar::SetGradientCaptions(true);
    EXPECT_EQ(paneltest::PixelAt(strip, 2, 8), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(paneltest::PixelAt(strip, right, 8), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(paneltest::PixelAt(strip, 2, 16), GetSysColor(COLOR_BTNFACE)) << "the strip is 16 high";
}

TEST_F(BarsTest, ACollapsedBarComesBackOnItsTabWithoutActivatingIt)
{
    // Stored as collapsed, with the second tab in front and no size for its page.
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\"), QStringLiteral("Min"), 1);
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\"), QStringLiteral("FocusedTab"), 1);
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\ChannelBar\\"), QStringLiteral("Width"), 0);
    WriteProfileInt(QStringLiteral("ToolBarState\\LMPropertyBar\\ChannelBar\\"), QStringLiteral("Height"), 0);
    Float();
    // Comes after Float(), since restoring a collapsed bar also changes the size of its frame.
    bar.RestoreState();
    // The page becomes the active one but hears only the collapsed message, not UM_PAGE_ACTIVATE.
    EXPECT_EQ(bar.pages[1].heard, (std::vector<UINT>{UM_PAGE_RESTORE_COLLAPSED}));
    EXPECT_FALSE(bar.IsExpanded());
    EXPECT_EQ(BarSize().cy, CCustomGripperControlBar::kCollapsedHeight);
    // A stored width of 0 falls back to the page's minimum, even though the height is the
    // collapsed one.
    EXPECT_EQ(BarSize().cx, 204);
    EXPECT_EQ(Sheet().GetActivePageIndex(), 1);
}

TEST_F(BarsTest, StatesRoundTripThroughTheProfile)
{
    Float(CPoint(150, 120));
    Sheet().SelectPage(0);
    // Sizes the first page and then hides it behind the second, so saving has to write the size of
    // a page that is not showing.
    frame->SetWindowPos(0, 0, 280, 230, SWP_NOMOVE);
    Sheet().SelectPage(1);
    bar.SetLinks(236, 0);
    bar.SaveState();
    const QString section = QStringLiteral("ToolBarState\\LMPropertyBar\\");
    // The default of -1 differs from the expected values, so an entry that was never written fails
    // the check.
    EXPECT_EQ(GetProfileInt(section, QStringLiteral("XPos"), -1), 150);
    EXPECT_EQ(GetProfileInt(section, QStringLiteral("YPos"), -1), 120);
    EXPECT_EQ(GetProfileInt(section, QStringLiteral("FocusedTab"), -1), 1);
    EXPECT_EQ(GetProfileInt(section, QStringLiteral("Min"), -1), 0);
    EXPECT_EQ(GetProfileInt(section, QStringLiteral("Mag_Parent"), -1), 236);
    EXPECT_EQ(GetProfileInt(section + QStringLiteral("LayerBar\\"), QStringLiteral("Width"), -1), 280);
    EXPECT_EQ(GetProfileInt(section + QStringLiteral("LayerBar\\"), QStringLiteral("Height"), -1), 230);

    // A second bar with a main window of its own shares nothing with the first except the profile.
    Recorder main2;
    TwoPageBar again;
    ASSERT_TRUE(again.CreateBar(&main2));
    CCustomMiniDockFrameWnd* frame2 = CCustomMiniDockFrameWnd::FloatBar(
        &again, &main2, CPoint(GetProfileInt(section, QStringLiteral("XPos"), -1), GetProfileInt(section, QStringLiteral("YPos"), -1)));
    // The bar must be floating before its state is restored.
    again.RestoreState();
    EXPECT_EQ(frame2->GetWindowRect().TopLeft(), CPoint(150, 120)) << "the place does not creep";
    EXPECT_EQ(again.GetSheet().GetActivePageIndex(), 1);
    again.GetSheet().SelectPage(0);
    EXPECT_EQ(frame2->GetWindowRect().Size(), CSize(280, 230));
}

// ---- the frame's reports and drags

TEST_F(BarsTest, EveryChangeOfTheFrameIsReportedOnce)
{
    Float();
    // Drops what creating and floating the bar reported.
    main.got.clear();
    frame->SetWindowPos(200, 150, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(main.Messages(), (std::vector<UINT>{UM_FRAME_MOVED}));
    // wParam tells a move from a size change, and lParam carries the frame.
    EXPECT_EQ(main.got[0].wParam, UM_FRAME_MOVED_MOVE);
    EXPECT_EQ(reinterpret_cast<CPanelWnd*>(main.got[0].lParam), frame);
    frame->SetWindowPos(200, 150, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(main.got.size(), 1u) << "no change, no report";
    // Only a resizable page lets the frame change its size, and the first page is one.
    Sheet().SelectPage(0);
    main.got.clear();
    frame->SetWindowPos(0, 0, 250, 200, SWP_NOMOVE);
    EXPECT_EQ(main.Messages(), (std::vector<UINT>{UM_FRAME_MOVED}));
    EXPECT_EQ(main.got[0].wParam, UM_FRAME_MOVED_SIZE);

    const CRect screen = frame->GetScreenRect();
    main.got.clear();
    // The frame is 250 wide from the step above, so its left edge ends at screen.right - 250. The
    // correction must not add a second report.
    frame->SetWindowPos(screen.right + 50, -40, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(frame->GetWindowRect().TopLeft(), CPoint(screen.right - 250, screen.top)) << "flush with the edges";
    EXPECT_EQ(main.got.size(), 1u);
}

TEST_F(BarsTest, TheBordersOfAResizableFrameSizeItLive)
{
    Float(CPoint(100, 100));
    Sheet().SelectPage(0);
    const CRect start = frame->GetWindowRect();
    // The last pixel column, far enough down to hit the right border and not a corner.
    const QPoint edge(frame->width() - 1, 60);
    main.got.clear();
    QTest::mousePress(frame, Qt::LeftButton, {}, edge);
    // Mouse points are relative to the frame. Its left corner stays put while the right edge is
    // dragged, so the offset from edge is the whole distance from the press.
    QTest::mouseMove(frame, edge + QPoint(30, 0));
    EXPECT_EQ(frame->GetWindowRect(), CRect(start.left, start.top, start.right + 30, start.bottom));
    EXPECT_EQ(main.got.size(), 1u) << "one size report for the step";
    EXPECT_EQ(main.got[0].wParam, UM_FRAME_MOVED_SIZE);
    // 300 to the left asks for less than the page allows, so the bar stops at 204.
    QTest::mouseMove(frame, edge + QPoint(-300, 0));
    EXPECT_EQ(BarSize().cx, 204) << "not below the page's minimum";
    QTest::mouseRelease(frame, Qt::LeftButton, {}, edge + QPoint(-300, 0));
    EXPECT_EQ(bar.pages[0].GetRememberedSize(), frame->GetWindowRect().Size());
}

TEST_F(BarsTest, ADragByTheCaptionMovesTheFrameAndReportsTheDropOnce)
{
    Float(CPoint(100, 100));
    main.got.clear();
    // A point inside the caption, which is 16 pixels high.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << "the bar never keeps the focus";
    QTest::mouseMove(&bar, QPoint(60, 20));
    // The pointer went from (40, 8) to (60, 20), so the frame moves by (20, 12).
    EXPECT_EQ(frame->GetWindowRect().TopLeft(), CPoint(120, 112));
    // The frame moved under the pointer: the same screen point is now nearer its corner.
    QTest::mouseMove(&bar, QPoint(50, 18));
    // Measured from the press point (40, 8) in the moved bar, (50, 18) is another (10, 10).
    EXPECT_EQ(frame->GetWindowRect().TopLeft(), CPoint(130, 122));
    EXPECT_TRUE(main.got.empty()) << "nothing is reported while dragging";
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(50, 18));
    ASSERT_EQ(main.got.size(), 1u);
    EXPECT_EQ(main.got[0].wParam, UM_FRAME_MOVED_MOVE);
}

TEST(BarPage, TheSunkenFrameIsAnOutlineWithLightAndShadowLines)
{
    QImage image(20, 20, QImage::Format_RGB32);
    // A colour the frame does not use, so untouched pixels can be told from drawn ones.
    image.fill(Qt::red);
    CDC dc(&image);
    CBarPageDlg::DrawSunkenFrame(&dc, 2, 3, 15, 16);
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 0)) << "outline from (l, t - 1)";
    EXPECT_EQ(dc.GetPixel(14, 14), RGB(0, 0, 0)) << "to (r - 1, b - 2)";
    // The light line runs just inside the outline on the left, the shadow lines just inside it at
    // the bottom and on the right.
    EXPECT_EQ(dc.GetPixel(3, 8), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dc.GetPixel(8, 13), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(dc.GetPixel(13, 8), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(255, 0, 0)) << "the inside stays";
}

// A page whose update handler follows a flag of its own.
class UpdatingPage : public CBarPageDlg {
public:
    UpdatingPage()
    {
        // The handler reads allowed each time it runs, so changing the flag shows at the next idle
        // update.
        MapUpdate(1300, [this](CCmdUI* ui) {
            ui->Enable(allowed);
            ui->SetCheck(allowed ? 1 : 0);
        });
    }
    bool allowed = true;
};

TEST(BarPage, IdleUpdatesSetItsControlsFromItsHandlers)
{
    UpdatingPage page;
    // Declared after the page, so both buttons are destroyed before the window they are created
    // in.
    CCustomButton mapped, other;
    mapped.Create(QStringLiteral("a"), BS_CHECKBOX, CRect(0, 0, 20, 20), &page, 1300);
    other.Create(QStringLiteral("b"), BS_CHECKBOX, CRect(20, 0, 40, 20), &page, 1301);
    // The buttons start out enabled, so the flag is tried as false first; otherwise an update that
    // did nothing would pass.
    page.allowed = false;
    page.OnIdleUpdate();
    EXPECT_FALSE(mapped.isEnabled());
    EXPECT_TRUE(other.isEnabled()) << "a control without a handler is left alone";
    page.allowed = true;
    page.OnIdleUpdate();
    EXPECT_TRUE(mapped.isEnabled());
    EXPECT_EQ(mapped.GetCheck(), 1);
}

} // namespace
