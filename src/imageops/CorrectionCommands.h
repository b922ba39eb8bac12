#pragma once

// The Image menu's colour corrections with a dialog: hue/saturation,
// contrast, tones, levels and colour balance, as view command hooks.

#include <vector>

#include "view/ViewCommandHooks.h"

namespace imageops {

std::vector<ViewCommandHook> CorrectionCommandHooks();

} // namespace imageops
