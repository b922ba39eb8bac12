/*
 * Checks that, after leave tracking is switched on, a window gets mouse moves and hover events
 * with no button held. A recording widget counts both kinds and then passes every event on to Qt.
 */
#include "platform/widgets/MouseLeaveTracking.h"

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Recorder : public QWidget {
public:
    int hovers = 0;
    int moves = 0;

protected:
    bool event(QEvent* e) override
    {
        // The comparison adds 1 on a match and 0 otherwise.
        hovers += e->type() == QEvent::HoverMove;
        moves += e->type() == QEvent::MouseMove;
        return QWidget::event(e);
    }
};

TEST(TrackMouseLeave, WindowHearsMovesAndHoverWithoutAButtonDown)
{
    Recorder window;
    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(&window, QPoint(5, 5));
    // Taken after a first move, so that only moves made once tracking is on can raise the count.
    const int movesBefore = window.moves;
    EXPECT_TRUE(TrackMouseLeave(&window));
    QTest::mouseMove(&window, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(20, 12));
    EXPECT_GT(window.moves, movesBefore);
    EXPECT_GT(window.hovers, 0);
    EXPECT_FALSE(TrackMouseLeave(nullptr));
}

} // namespace
