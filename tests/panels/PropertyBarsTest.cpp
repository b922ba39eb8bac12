/*
 * Checks the floating property bars: where they first appear, how one snaps below another and
 * follows it, and how places and links survive a restart. CPropertyBars belongs to the main window
 * once installed, and the tests reach each bar and its floating frame through a link code. Moving
 * a frame with SetWindowPos acts as dropping it there, which makes or breaks links. A further test
 * installs recording bars to see which bar the main window's calls reach.
 */
#include "app/CMainFrame.h"
#include "panels/CCustomMiniDockFrameWnd.h"
#include "panels/CPropertyBar.h"
#include "panels/CPropertyBars.h"
#include "platform/ProfileSandbox.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class PropertyBarsTest : public testing::Test {
protected:
    void SetUp() override { Start(); }
    // Kept apart from SetUp so that a test can start the program a second time on the same
    // profile. The panels must be installed before RestoreBarState, which has bars to place only
    // then.
    void Start()
    {
        frame = std::make_unique<CMainFrame>(nullptr);
        frame->resize(900, 600);
        frame->show();
        auto owned = std::make_unique<CPropertyBars>(frame.get());
        // Taken before the move: the main window owns the bars from InstallPanels on, and this
        // pointer is good until the window is destroyed.
        bars = owned.get();
        frame->InstallPanels(std::move(owned));
        frame->RestoreBarState();
    }
    CCustomMiniDockFrameWnd* FrameOf(int code) const { return bars->GetBarByCode(code)->GetFloatingFrame(); }
    CPoint Corner(int code) const { return FrameOf(code)->GetWindowRect().TopLeft(); }

    // Declared first, so the profile outlives the main window and is shared by every Start within
    // one test.
    ProfileSandbox profile;
    std::unique_ptr<CMainFrame> frame;
    CPropertyBars* bars = nullptr;
};

// A navigator bar and a brush bar that note what the main window asks of them.
class AskedBar : public CPropertyBar {
public:
    using CPropertyBar::CPropertyBar;
    void ShowToolOptions(int tool) override { asked << QStringLiteral("options %1").arg(tool); }
    void SetHardEdged(BOOL on) override { asked << QStringLiteral("hard %1").arg(on); }
    void SelectBrush(int index) override { asked << QStringLiteral("brush %1").arg(index); }
    QStringList asked;
};

TEST(PropertyBarsServices, TheMainWindowsCallsReachTheBarsThatHoldThePages)
{
    ProfileSandbox profile;
    CMainFrame frame(nullptr);
    std::vector<AskedBar*> made;
    // The factory returns nullptr for the other places, so just two bars are made. Their raw
    // pointers stay usable while the main window lives, because it owns them.
    auto owned = std::make_unique<CPropertyBars>(&frame, [&made](const PropertyBarPlace& place) -> std::unique_ptr<CPropertyBar> {
        if (place.id != IDB_NAVIGATOR_BAR && place.id != IDB_BRUSH_BAR)
            return nullptr;
        auto bar = std::make_unique<AskedBar>(place);
        made.push_back(bar.get());
        return bar;
    });
    frame.InstallPanels(std::move(owned));
    ASSERT_EQ(made.size(), 2u);
    // Choosing the pencil leads to two calls, one for each bar. Comparing the whole lists also
    // proves that neither bar hears the call meant for the other.
    frame.SetCurrentTool(kToolPencil);
    EXPECT_EQ(made[0]->asked, QStringList{QStringLiteral("options 3")}) << "the navigator bar holds the option page";
    EXPECT_EQ(made[1]->asked, QStringList{QStringLiteral("hard 1")});
}

TEST_F(PropertyBarsTest, TheBarsFloatShownAtTheScreensRightEdge)
{
    ASSERT_TRUE(bars->HaveTabbedBars());
    const int right = QGuiApplication::primaryScreen()->geometry().width() - 5;
    // The link codes follow one another without a gap, so counting up from the first visits each
    // floating bar.
    for (int code = kFirstLinkCode; code < kFirstLinkCode + kLinkCodeCount; ++code) {
        CCustomMiniDockFrameWnd* barFrame = FrameOf(code);
        ASSERT_NE(barFrame, nullptr);
        EXPECT_TRUE(barFrame->isVisible());
        EXPECT_EQ(barFrame->GetWindowRect().right, right) << code;
        // The lookup accepts the floating frame as well as the bar inside it.
        EXPECT_EQ(bars->BarCodeOfFrame(barFrame), code);
        EXPECT_EQ(bars->BarCodeOfFrame(bars->GetBarByCode(code)), code);
    }
    EXPECT_EQ(Corner(kLinkNavigatorOptions).y, 77);
    EXPECT_TRUE(bars->GetBar(IDB_MAIN_TOOL_BAR)->isVisible());
    EXPECT_FALSE(bars->GetBar(IDB_MAIN_TOOL_BAR)->BoxesShown());
}

