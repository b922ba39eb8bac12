#pragma once

// Commands of the view that a library above it carries out (the image
// operations): it registers its handlers once, before any view exists, and
// every view made afterwards routes those ids to them. The command enabling
// stays the view's own table.

#include <functional>
#include <vector>

#include "platform/WinTypes.h"

class CPhotoView;

struct ViewCommandHook {
    UINT first;
    UINT last;
    std::function<void(CPhotoView& view, UINT id)> handler;
};

// Replaces the registered handlers.
void SetViewCommandHooks(std::vector<ViewCommandHook> hooks);
const std::vector<ViewCommandHook>& GetViewCommandHooks();

// The delete worker of Edit > Delete, Cut and the Delete key (ctrl and alt:
// the keys held); without one a delete does nothing.
using ViewDeleteWorker = std::function<void(CPhotoView& view, BOOL ctrl, BOOL alt)>;
void SetViewDeleteWorker(ViewDeleteWorker worker);
const ViewDeleteWorker& GetViewDeleteWorker();
