/*
 * Checks the progress bar that appears in the main window's status bar while an operation runs.
 * CProgressBar is given no window and looks up the main window itself, so the fixture creates the
 * frame first and one test runs without any. The tests follow its life: placing the control beside
 * the label, stepping and painting, following a resize, and restoring the idle text at the end.
 * The bar also has to outlive its control, which belongs to the status bar and goes with the
 * window.
 */
#include "app/CCustomStatusBar.h"
#include "app/CMainFrame.h"
#include "panels/CProgressBar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kLabel = QString::fromUtf8("進行状況");
// The text of the first pane whenever no operation is running.
const QString kIdle = QString::fromUtf8("準備完了");

class ProgressBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>(nullptr);
        frame->resize(800, 400);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    CCustomStatusBar* StatusBar() const { return frame->GetStatusBar(); }
    QRect Pane() const
    {
        // Searches direct children only and takes the first label found as the first pane.
        return StatusBar()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->geometry();
    }
    // Where the control starts: the label's width and four spaces.
    int ControlLeft() const
    {
        const QFontMetrics metrics(StatusBar()->font());
        return metrics.horizontalAdvance(kLabel) + 4 * metrics.horizontalAdvance(QLatin1Char(' '));
    }

    std::unique_ptr<CMainFrame> frame;
};

// The width is a plain function pointer, which works because the lambdas below capture nothing.
struct WidthCase {
    int percent;
    // Expected width from the pane's right edge p and the control's left l.
    int (*width)(int p, int l);
};

class ProgressBarWidthTest : public ProgressBarTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(ProgressBarWidthTest, ControlSitsRightOfTheLabelInsideThePane)
{
    const WidthCase c = GetParam();
    CProgressBar bar(kLabel, c.percent, 50);
    QProgressBar* control = bar.GetControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), StatusBar());
    EXPECT_FALSE(control->isHidden());
    EXPECT_EQ(StatusBar()->GetPaneText(0), kLabel);
    const QRect pane = Pane();
    const QRect placed = control->geometry();
    EXPECT_EQ(placed.x(), ControlLeft());
    // With the right edge at 400 and the control at 100, 50 percent gives 300 * 50 / 100 - 1 = 149
    // and 100 percent gives 299. Zero percent stays 0 and does not become -1.
    EXPECT_EQ(placed.width(), c.width(pane.x() + pane.width(), ControlLeft()));
    // A tenth of the pane's height is left free above and below. A height of 22 gives a margin of
    // 2 and a control of 18.
    EXPECT_EQ(placed.y(), pane.y() + pane.height() / 10);
    EXPECT_EQ(placed.height(), pane.height() - 2 * (pane.height() / 10));
}

INSTANTIATE_TEST_SUITE_P(Percentages, ProgressBarWidthTest,
                         testing::Values(WidthCase{0, [](int, int) { return 0; }},
                                         WidthCase{50, [](int p, int l) { return (p - l) * 50 / 100 - 1; }},
                                         WidthCase{100, [](int p, int l) { return p - l - 1; }}),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                             // Names the cases Percent0, Percent50 and Percent100, since a test
                             // name may hold only letters, digits and underscores.
                             return "Percent" + std::to_string(info.param.percent);
                         });

TEST_F(ProgressBarTest, StepsOneAtATimeUpToTheMaximum)
{
    CProgressBar bar(kLabel, 100, 3);
    QProgressBar* control = bar.GetControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->minimum(), 0);
    EXPECT_EQ(control->maximum(), 3);
    EXPECT_EQ(bar.GetPos(), 0);
    // StepIt returns the position before the step, so the first two calls give 0 and 1 and leave
    // the bar at 2.
    EXPECT_EQ(bar.StepIt(), 0);
    EXPECT_EQ(bar.StepIt(), 1);
    EXPECT_EQ(bar.GetPos(), 2);
    // The first of these reaches the maximum of 3 and the second stays there.
    bar.StepIt();
    bar.StepIt();
    EXPECT_EQ(control->value(), 3);
    // SetPos also returns the position it replaces.
    EXPECT_EQ(bar.SetPos(1), 3);
    EXPECT_EQ(control->value(), 1);
}

