#pragma once

// The pencil: the brush engine with the preset's hard-edged tip always, so
// that its strokes have no soft edge whatever the preset.

#include "tools/CBrushTool.h"

class CPencilTool : public CBrushTool {
public:
    CPencilTool() : CBrushTool(TOOL_PENCIL, 100) {}

    void SetBrush(CBrushInfo* brush, int index, BOOL hardEdged) override
    {
        (void)hardEdged;
        CBrushTool::SetBrush(brush, index, TRUE);
    }
};
