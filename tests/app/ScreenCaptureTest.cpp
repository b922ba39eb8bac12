/*
 * Covers screen capture from the option pages up to real grabs of the screen. The command tests
 * put a FakeCapture into the main frame, then check which document a capture produces, which
 * commands are enabled and how options travel between profile, sheet and capture object. The last
 * tests use QtScreenCapture itself, with a green window of known position and with a region picker
 * driven by simulated mouse and keys. Those need a display that shows windows and lets them be
 * grabbed.
 */
#include "MainFrameFixture.h"

#include "app/CLineStyleComboBox.h"
#include "app/CScreenCaptureOptionGeneralPage.h"
#include "app/CScreenCaptureOptionRegionPage.h"
#include "app/CScreenCaptureOptionSheet.h"
#include "app/QtScreenCapture.h"
#include "kit/KitBitmapOps.h"
#include "model/dialogs/DialogItems.h"
#include "platform/Profile.h"
#include "platform/widgets/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace shelltest;

namespace {

// Command ids as the router takes them. The tests also use 32894, which opens the option sheet.
constexpr UINT kCursorItem = 32892;
constexpr UINT kFullScreenItem = 32893;
constexpr UINT kStopItem = 32895;

// A capture that hands out a picture of the asked width and records calls.
struct FakeCapture : IKitScreenCapture {
    int width = 40;
    bool active = false;
    int stops = 0;
    KitCaptureOptions given;

