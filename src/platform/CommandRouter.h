#pragma once

// Offers a command and its update request to the targets of a chain that the
// application sets up (active view, its document, the child frame, the main
// frame, the application); the first taker wins. An update handler may let
// the request go on to the targets after it. An update request nobody
// answers for good enables the command exactly when some target handles it.
// Every registered action is refreshed when the user interface goes idle,
// and the actions bound to a key just before Qt looks its shortcut up.

#include "platform/CCmdTarget.h"
#include "platform/CCmdUI.h"
#include "platform/WinTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QAction;

class CommandRouter : public QObject {
public:
    // Targets in routing order; null entries (no active view...) are skipped.
    using Chain = std::vector<CCmdTarget*>;

    explicit CommandRouter(QObject* parent = nullptr);

    void SetChain(std::function<Chain()> chain) { m_chain = std::move(chain); }
    const std::function<Chain()>& GetChain() const { return m_chain; }

    static bool RouteCommand(const Chain& chain, UINT id);
    static void RouteUpdate(const Chain& chain, CCmdUI* ui);

    // Runs the command through the chain unless its update request disables
    // it now, as a stale menu or shortcut state must not run a command.
    bool Execute(UINT id);
    void Update(CCmdUI* ui) { RouteUpdate(CurrentChain(), ui); }

    // The action runs its command id through the router when triggered.
    void AddAction(QAction* action);
    void UpdateActions(const QList<QAction*>& actions);
    void UpdateAllActions();
    // Coalesced: one refresh of all actions once pending events are handled.
    void RequestIdleUpdate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Chain CurrentChain() const { return m_chain ? m_chain() : Chain(); }
    void UpdateAction(QAction* action);
    void UpdateActionsForKey(int key);

    std::function<Chain()> m_chain;
    QList<QPointer<QAction>> m_actions;
    QTimer m_idle;
};
