#pragma once

// Commands of the view that a library above it carries out (the image
// operations): it registers its handlers once, before any view exists, and
// every view made afterwards routes those ids to them. The command enabling
// stays the view's own table.

#include <functional>
#include <map>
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

// Numbered messages to the view that a library above it answers (the layer
// properties of text layers): one handler per message, registered once
// before any view exists.
using ViewMessageHandler = std::function<LRESULT(CPhotoView& view, WPARAM wParam, LPARAM lParam)>;
void SetViewMessageHook(UINT msg, ViewMessageHandler handler);
// The handler's answer; 0 when none is registered for msg.
LRESULT SendViewMessageHook(CPhotoView& view, UINT msg, WPARAM wParam, LPARAM lParam);
