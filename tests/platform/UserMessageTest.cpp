/*
 * Checks the two ways to reach a CMessageTarget: posting, which queues the message for the
 * target's thread, and sending, which calls the handler at once and returns its answer. The
 * Recorder target writes each delivery to a log owned by the test, so the log can still be read
 * after the target is gone. Posted messages arrive only when the test runs the event loop itself.
 * Much of the attention goes to lifetime: posts made before, during and after the target's
 * destruction must never reach it.
 */
#include "platform/UserMessage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    // The thread the handler ran on, not the one that posted.
    QThread* thread;
};

// Records every message into a log that outlives the target.
class Recorder : public CMessageTarget {
public:
    // Keeps a reference to the log, so the log must be declared before the target and live longer.
    explicit Recorder(std::vector<Received>& log, LRESULT answer = 0) : m_log(log), m_answer(answer) {}
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Logged before the hook runs, so a message whose hook destroys the target is still
        // counted.
        m_log.push_back({msg, wParam, lParam, QThread::currentThread()});
        // Copies first: the hook may destroy this target.
        const LRESULT answer = m_answer;
        if (auto hook = onMessage)
            hook();
        return answer;
    }
    // Optional; while it is empty, messages are only recorded.
    std::function<void()> onMessage;

private:
    std::vector<Received>& m_log;
    LRESULT m_answer;
};

void ProcessUntil(const std::function<bool()>& done)
{
    // Gives up quietly after ten seconds so that a lost message cannot hang the run; callers must
    // check the condition again afterwards.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(UserMessage, PostsFromSeveralThreadsArriveInOrderOnTheTargetsThread)
{
    constexpr int kThreads = 6;
    constexpr int kPerThread = 400;
    std::vector<Received> log;
    Recorder target(log);
    // Posters hold this Ref and not a pointer to the target, so they can post without touching the
    // object.
    const CMessageTarget::Ref ref = target.GetRef();

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([ref, t] {
            for (int i = 0; i < kPerThread; ++i)
                PostUserMessage(ref, UM_RENDER_DONE + UINT(t), WPARAM(t), LPARAM(i));
        });
    for (auto& poster : posters)
        poster.join();
    EXPECT_TRUE(log.empty()) << "a post must not be delivered before the event loop runs";

    // Six threads with 400 posts each make 2400 messages.
    ProcessUntil([&] { return log.size() == size_t(kThreads * kPerThread); });
    ASSERT_EQ(log.size(), size_t(kThreads * kPerThread));
    // Order is promised only within one poster, so each thread has its own counter: its first
    // message must carry 0, the next 1, and so on, however the threads interleave.
    std::vector<LPARAM> next(kThreads, 0);
    for (const Received& r : log) {
        // Asserted first because the value is used as an index below.
        ASSERT_LT(r.wParam, WPARAM(kThreads));
        EXPECT_EQ(r.msg, UM_RENDER_DONE + UINT(r.wParam));
        EXPECT_EQ(r.lParam, next[r.wParam]++) << "thread " << r.wParam << " out of order";
        EXPECT_EQ(r.thread, QCoreApplication::instance()->thread());
    }
}

TEST(UserMessage, PostToADestroyedTargetIsDropped)
{
    std::vector<Received> log;
    auto target = std::make_unique<Recorder>(log);
    const CMessageTarget::Ref ref = target->GetRef();
    // Both posts are accepted and still queued when the target dies, so this covers messages
    // already under way as well as later ones.
    EXPECT_TRUE(PostUserMessage(target.get(), UM_RENDER_DONE));
    EXPECT_TRUE(PostUserMessage(ref, UM_RENDER_DONE));
    EXPECT_TRUE(ref.IsAlive());

    target.reset();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(PostUserMessage(ref, UM_RENDER_DONE));
    // Runs whatever is still queued; the log would show a delivery to the dead target.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(PostUserMessage(CMessageTarget::Ref(), UM_RENDER_DONE));
    EXPECT_FALSE(PostUserMessage(static_cast<CMessageTarget*>(nullptr), UM_RENDER_DONE));
}

// A worker keeps posting while the target goes away on the user-interface
// thread: nothing may reach the dead target (the sanitizer build watches).
TEST(UserMessage, PostingRacesTargetDestructionSafely)
{
    std::vector<Received> log;
    auto target = std::make_unique<Recorder>(log);
    const CMessageTarget::Ref ref = target->GetRef();
    std::atomic<bool> started{false};
    std::atomic<int> refused{0};
    // The Ref is captured by value, so the worker owns its copy and never reads the pointer that
    // the main thread resets.
    std::thread poster([ref, &started, &refused] {
        for (int i = 0; i < 20000; ++i) {
            if (!PostUserMessage(ref, UM_LAYER_MOVE, 0, i))
                ++refused;
            started = true;
        }
    });
    // Makes sure that at least one post was made while the target was alive, so the destruction
    // falls among the posts and not ahead of them.
    while (!started)
        std::this_thread::yield();
    QCoreApplication::processEvents();
    // Deliveries happen on this thread only, so the count cannot change between here and the
    // reset, and the log needs no lock.
    const size_t deliveredWhileAlive = log.size();
    target.reset();
    poster.join();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log.size(), deliveredWhileAlive);
    EXPECT_GT(refused.load() + int(deliveredWhileAlive), 0);
}

