#pragma once

// The string table: message, caption and label texts by resource id.

#include "platform/WinTypes.h"

#include <QString>

// Application title, the caption of most message boxes.
constexpr UINT IDS_APP_TITLE = 57344;

// The text of id, empty when the table has none. The table is read once, on
// first use, from any thread.
QString LoadResString(UINT id);
