#pragma once

// One serial worker for the undo history: jobs run one after another, in
// the order they were posted, on a single thread. In synchronous mode (for
// tests) a job runs at once on the posting thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class UndoWorker {
public:
    using Job = std::function<void()>;

    explicit UndoWorker(bool synchronous);
    // Runs the jobs still queued, then ends the thread.
    ~UndoWorker();
    UndoWorker(const UndoWorker&) = delete;
    UndoWorker& operator=(const UndoWorker&) = delete;

    void Post(Job job);
    // Returns once every job posted before has finished.
    void WaitIdle();
    bool IsSynchronous() const { return m_bSynchronous; }

private:
    void Run();

    const bool m_bSynchronous;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_bBusy = false;
    bool m_bStopping = false;
    std::thread m_thread;
};
