/*
 * Passes jobs through a queue guarded by one lock and one condition variable. Post and the
 * destructor wake Run, which takes a job, runs it unlocked and notifies again for WaitIdle.
 */
#include "model/undo/UndoWorker.h"

UndoWorker::UndoWorker(bool synchronous) : m_bSynchronous(synchronous)
{
    if (!m_bSynchronous)
        m_thread = std::thread([this] { Run(); });
}

UndoWorker::~UndoWorker()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void UndoWorker::Post(Job job)
{
    if (m_bSynchronous) {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

void UndoWorker::WaitIdle()
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [this] { return m_jobs.empty() && !m_bBusy; });
}

void UndoWorker::Run()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_changed.wait(guard, [this] { return m_bStopping || !m_jobs.empty(); });
        // Tests the queue, not the stop flag, so that stopping still drains it.
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Covers the time when the queue is empty but its last job still runs.
        m_bBusy = true;
        guard.unlock();
        job();
        guard.lock();
        m_bBusy = false;
        m_changed.notify_all();
    }
}
