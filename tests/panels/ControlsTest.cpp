/*
 * Exercises custom-drawn panel controls and an off-screen bitmap by their pixels, messages and
 * stored state. The message tests create a control on a Recorder, which stores what the control
 * sends and supplies the answer to a press query; they then feed mouse events and compare the
 * recorded order, ids and parameters. Looks are checked by painting a control into an image and
 * reading single pixels. The bitmap tests are about memory layout: row padding, row order and byte
 * order.
 */
#include "panels/CCustomButton.h"
#include "panels/CCustomIconButton.h"
#include "panels/CCustomSlider.h"
#include "panels/CDibSection.h"
#include "panels/CGlyphButton.h"
#include "panels/CRadioBitmapButton.h"
#include "platform/SysColors.h"
#include "PanelTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using paneltest::Painted;
using paneltest::PixelAt;
using paneltest::Recorder;

namespace {

// ---- slider

struct ThumbCase {
    // thumb is the expected x of the thumb on a slider that is width pixels wide.
    int pos, min, max, width, thumb;
};

TEST(CustomSlider, ThumbAndPositionMapEachOtherOverTheRange)
{
    // The thumb runs from 5 to width - 7, so width 112 gives 100 pixels of travel and 50 out of
    // 0..100 lands on 55. Width 13 leaves one pixel of travel: for 2 out of 0..3, 2 * 1 / 3
    // truncates to 0 and the thumb stays at 5, while 3 reaches 6.
    const ThumbCase cases[] = {
        {0, 0, 100, 112, 5},   {100, 0, 100, 112, 105}, {50, 0, 100, 112, 55}, {-7, 0, 100, 112, 5},
        {130, 0, 100, 112, 105}, {1, 0, 3, 13, 5},      {2, 0, 3, 13, 5},      {3, 0, 3, 13, 6},
        {4, 4, 4, 50, 5},
    };
    for (const ThumbCase& c : cases)
        EXPECT_EQ(CCustomSlider::ThumbFromPos(c.pos, c.min, c.max, c.width), c.thumb)
            << c.pos << " in " << c.min << ".." << c.max << " on " << c.width;
    // Neighbouring values may share a pixel, but the thumb must not step back as the value grows,
    // and the last pixel belongs to the maximum alone, even at width 13.
    for (int width : {13, 40, 112, 300}) {
        int last = -1;
        for (int p = -10; p <= 250; ++p) {
            const int thumb = CCustomSlider::ThumbFromPos(p, -10, 250, width);
            if (p < 250) {
                EXPECT_LT(thumb, CCustomSlider::ThumbFromPos(250, -10, 250, width));
            }
            EXPECT_GE(thumb, last);
            last = thumb;
        }
    }
    // The way back clamps too: 3 lies left of the track's start at 5 and gives the minimum.
    EXPECT_EQ(CCustomSlider::PosFromThumb(3, 0, 100, 112), 0);
    EXPECT_EQ(CCustomSlider::PosFromThumb(105, 0, 100, 112), 100);
    EXPECT_EQ(CCustomSlider::PosFromThumb(55, 0, 100, 112), 50);
    EXPECT_EQ(CCustomSlider::PosFromThumb(9, 5, 5, 112), 5) << "an empty range never divides";
}

TEST(CustomSlider, SetPosClampsAndKeepsEveryValueOfTheRange)
{
    Recorder parent;
    CCustomSlider slider;
    ASSERT_TRUE(slider.Create(CRect(0, 0, 112, 15), &parent, 1125));
    // Ends given in reverse order are swapped, so the range becomes 0..100.
    slider.SetRange(100, 0);
    EXPECT_EQ(slider.GetRangeMin(), 0);
    slider.SetPos(-3);
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(slider.GetThumbX(), 5);
    slider.SetPos(300);
    EXPECT_EQ(slider.GetPos(), 100);
    EXPECT_EQ(slider.GetThumbX(), 105);
    // The position must come back exactly as set, not rounded through the thumb's pixel.
    for (int p = 0; p <= 100; ++p) {
        slider.SetPos(p);
        ASSERT_EQ(slider.GetPos(), p);
    }
    EXPECT_TRUE(parent.got.empty()) << "SetPos never notifies";
}

TEST(CustomSlider, ADragReportsClampedPositionsAndOneRelease)
{
    Recorder parent;
    CCustomSlider slider;
    ASSERT_TRUE(slider.Create(CRect(10, 10, 122, 25), &parent, 1125));
    slider.SetRange(0, 100);
    // The press itself reports a position, before the mouse moves; x 2 is left of the track and
    // clamps to 0.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(2, 8));
    ASSERT_EQ(parent.got.size(), 1u);
    EXPECT_EQ(parent.got[0].msg, UM_SLIDER_CHANGED);
    EXPECT_EQ(parent.got[0].wParam, 0u);
    EXPECT_EQ(reinterpret_cast<CCustomSlider*>(parent.got[0].lParam), &slider);
    QTest::mouseMove(&slider, QPoint(55, 8));
    // Right of and below the slider: the drag goes on there and the position stops at the maximum.
    QTest::mouseMove(&slider, QPoint(400, 30));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(400, 30));
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{UM_SLIDER_CHANGED, UM_SLIDER_CHANGED, UM_SLIDER_CHANGED,
                                                    UM_SLIDER_RELEASED}));
    // x 55 is 50 pixels past the track's start, with one pixel to a step.
    EXPECT_EQ(parent.got[1].wParam, 50u);
    EXPECT_EQ(parent.got[2].wParam, 100u);
    EXPECT_EQ(parent.got[3].wParam, 100u);
    EXPECT_FALSE(slider.IsDragging());
}