    KitCaptureAreaOptions GetDefaultCaptureAreaOptions() const override { return {}; }
    KitCaptureOptions GetDefaultCaptureOptions() const override { return {}; }
    // The comma stores the options first and then returns 1 for success; tests read them back from
    // given.
    int SetCaptureOptions(const KitCaptureOptions& options) override { return given = options, 1; }
    // Every capture kind ends here. It returns 1 even when the width is 0 or less and nothing was
    // allocated, so success alone does not mean there is a picture.
    int Take(KitBitmapHandle* bitmap)
    {
        if (width > 0 && KitAllocateBitmap(bitmap, width, 30, 24) == 1)
            KitFillBitmap(bitmap, RGB(255, 255, 255));
        return 1;
    }
    int CaptureClient(KitBitmapHandle* b) override { return Take(b); }
    int CaptureActiveWindow(KitBitmapHandle* b) override { return Take(b); }
    int CaptureArea(KitBitmapHandle* b, const KitCaptureAreaOptions&) override { return Take(b); }
    int CaptureSelectedWindow(KitBitmapHandle* b) override { return Take(b); }
    int CaptureCursor(KitBitmapHandle* b, COLORREF) override { return Take(b); }
    int CaptureFullScreen(KitBitmapHandle* b) override { return Take(b); }
    BOOL IsCaptureActive() const override { return active; }
    // Returns the number of calls so far, so the first call gives 1.
    int StopCapture() override { return ++stops; }
};

TEST(ScreenCaptureOptions, HotKeysMapToTheKeyList)
{
    using Page = CScreenCaptureOptionGeneralPage;
    // The list holds ten digits, 26 letters and twelve function keys, 48 entries in all. Letters
    // therefore start at 10 and F1 at 36: F10, key 121, is 36 + 121 - 112 = 45. A key outside the
    // list, such as 32, maps to 0.
    EXPECT_EQ(Page::KeyToComboIndex('5'), 5);
    EXPECT_EQ(Page::KeyToComboIndex('A'), 10);
    EXPECT_EQ(Page::KeyToComboIndex(121), 45);  // F10
    EXPECT_EQ(Page::KeyToComboIndex(32), 0);
    EXPECT_EQ(Page::ComboIndexToKey(47), 123);  // F12
    // A style outside the list falls back to the first entry, while 3 is kept.
    EXPECT_EQ(CLineStyleComboBox::LineStyleToIndex(7), 0);
    EXPECT_EQ(CLineStyleComboBox::LineStyleToIndex(3), 3);
}

TEST(ScreenCaptureOptions, ThePagesShowTheValuesAndGiveTheChangesBack)
{
    CScreenCaptureOptionSheet sheet(QStringLiteral("Screen Capture Option"));
    sheet.General().m_nModifiers = 1;
    // 32 is not in the key list and line style 7 is not in the style list, so both combo boxes
    // have to show a fallback.
    sheet.General().m_nHotKey = 32;
    sheet.Region().m_nRegionType = 4;
    sheet.Region().m_nLineStyle = 7;
    ModalDialogHook user([&sheet](QDialog*) {
        QWidget* general = &sheet.General();
        EXPECT_EQ(GetDlgItem<QLineEdit>(general, CScreenCaptureOptionGeneralPage::IDC_CANCEL_KEY)->text(),
                  QStringLiteral("ESC"));
        auto* key = GetDlgItem<QComboBox>(general, CScreenCaptureOptionGeneralPage::IDC_KEY);
        EXPECT_EQ(key->count(), 48);
        EXPECT_EQ(key->currentText(), QStringLiteral("0"));
        // Alt is bit 1, Ctrl and Shift are 2 and 4 together, so the modifiers go from 1 to 6.
        GetDlgItem<QCheckBox>(general, CScreenCaptureOptionGeneralPage::IDC_ALT)->setChecked(false);
        GetDlgItem<QCheckBox>(general, CScreenCaptureOptionGeneralPage::IDC_CTRL)->setChecked(true);
        GetDlgItem<QCheckBox>(general, CScreenCaptureOptionGeneralPage::IDC_SHIFT)->setChecked(true);
        QWidget* region = &sheet.Region();
        EXPECT_EQ(GetDlgItem<QComboBox>(region, CScreenCaptureOptionRegionPage::IDC_TYPE)->currentText(),
                  QStringLiteral("Circle"));
        EXPECT_EQ(GetDlgItem<QComboBox>(region, CScreenCaptureOptionRegionPage::IDC_LINE_STYLE)->currentIndex(), 0);
        return int(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.General().m_nModifiers, 6);
    EXPECT_EQ(sheet.General().m_nHotKey, 32) << "kept unless another key is picked";
    // Unlike the hot key, the unknown line style is not kept: 7 comes back as the 0 that was
    // shown.
    EXPECT_EQ(sheet.Region().m_nLineStyle, 0);
    EXPECT_EQ(sheet.Region().m_nRegionType, 4);
}

class CaptureCommandTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the frame that receives the fake is set up there.
        MainFrameFixture::SetUp();
        auto fake = std::make_unique<FakeCapture>();
        capture = fake.get();
        frame->SetScreenCapture(std::move(fake));
    }
    // Borrowed: the frame owns the fake, and the tests use this pointer to steer it and read its
    // counters.
    FakeCapture* capture = nullptr;
};

TEST_F(CaptureCommandTest, ACaptureBecomesADocumentNamedAfterItsKind)
{
    ASSERT_TRUE(app.GetRouter().Execute(kCursorItem));
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    EXPECT_FALSE(FakeDocument::built[0]->fromValues);
    EXPECT_EQ(FakeDocument::built[0]->title, QStringLiteral("ﾏｳｽｶｰｿﾙ"));
    EXPECT_EQ(FakeDocument::built[0]->width, 40);

    // The fake still reports success and hands over a bitmap one pixel wide, so the frame has to
    // judge by the size. The document count stays at 1.
    capture->width = 1;  // nothing captured
    app.GetRouter().Execute(kFullScreenItem);
    EXPECT_EQ(FakeDocument::built.size(), 1u);
}

TEST_F(CaptureCommandTest, WhileACaptureRunsOnlyStopIsOffered)
{
    // Run once so that the frame knows which kind was captured last; that item carries the tick
    // when a capture is active. The fake returns at once, so the running state is set by hand
    // below.
    app.GetRouter().Execute(kCursorItem);
    EXPECT_FALSE(Update(kStopItem).enabled);
    capture->active = true;
    EXPECT_FALSE(Update(kCursorItem).enabled);
    EXPECT_TRUE(Update(kCursorItem).checked) << "the capture in progress";
    EXPECT_FALSE(Update(kFullScreenItem).checked);
    EXPECT_TRUE(Update(kStopItem).enabled);
    app.GetRouter().Execute(kStopItem);
    EXPECT_EQ(capture->stops, 1);

    // Cleared so that the pending crop alone accounts for the disabled items that follow.
    capture->active = false;
    OpenWindow()->cropPending = true;
    EXPECT_FALSE(Update(kFullScreenItem).enabled);
    EXPECT_FALSE(Update(32894).enabled);
}

TEST_F(CaptureCommandTest, OptionsComeFromTheProfileAndGoBackOnOk)
{
    // 9 is no known shape, and loading replaces it with 2. The profile must be filled before
    // LoadCaptureSettings reads it.
    WriteProfileInt(QStringLiteral("Screen Capture\\RegionOption\\"), QStringLiteral("Region Type"), 9);
    WriteProfileInt(QStringLiteral("Screen Capture"), QStringLiteral("Hot Key"), '5');
    frame->LoadCaptureSettings();
    EXPECT_EQ(frame->GetCaptureAreaOptions().RegionType, 2) << "an unknown shape is the default";
    EXPECT_EQ(capture->given.HotKey, '5');
    ModalDialogHook user([](QDialog* shown) {
        auto* sheet = dynamic_cast<CScreenCaptureOptionSheet*>(shown);
        auto* key = GetDlgItem<QComboBox>(&sheet->General(), CScreenCaptureOptionGeneralPage::IDC_KEY);
        key->setCurrentIndex(45);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is sent by hand. Index 45 is F10, hence the 121 below.
        Q_EMIT key->activated(45);
        return int(IDOK);
    });
    app.GetRouter().Execute(32894);
    EXPECT_EQ(capture->given.HotKey, 121);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Screen Capture"), QStringLiteral("Hot Key"), 0), 121);
    // OK writes the corrected shape back over the 9 that was stored.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Screen Capture\\RegionOption\\"), QStringLiteral("Region Type"), 0), 2);
}

TEST(QtScreenCapture, TheFullScreenHoldsTheWindowsShownOnIt)
{
    QWidget marker;
    // Without a frame the geometry below is exactly the painted area: x from 60 to 139 and y from
    // 50 to 89.
    marker.setWindowFlags(Qt::FramelessWindowHint);
    marker.setAutoFillBackground(true);
    QPalette green = marker.palette();
    green.setColor(QPalette::Window, QColor(0, 255, 0));
    marker.setPalette(green);
    marker.setGeometry(60, 50, 80, 40);
    marker.show();
    // Grabbing before the window is exposed could catch the screen without it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&marker));
    QtScreenCapture capture;
    KitBitmapHandle bitmap;
    ASSERT_EQ(capture.CaptureFullScreen(&bitmap), 1);
    EXPECT_GT(bitmap.Width, 140);
    // The point (100, 70) lies well inside the marker. Rows count from the top, and each pixel is
    // three bytes in the order blue, green, red.
    const BYTE* inside = bitmap.Row(70) + 100 * 3;
    EXPECT_EQ(inside[0], 0);    // blue
    EXPECT_EQ(inside[1], 255);  // green
    EXPECT_EQ(inside[2], 0);    // red
    // Released here because the same handle receives the next capture.
    KitFreeBitmap(&bitmap);

    ASSERT_EQ(capture.CaptureCursor(&bitmap, RGB(255, 255, 255)), 1);
    EXPECT_EQ(bitmap.Width, 32);
    EXPECT_EQ(bitmap.Row(31)[31 * 3], 255) << "a white background";
    KitFreeBitmap(&bitmap);
}

// The picker of a region capture, the topmost window while it runs.
QWidget* Picker()
{
    // Qt::Tool is made of several bits and testFlag asks for all of them, so plain windows,
    // dialogs and popups do not match. The result is null when no picker is up, which callers must
    // check.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowFlags().testFlag(Qt::Tool))
            return widget;
    return nullptr;
}

TEST(QtScreenCapture, APolygonEndsOnEnterOrADoubleClick)
{
    QtScreenCapture capture;
    KitCaptureAreaOptions polygon;
    polygon.RegionType = 5;
    polygon.FillColor = RGB(0, 0, 255);
    polygon.CursorId = 271;
    for (const bool byEnter : {true, false}) {
        // CaptureArea does not return until the region is finished, so the input is queued
        // beforehand and runs inside its event loop. A failed ASSERT leaves just this lambda, and
        // the guard timer below then ends the capture.
        QTimer::singleShot(0, [byEnter] {
            QWidget* picker = Picker();
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->cursor().shape(), Qt::BitmapCursor) << "the region's own cursor";
            EXPECT_EQ(picker->cursor().hotSpot(), QPoint(15, 15));
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(50, 10));
            if (byEnter) {
                QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(50, 40));
                QTest::keyClick(picker, Qt::Key_Return);
            } else {
                // The double click supplies the third corner itself, so both ways must give the
                // same triangle.
                QTest::mouseDClick(picker, Qt::LeftButton, {}, QPoint(50, 40));
            }
        });
        // Stops the capture after five seconds if the input did not end it; otherwise the test
        // would hang.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&capture] { capture.StopCapture(); });
        guard.start(5000);
        KitBitmapHandle bitmap;
        ASSERT_EQ(capture.CaptureArea(&bitmap, polygon), 1) << byEnter;
        EXPECT_FALSE(capture.IsCaptureActive());
        // Both end points count: 50 - 10 + 1 = 41 across and 40 - 10 + 1 = 31 down.
        EXPECT_EQ(bitmap.Width, 41);
        EXPECT_EQ(bitmap.Height, 31);
        // EXPECT does not stop the test, so this keeps Row(30) within the bitmap when the height
        // is wrong. Its first pixel is the point (10, 40), outside the triangle of (10, 10), (50,
        // 10) and (50, 40).
        if (bitmap.Height == 31) {
            EXPECT_EQ(bitmap.Row(30)[0], 255) << "below the diagonal: the fill colour's blue";
        }
        KitFreeBitmap(&bitmap);
    }
}

} // namespace
