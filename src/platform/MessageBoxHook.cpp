/*
 * Puts a scripted responder in the handler slot for the hook's lifetime. Boxes arrive through
 * Respond, while the test sets answers and reads the record; one mutex guards both sides.
 */
#include "platform/MessageBoxHook.h"

#include <QMutexLocker>

// The handler holds this, so hooks must end in reverse order of creation. m_previous is the last
// member, so the others are ready before a box can arrive.
MessageBoxHook::MessageBoxHook()
    : m_previous(SetMessageBoxHandler([this](const MessageBoxRequest& request) { return Respond(request); }))
{
}

MessageBoxHook::~MessageBoxHook()
{
    SetMessageBoxHandler(std::move(m_previous));
}

void MessageBoxHook::Answer(int answer)
{
    QMutexLocker lock(&m_mutex);
    m_script.push_back(answer);
}

void MessageBoxHook::SetDefaultAnswer(int answer)
{
    QMutexLocker lock(&m_mutex);
    m_defaultAnswer = answer;
}

std::vector<MessageBoxRequest> MessageBoxHook::Boxes() const
{
    QMutexLocker lock(&m_mutex);
    return m_boxes;
}

size_t MessageBoxHook::Count() const
{
    QMutexLocker lock(&m_mutex);
    return m_boxes.size();
}

MessageBoxRequest MessageBoxHook::Last() const
{
    QMutexLocker lock(&m_mutex);
    return m_boxes.empty() ? MessageBoxRequest{} : m_boxes.back();
}

// The default answer stays in force.
void MessageBoxHook::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_boxes.clear();
    m_script.clear();
}

int MessageBoxHook::Respond(const MessageBoxRequest& request)
{
    QMutexLocker lock(&m_mutex);
    // Recorded before the answer is chosen, so scripted and default answers both leave a trace.
    m_boxes.push_back(request);
    if (!m_script.empty()) {
        const int answer = m_script.front();
        m_script.pop_front();
        return answer;
    }
    return m_defaultAnswer.value_or(MessageBoxDefaultAnswer(request.type));
}
