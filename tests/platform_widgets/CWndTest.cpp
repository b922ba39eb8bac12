/*
 * Drives real windows with simulated Qt input and checks what arrives at the Windows-style
 * handlers, what ends up in the back buffer, and how capture, focus, cursor, key state and timers
 * behave. A recording window logs its handler calls and paints a fixed picture, so tests compare
 * the log and single pixels with known values. The fixture shows that window and empties the call
 * log before each test. Pixels are read through a grab of the widget, so they show what a user
 * would see, including drawing done outside a repaint.
 */
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cursors.h"
#include "platform/VirtualKey.h"
#include "platform/widgets/CClientDC.h"
#include "platform/widgets/CWnd.h"

namespace {

// A window that records what reaches its handlers and paints a model of
// one grey square on white.
class RecordingWnd : public CWnd {
public:
    // One handler call. The meaning of a, b and c depends on the handler: mouse calls put their
    // flags in a, the wheel adds its delta in b, keys store code, repeat count and flags, and a
    // size call stores type, width and height.
    struct Call {
        std::string name;
        UINT a = 0;
        UINT b = 0;
        UINT c = 0;
        CPoint point;
    };

    std::vector<Call> calls;
    int paints = 0;
    CRect lastPaintBox;
    std::vector<std::uintptr_t> timers;
    std::vector<CWnd*> captureChanges;
    // While false the cursor handler declines, which leaves the choice to the class cursor.
    bool ownCursor = false;

    using CWnd::SetDoubleClicks;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.name);
        return names;
    }

protected:
    // Records the clip box, so a test can tell which part was being repainted. The square covers
    // pixels 10 to 14 in both directions; everything else relies on the background erase.
    void OnDraw(CDC* dc) override
    {
        ++paints;
        dc->GetClipBox(&lastPaintBox);
        dc->FillSolidRect(10, 10, 5, 5, RGB(128, 128, 128));
    }
    void Mouse(const char* name, UINT flags, CPoint p) { calls.push_back({name, flags, 0, 0, p}); }
    void OnLButtonDown(UINT f, CPoint p) override { Mouse("LDown", f, p); }
    void OnLButtonUp(UINT f, CPoint p) override { Mouse("LUp", f, p); }
    void OnLButtonDblClk(UINT f, CPoint p) override { Mouse("LDbl", f, p); }
    void OnRButtonDown(UINT f, CPoint p) override { Mouse("RDown", f, p); }
    void OnRButtonUp(UINT f, CPoint p) override { Mouse("RUp", f, p); }
    void OnMouseMove(UINT f, CPoint p) override { Mouse("Move", f, p); }
    BOOL OnMouseWheel(UINT f, short delta, CPoint p) override
    {
        // The negative delta wraps when stored as unsigned: -120 becomes 4294967176, and a cast
        // back to int in the test gives -120 again.
        calls.push_back({"Wheel", f, UINT(int(delta)), 0, p});
        return TRUE;
    }
    void Key(const char* name, UINT ch, UINT rep, UINT flags) { calls.push_back({name, ch, rep, flags, {}}); }
    void OnKeyDown(UINT ch, UINT rep, UINT flags) override { Key("KeyDown", ch, rep, flags); }
    void OnKeyUp(UINT ch, UINT rep, UINT flags) override { Key("KeyUp", ch, rep, flags); }
    void OnSysKeyDown(UINT ch, UINT rep, UINT flags) override { Key("SysKeyDown", ch, rep, flags); }
    void OnChar(UINT ch, UINT rep, UINT flags) override { Key("Char", ch, rep, flags); }
    void OnSize(UINT type, int cx, int cy) override { calls.push_back({"Size", type, UINT(cx), UINT(cy), {}}); }
    void OnTimer(std::uintptr_t id) override { timers.push_back(id); }
    void OnCaptureChanged(CWnd* w) override { captureChanges.push_back(w); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) override
    {
        if (!ownCursor)
            return FALSE;
        SetCursorById(IDC_CROSS);
        return TRUE;
    }
};

class CWndTest : public testing::Test {
protected:
    // Showing the window already produces calls, so the log is emptied last. The paint count is
    // not reset, which is why tests compare it with a value taken beforehand.
    void SetUp() override
    {
        wnd.resize(40, 30);
        wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
        QApplication::processEvents();
        wnd.calls.clear();
    }

