/*
 * Exercises the snapping of floating bars on plain rectangles, without real windows. A bar names
 * the bar above it in parentLink and the one below it in childLink, and both ends of a link have
 * to agree. FindSnapTarget only looks for a bar to hang from, SnapBar sets the links and returns
 * the moves for the bar and its chain, and Unlink clears both sides. Tests that need a chain write
 * its links by hand first.
 */
#include "app/MagneticBars.h"

#include <gtest/gtest.h>

namespace {

constexpr int CP = kLinkColorsPalettes;
constexpr int LM = kLinkLayersChannels;
constexpr int NIO = kLinkNavigatorOptions;
constexpr int BF = kLinkBrush;

// A visible bar whose window is the rectangle and whose floating frame has a
// 3-pixel border around it.
void Place(MagneticBars& bars, int code, CRect window)
{
    MagneticBar& bar = bars.Bar(code);
    bar.visible = true;
    bar.window = window;
    bar.frame = CRect(window.left - 3, window.top - 3, window.right + 3, window.bottom + 3);
}

struct SnapCase {
    const char* name;
    CRect moving;
    bool snaps;
};

class SnapTable : public testing::TestWithParam<SnapCase> {};

// The colours bar sits at (100, 100)-(300, 200).
TEST_P(SnapTable, SnapsBelowANearBottomEdge)
{
    MagneticBars bars;
    Place(bars, CP, CRect(100, 100, 300, 200));
    // The top of the moving window is measured against the target's bottom at 200, so 190 to 210
    // snaps while 189 and 211 do not.
    Place(bars, LM, GetParam().moving);
    EXPECT_EQ(bars.FindSnapTarget(LM), GetParam().snaps ? CP : kLinkNone);
}

// The last four rows stay 5 pixels below the target and vary only the horizontal overlap. Touching
// at x = 100 is enough, but starting at 301, one past the right edge, is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapTable,
    testing::Values(SnapCase{"TenBelow", CRect(150, 210, 350, 300), true},
                    SnapCase{"ElevenBelow", CRect(150, 211, 350, 300), false},
                    SnapCase{"TenAbove", CRect(150, 190, 350, 300), true},
                    SnapCase{"ElevenAbove", CRect(150, 189, 350, 300), false},
                    SnapCase{"OverlapByRightEdge", CRect(0, 205, 100, 300), true},
                    SnapCase{"Spanning", CRect(50, 205, 400, 300), true},
                    SnapCase{"Inside", CRect(150, 205, 250, 300), true},
                    SnapCase{"BesideWithoutOverlap", CRect(301, 205, 400, 300), false}),
    [](const testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

TEST(MagneticBars, SnappingHangsTheBarBelowItsTarget)
{
    MagneticBars bars;
    Place(bars, CP, CRect(100, 100, 300, 200));
    Place(bars, LM, CRect(140, 207, 340, 300));
    const auto moves = bars.SnapBar(LM);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].code, LM);
    EXPECT_EQ(moves[0].topLeft, CPoint(99, 201));
    EXPECT_EQ(bars.Bar(CP).childLink, LM);
    EXPECT_EQ(bars.Bar(LM).parentLink, CP);
    // Its window moved with its frame.
    EXPECT_EQ(bars.Bar(LM).window, CRect(102, 204, 302, 297));
}

TEST(MagneticBars, HiddenBarsAreNoTarget)
{
    MagneticBars bars;
    // The bottom edge at 0 is only 5 pixels above LM's top, so the visible flag is what rules CP
    // out.
    Place(bars, CP, CRect(0, -10, 0, 0));
    bars.Bar(CP).visible = false;
    Place(bars, LM, CRect(0, 5, 200, 100));
    EXPECT_EQ(bars.FindSnapTarget(LM), kLinkNone);
}

