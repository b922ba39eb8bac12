#include "tools/QtToolTimer.h"

QtToolTimer::QtToolTimer()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The tick may stop the timer and start another one: keep it alive.
        const std::function<void()> tick = m_tick;
        if (tick)
            tick();
    });
}

UINT QtToolTimer::Start(UINT elapseMs, std::function<void()> tick)
{
    m_tick = std::move(tick);
    m_timer.start(int(elapseMs));
    const UINT id = m_nextId;
    m_nextId = m_nextId == UINT(-1) ? 1 : m_nextId + 1;
    return id;
}

void QtToolTimer::Stop()
{
    m_timer.stop();
    m_tick = nullptr;
}