// Counts the control's paintings.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counts paint events; returning false lets them go on to the control.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(ProgressBarTest, EveryVisibleStepIsPaintedBeforeTheOperationGoesOn)
{
    CProgressBar bar(kLabel, 100, 10);
    // Lets the first painting of the new control pass before counting starts.
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar.GetControl()->installEventFilter(&counter);
    // With more than 10 pixels for 10 steps, each step moves the bar by at least one pixel.
    ASSERT_GT(bar.GetControl()->width(), 10);
    bar.StepIt();
    const int afterFirst = counter.paints;
    EXPECT_GT(afterFirst, 0) << "painted without a turn of the event loop";
    bar.StepIt();
    EXPECT_GT(counter.paints, afterFirst);

    // 100 steps of a million are a ten-thousandth of the width, well below one pixel in a window
    // of 800.
    CProgressBar rows(kLabel, 100, 1000000);
    QCoreApplication::processEvents();
    rows.GetControl()->installEventFilter(&counter);
    // Set to zero after the new control's first painting, so the count covers the steps alone.
    counter.paints = 0;
    for (int i = 0; i < 100; ++i)
        rows.StepIt();
    EXPECT_EQ(counter.paints, 0) << "steps too small to see paint nothing";
}

TEST_F(ProgressBarTest, EndingEarlyRestoresTheIdleTextAndRemovesTheControl)
{
    {
        // The block ends after one step of 100, so the destructor has to clean up an unfinished
        // operation.
        CProgressBar bar(kLabel, 100, 100);
        bar.StepIt();
        EXPECT_EQ(StatusBar()->GetPaneText(0), kLabel);
    }
    EXPECT_EQ(StatusBar()->GetPaneText(0), kIdle);
    EXPECT_EQ(StatusBar()->findChild<QProgressBar*>(), nullptr);
}

TEST_F(ProgressBarTest, ControlFollowsTheStatusBarWhenTheWindowIsResized)
{
    CProgressBar bar(kLabel, 100, 10);
    const int before = bar.GetControl()->geometry().right();
    frame->resize(1000, 400);
    // The new size reaches the status bar through events, so this keeps the event loop turning
    // until the control has moved.
    QTRY_VERIFY(Pane().right() > 0 && bar.GetControl()->geometry().right() > before);
    // At 100 percent the control ends one pixel before the pane's right edge, just as when it was
    // created.
    EXPECT_EQ(bar.GetControl()->geometry().x() + bar.GetControl()->width(), Pane().x() + Pane().width() - 1);
}

TEST_F(ProgressBarTest, AsTheDocumentsSinkItServesOneOperationAfterAnother)
{
    // Built without a label, the sink shows nothing until BeginProgress.
    CProgressBar sink;
    IProgressSink& progress = sink;
    EXPECT_EQ(sink.GetControl(), nullptr);
    // Two different maximums show that the second operation starts with its own range and not with
    // what the first one left.
    for (int max : {4, 7}) {
        progress.BeginProgress(kLabel, max);
        ASSERT_NE(sink.GetControl(), nullptr);
        EXPECT_EQ(sink.GetControl()->maximum(), max);
        for (int i = 0; i < max; ++i)
            progress.StepProgress();
        EXPECT_EQ(sink.GetPos(), max);
        EXPECT_EQ(StatusBar()->GetPaneText(0), kLabel);
        progress.EndProgress();
        EXPECT_EQ(sink.GetControl(), nullptr);
        EXPECT_EQ(StatusBar()->GetPaneText(0), kIdle);
    }
    EXPECT_EQ(StatusBar()->findChildren<QProgressBar*>().size(), 0);
}

TEST_F(ProgressBarTest, MainWindowClosingDuringTheOperationLeavesNothingDangling)
{
    CProgressBar bar(kLabel, 100, 10);
    // Destroys the status bar and with it the control, while bar itself lives on. Later calls have
    // to notice that the control is gone and do nothing.
    frame.reset();
    EXPECT_EQ(bar.GetControl(), nullptr);
    bar.StepIt();
    bar.Resize();
    EXPECT_EQ(bar.GetPos(), 0);
}

TEST(ProgressBarWithoutWindowTest, RunsWithoutShowingAnything)
{
    // There is no main window here, so no control is made, Create fails, and the position stays 0
    // whatever is called.
    CProgressBar bar(kLabel, 100, 10);
    EXPECT_EQ(bar.GetControl(), nullptr);
    EXPECT_FALSE(bar.Create(kLabel, 100, 10));
    EXPECT_EQ(bar.StepIt(), 0);
    bar.StepProgress();
    bar.EndProgress();
    EXPECT_EQ(bar.GetPos(), 0);
}

} // namespace
