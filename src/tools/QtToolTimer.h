#pragma once

// The tool timer on a QTimer of the calling thread's event loop.

#include <QTimer>

#include "tools/IToolTimer.h"

class QtToolTimer : public IToolTimer {
public:
    QtToolTimer();
    UINT Start(UINT elapseMs, std::function<void()> tick) override;
    void Stop() override;
    bool IsRunning() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_tick;
    UINT m_nextId = 1;
};