    // Masks off the alpha byte. The result is in Qt's 0xRRGGBB order, the reverse of COLORREF, so
    // a literal here must not be copied from a COLORREF value.
    QRgb Shown(int x, int y) { return wnd.grab().toImage().pixel(x, y) & 0xFFFFFF; }

    RecordingWnd wnd;
};

} // namespace

// ---- back buffer and client DCs

TEST_F(CWndTest, PaintingFillsTheBufferFromTheModel)
{
    // Only a lower bound, because the number of paints during showing depends on the window
    // system.
    EXPECT_GE(wnd.paints, 1);
    EXPECT_EQ(Shown(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Shown(12, 12), 0x808080u);
    EXPECT_EQ(wnd.BackBuffer().size(), QSize(40, 30));
}

TEST_F(CWndTest, ClientDrawingShowsAndASecondXorErasesIt)
{
    const int paintsBefore = wnd.paints;
    // The DC lives only inside the lambda, so it is gone before any pixel is read. R2_NOTXORPEN
    // stores NOT (pen XOR screen): black on white gives NOT FFFFFF = 000000, and the same stroke
    // again gives NOT 000000 = FFFFFF, so a second identical call restores the picture.
    auto drawFrame = [&] {
        CClientDC dc(&wnd);
        dc.SetROP2(R2_NOTXORPEN);
        CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
        dc.SelectObject(&dotted);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(2, 2, 30, 25);
    };
    drawFrame();
    EXPECT_EQ(Shown(2, 2), 0x000000u) << "NOTXOR of black over white is black";
    EXPECT_EQ(Shown(5, 2), 0xFFFFFFu) << "the dot pattern's gap";
    // Right 30 and bottom 25 are exclusive, so the last frame pixel is (29, 24).
    EXPECT_EQ(Shown(29, 24), 0x000000u);
    EXPECT_EQ(Shown(30, 25), 0xFFFFFFu) << "inside the right and bottom edge";
    drawFrame();
    const QImage after = wnd.grab().toImage();
    // Compares the whole window, since a single leftover dot would mean the two passes did not
    // cover the same pixels.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(after.pixel(x, y) & 0xFFFFFF, (x >= 10 && x < 15 && y >= 10 && y < 15) ? 0x808080u : 0xFFFFFFu)
                << x << "," << y;
    EXPECT_EQ(wnd.paints, paintsBefore) << "client drawing never repaints the model";

    CDC* dc = wnd.GetDC();
    // Pure red is 0x0000FF as a COLORREF but reads back as 0xFF0000 through Shown.
    dc->SetPixel(1, 1, RGB(255, 0, 0));
    EXPECT_EQ(wnd.ReleaseDC(dc), 1);
    EXPECT_EQ(Shown(1, 1), 0xFF0000u);
    EXPECT_EQ(wnd.ReleaseDC(dc), 0) << "a DC is released once";
}

TEST_F(CWndTest, InvalidateRepaintsTheModelOverFeedback)
{
    {
        // Blue goes into the buffer only; OnDraw knows nothing of it, so whatever blue remains
        // later was not repainted.
        CClientDC dc(&wnd);
        dc.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 255));
    }
    const int before = wnd.paints;
    const CRect part(0, 0, 20, 20);
    // TRUE asks for the background to be erased as well. UpdateWindow paints at once, so the count
    // must rise by one without running the event loop.
    wnd.InvalidateRect(&part, TRUE);
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, before + 1);
    EXPECT_EQ(wnd.lastPaintBox, part) << "painting is clipped to what was invalid";
    EXPECT_EQ(Shown(0, 0), 0xFFFFFFu) << "erased";
    EXPECT_EQ(Shown(12, 12), 0x808080u);
    EXPECT_EQ(Shown(25, 25), 0x0000FFu) << "outside the invalid part the buffer stays";

    // Without a rectangle the whole client area becomes invalid, and this time the paint comes
    // from the event loop. The blue at (25, 25) survives because nothing erases it and the model
    // draws only its square.
    wnd.Invalidate(FALSE);
    QApplication::processEvents();
    EXPECT_EQ(wnd.paints, before + 2);
    EXPECT_EQ(Shown(25, 25), 0x0000FFu) << "no erase: only the model is painted";
    EXPECT_EQ(wnd.lastPaintBox, CRect(0, 0, 40, 30));
}

