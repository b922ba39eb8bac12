// Run by the CTest entry panels_window_manager on a display of its own that
// openbox manages; under the offscreen platform these tests skip.

#include "TwoPageBar.h"
#include "app/CMainFrame.h"
#include "panels/CCustomMiniDockFrameWnd.h"
#include "panels/CPropertyBars.h"
#include "platform/ProfileSandbox.h"

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the snaps that moved a frame.
class CountingBars : public CPropertyBars {
public:
    using CPropertyBars::CPropertyBars;
    void ApplyMagneticBars(const MagneticBars& bars, const std::vector<MagneticBars::FrameMove>& moves) override
    {
        attaches += int(moves.size());
        CPropertyBars::ApplyMagneticBars(bars, moves);
    }
    int attaches = 0;
};

// A mouse event at a screen point, as the window system delivers it.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint screen, Qt::MouseButtons buttons)
{
    const QPointF local = widget->mapFromGlobal(QPointF(screen));
    QMouseEvent event(type, local, QPointF(screen), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

bool SettlesAt(QWidget* window, QPoint corner)
{
    return QTest::qWaitFor([&] { return window->geometry().topLeft() == corner; }, 5000);
}

class WindowManager : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs X11 and a window manager (CTest entry panels_window_manager)";
        frame = std::make_unique<CMainFrame>(nullptr);
        frame->setGeometry(40, 40, 900, 640);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        auto owned = std::make_unique<CountingBars>(frame.get(), [](const PropertyBarPlace& place) {
            return place.linkCode == kLinkLayersChannels ? std::make_unique<paneltest::TwoPageBar>() : nullptr;
        });
        bars = owned.get();
        frame->InstallPanels(std::move(owned));
        frame->RestoreBarState();
        layers = static_cast<paneltest::TwoPageBar*>(bars->GetBarByCode(kLinkLayersChannels));
        layers->pages[1].SetWindowText(QString::fromUtf8("ﾁｬﾝﾈﾙ"));
        layers->GetSheet().SelectPage(0);
    }
    CCustomMiniDockFrameWnd* FrameOf(int code) const { return bars->GetBarByCode(code)->GetFloatingFrame(); }

    ProfileSandbox profile;
    std::unique_ptr<CMainFrame> frame;
    CountingBars* bars = nullptr;
    paneltest::TwoPageBar* layers = nullptr;
};

TEST_F(WindowManager, ABarDraggedByItsCaptionAttachesOnce)
{
    CCustomMiniDockFrameWnd* colours = FrameOf(kLinkColorsPalettes);
    CCustomMiniDockFrameWnd* layersFrame = FrameOf(kLinkLayersChannels);
    colours->SetWindowPos(500, 120, 0, 0, SWP_NOSIZE);
    layersFrame->SetWindowPos(200, 420, 0, 0, SWP_NOSIZE);
    ASSERT_TRUE(SettlesAt(colours, QPoint(500, 120)));
    ASSERT_TRUE(SettlesAt(layersFrame, QPoint(200, 420)));
    bars->attaches = 0;

    // Grab the caption strip and drop the bar a little right of and below
    // the colours bar's bottom edge.
    const CRect above = colours->GetWindowRect();
    const QPoint grab = layers->mapToGlobal(QPoint(40, 8));
    const QPoint drop = grab + QPoint(above.left + 25 - 200, above.bottom + 6 - 420);
    SendMouse(layers, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    SendMouse(layers, QEvent::MouseMove, (grab + drop) / 2, Qt::LeftButton);
    SendMouse(layers, QEvent::MouseMove, drop, Qt::LeftButton);
    SendMouse(layers, QEvent::MouseButtonRelease, drop, Qt::NoButton);

    const QPoint attached(above.left, above.bottom);
    EXPECT_TRUE(SettlesAt(layersFrame, attached)) << "at " << layersFrame->x() << "," << layersFrame->y();
    // The window manager's own reports of the moves come in meanwhile; none
    // of them may snap again.
    QTest::qWait(500);
    EXPECT_EQ(bars->attaches, 1);
    EXPECT_EQ(layersFrame->geometry().topLeft(), attached);
    EXPECT_EQ(layers->GetParentLink(), kLinkColorsPalettes);
    EXPECT_EQ(bars->GetBarByCode(kLinkColorsPalettes)->GetChildLink(), kLinkLayersChannels);

    // The picture of the main window with the floating bar of two tabs.
    const QString dir = qEnvironmentVariable("MERPHOTO_ARTEFACTS", QDir::currentPath());
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("main-window-with-bars.png"));
    const QImage shot = frame->screen()->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(path));
    std::cout << "screenshot: " << path.toStdString() << "\n";
}

} // namespace
