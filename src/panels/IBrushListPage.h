#pragma once

// What the brush list asks of the page it sits in: whether the page's view
// wants hard-edged tips, handing a preset to the painting tools, its scroll
// bar, and where a dragged preset is (UM_PRESET_DRAG_OVER while it moves,
// UM_PRESET_DROP where it is let go; the point in the list's client
// coordinates).

#include "platform/WinTypes.h"

class CBrushInfo;

class IBrushListPage {
public:
    virtual ~IBrushListPage() = default;

    // The page's view shows a document in a palette colour mode.
    virtual bool HasIndexedView() const = 0;
    virtual void ApplyToTools(CBrushInfo* brush, int index, BOOL hardEdged) = 0;
    // The scroll bar runs over rows 0 to rows - 1 and stands at position.
    virtual void SetScrollBar(int rows, int position) = 0;
    virtual void OnPresetDrag(UINT message, CPoint point) = 0;
};