TEST(CustomSlider, ADisabledSliderHasAGreyGrooveAndNoThumb)
{
    Recorder parent;
    CCustomSlider slider;
    ASSERT_TRUE(slider.Create(CRect(0, 0, 60, 15), &parent, 1));
    slider.SetRange(0, 10);
    // Position 0 puts the thumb at x 5, the column probed below.
    slider.SetPos(0);
    QImage on = Painted(slider);
    EXPECT_EQ(PixelAt(on, 5, 3), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(on, 5, 6), RGB(0, 0, 0)) << "the thumb's tip";
    slider.setEnabled(false);
    QImage off = Painted(slider);
    EXPECT_EQ(PixelAt(off, 5, 3), RGB(128, 128, 128));
    EXPECT_EQ(PixelAt(off, 5, 6), GetSysColor(COLOR_BTNFACE));
}

// ---- buttons

TEST(CustomButton, AnAutomaticRadioChecksItselfAndClearsItsGroup)
{
    Recorder parent;
    CCustomButton lead, a, b, other;
    // WS_GROUP starts a group that lasts until the next button with that style: lead, a and b
    // belong together, and other begins a new one.
    lead.Create(QStringLiteral("1"), BS_AUTORADIOBUTTON | WS_GROUP, CRect(0, 0, 20, 20), &parent, 11);
    a.Create(QStringLiteral("2"), BS_AUTORADIOBUTTON, CRect(20, 0, 40, 20), &parent, 12);
    b.Create(QStringLiteral("3"), BS_AUTORADIOBUTTON, CRect(40, 0, 60, 20), &parent, 13);
    other.Create(QStringLiteral("4"), BS_AUTORADIOBUTTON | WS_GROUP, CRect(60, 0, 80, 20), &parent, 14);
    lead.SetCheck(1);
    other.SetCheck(1);
    b.Click();
    EXPECT_EQ(b.GetCheck(), 1);
    EXPECT_EQ(lead.GetCheck(), 0);
    EXPECT_EQ(a.GetCheck(), 0);
    EXPECT_EQ(other.GetCheck(), 1) << "another group";
    b.Click();
    EXPECT_EQ(b.GetCheck(), 1);
    EXPECT_EQ(parent.Count(WM_COMMAND), 2) << "a second click notifies again";
    // The low word carries the control id, the high word the notification code.
    EXPECT_EQ(parent.got.back().wParam, MAKEWPARAM(13, BN_CLICKED));
    EXPECT_EQ(b.GetState() & BST_FOCUS, 0u) << "the focus went on to the main window";
}

