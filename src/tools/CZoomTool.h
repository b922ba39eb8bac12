#pragma once

// The zoom tool: a click zooms in at the point, Alt or the right button
// zooms out, a drag zooms to the dragged rectangle.

#include "tools/CTool.h"

// The cursors while Alt is up and down.
constexpr UINT kZoomInCursor = 387;
constexpr UINT kZoomOutCursor = 388;

class CZoomTool : public CTool {
public:
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void OnRButtonDown(IToolView* view, UINT flags, POINT* point) override;
    // The view's cursor id is not used: Alt decides.
    void OnSetCursor(IToolView* view, int mouseState, UINT cursorId) override;
};
