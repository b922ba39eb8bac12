#pragma once

// The sharpen tool: the stroke buffer sharpens the target dab by dab.

#include "model/stroke/CToolLayer.h"
#include "tools/CBrushTool.h"

class CSharpenTool : public CBrushTool {
public:
    CSharpenTool() : CBrushTool(TOOL_SHARPEN, STROKE_SHARPEN) {}
};
