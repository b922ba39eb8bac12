/*
 * Implements the event as a flag under a mutex, with a condition variable that wakes the waiters.
 */
#include "platform/Event.h"

#include <chrono>

void CEvent::SetEvent()
{
    {
        std::lock_guard guard(m_lock);
        m_signalled = true;
    }
    m_changed.notify_all();
}

void CEvent::ResetEvent()
{
    std::lock_guard guard(m_lock);
    m_signalled = false;
}

bool CEvent::Wait(DWORD ms)
{
    std::unique_lock guard(m_lock);
    auto signalled = [this] { return m_signalled; };
    // Passed to wait_for, INFINITE would be a time-out of about 49.7 days.
    if (ms == INFINITE) {
        m_changed.wait(guard, signalled);
        return true;
    }
    return m_changed.wait_for(guard, std::chrono::milliseconds(ms), signalled);
}
