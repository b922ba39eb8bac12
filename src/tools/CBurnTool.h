#pragma once

// The burn tool: the stroke buffer darkens the target under the stroke when
// it is committed.

#include "model/blend/BlendModes.h"
#include "tools/CBrushTool.h"

class CBurnTool : public CBrushTool {
public:
    CBurnTool() : CBrushTool(TOOL_BURN, BLEND_BURN_STROKE) {}
};
