/*
 * Checks two popups: the thumbnail shown while the mouse rests on a row of a layer list, and the
 * slider that opens from the arrow of a percent field. The thumbnail tests pass screen positions
 * to TrackMessage and call OnTimer themselves, so they don't depend on real waiting. FakeList
 * supplies the rows, the document and the dragging state. The slider tests send keys and mouse
 * events to the button and read what it reports from a Recorder that acts as its page.
 */
#include "PanelTestSupport.h"
#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentImport.h"
#include "panels/CCustomMiniDockFrameWnd.h"
#include "panels/CPopup.h"
#include "panels/CPopupSliderButton.h"
#include "platform/SysColors.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using paneltest::Recorder;

namespace {

// ---- thumbnail popup

TEST(ThumbnailPopup, TheLongerSideIs94AndTheShorterNeverVanishes)
{
    // The picture is fitted into the square from 3 to 97 and centred. For 300 x 600 the height
    // becomes 94 and the width 47, and the left edge is 3 + (94 - 47) / 2 = 26. For 1 x 600 the
    // width would round down to 0 and is raised to 1. A size of 0 x 0 gives the whole square.
    struct Case {
        int w, h;
        CRect rect;
    } cases[] = {
        {300, 600, CRect(26, 3, 73, 97)}, {600, 300, CRect(3, 26, 97, 73)}, {500, 500, CRect(3, 3, 97, 97)},
        {1, 600, CRect(49, 3, 50, 97)},   {4000, 2, CRect(3, 49, 97, 50)},  {0, 0, CRect(3, 3, 97, 97)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPopup::ThumbnailRect(c.w, c.h), c.rect) << c.w << " x " << c.h;
    }
}

class FakeList : public IPopupLayerList {
public:
    FakeList()
    {
        window.resize(200, 100);
        window.show();
    }
    QWidget* GetListWindow() override { return &window; }
    // Three rows of 20 pixels: y = 5 is row 0, 25 is row 1, 45 is row 2, and from 60 on there is
    // no row.
    int RowAtPoint(CPoint client) const override { return client.y < 60 ? client.y / 20 : -1; }
    bool IsDraggingLayer() const override { return dragging; }
    CPhotoDoc* GetViewDocument() const override { return doc; }
    const CLayer* LayerAtRow(int row) const override { return doc ? doc->GetUserLayerAt(row) : nullptr; }

    QWidget window;
    CPhotoDoc* doc = nullptr;
    bool dragging = false;
};

// Makes OnTimer callable from the tests, so that a timer can run out on demand.
class TimedPopup : public CPopup {
public:
    using CPopup::OnTimer;
};

class ThumbnailPopupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The 300 x 600 size gives the 47 x 94 thumbnail that the tests look for.
        ASSERT_TRUE(CreateNewImage(doc, 300, 600, 72, 0));
        list.doc = &doc;
        ASSERT_TRUE(popup.Create(&list, 100, 120));
    }
    void MoveTo(int x, int y)
    {
        // TrackMessage expects screen coordinates, while the tests think in those of the list
        // window.
        const QPoint screen = list.window.mapToGlobal(QPoint(x, y));
        popup.TrackMessage(WM_MOUSEMOVE, CPoint(screen.x(), screen.y()));
    }

    CPhotoDoc doc;
    FakeList list;
    // Declared last, so the popup is destroyed before the list and the document it was created on.
    TimedPopup popup;
};

TEST_F(ThumbnailPopupTest, RestingOnARowShowsItsLayerUntilTheTimeRunsOut)
{
    MoveTo(50, 5);
    EXPECT_EQ(popup.GetRow(), 0);
    EXPECT_TRUE(popup.HasTimer(CPopup::kShowTimer));
    // Stopping the timer by hand makes a restart visible: if the next move on the same row began a
    // new wait, the timer would be back.
    popup.KillTimer(CPopup::kShowTimer);
    MoveTo(60, 8);
    EXPECT_FALSE(popup.HasTimer(CPopup::kShowTimer)) << "the same row does not start the wait again";

    MoveTo(50, 5);
    // Puts back the timer stopped above, as the move within the row did not.
    popup.SetTimer(CPopup::kShowTimer, CPopup::kShowDelayMs);
    popup.OnTimer(CPopup::kShowTimer);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.size(), QSize(100, 120));
    EXPECT_EQ(popup.GetThumbnailRect(), CRect(26, 3, 73, 97));
    EXPECT_TRUE(popup.HasTimer(CPopup::kHideTimer));
    // The thumbnail covers x from 26 up to 73. Of the points below, x = 25 lies just outside it
    // and x = 50 inside.
    const QImage shown = paneltest::Painted(popup);
    EXPECT_EQ(paneltest::PixelAt(shown, 10, 50), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(paneltest::PixelAt(shown, 0, 0), RGB(0, 0, 0)) << "the popup's outline";
    EXPECT_EQ(paneltest::PixelAt(shown, 25, 50), GetSysColor(COLOR_INFOBK)) << "left of the thumbnail";
    EXPECT_EQ(paneltest::PixelAt(shown, 50, 50), RGB(255, 255, 255)) << "the white background layer";
    popup.OnTimer(CPopup::kHideTimer);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(ThumbnailPopupTest, AnotherRowAClickOrTheEyeColumnHidesItAtOnce)
{
    // Gives row 1 a layer of its own, so that moving there can start a new wait.
    ASSERT_TRUE(doc.NewLayer(-1, nullptr));
    MoveTo(50, 5);
    popup.OnTimer(CPopup::kShowTimer);
    ASSERT_TRUE(popup.isVisible());
    // Changing rows both hides the visible thumbnail and starts the wait for the new row.
    MoveTo(50, 25);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.GetRow(), 1);
    EXPECT_TRUE(popup.HasTimer(CPopup::kShowTimer));
    popup.TrackMessage(WM_LBUTTONDOWN, CPoint(0, 0));
    EXPECT_FALSE(popup.HasTimer(CPopup::kShowTimer));
    MoveTo(50, 5);
    // Still row 0, but x = 10 is over the eye column, which ends the wait.
    MoveTo(10, 5);
    EXPECT_FALSE(popup.HasTimer(CPopup::kShowTimer)) << "over the eye column";
    list.dragging = true;
    MoveTo(50, 45);
    EXPECT_FALSE(popup.HasTimer(CPopup::kShowTimer)) << "not while a layer is dragged";
    list.dragging = false;
    list.doc = nullptr;
    MoveTo(50, 45);
    EXPECT_FALSE(popup.HasTimer(CPopup::kShowTimer)) << "no view, no thumbnail";
}

