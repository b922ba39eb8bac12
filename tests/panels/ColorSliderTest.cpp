/*
 * Checks how the channel slider maps pixels to values from 0 to 255 and back, and that mouse
 * clicks reach its owner as UM_CHANNEL_SLIDER messages carrying the channel and the value.
 */
#include "panels/CColorSlider.h"
#include "platform/UserMessages.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class Page : public CMessageTarget {
public:
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == UM_CHANNEL_SLIDER)
            moves.push_back({int(wParam), int(lParam)});
        return 0;
    }
    std::vector<std::pair<int, int>> moves;
};

TEST(ColorSlider, ReportsTheValueUnderThePointerClampedToTheTrack)
{
    // Declared before the slider, its child, so that the slider is destroyed first and the window
    // does not delete an object on the stack.
    QWidget window;
    window.resize(200, 40);
    Page page;
    CColorSlider slider(&window);
    slider.Create(CRect(53, 5, 161, 20), &page, CColorSlider::Green, RGB(10, 20, 30));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(slider.ThumbX(), 5 + (97 * 20) / 255);
    const int right = slider.width();
    // The track runs from 5 to 102 on the 108 pixel width: x 50 gives 45 * 255 / 97 = 118, and
    // points beyond the ends give 0 and 255.
    for (int x : {0, 5, 50, right - 6, right - 1})
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(x, 8));
    EXPECT_EQ(page.moves, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {1, 118}, {1, 255}, {1, 255}}));
    EXPECT_EQ(slider.GetValue(CColorSlider::Green), 255);
    EXPECT_EQ(slider.ThumbX(), right - 6);
}

TEST(ColorSlider, TheGreySliderRunsFromWhiteToBlack)
{
    CColorSlider slider;
    slider.resize(108, 15);
    slider.SetChannel(CColorSlider::Grey);
    slider.SetGrey(RGB(255, 255, 255));
    EXPECT_EQ(slider.ThumbX(), 5);
    slider.SetGrey(RGB(0, 0, 0));
    EXPECT_EQ(slider.ThumbX(), 5 + 97);
    slider.SetRed(200);
    EXPECT_EQ(slider.ThumbX(), 5 + 97);
}

} // namespace