TEST_F(CWndTest, ResizeKeepsTheBufferAndReportsTheSize)
{
    wnd.resize(60, 50);
    QApplication::processEvents();
    ASSERT_FALSE(wnd.calls.empty());
    // Looks at the last call only, because other calls may precede the final size report.
    EXPECT_EQ(wnd.calls.back().name, "Size");
    EXPECT_EQ(wnd.calls.back().b, 60u);
    EXPECT_EQ(wnd.calls.back().c, 50u);
    EXPECT_EQ(wnd.BackBuffer().size(), QSize(60, 50));
    // This point lies outside the former 40 by 30 area, so it shows that the added part of the
    // buffer was filled with white.
    EXPECT_EQ(Shown(55, 45), 0xFFFFFFu);
    EXPECT_EQ(Shown(12, 12), 0x808080u);
}

// ---- mouse

TEST_F(CWndTest, MouseHandlersReceiveKeyAndButtonFlags)
{
    QTest::mousePress(&wnd, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    QTest::mouseMove(&wnd, QPoint(7, 8));
    QTest::mouseRelease(&wnd, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
    QTest::mousePress(&wnd, Qt::RightButton, Qt::ControlModifier, QPoint(3, 4));
    QTest::mouseRelease(&wnd, Qt::RightButton, Qt::ControlModifier, QPoint(3, 4));
    ASSERT_EQ(wnd.Names(), (std::vector<std::string>{"LDown", "Move", "LUp", "RDown", "RUp"}));
    EXPECT_EQ(wnd.calls[0].a, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(wnd.calls[0].point, CPoint(5, 6));
    // The move is sent without Shift, so only the button bit is compared and not the full flag
    // value.
    EXPECT_EQ(wnd.calls[1].a & MK_LBUTTON, MK_LBUTTON) << "moving with the button held";
    EXPECT_EQ(wnd.calls[1].point, CPoint(7, 8));
    // Flags describe the state after the event: Shift is still held, but the left button has just
    // gone up.
    EXPECT_EQ(wnd.calls[2].a, MK_SHIFT) << "the released button is no longer down";
    EXPECT_EQ(wnd.calls[3].a, MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(wnd.calls[4].a, MK_CONTROL);
}

TEST_F(CWndTest, DoubleClickArrivesAsDblClkOrAsASecondDown)
{
    // Through the window system, as real input comes: Qt makes the second
    // press both a press and a double click.
    for (bool doubleClicks : {true, false}) {
        wnd.calls.clear();
        wnd.SetDoubleClicks(doubleClicks);
        // Sent to the native window handle rather than the widget, so that Qt's own double click
        // handling takes part.
        QTest::mouseDClick(wnd.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QApplication::processEvents();
        // Input through the window system may add mouse moves, which are dropped because only the
        // order of the button calls matters.
        std::vector<std::string> names;
        for (const std::string& n : wnd.Names())
            if (n != "Move")
                names.push_back(n);
        EXPECT_EQ(names, (std::vector<std::string>{"LDown", "LUp", doubleClicks ? "LDbl" : "LDown", "LUp"}))
            << doubleClicks;
    }
}

TEST_F(CWndTest, WheelGivesNotchesOf120AndScreenPoint)
{
    const QPoint local(6, 7);
    // An angle delta of -120 is one notch towards the user. The event carries both a local and a
    // global position, and the handler must get the global one, unlike the button handlers, which
    // get client points.
    QWheelEvent wheel(local, wnd.mapToGlobal(QPointF(local)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&wnd, &wheel);
    ASSERT_EQ(wnd.Names(), (std::vector<std::string>{"Wheel"}));
    EXPECT_EQ(wnd.calls[0].a, MK_CONTROL);
    EXPECT_EQ(int(wnd.calls[0].b), -120);
    const QPoint global = wnd.mapToGlobal(local);
    EXPECT_EQ(wnd.calls[0].point, CPoint(global.x(), global.y()));
}

TEST_F(CWndTest, CaptureIsHeldUntilReleasedOrTheWindowGoes)
{
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The return value is the previous holder, null here because nobody had the capture.
    EXPECT_EQ(wnd.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &wnd);
    QTest::mouseMove(&wnd, QPoint(1, 1));
    EXPECT_EQ(CWnd::ReleaseCapture(), TRUE);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // Releasing tells the old holder that no window takes over, hence exactly one null entry.
    EXPECT_EQ(wnd.captureChanges, (std::vector<CWnd*>{nullptr}));

    // Allocated on the heap so that it can be destroyed while it holds the capture.
    auto* other = new RecordingWnd;
    other->SetCapture();
    wnd.SetCapture();
    EXPECT_EQ(other->captureChanges, (std::vector<CWnd*>{&wnd})) << "the previous holder hears of the change";
    CWnd::ReleaseCapture();
    other->SetCapture();
    // Destruction must clear the capture; otherwise GetCapture would return a dangling pointer.
    delete other;
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(CWndTest, CursorComesFromTheHandlerOrTheClassCursor)
{
    QTest::mouseMove(&wnd, QPoint(3, 3));
    EXPECT_EQ(wnd.GetCursorId(), IDC_ARROW);
    EXPECT_EQ(wnd.cursor().shape(), Qt::ArrowCursor);
    wnd.ownCursor = true;
    // The cursor is chosen while handling a mouse move, so changing ownCursor has no visible
    // effect until the pointer moves again.
    QTest::mouseMove(&wnd, QPoint(4, 4));
    EXPECT_EQ(wnd.GetCursorId(), IDC_CROSS);
    EXPECT_EQ(wnd.cursor().shape(), Qt::CrossCursor);

    // Preset to true so that a false proves the lookup wrote it. An unknown id still yields a
    // usable arrow cursor.
    bool found = true;
    const QCursor missing = LoadCursorById(99999, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(missing.shape(), Qt::ArrowCursor);
}

// ---- keys and focus

namespace {

// Logs focus changes together with the other window's pointer, in the order in which they arrive.
class FocusWnd : public CWnd {
public:
    using CWnd::CWnd;
    std::vector<std::pair<std::string, CWnd*>> events;

protected:
    void OnSetFocus(CWnd* old) override { events.push_back({"Set", old}); }
    void OnKillFocus(CWnd* next) override { events.push_back({"Kill", next}); }
};

} // namespace

TEST(CWndFocus, HandlersNameTheOtherWindow)
{
    QWidget top;
    // The parent widget owns both windows and deletes them when it goes out of scope.
    auto* first = new FocusWnd(&top);
    auto* second = new FocusWnd(&top);
    top.resize(50, 50);
    top.show();
    top.activateWindow();
    // Qt gives keyboard focus only within an active window, so the test waits for activation
    // before moving the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    first->SetFocus();
    // Drops whatever activation and the first SetFocus logged, leaving just the change under test.
    first->events.clear();
    EXPECT_EQ(second->SetFocus(), first);
    EXPECT_EQ(CWnd::GetFocus(), second);
    ASSERT_EQ(first->events.size(), 1u);
    EXPECT_EQ(first->events[0], std::make_pair(std::string("Kill"), static_cast<CWnd*>(second)));
    ASSERT_FALSE(second->events.empty());
    // The second window's log was not cleared, so only its latest entry is checked.
    EXPECT_EQ(second->events.back(), std::make_pair(std::string("Set"), static_cast<CWnd*>(first)));
}

TEST_F(CWndTest, KeysArriveAsVirtualKeysWithFlagsAndCharacters)
{
    wnd.setFocus();
    QTest::keyClick(&wnd, Qt::Key_Left);
    QTest::keyClick(&wnd, Qt::Key_A);
    // The arrow key makes no character, while the letter gets its Char between key down and key
    // up.
    ASSERT_EQ(wnd.Names(), (std::vector<std::string>{"KeyDown", "KeyUp", "KeyDown", "Char", "KeyUp"}));
    EXPECT_EQ(wnd.calls[0].a, VK_LEFT);
    EXPECT_EQ(wnd.calls[0].b, 1u);
    // Masking with both bits checks two things at once: the arrow is an extended key, and this is
    // a press and not a release.
    EXPECT_EQ(wnd.calls[0].c & (KF_EXTENDED | KF_UP), KF_EXTENDED);
    EXPECT_EQ(wnd.calls[1].c & KF_UP, KF_UP);
    // The key code is the upper-case letter whatever the shift state; the character that follows
    // is lower case because Shift is up.
    EXPECT_EQ(wnd.calls[2].a, UINT('A'));
    EXPECT_EQ(wnd.calls[3].a, UINT('a'));
    EXPECT_EQ(wnd.calls[2].c & KF_EXTENDED, 0u);

    wnd.calls.clear();
    QTest::keyClick(&wnd, Qt::Key_X, Qt::AltModifier);
    ASSERT_FALSE(wnd.calls.empty());
    EXPECT_EQ(wnd.calls[0].name, "SysKeyDown");
    EXPECT_EQ(wnd.calls[0].c & KF_ALTDOWN, KF_ALTDOWN);
    for (const auto& c : wnd.calls) {
        EXPECT_NE(c.name, "Char") << "Alt combinations make no characters";
    }

    wnd.calls.clear();
    QTest::keyClick(&wnd, Qt::Key_Escape);
    ASSERT_EQ(wnd.Names(), (std::vector<std::string>{"KeyDown", "Char", "KeyUp"}));
    // Escape does make a character, the control code 27.
    EXPECT_EQ(wnd.calls[1].a, 27u);
}

// A pressed key reads as negative because the top bit of the signed 16-bit state is set; zero
// means up.
TEST_F(CWndTest, KeyStateFollowsModifierKeys)
{
    wnd.setFocus();
    EXPECT_EQ(CWnd::GetKeyState(VK_SHIFT), 0);
    QTest::keyPress(&wnd, Qt::Key_Shift);
    EXPECT_LT(CWnd::GetKeyState(VK_SHIFT), 0);
    QTest::keyPress(&wnd, Qt::Key_Control, Qt::ShiftModifier);
    EXPECT_LT(CWnd::GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(CWnd::GetKeyState(VK_SHIFT), 0);
    QTest::keyRelease(&wnd, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
    // The modifiers passed with this release still include Shift, yet the state must end as up, so
    // the key being released has to override them.
    QTest::keyRelease(&wnd, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(CWnd::GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(CWnd::GetKeyState(VK_SHIFT), 0);
    // No key event for Alt was sent, so its state can come only from the modifiers of the mouse
    // event.
    QTest::mousePress(&wnd, Qt::LeftButton, Qt::AltModifier, QPoint(2, 2));
    EXPECT_LT(CWnd::GetKeyState(VK_MENU), 0) << "mouse input brings the modifiers up to date";
    EXPECT_LT(CWnd::GetKeyState(VK_LBUTTON), 0);
    QTest::mouseRelease(&wnd, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(CWnd::GetKeyState(VK_MENU), 0);
}

TEST(VirtualKey, QtKeysMapToVirtualKeyCodes)
{
    struct Case {
        int qt;
        Qt::KeyboardModifiers mods;
        UINT vk;
    };
    // The same Qt key may map to two codes depending on the keypad modifier: Key_7 gives '7' from
    // the main row but VK_NUMPAD0 + 7 from the keypad. An unknown key gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},           {Qt::Key_7, Qt::NoModifier, '7'},
        {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7}, {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
        {Qt::Key_Plus, Qt::NoModifier, VK_OEM_PLUS}, {Qt::Key_F10, Qt::NoModifier, VK_F10},
        {Qt::Key_Delete, Qt::NoModifier, VK_DELETE}, {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Alt, Qt::AltModifier, VK_MENU},     {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyFromQt(c.qt, c.mods), c.vk) << std::hex << c.qt;
    }
    EXPECT_TRUE(IsExtendedVirtualKey(VK_UP));
    EXPECT_FALSE(IsExtendedVirtualKey('A'));
}

// ---- timers

TEST_F(CWndTest, TimersFireByIdUntilKilled)
{
    EXPECT_EQ(wnd.SetTimer(32903, 5), 32903u);
    EXPECT_EQ(wnd.SetTimer(7, 5), 7u);
    EXPECT_EQ(wnd.SetTimer(7, 5), 7u) << "setting an id again replaces its timer";
    // Waiting for two ticks of each id shows that the timers repeat instead of firing once.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::count(wnd.timers.begin(), wnd.timers.end(), 32903u) >= 2
               && std::count(wnd.timers.begin(), wnd.timers.end(), 7u) >= 2;
    }));
    EXPECT_TRUE(wnd.KillTimer(32903));
    // A second kill finds nothing to remove and reports false.
    EXPECT_FALSE(wnd.KillTimer(32903));
    EXPECT_FALSE(wnd.HasTimer(32903));
    wnd.timers.clear();
    // Both timers had the same 5 ms interval, so three more ticks of id 7 leave enough time for id
    // 32903 to show up if it were still running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::count(wnd.timers.begin(), wnd.timers.end(), 7u) >= 3; }));
    EXPECT_EQ(std::count(wnd.timers.begin(), wnd.timers.end(), 32903u), 0) << "a killed timer stays quiet";
    EXPECT_TRUE(wnd.KillTimer(7));
}
