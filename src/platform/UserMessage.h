#pragma once

// Numbered user messages between windows and from worker threads. Sending is
// a direct call on the caller's thread; posting queues a QEvent of type
// QEvent::User + msg for the thread that created the target and is safe from
// any thread. A post that has not been delivered when its target is destroyed
// is dropped.

#include "platform/UserMessages.h"
#include "platform/WinTypes.h"

#include <memory>

namespace merphoto::detail {
struct MessageMailbox;
}

class CMessageTarget {
public:
    // A weak reference that worker threads keep instead of a pointer: posting
    // through it is safe even while the target is being destroyed.
    class Ref {
    public:
        Ref() = default;
        bool IsAlive() const;

    private:
        friend class CMessageTarget;
        friend bool PostUserMessage(const Ref&, UINT, WPARAM, LPARAM);
        explicit Ref(std::shared_ptr<merphoto::detail::MessageMailbox> box) : m_box(std::move(box)) {}
        std::shared_ptr<merphoto::detail::MessageMailbox> m_box;
    };

    CMessageTarget();
    virtual ~CMessageTarget();
    CMessageTarget(const CMessageTarget&) = delete;
    CMessageTarget& operator=(const CMessageTarget&) = delete;

    virtual LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

    Ref GetRef() const { return Ref(m_box); }

private:
    std::shared_ptr<merphoto::detail::MessageMailbox> m_box;
};

// Calls the target's handler at once and returns its answer; 0 without a target.
LRESULT SendUserMessage(CMessageTarget* target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Queues the message; false when the target is gone or msg is outside the
// range a QEvent type can carry.
bool PostUserMessage(const CMessageTarget::Ref& target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// For callers on the target's own thread, which know it is alive.
bool PostUserMessage(CMessageTarget* target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
