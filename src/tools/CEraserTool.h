#pragma once

// The eraser: removes coverage on transparent layers and in the mask
// channel, paints white or the background colour on filled layers.

#include "tools/CBrushTool.h"

class CEraserTool : public CBrushTool {
public:
    CEraserTool();
    void UpdateColor(IToolView* view) override;
};
