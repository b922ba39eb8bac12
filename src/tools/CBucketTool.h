#pragma once

// The bucket fill: a click fills, in the foreground colour, the region of
// similar pixels connected to the clicked one (contiguous) or every similar
// pixel, measured on the current layer, the floating selection, the
// composite of all layers or, while the document edits it, the mask
// channel. The fill is built in the stroke buffer, so it takes the tool's
// opacity and blend mode, is cut to the selection and is one undo step.

#include "platform/WinTypes.h"
#include "tools/CTool.h"

class CLayer;
class DocumentEdit;

class CBucketTool : public CTool {
public:
    CBucketTool() = default;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;

    int m_nOpacity = 100;     // percent
    int m_nMode = 100;        // blend mode
    BOOL m_bContiguous = FALSE;
    BOOL m_bAllLayers = FALSE;
    int m_nTolerance = 0;     // 0..250 per channel

private:
    // The layer measured at p; the current layer is first grown to the
    // canvas when it has no pixels.
    const CLayer* SourceLayer(const DocumentEdit& edit, POINT p, const CRect& sel);
    void Fill(const DocumentEdit& edit, POINT p, const CRect& sel);
    // The filled pixels' coverage becomes the channel's own there.
    static void ApplyToChannel(const DocumentEdit& edit, const CRect& area);

    COLORREF m_crFill = 0;
    bool m_bLayerWasEmpty = false;
};