TEST_F(PropertyBarsTest, ABarDroppedBelowAnotherHangsThereAndFollowsIt)
{
    CCustomMiniDockFrameWnd* colours = FrameOf(kLinkColorsPalettes);
    CCustomMiniDockFrameWnd* layers = FrameOf(kLinkLayersChannels);
    // The two zeros are the size, which SWP_NOSIZE makes the call ignore.
    colours->SetWindowPos(100, 100, 0, 0, SWP_NOSIZE);
    const CRect above = colours->GetWindowRect();
    // Dropped 30 pixels to the right and 8 below, near enough to snap: the bar moves to the left
    // edge and closes the gap.
    layers->SetWindowPos(above.left + 30, above.bottom + 8, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(Corner(kLinkLayersChannels), CPoint(above.left, above.bottom)) << "snapped flush below";
    // A link is stored at both ends, so the upper bar names its child and the lower one its
    // parent.
    EXPECT_EQ(bars->GetBarByCode(kLinkColorsPalettes)->GetChildLink(), kLinkLayersChannels);
    EXPECT_EQ(bars->GetBarByCode(kLinkLayersChannels)->GetParentLink(), kLinkColorsPalettes);

    colours->SetWindowPos(200, 150, 0, 0, SWP_NOSIZE);
    const CRect moved = colours->GetWindowRect();
    EXPECT_EQ(Corner(kLinkLayersChannels), CPoint(moved.left, moved.bottom)) << "the child follows";

    // Too far away to snap, so the bar stays exactly where it was put and the link is dissolved.
    layers->SetWindowPos(500, 400, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(bars->GetBarByCode(kLinkColorsPalettes)->GetChildLink(), kLinkNone) << "dragged away, it lets go";
    EXPECT_EQ(Corner(kLinkLayersChannels), CPoint(500, 400));
}

TEST_F(PropertyBarsTest, TheCloseBoxHidesTheBarAndTakesItOutOfItsChain)
{
    CCustomMiniDockFrameWnd* colours = FrameOf(kLinkColorsPalettes);
    colours->SetWindowPos(100, 100, 0, 0, SWP_NOSIZE);
    // Placed flush below from the start; the assertion that follows makes sure a link exists
    // before the close box breaks it.
    FrameOf(kLinkLayersChannels)->SetWindowPos(100, colours->GetWindowRect().bottom, 0, 0, SWP_NOSIZE);
    ASSERT_EQ(bars->GetBarByCode(kLinkLayersChannels)->GetParentLink(), kLinkColorsPalettes);
    CPropertyBar* bar = bars->GetBarByCode(kLinkColorsPalettes);
    // The close box is drawn by the bar itself, so the click goes to the bar, 3 pixels inside the
    // box's corner.
    const QPoint box(bar->GetCloseBox().at.x + 3, bar->GetCloseBox().at.y + 3);
    QTest::mouseClick(bar, Qt::LeftButton, {}, box);
    EXPECT_FALSE(colours->isVisible());
    // Hiding the upper bar clears both ends, so the lower one does not go on following a hidden
    // parent.
    EXPECT_EQ(bars->GetBarByCode(kLinkLayersChannels)->GetParentLink(), kLinkNone);
    EXPECT_EQ(bar->GetChildLink(), kLinkNone);
}

TEST_F(PropertyBarsTest, ClosingSavesPlacesAndLinksThatTheNextStartRestores)
{
    CCustomMiniDockFrameWnd* colours = FrameOf(kLinkColorsPalettes);
    colours->SetWindowPos(120, 90, 0, 0, SWP_NOSIZE);
    // Dropped 5 pixels to the right and 3 below, so the bar snaps. Its final corner is therefore
    // read back for the later comparison.
    FrameOf(kLinkBrush)->SetWindowPos(125, colours->GetWindowRect().bottom + 3, 0, 0, SWP_NOSIZE);
    const CPoint brush = Corner(kLinkBrush);
    // Closing writes places and links to the profile. The values for the lost bar are written
    // afterwards, since the closing would otherwise replace them.
    ASSERT_TRUE(frame->close());
    // A place saved off every screen.
    WriteProfileInt(QStringLiteral("ToolBarState\\NIOPropertyBar\\"), QStringLiteral("XPos"), 30000);
    WriteProfileInt(QStringLiteral("ToolBarState\\NIOPropertyBar\\"), QStringLiteral("YPos"), -900);
    // Removes the first main window before the second is made; bars points to nothing valid until
    // Start sets it again.
    frame.reset();

    Start();
    EXPECT_EQ(Corner(kLinkColorsPalettes), CPoint(120, 90));
    EXPECT_EQ(Corner(kLinkBrush), brush);
    EXPECT_EQ(bars->GetBarByCode(kLinkBrush)->GetParentLink(), kLinkColorsPalettes);
    EXPECT_EQ(bars->GetBarByCode(kLinkColorsPalettes)->GetChildLink(), kLinkBrush);
    // A saved place of (30000, -900) is beyond the right and top edges, so the bar is brought back
    // to touch both.
    const CRect screen = FrameOf(kLinkNavigatorOptions)->GetScreenRect();
    const CRect lost = FrameOf(kLinkNavigatorOptions)->GetWindowRect();
    EXPECT_EQ(lost.right, screen.right);
    EXPECT_EQ(lost.top, screen.top);
}

} // namespace
