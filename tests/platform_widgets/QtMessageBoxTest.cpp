/*
 * Drives QMessageBox windows opened by ShowQtMessageBox and checks their text, icon, buttons and
 * the ID that comes back. The call does not return until the box is answered, so each test sets up
 * a BoxDriver first, and its timer clicks or presses keys from inside the box's event loop. Once
 * the call returns, the test compares the answer and asks the driver whether its action ran. The
 * last test calls from a second thread while the test thread keeps its events running.
 */
#include "platform/MessageBox.h"
#include "platform/widgets/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Runs action on the message box once it is showing, from inside its own
// event loop; a box left open is closed after a few seconds so a failing test
// cannot hang.
class BoxDriver {
public:
    explicit BoxDriver(std::function<void(QMessageBox*)> action) : m_action(std::move(action))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        // With a zero interval Poll runs on each turn of the event loop, so nothing happens until
        // the box starts its own loop.
        m_poll.start(0);
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    box->done(0);
            }
        });
        m_watchdog.start(5000);
    }

    bool Ran() const { return m_ran; }

private:
    void Poll()
    {
        // Null until a modal widget is up, and null from the cast if that widget is no message
        // box; both cases just wait for the next turn.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the action, so that events handled during the action cannot run it a
        // second time.
        m_poll.stop();
        m_ran = true;
        m_action(box);
    }

    std::function<void(QMessageBox*)> m_action;
    QTimer m_poll;
    QTimer m_watchdog;
    bool m_ran = false;
};

QStringList ButtonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts << b->text();
    // Sorted so that the comparison does not depend on the order in which buttons() lists them.
    texts.sort();
    return texts;
}

TEST(QtMessageBox, ShowsTheRequestAndAnswersTheClickedButton)
{
    const struct {
        UINT type;
        QMessageBox::StandardButton click;
        int answer;
        QMessageBox::Icon icon;
        QStringList buttons; // sorted
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question,
         {QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}},
        {MB_OKCANCEL | MB_ICONSTOP, QMessageBox::Cancel, IDCANCEL, QMessageBox::Critical,
         {QStringLiteral("OK"), QStringLiteral("キャンセル")}},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, QMessageBox::Yes, IDYES, QMessageBox::Warning,
         {QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)"), QStringLiteral("キャンセル")}},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, QMessageBox::Retry, IDRETRY, QMessageBox::Information,
         {QStringLiteral("キャンセル"), QStringLiteral("再試行(&R)")}},
        {MB_OK, QMessageBox::Ok, IDOK, QMessageBox::NoIcon, {QStringLiteral("OK")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BoxDriver driver([&](QMessageBox* box) {
            EXPECT_EQ(box->text(), QStringLiteral("本文"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("題"));
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(ButtonTexts(box), c.buttons);
            // A failed ASSERT leaves only this lambda; the box then stays up until the watchdog
            // closes it.
            ASSERT_NE(box->button(c.click), nullptr);
            QTest::mouseClick(box->button(c.click), Qt::LeftButton);
        });
        EXPECT_EQ(ShowQtMessageBox({QStringLiteral("本文"), QStringLiteral("題"), c.type}), c.answer);
        EXPECT_TRUE(driver.Ran());
    }
}

TEST(QtMessageBox, EnterChoosesTheDefaultButton)
{
    BoxDriver driver([](QMessageBox* box) {
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // MB_DEFBUTTON2 makes the second button of Yes/No the default, so Enter must give IDNO.
    EXPECT_EQ(ShowQtMessageBox({QStringLiteral("?"), QString(), MB_YESNO | MB_DEFBUTTON2}), IDNO);
    EXPECT_TRUE(driver.Ran());
}

TEST(QtMessageBox, InstalledHandlerTakesEveryBox)
{
    InstallQtMessageBox();
    BoxDriver driver([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("MerPhoto"));
        EXPECT_EQ(box->text(), QStringLiteral("ﾊﾟﾚｯﾄを初期化しますか？"));
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    const int answer = AfxMessageBox(59417U, MB_YESNO | MB_ICONQUESTION);
    // Cleared before the checks, so the handler does not stay in place for later tests.
    SetMessageBoxHandler({});
    EXPECT_EQ(answer, IDYES);
    EXPECT_TRUE(driver.Ran());
}

TEST(QtMessageBox, AWorkersBoxIsShownOnTheInterfaceThread)
{
    QThread* boxThread = nullptr;
    BoxDriver driver([&](QMessageBox* box) {
        boxThread = box->thread();
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    // Zero means not answered yet; IDOK is 1 and IDCANCEL is 2, so no expected answer looks like
    // it.
    std::atomic<int> answer = 0;
    std::thread worker([&] { answer = ShowQtMessageBox({QStringLiteral("w"), QString(), MB_OKCANCEL}); });
    // Waiting here also processes this thread's events, which the worker's box needs to appear and
    // be clicked. The 6000 ms outlast the driver's 5000 ms watchdog, so a stuck box is closed
    // before the wait gives up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer != 0; }, 6000));
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(boxThread, QCoreApplication::instance()->thread());
}

} // namespace