TEST(MagneticBars, DroppingABarBelowItsOwnChainLinksNothing)
{
    // CP > LM > NIO hang one below the other; CP is dropped under NIO.
    MagneticBars bars;
    Place(bars, LM, CRect(100, 300, 300, 400));
    Place(bars, NIO, CRect(100, 500, 300, 600));
    // The top at 605 is within reach of NIO's bottom at 600. Only the chain check prevents a link
    // that would close a ring.
    Place(bars, CP, CRect(100, 605, 300, 700));
    bars.Bar(CP).childLink = LM;
    bars.Bar(LM).parentLink = CP;
    bars.Bar(LM).childLink = NIO;
    bars.Bar(NIO).parentLink = LM;
    EXPECT_TRUE(bars.IsLinkedBelow(CP, NIO));
    EXPECT_EQ(bars.FindSnapTarget(CP), kLinkNone);

    bars.SnapBar(CP);
    EXPECT_EQ(bars.Bar(CP).parentLink, kLinkNone);
    EXPECT_EQ(bars.Bar(NIO).childLink, kLinkNone);
}

TEST(MagneticBars, TheChainBelowFollowsAndTheTargetsOldChildIsReleased)
{
    MagneticBars bars;
    Place(bars, CP, CRect(0, 0, 200, 100));
    Place(bars, BF, CRect(0, 104, 200, 150));  // hangs below CP
    bars.Bar(CP).childLink = BF;
    bars.Bar(BF).parentLink = CP;
    Place(bars, LM, CRect(20, 95, 220, 200));  // LM dropped under CP, with NIO below it
    Place(bars, NIO, CRect(20, 300, 220, 400));
    bars.Bar(LM).childLink = NIO;
    bars.Bar(NIO).parentLink = LM;

    // LM's window ends at (2, 104, 202, 209), so NIO's frame goes to (1, 210). The parent has to
    // be placed first, because its child's place is taken from its new window.
    const auto moves = bars.SnapBar(LM);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].code, LM);
    EXPECT_EQ(moves[1].code, NIO);
    EXPECT_EQ(moves[1].topLeft, CPoint(bars.Bar(LM).window.left - 1, bars.Bar(LM).window.bottom + 1));
    EXPECT_EQ(bars.Bar(CP).childLink, LM);
    EXPECT_EQ(bars.Bar(BF).parentLink, kLinkNone);
    EXPECT_EQ(bars.Bar(NIO).parentLink, LM);
}

TEST(MagneticBars, DamagedLinksDoNotLoop)
{
    MagneticBars bars;
    Place(bars, CP, CRect(0, 0, 100, 100));
    Place(bars, LM, CRect(0, 400, 100, 500));
    bars.Bar(CP).childLink = LM;
    bars.Bar(LM).parentLink = CP;
    bars.Bar(LM).childLink = CP;  // a cycle read from a damaged profile
    bars.Bar(CP).parentLink = LM;
    // NIO is not in the ring, so a walk along childLink that stopped only at NIO or kLinkNone
    // would never end.
    EXPECT_FALSE(bars.IsLinkedBelow(CP, NIO));
    EXPECT_LE(bars.SnapBar(CP).size(), size_t(kLinkCodeCount));
}

TEST(MagneticBars, UnlinkReleasesBothNeighbours)
{
    MagneticBars bars;
    bars.Bar(CP).childLink = LM;
    bars.Bar(LM).parentLink = CP;
    bars.Bar(LM).childLink = NIO;
    bars.Bar(NIO).parentLink = LM;
    // The bar leaves the middle of a chain, and CP and NIO are not joined to each other in its
    // place.
    bars.Unlink(LM);
    EXPECT_EQ(bars.Bar(CP).childLink, kLinkNone);
    EXPECT_EQ(bars.Bar(NIO).parentLink, kLinkNone);
    EXPECT_EQ(bars.Bar(LM).parentLink, kLinkNone);
    EXPECT_EQ(bars.Bar(LM).childLink, kLinkNone);
}

} // namespace
