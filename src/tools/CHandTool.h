#pragma once

// The hand tool: dragging the image scrolls the view so that the image
// point under the pointer stays under it.

#include "tools/CTool.h"

class CHandTool : public CTool {
public:
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
};
