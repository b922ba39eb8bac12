/*
 * Drives the gradient strip with synthetic mouse events and checks its stops, its selection and
 * the messages it sends. The fixture shows a window, hands the strip a track rectangle and an
 * owner, and the owner keeps the ids of the messages it receives. Clicks and drags are given as y
 * positions in the strip, so a test turns percentages into pixels and reads the result back from
 * the strip. The last test covers the grey markers of the opacity strip.
 */
#include "panels/CAlphaButton.h"
#include "panels/CColorButton.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

class Owner : public CMessageTarget {
public:
    LRESULT OnUserMessage(UINT msg, WPARAM, LPARAM) override
    {
        messages.push_back(msg);
        return 0;
    }
    std::vector<UINT> messages;
};

// A 26 x 220 strip whose track starts 10 pixels down and is 200 long, so a
// stop at q percent sits at y = 10 + 2q.
class GradientStopStripTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(100, 260);
        strip.setGeometry(0, 0, 26, 220);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // SetTrackRect is given screen coordinates, so the window has to be on screen before the
        // position is mapped.
        const QPoint top = strip.mapToGlobal(QPoint(0, 10));
        const RECT track = {top.x(), top.y(), top.x() + 10, top.y() + 200};
        strip.SetTrackRect(&track);
        strip.SetOwner(&owner);
    }
    void Click(int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&strip, button, {}, QPoint(10, y));
        QTest::mouseRelease(&strip, button, {}, QPoint(10, y));
    }
    void Drag(int from, int to)
    {
        QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(10, from));
        QTest::mouseMove(&strip, QPoint(10, to));
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(10, to));
    }
    std::vector<int> Positions() const
    {
        std::vector<int> positions;
        for (const GradientStop& stop : strip.GetStops())
            positions.push_back(stop.position);
        return positions;
    }

    QWidget window;
    CColorButton strip{&window};
    Owner owner;
};

TEST_F(GradientStopStripTest, ClicksSelectNearAMarkerAndAddElsewhere)
{
    // y 205 is 97.5 percent, near enough to the marker at 210 to select it rather than add a stop.
    Click(210 - 5);
    EXPECT_EQ(strip.GetSelected(), 1);
    // (111 - 10) / 2 is 50.5, which becomes 51; index 1 now names the new stop instead of the end
    // one.
    Click(111);
    EXPECT_EQ(Positions(), (std::vector<int>{0, 51, 100}));
    EXPECT_EQ(strip.GetSelected(), 1);
    EXPECT_EQ(strip.GetStopColor(), RGB(255, 255, 255));
    EXPECT_EQ(owner.messages.front(), UM_COLOR_STOP_SELECTED);
    // Beyond the track's ends nothing is added.
    Click(1);
    EXPECT_EQ(strip.GetStops().size(), 3u);
}

TEST_F(GradientStopStripTest, EndStopsNeitherMoveNorGo)
{
    Drag(10, 60);
    EXPECT_EQ(strip.GetSelected(), 0);
    Click(210, Qt::RightButton);
    EXPECT_EQ(Positions(), (std::vector<int>{0, 100}));
}

TEST_F(GradientStopStripTest, InnerStopsClampAndTheSelectionFollowsThemPastANeighbour)
{
    Click(70);   // 30 %
    Click(150);  // 70 %
    strip.SetStopColor(RGB(1, 2, 3));
    // 500 would be 245 percent; an inner stop halts at 97, and at 3 on the other side, short of
    // the end stops.
    Drag(150, 500);
    EXPECT_EQ(Positions(), (std::vector<int>{0, 30, 97, 100}));
    Drag(204, 30);  // the 97 % stop up past the 30 % one
    EXPECT_EQ(Positions(), (std::vector<int>{0, 10, 30, 100}));
    EXPECT_EQ(strip.GetSelected(), 1);
    EXPECT_EQ(strip.GetStopColor(), RGB(1, 2, 3));
    Drag(30, -100);
    EXPECT_EQ(Positions()[1], 3);
    EXPECT_EQ(owner.messages.back(), UM_COLOR_STOP_SELECTED);
    Click(16, Qt::RightButton);
    EXPECT_EQ(Positions(), (std::vector<int>{0, 30, 100}));
}

TEST_F(GradientStopStripTest, AFullStripSelectsTheFirstStopWithoutTelling)
{
    std::vector<GradientStop> stops(16);
    for (int i = 0; i < 16; ++i)
        stops[size_t(i)] = {DWORD(i), i * 6};
    ASSERT_TRUE(strip.SetStops(stops));
    stops.push_back({0, 100});
    EXPECT_FALSE(strip.SetStops(stops));
    EXPECT_EQ(strip.GetStops().size(), 16u);
    Click(46);
    EXPECT_EQ(strip.GetSelected(), 3);
    owner.messages.clear();
    // 205 is far from the last marker at 90 percent (y 190), so a press there would add a stop if
    // there were room. Press and release are split to look at the state in between.
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(10, 205));
    EXPECT_EQ(strip.GetSelected(), 0);
    EXPECT_TRUE(owner.messages.empty());
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(10, 205));
}

TEST(AlphaButton, OpacityMarkersAreGrey)
{
    // The scale runs backwards, from white at 0 to black at 100; 50 gives 127.5, expected as 128.
    EXPECT_EQ(CAlphaButton::MarkerColor(50), RGB(128, 128, 128));
    EXPECT_EQ(CAlphaButton::MarkerColor(100), RGB(0, 0, 0));
    EXPECT_EQ(CAlphaButton::MarkerColor(0), RGB(255, 255, 255));
    CAlphaButton strip;
    EXPECT_EQ(strip.GetStops()[1], (GradientStop{100, 100}));
}

} // namespace
