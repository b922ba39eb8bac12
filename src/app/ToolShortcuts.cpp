/*
 * Decides whether a key press may act as a tool shortcut, by where the focus is and by the key's
 * modifiers, and packs the data word that goes with a key message.
 */
#include "app/ToolShortcuts.h"

#include "platform/VirtualKey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool IsTextInput(const QWidget* widget)
{
    // These count even when read-only, while the text edits below count only when they can be
    // typed into.
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

} // namespace

bool IsToolShortcutTarget(const QWidget* focus)
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    return !(focus && IsTextInput(focus));
}

bool IsToolShortcutKey(const QKeyEvent* event)
{
    return event->type() == QEvent::KeyPress &&
           !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

LPARAM KeyDataOf(const QKeyEvent* event, UINT virtualKey)
{
    // Bit 24 is the extended flag and bit 30 the previous state, so an extended key repeating
    // gives 0x41000001.
    LPARAM data = 1;
    if (IsExtendedVirtualKey(virtualKey))
        data |= LPARAM(1) << 24;
    if (event->isAutoRepeat())
        data |= LPARAM(1) << 30;
    return data;
}
