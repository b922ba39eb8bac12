#include "platform/CommandRouter.h"

#include "platform/Commands.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

#include <new>

namespace {

constexpr UINT IDS_OUT_OF_MEMORY = 59702;

// An allocation that fails inside a command must not unwind into Qt's event
// loop, which cannot carry exceptions: the command ends with the message.
bool RouteGuarded(const CommandRouter::Chain& chain, UINT id)
{
    try {
        return CommandRouter::RouteCommand(chain, id);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_OUT_OF_MEMORY, MB_OK | MB_ICONSTOP);
        return true;
    }
}

} // namespace

CommandRouter::CommandRouter(QObject* parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &CommandRouter::UpdateAllActions);
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool CommandRouter::RouteCommand(const Chain& chain, UINT id)
{
    for (CCmdTarget* target : chain)
        if (target && target->OnCommand(id))
            return true;
    return false;
}

void CommandRouter::RouteUpdate(const Chain& chain, CCmdUI* ui)
{
    for (CCmdTarget* target : chain) {
        ui->m_bContinueRouting = false;
        if (target && target->OnUpdateCommand(ui) && !ui->m_bContinueRouting)
            return;
    }
    bool handled = false;
    for (CCmdTarget* target : chain)
        handled = handled || (target && target->HasCommandHandler(ui->m_nID));
    ui->Enable(handled);
}

bool CommandRouter::Execute(UINT id)
{
    const Chain chain = CurrentChain();
    CCmdUI probe(id);
    RouteUpdate(chain, &probe);
    const bool done = probe.IsEnabled() && RouteGuarded(chain, id);
    RequestIdleUpdate();
    return done;
}

void CommandRouter::AddAction(QAction* action)
{
    if (m_actions.contains(action))
        return;
    m_actions.append(action);
    connect(action, &QAction::triggered, this, [this, action] { Execute(GetCommandId(action)); });
    RequestIdleUpdate();
}

void CommandRouter::UpdateAction(QAction* action)
{
    const UINT id = GetCommandId(action);
    if (id == 0)
        return;
    CCmdUI ui(id, action);
    Update(&ui);
}

void CommandRouter::UpdateActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions)
        UpdateAction(action);
}

void CommandRouter::UpdateAllActions()
{
    m_actions.removeIf([](const QPointer<QAction>& action) { return action.isNull(); });
    // A copy: an update handler may add or delete actions.
    const QList<QPointer<QAction>> actions = m_actions;
    for (const QPointer<QAction>& action : actions)
        UpdateAction(action);
}

void CommandRouter::RequestIdleUpdate()
{
    if (!m_idle.isActive())
        m_idle.start();
}

// Qt looks a shortcut up with the enabled state its action has at that
// moment, so the actions bound to the pressed key get their update request
// first: a shortcut acts exactly when its command is enabled now.
void CommandRouter::UpdateActionsForKey(int key)
{
    const QList<QPointer<QAction>> actions = m_actions;
    for (const QPointer<QAction>& action : actions) {
        if (!action)
            continue;
        const QList<QKeySequence> shortcuts = action->shortcuts();
        if (std::any_of(shortcuts.begin(), shortcuts.end(),
                        [key](const QKeySequence& s) { return !s.isEmpty() && s[0].key() == key; }))
            UpdateAction(action);
    }
}

bool CommandRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        UpdateActionsForKey(static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
    case QEvent::FocusIn:
        RequestIdleUpdate();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
