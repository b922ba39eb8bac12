#pragma once

// The dodge tool: the stroke buffer lightens the target under the stroke
// when it is committed.

#include "model/blend/BlendModes.h"
#include "tools/CBrushTool.h"

class CDodgeTool : public CBrushTool {
public:
    CDodgeTool() : CBrushTool(TOOL_DODGE, BLEND_DODGE_STROKE) {}
};
