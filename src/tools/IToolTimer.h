#pragma once

// A repeating timer of the user-interface thread that belongs to no window
// (the airbrush's). Tests drive a fake clock through the same interface.

#include <functional>

#include "platform/WinTypes.h"

class IToolTimer {
public:
    virtual ~IToolTimer() = default;

    // Calls tick every elapseMs until Stop; starting a running timer begins
    // the wait anew. Answers the timer's id, never 0.
    virtual UINT Start(UINT elapseMs, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};
