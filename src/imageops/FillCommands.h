#pragma once

// Edit > Fill with its dialog, and the delete worker of Edit > Delete, Cut
// and the Delete key; one fill worker serves both.

#include <vector>

#include "view/ViewCommandHooks.h"

namespace imageops {

// Adds Edit > Fill to hooks and installs the delete worker.
void InstallFillCommands(std::vector<ViewCommandHook>& hooks);

} // namespace imageops
