#pragma once

// The Image menu's colour modes (RGB, grey, 256, 16, 4 and 2 colours) and
// the palette edit of an indexed document, as command hooks of the view.
//
// Every conversion is one undo step that swaps the layers it took out for
// the ones it put in and restores the mode and palette. The layers taken
// out are never changed, so undo brings the document back as it was: a
// floating selection goes into the new layers only, and undo lifts it
// again from the step before. A conversion that did not happen (refused,
// cancelled, out of memory, or to the mode the document already has)
// records nothing.

#include <vector>

#include "view/ViewCommandHooks.h"

namespace imageops {

void AddColorModeCommands(std::vector<ViewCommandHook>& hooks);

} // namespace imageops
