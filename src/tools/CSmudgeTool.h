#pragma once

// The smudge tool: the press takes the colours under the tip into the
// stroke buffer without painting, and every pixel of the drag drags them on.

#include "model/stroke/CToolLayer.h"
#include "tools/CBrushTool.h"

class CSmudgeTool : public CBrushTool {
public:
    CSmudgeTool();

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    // The smudge carries the picture's colours, not a paint colour.
    void UpdateColor(IToolView* view) override { (void)view; m_crPaint = 0; }

protected:
    bool StartsWithDab(IToolView* view, const CRect& dab) override;
};
