#include "platform/WorkerThread.h"

namespace {
// The worker running on this thread, so the worker never touches its own
// std::thread (which may not even be assigned yet when it starts).
thread_local const WorkerThread* t_current = nullptr;
} // namespace

void WorkerThread::Start(Body body)
{
    Stop();
    m_stop.m_set.store(false, std::memory_order_release);
    m_thread = std::thread([this, body = std::move(body)] {
        t_current = this;
        body(m_stop);
    });
}

void WorkerThread::Stop()
{
    m_stop.m_set.store(true, std::memory_order_release);
    Join();
}

void WorkerThread::Join()
{
    // A worker cannot wait for itself; from its own thread only the flag is set.
    if (t_current != this && m_thread.joinable())
        m_thread.join();
}
