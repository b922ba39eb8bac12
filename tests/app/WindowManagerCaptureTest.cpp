// Screen capture on a real X display with a window manager (X11 with
// openbox, through tests/support/with-openbox.sh): the capture is armed on
// the root window and another client of the display presses its keys and
// clicks through XTest, as a user would while another program has the
// focus. Skipped on any other platform.

#include "MainFrameFixture.h"

#include "app/X11Windows.h"
#include "platform/Profile.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

using namespace shelltest;

namespace {

// These are X keysyms, not key codes. Codes depend on the keyboard map of the running display, so
// x11::KeyCodeOf looks each one up before it is pressed or grabbed.
constexpr std::uint32_t kAlt = 0xffe9;
constexpr std::uint32_t kF10 = 0xffc7;
constexpr std::uint32_t kEscape = 0xff1b;
constexpr std::uint32_t kNumLock = 0xff7f;
constexpr UINT kClientItem = 32888;
constexpr UINT kActiveWindowItem = 32889;
constexpr UINT kAreaItem = 32890;
constexpr UINT kSelectedWindowItem = 32891;
constexpr UINT kFullScreenItem = 32893;

// Another client of the display, with a keyboard, a mouse and a window of
// its own.
class OtherClient {
public:
    // A null display name makes xcb take the DISPLAY variable. The connection is separate from
    // Qt's, so the server treats its grabs and windows as those of another program.
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)), m_root(x11::Root(m_connection)) {}
    ~OtherClient() { xcb_disconnect(m_connection); }

    // Presses the keys in order and lets them go in reverse.
    void Chord(std::initializer_list<std::uint32_t> keySyms)
    {
        // The order puts the modifier down before the key it modifies: for {kAlt, kF10}, Alt is
        // already held when F10 arrives, and it is let go last.
        for (const std::uint32_t keySym : keySyms)
            Fake(XCB_KEY_PRESS, x11::KeyCodeOf(m_connection, keySym));
        for (auto keySym = std::rbegin(keySyms); keySym != std::rend(keySyms); ++keySym)
            Fake(XCB_KEY_RELEASE, x11::KeyCodeOf(m_connection, *keySym));
        // xcb only queues requests; without the flush the key events could stay in this client's
        // buffer while the capture waits for them.
        xcb_flush(m_connection);
    }
    void Drag(QPoint from, QPoint to)
    {
        // Button events take effect where the pointer is, so it has to be moved before the press.
        // The stop halfway gives the drag a motion between its ends. With from equal to to, the
        // whole is a plain click.
        MoveTo(from);
        Fake(XCB_BUTTON_PRESS, 1);
        MoveTo((from + to) / 2);
        MoveTo(to);
        Fake(XCB_BUTTON_RELEASE, 1);
        xcb_flush(m_connection);
    }
    // Whether this client may grab the key on the root; let go at once.
    bool CanGrab(std::uint32_t keySym, std::uint16_t modifiers)
    {
        const xcb_keycode_t key = x11::KeyCodeOf(m_connection, keySym);
        // The server refuses a grab of the same key and modifiers on the same window when another
        // client holds it. The checked form waits for that verdict; the unchecked one would report
        // the error only later, as an event.
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, modifiers, key, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
        if (error) {
            // An error from xcb_request_check belongs to the caller and is released with free.
            std::free(error);
            return false;
        }
        // Holding on to the grab would keep the program under test from arming its own hot key
        // afterwards.
        xcb_ungrab_key(m_connection, key, m_root, modifiers);
        xcb_flush(m_connection);
        return true;
    }
    // A plain window of the given colour (0xRRGGBB), managed like any other.
    void ShowWindow(const QRect& area, std::uint32_t colour)
    {
        // Only the latest window is remembered, so Frame and Origin speak of the last one shown.
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t values[] = {colour};
        // The background pixel lets the server paint the window by itself, with no handling of
        // expose events. Override-redirect is not set, so the window manager takes charge of the
        // window and may move it from the area asked for.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, area.x(), area.y(), area.width(),
                          area.height(), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                          values);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    // The window's frame from the window manager, and where its own area lies, in root pixels.
    QRect Frame() const { return Geometry(Parent()); }
    QPoint Origin() const
    {
        // Once the window is inside a frame, its own geometry is relative to that frame, so the
        // server is asked to translate its corner to the root. A failed reply gives (0, 0).
        auto* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, m_window, m_root, 0, 0), nullptr);
        const QPoint at = origin ? QPoint(origin->dst_x, origin->dst_y) : QPoint();
        std::free(origin);
        return at;
    }

