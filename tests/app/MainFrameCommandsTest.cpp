/*
 * Sends menu commands through the application's router and checks them against fake bars and
 * documents. Update asks what a command's item would show now, Execute runs it, and FakePanels
 * logs the calls that result as strings. Both answers depend on which bars are visible, which page
 * is in front and what the active document has pending, so each test sets that state first. The
 * status panes are checked apart from this, first as text formatted from plain values and then
 * once through the frame.
 */
#include "MainFrameFixture.h"

#include "app/CCustomStatusBar.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/StatusPaneTexts.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

constexpr UINT kNavigatorItem = 32853;
constexpr UINT kOptionsItem = 32855;
constexpr UINT kMainToolBarItem = 32830;

class MainFrameCommandsTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // frame is null until the base has started the application, so the base has to run first.
        MainFrameFixture::SetUp();
        frame->SetPanels(&panels);
    }
};

TEST_F(MainFrameCommandsTest, APageCommandSelectsItsPageThenHidesItsBar)
{
    panels.visibleBars = {IDB_NAVIGATOR_BAR};
    panels.activePages[IDB_NAVIGATOR_BAR] = 1;  // the options page shows
    // Both commands belong to one bar, and each text names what the command would do next. With
    // page 1 in front, the item for page 0 offers to show it and the item for page 1 offers to
    // hide it.
    EXPECT_EQ(Update(kNavigatorItem).text, QStringLiteral("ﾅﾋﾞｹﾞｰｼｮﾝﾊﾞｰ表示"));
    EXPECT_EQ(Update(kOptionsItem).text, QStringLiteral("ｵﾌﾟｼｮﾝﾊﾞｰ非表示"));

    app.GetRouter().Execute(kNavigatorItem);
    EXPECT_EQ(panels.Count(QStringLiteral("SelectPage(32907,0)")), 1);
    EXPECT_TRUE(panels.IsBarVisible(IDB_NAVIGATOR_BAR));
    EXPECT_EQ(Update(kNavigatorItem).text, QStringLiteral("ﾅﾋﾞｹﾞｰｼｮﾝﾊﾞｰ非表示"));

    // Its page showing, the command hides the bar and drops its links.
    panels.bars.Bar(kLinkNavigatorOptions).childLink = kLinkLayersChannels;
    panels.bars.Bar(kLinkLayersChannels).parentLink = kLinkNavigatorOptions;
    app.GetRouter().Execute(kNavigatorItem);
    // HideBar is logged with the link code 236, while SelectPage above is logged with the bar id
    // 32907.
    EXPECT_EQ(panels.Count(QStringLiteral("HideBar(236)")), 1);
    EXPECT_EQ(panels.bars.Bar(kLinkNavigatorOptions).childLink, kLinkNone);
    EXPECT_EQ(panels.bars.Bar(kLinkLayersChannels).parentLink, kLinkNone);

    // A hidden bar is shown on the page asked for.
    panels.visibleBars.clear();
    app.GetRouter().Execute(32860);
    EXPECT_EQ(panels.Count(QStringLiteral("ShowBar(32906,1)")), 1);
    EXPECT_EQ(panels.Count(QStringLiteral("SelectPage(32906,1)")), 1);
}

TEST_F(MainFrameCommandsTest, TheMainToolBarItemToggles)
{
    panels.visibleBars = {IDB_MAIN_TOOL_BAR};
    EXPECT_EQ(Update(kMainToolBarItem).text, QStringLiteral("主要ﾂｰﾙﾊﾞｰ非表示"));
    app.GetRouter().Execute(kMainToolBarItem);
    EXPECT_FALSE(panels.IsBarVisible(IDB_MAIN_TOOL_BAR));
    EXPECT_EQ(Update(kMainToolBarItem).text, QStringLiteral("主要ﾂｰﾙﾊﾞｰ表示"));
    app.GetRouter().Execute(kMainToolBarItem);
    EXPECT_TRUE(panels.IsBarVisible(IDB_MAIN_TOOL_BAR));
}

