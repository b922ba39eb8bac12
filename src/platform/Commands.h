#pragma once

// Menu commands: integer ids carried by QActions, the handlers' targets,
// their update requests and the router between them.

#include "platform/CCmdTarget.h"
#include "platform/CCmdUI.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/WinTypes.h"

class QAction;

void SetCommandId(QAction* action, UINT id);
// 0 (no command) for an action without an id.
UINT GetCommandId(const QAction* action);