private:
    void Fake(std::uint8_t type, std::uint8_t detail, QPoint at = {})
    {
        // XTest uses the root and the coordinates for motion only; for keys and buttons the
        // default point is ignored.
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, std::int16_t(at.x()),
                            std::int16_t(at.y()), 0);
    }
    // Detail 0 means an absolute position; 1 would make it a relative move.
    void MoveTo(QPoint at) { Fake(XCB_MOTION_NOTIFY, 0, at); }
    xcb_window_t Parent() const
    {
        // A window manager that adds a frame makes it the parent of the window. If the query
        // fails, the window itself stands in for its frame.
        auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_window), nullptr);
        const xcb_window_t parent = tree ? tree->parent : m_window;
        std::free(tree);
        return parent;
    }
    QRect Geometry(xcb_window_t window) const
    {
        // X gives the position relative to the parent, so the result is in root pixels only for a
        // direct child of the root, as the frame is expected to be.
        auto* geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const QRect area = geometry ? QRect(geometry->x, geometry->y, geometry->width, geometry->height) : QRect();
        std::free(geometry);
        return area;
    }

    // Must stay declared before m_root: members are initialised in this order, and the root is
    // read from the connection.
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

class WindowManagerCapture : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running; standing first, it
        // also leaves out the fixture's own set-up on other platforms.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs X11 with a window manager: run by the app_window_manager test";
        MainFrameFixture::SetUp();
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    // Chooses the capture command and, while it waits, runs the steps a
    // pause apart; a capture still going after a while is stopped, so the
    // test cannot hang.
    void Capture(UINT id, std::vector<std::function<void()>> steps)
    {
        // Execute below does not return until the capture ends, so the steps have to come from
        // timers that fire in the event loop running inside it. Both timers are therefore started
        // first. The steps run about 400, 800 and 1200 ms after the start; once they are used up,
        // further ticks do nothing.
        QTimer script;
        script.setInterval(400);
        std::size_t next = 0;
        QObject::connect(&script, &QTimer::timeout, [&] {
            if (next < steps.size())
                steps[next++]();
        });
        QTimer guard;
        guard.setSingleShot(true);
        // Sets the flag before stopping, so that a capture ended by force is reported as a failure
        // and not taken for one that finished.
        QObject::connect(&guard, &QTimer::timeout, [this] {
            stoppedByGuard = true;
            frame->GetScreenCapture().StopCapture();
        });
        script.start();
        guard.start(10000);
        app.GetRouter().Execute(id);
        EXPECT_FALSE(stoppedByGuard) << "the capture ended by itself";
        EXPECT_FALSE(frame->GetScreenCapture().IsCaptureActive());
        // Checked after each capture, however it ended: a grab left behind would take the key from
        // every other program on the display.
        EXPECT_TRUE(other.CanGrab(kF10, XCB_MOD_MASK_1)) << "the hot key let go";
    }
    void ExpectArmed()
    {
        EXPECT_TRUE(frame->GetScreenCapture().IsCaptureActive());
        // The question has to come from another client, since the server would let the program
        // repeat a grab it already holds.
        EXPECT_FALSE(other.CanGrab(kF10, XCB_MOD_MASK_1)) << "the hot key is this program's";
    }

    OtherClient other;
    // Set once and not cleared, so in a test with two captures a forced stop of the first makes
    // the check after the second fail as well.
    bool stoppedByGuard = false;
};

TEST_F(WindowManagerCapture, TheHotKeyTakesTheScreenWhateverTheLocks)
{
    other.ShowWindow(QRect(300, 200, 160, 120), 0x00ff00);
    // Gives the window manager time to put the frame round the window and the server time to paint
    // it, before anything is captured or measured.
    QTest::qWait(500);
    // X matches a key grab against the exact modifier state, and a lock that is on counts in it.
    // Alt+F10 with Num Lock on is thus a different combination from Alt+F10 alone, and both have
    // to trigger the capture.
    Capture(kFullScreenItem, {[this] { ExpectArmed(); },
                              [this] { other.Chord({kNumLock}); },
                              [this] { other.Chord({kAlt, kF10}); }});
    // Num Lock is state of the display, not of this test; the second press switches it back for
    // the tests that follow.
    other.Chord({kNumLock});
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    EXPECT_EQ(FakeDocument::built[0]->title, QStringLiteral("ﾌﾙｽｸﾘｰﾝ"));
    const QImage& screen = FakeDocument::built[0]->image;
    // The middle of the 160 x 120 window. Its origin is asked for because the window manager
    // decides where the window really goes.
    const QPoint inside = other.Origin() + QPoint(80, 60);
    ASSERT_TRUE(screen.rect().contains(inside));
    EXPECT_EQ(screen.pixel(inside), qRgb(0, 255, 0)) << "the other program's window on the screen";
}