TEST(CustomButton, ClicksNotifyOnPressAndOnReleaseInside)
{
    Recorder parent;
    CCustomButton push;
    push.Create(QStringLiteral("p"), BS_PUSHBUTTON, CRect(0, 0, 30, 20), &parent, 7);
    QTest::mouseClick(&push, Qt::LeftButton, {}, QPoint(5, 5));
    // One click gives two commands, the first for the press and the second for the release inside.
    EXPECT_EQ(parent.Count(WM_COMMAND), 2);
    QTest::mousePress(&push, Qt::LeftButton, {}, QPoint(5, 5));
    // x 50 is outside the 30 pixel wide button, so just the press adds a command.
    QTest::mouseRelease(&push, Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_EQ(parent.Count(WM_COMMAND), 3);

    CCustomButton box;
    box.Create(QStringLiteral("c"), BS_AUTOCHECKBOX, CRect(40, 0, 60, 20), &parent, 8);
    box.Click();
    EXPECT_EQ(box.GetCheck(), 0) << "check boxes do not toggle themselves";
    box.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(box.GetCheck(), int(BST_INDETERMINATE));
    box.SetState(BST_FOCUS | BST_CHECKED);
    EXPECT_EQ(box.GetState(), BST_FOCUS | BST_CHECKED);
}

// Makes the timer handler callable from a test, which can then end the hold without waiting for
// it.
class HoldButton : public CCustomIconButton {
public:
    using CCustomIconButton::OnTimer;
};

// The strip has three 28 pixel cells: disabled, normal and pressed. The pixel at (10, 10) of a
// cell has red 0, 10 or 20 in that order, which tells the tests which cell was painted; the grey
// ground is the key colour.
QImage ThreeImages()
{
    QImage strip(84, 28, QImage::Format_RGB32);
    strip.fill(QColor(191, 191, 191));
    for (int i = 0; i < 3; ++i)
        strip.setPixel(i * 28 + 10, 10, qRgb(10 * i, 0, 200));
    return strip;
}

TEST(CustomIconButton, APressTracksAndTheHoldOpensTheFlyout)
{
    Recorder parent;
    HoldButton button;
    button.Create(QString(), BS_AUTORADIOBUTTON, CRect(0, 0, 28, 28), &parent, 1059);
    button.SetIcon(ThreeImages(), 28, 28, TRUE, TRUE);
    // A nonzero answer to the press query lets the press through.
    parent.answer = 2;
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(button.IsTracking());
    EXPECT_TRUE(button.HasTimer(CCustomIconButton::kHoldTimer));
    // The parent is asked before the command is sent, so a refusal can still hold the command
    // back.
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{UM_BUTTON_QUERY_PRESS, WM_COMMAND}));
    QTest::mouseMove(&button, QPoint(6, 6));
    EXPECT_EQ(parent.Count(UM_FLYOUT_TRACK), 0) << "no flyout yet";
    // Calling the handler acts as the elapsed hold: it opens the flyout and ends the timer.
    button.OnTimer(CCustomIconButton::kHoldTimer);
    EXPECT_EQ(parent.got.back().msg, UM_FLYOUT_OPEN);
    EXPECT_EQ(parent.got.back().wParam, 1059u);
    EXPECT_FALSE(button.HasTimer(CCustomIconButton::kHoldTimer));
    // x 40 lies outside the 28 pixel wide button; with the flyout open, the pointer is still
    // followed there.
    QTest::mouseMove(&button, QPoint(40, 6));
    EXPECT_EQ(parent.Count(UM_FLYOUT_TRACK), 1);
    // The track message packs screen coordinates, x in the low word and y in the high word, so the
    // parent need not know the button's place.
    const QPoint screen = button.mapToGlobal(QPoint(40, 6));
    EXPECT_EQ(parent.got.back().lParam, LPARAM(MAKELONG(screen.x(), screen.y())));
    parent.got.clear();
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 6));
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{UM_FLYOUT_RELEASE, UM_FLYOUT_HIDE_ALL}));
    EXPECT_FALSE(button.IsTracking());
}