// ---- popup slider

class PopupSliderTest : public testing::Test {
protected:
    // The button needs its parent and place before Init, which also receives the page that will
    // hear its messages.
    void SetUp() override
    {
        button.setParent(&page);
        button.setGeometry(20, 20, 60, 18);
        button.show();
        ASSERT_TRUE(button.Init(&page));
    }
    void Type(const QString& text)
    {
        // No Enter is sent, so the value has to take effect while the keys arrive.
        button.GetEdit()->clear();
        QTest::keyClicks(button.GetEdit(), text);
    }
    // Picks the reported values out of everything the page heard, in order of arrival.
    std::vector<WPARAM> Values() const
    {
        std::vector<WPARAM> values;
        for (const paneltest::Message& m : page.got)
            if (m.msg == UM_SLIDER_CHANGED)
                values.push_back(m.wParam);
        return values;
    }
    CPoint ArrowPoint() const { return button.GetArrowRect().TopLeft() + CSize(4, 4); }
    void Press(CPoint at) { QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(at.x, at.y)); }

    Recorder page;
    CPopupSliderButton button;
};

TEST_F(PopupSliderTest, TypedValuesAreKeptBetween0And100)
{
    struct Case {
        const char* typed;
        int value;
        const char* shown;
    } cases[] = {{"150", 100, "100%"}, {"-5", 0, "0%"}, {"75%", 75, "75%"}};
    for (const Case& c : cases) {
        // Drops the messages of the case before, so the last one looked at below belongs to this
        // one.
        page.got.clear();
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(button.GetValue(), c.value) << c.typed;
        EXPECT_EQ(button.GetEdit()->text(), QString::fromLatin1(c.shown)) << c.typed;
        ASSERT_FALSE(page.got.empty());
        // Single keys may report values on the way, so just the last message is compared: typing
        // 150 has to end at 100.
        EXPECT_EQ(page.got.back().wParam, WPARAM(c.value));
        EXPECT_EQ(page.got.back().lParam, 0) << "typed, not dragged";
    }
}

TEST_F(PopupSliderTest, AValueSetByTheProgramTellsNobody)
{
    button.SetValue(40);
    EXPECT_EQ(button.GetEdit()->text(), QStringLiteral("40%"));
    EXPECT_TRUE(page.got.empty());
}

TEST_F(PopupSliderTest, DraggingTheOpenSliderReportsEachValueAndTheArrowClosesIt)
{
    button.SetValue(10);
    // A press on the arrow opens the slider, which takes over the button's value of 10.
    Press(ArrowPoint());
    ASSERT_TRUE(button.IsOpen());
    CCustomMiniDockFrameWnd* frame = button.GetSliderBar().GetFloatingFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(button.GetSliderBar().GetDialog().GetSlider()->GetPos(), 10);
    // Ends the opening press, so that the next one begins a drag.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(ArrowPoint().x, ArrowPoint().y));

    CCustomSlider* slider = button.GetSliderBar().GetDialog().GetSlider();
    // While the slider is open the button receives the mouse events, even those over the slider.
    // The point is therefore converted from the slider through the screen to the button.
    auto atSlider = [this, slider](int x) {
        const QPoint p = button.mapFromGlobal(slider->mapToGlobal(QPoint(x, 8)));
        return CPoint(p.x(), p.y());
    };
    Press(atSlider(5));
    QTest::mouseMove(&button, QPoint(atSlider(50).x, atSlider(50).y));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(atSlider(50).x, atSlider(50).y));
    const std::vector<WPARAM> values = Values();
    // The press at 5 and the move to 50 report one value each. The release is at 50 too, so it
    // brings no new value.
    ASSERT_EQ(values.size(), 2u) << "each new place once, nothing more for the release";
    EXPECT_EQ(values[0], 0u);
    EXPECT_EQ(values[1], WPARAM(CCustomSlider::PosFromThumb(50, 0, 100, slider->width())));
    // For a dragged value lParam carries the slider's address; for a typed one it is 0.
    EXPECT_EQ(page.got.back().lParam, LPARAM(reinterpret_cast<std::intptr_t>(slider)));
    EXPECT_EQ(button.GetEdit()->text(), QStringLiteral("%1%").arg(values[1]));
    EXPECT_EQ(page.Count(UM_SLIDER_RELEASED), 0);

    // Empties the record, so that anything the closing press sent would show.
    page.got.clear();
    Press(ArrowPoint());
    EXPECT_FALSE(button.IsOpen());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(page.got.empty()) << "the closing press reaches nothing";
}

} // namespace
