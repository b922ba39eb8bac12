#pragma once

// The update request for one command: its handler says whether the command is
// enabled, checked and what its text is. The state is kept so a caller can ask
// it afterwards, and applied to the command's QAction when there is one.

#include "platform/WinTypes.h"

#include <QString>

class QAction;

class CCmdUI {
public:
    explicit CCmdUI(UINT id, QAction* action = nullptr);
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (shown checked on a menu item).
    virtual void SetCheck(int check = 1);
    // Checked with a radio mark rather than a tick.
    virtual void SetRadio(BOOL on = TRUE);
    // The whole item text, "\t" and accelerator text included.
    virtual void SetText(const QString& text);

    bool IsEnabled() const { return m_bEnabled; }

    // The handler has no objection: the targets after it still decide.
    void ContinueRouting() { m_bContinueRouting = true; }

    UINT m_nID;
    bool m_bContinueRouting = false;

private:
    QAction* m_pAction;
    bool m_bEnabled = true;
};
