/*
 * Checks the way a window's place takes to a saved text record and back: PlacementToSave and
 * FormatWindowPlacement write it, ParseWindowPlacement and PlaceWindow restore it. The record
 * holds the show command, then top, left, bottom and right, counted from the corner of the work
 * area, while the window itself is in screen pixels. Much of the table is about records that would
 * put the window out of reach or overflow int.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const QRect kWorkArea(0, 24, 1280, 776);  // a panel across the top
const QSize kScreen(1280, 800);
const QSize kIcon(32, 32);

// In stored the vertical value comes first: "1,10,20,410,620" is top 10, left 20, bottom 410,
// right 620. With the work area at (0, 24) that gives x 20, y 34, width 600 and height 400.
struct PlacementCase {
    const char* name;
    const char* stored;
    int showCmd;
    QRect normal;
};

class WindowPlacementTable : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTable, PlacesTheWindow)
{
    const PlacementCase& c = GetParam();
    const auto saved = ParseWindowPlacement(QString::fromLatin1(c.stored));
    ASSERT_TRUE(saved);
    const PlacedWindow placed = PlaceWindow(*saved, kWorkArea, kScreen, kIcon);
    EXPECT_EQ(placed.showCmd, c.showCmd);
    EXPECT_EQ(placed.normal, c.normal);
}

// A corner too far out is pulled back to the screen size less one icon: 1280 - 32 = 1248 across,
// 800 - 32 = 768 down.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacementTable,
    testing::Values(
        // 960 x 692 at (220, 220) from the work area's corner, maximised.
        PlacementCase{"NoSavedValue", "", SW_SHOWMAXIMIZED, QRect(220, 244, 960, 692)},
        PlacementCase{"MinimisedComesBackMaximised", "2,10,20,410,620", SW_SHOWMAXIMIZED, QRect(20, 34, 600, 400)},
        PlacementCase{"NormalStaysNormal", "1,10,20,410,620", SW_SHOWNORMAL, QRect(20, 34, 600, 400)},
        PlacementCase{"LeftBeyondTheScreenIsPulledBack", "1,0,1900,300,2300", SW_SHOWNORMAL, QRect(1248, 24, 400, 300)},
        PlacementCase{"TopBeyondTheScreenIsPulledBack", "1,900,0,1200,400", SW_SHOWNORMAL, QRect(0, 768, 400, 300)},
        PlacementCase{"NegativeCornerStaysInTheWorkArea", "1,-500,-300,-100,100", SW_SHOWNORMAL, QRect(0, 24, 400, 400)},
        PlacementCase{"BlanksAndSignsAsScanfReadsThem", " 1, +5,-0, 105,200", SW_SHOWNORMAL, QRect(0, 29, 200, 100)},
        // Sums that leave int are clamped, not wrapped into a window off the screen or of no size.
        PlacementCase{"CornerSumsBeyondIntAreClamped", "1,2147483600,2147483600,-2147483600,2147483647", SW_SHOWNORMAL,
                      QRect(1248, 768, 47, 1)},
        PlacementCase{"SidesBeyondIntAreClamped", "1,-2147483648,-2147483648,2147483647,2147483647", SW_SHOWNORMAL,
                      QRect(0, 24, 2147483647, 2147483647 - 24)}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// A trailing comma, a first field that is no number and a wrong separator each leave fewer than
// five readable numbers.
TEST(WindowPlacement, FewerThanFiveNumbersAreIgnored)
{
    for (const char* text : {"1,2,3,4", "1,2,3,4,", "a,1,2,3,4", "1;2;3;4;5"}) {
        EXPECT_FALSE(ParseWindowPlacement(QString::fromLatin1(text))) << text;
    }
}

TEST(WindowPlacement, RecordOfAFarWindowIsClamped)
{
    const QRect far(2147483000, 0, 600, 10);
    // Counted from a work area at -2000, the left side would be 2147483000 + 2000, which is more
    // than int holds.
    const SavedPlacement saved = PlacementToSave(SW_SHOWNORMAL, far, QRect(-2000, 0, 100, 100));
    EXPECT_EQ(saved.left, 2147483647);
    EXPECT_EQ(saved.right, 2147483647);
}

TEST(WindowPlacement, SavedRecordReadsBackToTheSameWindow)
{
    const QRect normal(300, 150, 700, 500);
    const QString text = FormatWindowPlacement(PlacementToSave(SW_SHOWNORMAL, normal, kWorkArea));
    // Top is 150 - 24 = 126 and bottom 126 + 500 = 626; right is 300 + 700 = 1000, one more than
    // QRect::right() would give.
    EXPECT_EQ(text, QStringLiteral("1,126,300,626,1000"));
    const auto saved = ParseWindowPlacement(text);
    ASSERT_TRUE(saved);
    EXPECT_EQ(PlaceWindow(*saved, kWorkArea, kScreen, kIcon).normal, normal);
}

} // namespace
