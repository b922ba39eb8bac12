#pragma once

// Test stand-in for the user in front of message boxes: while it lives, every
// box is recorded and answered from a script, without any window. Hooks nest;
// the innermost one answers, and the previous handler returns when it ends.

#include "platform/MessageBox.h"

#include <QMutex>

#include <deque>
#include <optional>
#include <vector>

class MessageBoxHook {
public:
    MessageBoxHook();
    ~MessageBoxHook();
    MessageBoxHook(const MessageBoxHook&) = delete;
    MessageBoxHook& operator=(const MessageBoxHook&) = delete;

    // The next boxes get these answers, in order.
    void Answer(int answer);
    // Once the script has run out: this answer, or (by default) the box's
    // default button.
    void SetDefaultAnswer(int answer);

    std::vector<MessageBoxRequest> Boxes() const;
    size_t Count() const;
    // The last box; an empty request when there was none.
    MessageBoxRequest Last() const;
    void Clear();

private:
    int Respond(const MessageBoxRequest& request);

    mutable QMutex m_mutex;
    std::vector<MessageBoxRequest> m_boxes;
    std::deque<int> m_script;
    std::optional<int> m_defaultAnswer;
    MessageBoxHandler m_previous;
};
