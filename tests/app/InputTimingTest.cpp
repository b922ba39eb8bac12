/*
 * Pins down two free functions: one decides whether more than a given delay lies between two DWORD
 * tick values, the other which Qt events count as input.
 */
#include "app/InputTiming.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

TEST(IdleDelay, MeasuresElapsedTimeOnTheWrappingCounter)
{
    struct Case {
        DWORD now, last;
        bool elapsed;
    };
    // 0x1200 is 4608, above 2500, and 0x500 is 1280, below it. Comparing now with last + 2500
    // would fail the third row, as 0xFFFFF000 + 2500 is 0xFFFFF9C4, far above 0x200.
    const Case cases[] = {
        {5000, 2500, false},              // exactly the delay is not more than it
        {5001, 2500, true},
        {0x00000200, 0xFFFFF000, true},   // 0x1200 ms across the wrap
        {0x00000100, 0xFFFFFC00, false},  // 0x500 ms across the wrap
        {0xFFFFFFFF, 0xFFFFF63A, true},   // 2500 + 1 ms just before the wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdleDelayElapsed(c.now, c.last, 2500), c.elapsed) << std::hex << c.now << " " << c.last;
    }
}

TEST(IdleDelay, InputLikeEvents)
{
    const QPointF at(1, 1);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QKeyEvent ctrlKey(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
    QKeyEvent systemKey(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
    QTimerEvent timer(1);
    QEvent paint(QEvent::Paint);
    EXPECT_TRUE(IsInputLikeEvent(&move));
    EXPECT_TRUE(IsInputLikeEvent(&key));
    EXPECT_TRUE(IsInputLikeEvent(&ctrlKey));
    EXPECT_TRUE(IsInputLikeEvent(&paint));
    // Ctrl leaves a key press counted as input, Alt does not.
    EXPECT_FALSE(IsInputLikeEvent(&systemKey));
    EXPECT_FALSE(IsInputLikeEvent(&timer));
}

} // namespace