TEST(CustomIconButton, ARefusedPressNeitherClicksNorTracksButItsReleaseStillHidesTheFlyouts)
{
    Recorder parent;
    HoldButton button;
    button.Create(QString(), BS_AUTORADIOBUTTON, CRect(0, 0, 28, 28), &parent, 1083);
    button.SetIcon(ThreeImages(), 28, 28, TRUE, TRUE);
    parent.answer = 0;
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{UM_BUTTON_QUERY_PRESS, UM_FLYOUT_RELEASE, UM_FLYOUT_HIDE_ALL}));
    EXPECT_EQ(button.GetCheck(), 0);

    parent.answer = 1;
    // Drops the messages of the refused press, so the counts below concern the second click.
    parent.got.clear();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(button.GetCheck(), 1);
    EXPECT_EQ(parent.Count(UM_FLYOUT_OPEN), 0) << "a release before the hold never opens the flyout";
    EXPECT_FALSE(button.HasTimer(CCustomIconButton::kHoldTimer));
}

TEST(CustomIconButton, OnlyAStripOfThreeImagesIsDrawn)
{
    Recorder parent;
    CCustomIconButton button;
    button.Create(QString(), BS_AUTORADIOBUTTON, CRect(0, 0, 28, 28), &parent, 1);
    // Two cells of 28 pixels instead of three, so the button paints its ground and nothing else at
    // the probed points.
    QImage two(56, 28, QImage::Format_RGB32);
    two.fill(Qt::red);
    button.SetIcon(two, 28, 28, TRUE, FALSE);
    QImage painted = Painted(button);
    EXPECT_EQ(PixelAt(painted, 10, 10), GetSysColor(COLOR_MENU));
    EXPECT_EQ(PixelAt(painted, 25, 20), GetSysColor(COLOR_MENU)) << "no corner mark either";

    button.SetIcon(ThreeImages(), 28, 28, TRUE, FALSE);
    painted = Painted(button);
    EXPECT_EQ(PixelAt(painted, 10, 10), RGB(10, 0, 200)) << "the normal image";
    EXPECT_EQ(PixelAt(painted, 11, 11), GetSysColor(COLOR_BTNFACE)) << "the key colour is transparent";
    EXPECT_EQ(PixelAt(painted, 25, 20), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(painted, 26, 20), RGB(0, 0, 0));
    button.SetCheck(1);
    painted = Painted(button);
    EXPECT_EQ(PixelAt(painted, 10, 10), RGB(20, 0, 200)) << "the pressed image";
    EXPECT_EQ(PixelAt(painted, 26, 21), RGB(0, 0, 0)) << "the mark moves in by a pixel";
    // The button is still checked here, so the disabled look takes precedence over the pressed
    // one.
    button.setEnabled(false);
    EXPECT_EQ(PixelAt(Painted(button), 10, 10), RGB(0, 0, 200)) << "the disabled image";
}

TEST(GlyphButton, OnlyTheCaptionAreaSendsTheCommand)
{
    Recorder parent;
    CGlyphButton button;
    QImage glyph(15, 15, QImage::Format_RGB32);
    glyph.fill(QColor(190, 190, 190));
    ASSERT_FALSE(button.Create(CRect(0, 0, 60, 19), &parent, 337, 99999, QStringLiteral("x"))) << "no such bitmap";
    for (UINT glyphId : {337u, 338u, 339u, 340u}) {
        CGlyphButton page;
        EXPECT_TRUE(page.Create(CRect(0, 0, 60, 19), &parent, 1205, glyphId, QStringLiteral("新規作成"))) << glyphId;
    }
    ASSERT_TRUE(button.Create(CRect(0, 0, 60, 19), &parent, 337, glyph, QStringLiteral("新規")));
    // x 8 falls on the 15 pixel wide glyph at the left, while x 30, used below, falls on the
    // caption.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(parent.got.empty()) << "the glyph square does not react";
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 8));
    EXPECT_TRUE(button.IsPressed());
    QTest::mouseMove(&button, QPoint(10, 8));
    EXPECT_FALSE(button.IsPressed()) << "outside the caption the look clears";
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_TRUE(parent.got.empty());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(30, 8));
    ASSERT_EQ(parent.got.size(), 1u);
    EXPECT_EQ(parent.got[0].msg, WM_COMMAND);
    // BN_CLICKED is 0, so wParam equals the bare control id.
    EXPECT_EQ(parent.got[0].wParam, 337u);
}