TEST_F(MainFrameCommandsTest, EnablingFollowsWhatTheCommandsCanActOn)
{
    for (UINT id : {kMainToolBarItem, kNavigatorItem, 32860u}) {
        EXPECT_TRUE(Update(id).enabled) << id;
    }
    EXPECT_FALSE(Update(ID_WINDOW_CASCADE).enabled) << "no window to arrange";
    EXPECT_FALSE(Update(ID_EDIT_UNDO).enabled) << "no history without a document window";
    EXPECT_FALSE(Update(ID_EDIT_REDO).enabled);

    FakeDocumentWindow* window = OpenWindow();
    EXPECT_TRUE(Update(ID_WINDOW_TILE_HORZ).enabled);
    EXPECT_FALSE(Update(ID_EDIT_UNDO).enabled) << "the window has no history";
    window->cropPending = true;
    for (UINT id : {kMainToolBarItem, kNavigatorItem, 32860u}) {
        EXPECT_FALSE(Update(id).enabled) << id << " in crop mode";
    }
    window->cropPending = false;
    // The crop flag is cleared first, so only the pending resize can disable the command here.
    window->resizePending = true;
    EXPECT_FALSE(Update(kOptionsItem).enabled);

    frame->SetPanels(nullptr);
    // With the resize gone too, the missing panels are the one reason left. A null pointer has to
    // disable the command, not be followed.
    window->resizePending = false;
    EXPECT_FALSE(Update(kNavigatorItem).enabled) << "no bars to show";
}

// One readout and the five texts expected from it: layer origin, layer size, position, colour and
// opacity. The layer flag only chooses between a fixed rectangle and a null pointer.
struct PaneCase {
    const char* name;
    bool layer;
    int x, y;
    COLORREF colour;
    int alpha;
    BOOL valid;
    const char* panes[5];
};

class StatusPanes : public testing::TestWithParam<PaneCase> {};

TEST_P(StatusPanes, Texts)
{
    const PaneCase& c = GetParam();
    // The right and bottom edges are exclusive, so this layer is 100 wide and 50 high at (12, 34).
    const CRect layer(12, 34, 112, 84);
    const std::array<QString, 5> texts = FormatStatusPanes(c.layer ? &layer : nullptr, c.x, c.y, c.colour, c.alpha, c.valid);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], QString::fromUtf8(c.panes[i])) << "pane " << i + 1;
    }
}

// An alpha of 128 gives 128 * 100 / 255 = 50.2, shown as 50%. One negative coordinate blanks the
// whole position, as -1, 5 shows, and a false valid blanks all five texts whatever the other
// values are.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusPanes,
    testing::Values(
        PaneCase{"HalfOpaque", true, 3, 4, RGB(1, 20, 255), 128, TRUE,
                 {"  12,   34", " 100 X   50", "   3,    4", "  1,  20, 255", " 50%"}},
        PaneCase{"Opaque", true, 0, 0, 0, 255, TRUE, {"  12,   34", " 100 X   50", "   0,    0", "  0,   0,   0", "100%"}},
        PaneCase{"OffTheImageNoLayer", false, -1, 5, RGB(9, 9, 9), -1, TRUE,
                 {"---, ---", "--- X ---", "---, ---", "  9,   9,   9", "---"}},
        PaneCase{"NoReadout", true, 3, 4, 0, 255, FALSE, {"---, ---", "--- X ---", "---, ---", "---, ---,  ---", "---"}}),
    [](const testing::TestParamInfo<PaneCase>& info) { return std::string(info.param.name); });

TEST_F(MainFrameCommandsTest, TheReadoutReachesTheStatusBar)
{
    frame->UpdateStatusBar(nullptr, 7, 8, RGB(255, 0, 0), 255, TRUE);
    // Pane 0 is left for the message, so the five formatted texts land in panes 1 to 5. The null
    // layer gives dashes in pane 1 although the readout is valid.
    CCustomStatusBar* bar = frame->GetStatusBar();
    EXPECT_EQ(bar->GetPaneText(1), QStringLiteral("---, ---"));
    EXPECT_EQ(bar->GetPaneText(3), QStringLiteral("   7,    8"));
    EXPECT_EQ(bar->GetPaneText(4), QStringLiteral("255,   0,   0"));
    EXPECT_EQ(bar->GetPaneText(5), QStringLiteral("100%"));
}

} // namespace
