#pragma once

// A manual-reset event: once set it stays signalled, releasing every waiter,
// until it is reset.

#include "platform/WinTypes.h"

#include <condition_variable>
#include <mutex>

constexpr DWORD INFINITE = 0xFFFFFFFF;

class CEvent {
public:
    explicit CEvent(bool initiallySignalled = false) : m_signalled(initiallySignalled) {}
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void SetEvent();
    void ResetEvent();
    // Waits up to ms milliseconds (INFINITE: without a time-out); true when
    // the event was signalled.
    bool Wait(DWORD ms = INFINITE);
    bool Lock(DWORD ms = INFINITE) { return Wait(ms); }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_signalled;
};