TEST(UserMessage, TargetDestroyedByItsOwnHandlerDropsTheRest)
{
    std::vector<Received> log;
    auto* target = new Recorder(log);
    // Captures the pointer by reference, so the hook can clear the test's own variable once the
    // target is deleted.
    target->onMessage = [&target] {
        delete target;
        target = nullptr;
    };
    PostUserMessage(target, UM_BAR_CLOSE, 1);
    PostUserMessage(target, UM_BAR_CLOSE, 2);
    QCoreApplication::processEvents();
    // Deferred deletions are not run by a plain processEvents call here, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the message with wParam 1 gets through; the second was queued before the deletion and
    // is dropped with the target.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].wParam, 1u);
    EXPECT_EQ(target, nullptr);
}

TEST(UserMessage, SendIsSynchronousAndReturnsTheAnswer)
{
    std::vector<Received> log;
    Recorder target(log, 2);
    EXPECT_EQ(SendUserMessage(&target, UM_BUTTON_QUERY_PRESS, 1042, -7), 2);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].msg, UM_BUTTON_QUERY_PRESS);
    EXPECT_EQ(log[0].wParam, 1042u);
    EXPECT_EQ(log[0].lParam, -7);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 1u) << "a send must not also queue the message";
    EXPECT_EQ(SendUserMessage(nullptr, UM_BUTTON_QUERY_PRESS), 0);
}

TEST(UserMessage, PostCarriesEveryNumberAnEventTypeCanHold)
{
    std::vector<Received> log;
    Recorder target(log);
    // QEvent::User is 1000 and MaxUser 65535, so 64535 is the highest number that fits, and one
    // more must be refused.
    const UINT largest = UINT(QEvent::MaxUser - QEvent::User);
    for (UINT msg : {UM_FRAME_MOVED, UM_COLOR_STOP_SELECTED, UM_3D_PREVIEW_CHANGED, largest}) {
        // Both parameters are derived from the number, so each delivery can be checked by itself.
        EXPECT_TRUE(PostUserMessage(&target, msg, msg, LPARAM(msg) * -1)) << msg;
    }
    EXPECT_FALSE(PostUserMessage(&target, largest + 1));
    QCoreApplication::processEvents();
    ASSERT_EQ(log.size(), 4u);
    for (const Received& r : log) {
        EXPECT_EQ(WPARAM(r.msg), r.wParam);
        EXPECT_EQ(r.lParam, -LPARAM(r.msg));
    }
}
