/*
 * Holds the two paint colours and tells the registered listeners whenever they are set, swapped,
 * reset or loaded. Each of these stores first and calls Changed last, so a listener already reads
 * the new values.
 */
#include "panels/ToolColors.h"

#include "platform/Profile.h"

namespace {

const QString kForegroundKey = QStringLiteral("ForegroundColor");
const QString kBackgroundKey = QStringLiteral("BackgroundColor");

} // namespace

void ToolColors::SetForegroundColor(COLORREF colour)
{
    Set(Foreground, colour);
}

void ToolColors::SetBackgroundColor(COLORREF colour)
{
    Set(Background, colour);
}

// Anything but Background, Both included, writes the foreground. Listeners are told even when the
// colour is the same.
void ToolColors::Set(Which which, COLORREF colour)
{
    (which == Background ? m_background : m_foreground) = colour;
    Changed(which);
}

void ToolColors::Reset()
{
    m_foreground = RGB(0, 0, 0);
    m_background = RGB(255, 255, 255);
    Changed(Both);
}

void ToolColors::Swap()
{
    std::swap(m_foreground, m_background);
    Changed(Both);
}

void ToolColors::Load(const QString& section)
{
    m_foreground = COLORREF(GetProfileInt(section, kForegroundKey, 0));
    m_background = COLORREF(GetProfileInt(section, kBackgroundKey, 0xFFFFFF));
    Changed(Both);
}

void ToolColors::Save(const QString& section) const
{
    WriteProfileInt(section, kForegroundKey, int(m_foreground));
    WriteProfileInt(section, kBackgroundKey, int(m_background));
}

int ToolColors::AddListener(Listener listener)
{
    // Ids count up from 1 and are not reused after a removal.
    m_listeners[m_nextListener] = std::move(listener);
    return m_nextListener++;
}

void ToolColors::Changed(Which which)
{
    // A listener may remove itself while it is told.
    const std::map<int, Listener> listeners = m_listeners;
    // Runs over the copy in id order; a listener added meanwhile is first told of the next change.
    for (const auto& [id, listener] : listeners)
        listener(which);
}
