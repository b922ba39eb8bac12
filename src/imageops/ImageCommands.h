#pragma once

// The Image menu's commands of the canvas view, handed to every view
// through the view's command hooks.

namespace imageops {

void InstallImageCommands();

} // namespace imageops
