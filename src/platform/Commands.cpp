/*
 * Keeps a menu command's id in a dynamic property of its QAction; a null action or missing
 * property reads as 0.
 */
#include "platform/Commands.h"

#include <QAction>
#include <QVariant>

namespace {
constexpr const char* kCommandIdProperty = "merphotoCommandId";
}

void SetCommandId(QAction* action, UINT id)
{
    action->setProperty(kCommandIdProperty, QVariant::fromValue(id));
}

UINT GetCommandId(const QAction* action)
{
    return action ? action->property(kCommandIdProperty).value<UINT>() : 0;
}
