#pragma once

// An owned worker thread with a stop flag that the worker polls. Stopping
// always joins: the caller never goes on while the worker still runs, so the
// worker may use whatever its owner keeps alive until then. Workers reach
// windows only by posting user messages.

#include <atomic>
#include <functional>
#include <thread>

class WorkerThread {
public:
    class StopFlag {
    public:
        bool IsSet() const { return m_set.load(std::memory_order_acquire); }

    private:
        friend class WorkerThread;
        std::atomic<bool> m_set{false};
    };
    using Body = std::function<void(const StopFlag&)>;

    WorkerThread() = default;
    ~WorkerThread() { Stop(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs body on a new thread; a previous run is stopped and joined first.
    void Start(Body body);
    // Asks the worker to stop and waits until it has ended.
    void Stop();
    // Waits until the worker has ended on its own. From the worker itself
    // Stop only sets the flag and Join does nothing.
    void Join();
    // Started and not yet joined; the body may already have returned.
    bool IsStarted() const { return m_thread.joinable(); }

private:
    StopFlag m_stop;
    std::thread m_thread;
};