TEST(RadioBitmapButton, WithoutADownBitmapItAlwaysShowsItsUpBitmap)
{
    Recorder parent;
    CRadioBitmapButton both;
    // AutoLoad finds the bitmaps through the window text, so the text has to be set first; the
    // second button shows the failure without it.
    both.SetWindowText(QStringLiteral("OPTIONBUTTON"));
    ASSERT_TRUE(both.AutoLoad(1200, &parent));
    EXPECT_EQ(both.size(), QSize(16, 16));
    // Kept as the reference for the second button too, which loads the same up bitmap.
    const QImage up = Painted(both).copy();
    both.SetDown(TRUE);
    EXPECT_NE(Painted(both), up);

    CRadioBitmapButton single;
    ASSERT_TRUE(single.AutoLoad(1201, &parent) == FALSE) << "no text, no bitmaps";
    EXPECT_FALSE(single.LoadBitmaps(QStringLiteral("OPTIONBUTTONU"), QStringLiteral("NOSUCHD")));
    single.LoadBitmaps(QStringLiteral("OPTIONBUTTONU"), QString());
    // AutoLoad failed for this button and did not size it, so it is fitted here; pictures of
    // different sizes would not compare equal.
    single.SizeToContent();
    single.show();
    single.SetDown(TRUE);
    EXPECT_EQ(Painted(single), up);
}

// ---- off-screen bitmap

TEST(DibSection, RowsArePaddedToFourBytes)
{
    // At three bytes a pixel, 5 pixels take 15 bytes and are padded to 16, while 260 take 780,
    // already a multiple of four.
    const std::pair<int, int> cases[] = {{5, 16}, {4, 12}, {1, 4}, {260, 780}};
    for (const auto& [width, bytes] : cases) {
        EXPECT_EQ(CDibSection::BytesPerLine(width, 24), bytes) << width;
    }
    CDibSection dib;
    ASSERT_TRUE(dib.Create(5, 3, 24));
    EXPECT_EQ(dib.GetBytesPerLine(), 16);
}

TEST(DibSection, BitsAreBottomUpBlueGreenRedRows)
{
    CDibSection dib;
    ASSERT_TRUE(dib.Create(3, 2, 24));
    dib.GetDC()->SetPixel(0, 0, RGB(10, 20, 30));
    const auto* bits = static_cast<const uchar*>(dib.GetBits());
    // Rows are stored from the bottom up, so the upper of the two starts after one full line: 3
    // pixels are 9 bytes, padded to 12.
    const int top = dib.GetBytesPerLine();
    EXPECT_EQ(bits[top + 0], 30);
    EXPECT_EQ(bits[top + 1], 20);
    EXPECT_EQ(bits[top + 2], 10);

    auto* write = static_cast<uchar*>(dib.GetBits());
    write[3] = 200;  // bottom row, second pixel, blue
    // The write through the pointer shows in the device context, as both work on the same memory.
    EXPECT_EQ(dib.GetDC()->GetPixel(1, 1), RGB(0, 0, 200));

    QImage target(6, 4, QImage::Format_RGB32);
    target.fill(Qt::white);
    CDC dc(&target);
    // With the origin at (2, 1), source pixel (1, 1) lands on (3, 2), and the copy covers columns
    // 2 to 4 and rows 1 to 2.
    EXPECT_TRUE(dib.Draw(&dc, 2, 1));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(0, 0, 200));
    EXPECT_EQ(dc.GetPixel(5, 1), RGB(255, 255, 255)) << "only width by height is copied";
    EXPECT_EQ(dc.GetPixel(2, 3), RGB(255, 255, 255));

    // The pointers bits and write belong to the first section and must not be used after this
    // call.
    ASSERT_TRUE(dib.Create(4, 4, 24)) << "a second section replaces the first";
    EXPECT_EQ(dib.GetWidth(), 4);
    EXPECT_EQ(dib.GetDC()->GetPixel(0, 0), RGB(0, 0, 0));
}

} // namespace
