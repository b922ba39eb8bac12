#include "platform/UserMessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <mutex>
#include <utility>

namespace merphoto::detail {

namespace {

class UserMessageEvent : public QEvent {
public:
    UserMessageEvent(UINT msg, WPARAM wParam, LPARAM lParam)
        : QEvent(Type(QEvent::User + int(msg))), m_msg(msg), m_wParam(wParam), m_lParam(lParam)
    {
    }
    // Qt's queue orders what the poster did before the receiver reads it,
    // but Qt's own locks are invisible to the thread sanitizer: this pair
    // states the same order where it can see it.
    void Publish() { m_published.store(true, std::memory_order_release); }
    void Receive() const { (void)m_published.load(std::memory_order_acquire); }

    UINT m_msg;
    WPARAM m_wParam;
    LPARAM m_lParam;

private:
    std::atomic<bool> m_published{false};
};

// Lives on the target's thread and hands queued messages to the target.
class MessageReceiver : public QObject {
public:
    explicit MessageReceiver(CMessageTarget* target) : m_target(target) {}
    bool event(QEvent* e) override
    {
        if (e->type() < QEvent::User || e->type() > QEvent::MaxUser)
            return QObject::event(e);
        if (m_target) {
            auto* m = static_cast<UserMessageEvent*>(e);
            m->Receive();
            ++m_delivering;
            m_target->OnUserMessage(m->m_msg, m->m_wParam, m->m_lParam);
            --m_delivering;
        }
        return true;
    }
    CMessageTarget* m_target;
    int m_delivering = 0;
};

} // namespace

// Shared between the target and every Ref: posters lock it so the receiver
// cannot be torn down in the middle of a post.
struct MessageMailbox {
    std::mutex lock;
    MessageReceiver* receiver = nullptr;
};

} // namespace merphoto::detail

using merphoto::detail::MessageMailbox;
using merphoto::detail::MessageReceiver;

bool CMessageTarget::Ref::IsAlive() const
{
    if (!m_box)
        return false;
    std::lock_guard guard(m_box->lock);
    return m_box->receiver != nullptr;
}

CMessageTarget::CMessageTarget() : m_box(std::make_shared<MessageMailbox>())
{
    m_box->receiver = new MessageReceiver(this);
}

CMessageTarget::~CMessageTarget()
{
    MessageReceiver* receiver;
    {
        std::lock_guard guard(m_box->lock);
        receiver = std::exchange(m_box->receiver, nullptr);
    }
    // Destroying the receiver discards its queued messages. A target that is
    // destroyed from inside its own handler leaves that to the event loop;
    // the cleared pointer already stops whatever is still queued.
    receiver->m_target = nullptr;
    if (receiver->m_delivering)
        receiver->deleteLater();
    else
        delete receiver;
}

LRESULT SendUserMessage(CMessageTarget* target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return target ? target->OnUserMessage(msg, wParam, lParam) : 0;
}

bool PostUserMessage(const CMessageTarget::Ref& target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!target.m_box || msg > UINT(QEvent::MaxUser - QEvent::User))
        return false;
    std::lock_guard guard(target.m_box->lock);
    if (!target.m_box->receiver)
        return false;
    auto* event = new merphoto::detail::UserMessageEvent(msg, wParam, lParam);
    event->Publish();
    QCoreApplication::postEvent(target.m_box->receiver, event);
    return true;
}

bool PostUserMessage(CMessageTarget* target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return target && PostUserMessage(target->GetRef(), msg, wParam, lParam);
}