TEST_F(WindowManagerCapture, TheCancelKeyTakesNothing)
{
    // Escape comes here while the program still waits for the hot key.
    Capture(kAreaItem, {[this] { ExpectArmed(); }, [this] { other.Chord({kEscape}); }});
    // Once the hot key has brought up the screen to draw on.
    Capture(kAreaItem, {[this] { other.Chord({kAlt, kF10}); }, [this] { other.Chord({kEscape}); }});
    EXPECT_TRUE(FakeDocument::built.empty());
    EXPECT_TRUE(other.CanGrab(kEscape, 0)) << "the cancel key let go";
}

TEST_F(WindowManagerCapture, SelectedWindowIsAnotherProgramsFrame)
{
    other.ShowWindow(QRect(300, 200, 160, 120), 0xff0000);
    QTest::qWait(500);
    const QPoint inside = other.Origin() + QPoint(80, 60);
    // A drag from a point to itself is a click, which chooses the window under it.
    Capture(kSelectedWindowItem, {[this] { other.Chord({kAlt, kF10}); },
                                  [this, inside] { other.Drag(inside, inside); }});
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    const QImage& window = FakeDocument::built[0]->image;
    const QRect frame = other.Frame();
    EXPECT_EQ(window.size(), frame.size()) << "the frame the window manager put round it";
    // The image starts at the frame's corner, so a root position has to be made relative to it:
    // with a frame at (300, 180), root point (380, 260) is pixel (80, 80).
    EXPECT_EQ(window.pixel(inside - frame.topLeft()), qRgb(255, 0, 0));
}

TEST_F(WindowManagerCapture, TheActiveWindowIsTheOneTheWindowManagerActivated)
{
    // A window manager activates a window that comes up.
    other.ShowWindow(QRect(300, 200, 160, 120), 0x0000ff);
    QTest::qWait(500);
    // Both captures take the same active window: the first with its frame, the second only the
    // area inside.
    Capture(kActiveWindowItem, {[this] { other.Chord({kAlt, kF10}); }});
    Capture(kClientItem, {[this] { other.Chord({kAlt, kF10}); }});
    ASSERT_EQ(FakeDocument::built.size(), 2u);
    EXPECT_EQ(FakeDocument::built[0]->image.size(), other.Frame().size()) << "the window with its frame";
    const QImage& client = FakeDocument::built[1]->image;
    EXPECT_EQ(client.size(), QSize(160, 120));
    EXPECT_EQ(client.pixel(0, 0), qRgb(0, 0, 255));
    // Blue at both opposite corners shows that the area is not shifted and that no pixel of the
    // frame got in.
    EXPECT_EQ(client.pixel(159, 119), qRgb(0, 0, 255));
}

TEST_F(WindowManagerCapture, ACircleDrawnOverAnotherProgramIsCutOut)
{
    const QString region = QStringLiteral("Screen Capture\\RegionOption\\");
    // The options have to be in the profile before LoadCaptureSettings, which makes the frame take
    // them up.
    WriteProfileInt(region, QStringLiteral("Region Type"), 4);
    WriteProfileInt(region, QStringLiteral("Fill Color"), int(RGB(0, 0, 255)));
    frame->LoadCaptureSettings();
    other.ShowWindow(QRect(300, 200, 160, 120), 0xff0000);
    QTest::qWait(500);
    const QPoint centre = other.Origin() + QPoint(80, 60);
    // The drag runs from the centre 30 pixels to the right, so the radius is 30 and the picture 2
    // * 30 + 1 = 61 pixels on each side, with its centre at (30, 30). The circle stays within the
    // 160 x 120 window, so all of it is red. The corner (0, 0) is about 42 pixels from the centre
    // and gets the fill colour.
    Capture(kAreaItem, {[this] { other.Chord({kAlt, kF10}); },
                        [this, centre] { other.Drag(centre, centre + QPoint(30, 0)); }});
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    const QImage& circle = FakeDocument::built[0]->image;
    EXPECT_EQ(FakeDocument::built[0]->title, QStringLiteral("選択領域"));
    EXPECT_EQ(circle.size(), QSize(61, 61));
    EXPECT_EQ(circle.pixel(0, 0), qRgb(0, 0, 255)) << "outside the circle: the fill colour";
    EXPECT_EQ(circle.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_EQ(circle.pixel(0, 30), qRgb(255, 0, 0)) << "the circle's left end";
}

} // namespace
