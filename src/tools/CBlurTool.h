#pragma once

// The blur tool: the stroke buffer blurs the target dab by dab.

#include "model/stroke/CToolLayer.h"
#include "tools/CBrushTool.h"

class CBlurTool : public CBrushTool {
public:
    CBlurTool() : CBrushTool(TOOL_BLUR, STROKE_BLUR) {}
};
