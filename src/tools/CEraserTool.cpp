/*
 * Chooses the colour and blend mode of an eraser stroke; the stroke itself is the brush's. A mask
 * channel being edited takes precedence, and otherwise the current layer's fill kind decides. With
 * no document, no layer or another fill kind, the previous choice stays.
 */
#include "tools/CEraserTool.h"

#include "model/blend/BlendModes.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/IPaintColors.h"
#include "model/formats/ColorModes.h"
#include "tools/IToolView.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

CEraserTool::CEraserTool() : CBrushTool(TOOL_ERASER, BLEND_ERASE) {}

void CEraserTool::UpdateColor(IToolView* view)
{
    const CPhotoDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    if (doc->GetMaskChannel().IsChannelMode() && doc->GetMaskChannel().IsInUse()) {
        m_nMode = BLEND_ERASE;
        m_crPaint = 0;
        return;
    }
    const CLayer* layer = doc->GetCurrentLayer();
    if (!layer)
        return;
    const IPaintColors* colors = doc->GetPanels().colors;
    COLORREF colour;
    switch (layer->GetFillKind()) {
    case FILL_TRANSPARENT:
        m_nMode = BLEND_ERASE;
        m_crPaint = kWhite;
        return;
    case FILL_WHITE:
        colour = kWhite;
        break;
    case FILL_COLOR:
        colour = colors ? colors->GetBackgroundColor() : kWhite;
        break;
    default:
        return;
    }
    m_nMode = BLEND_NORMAL;
    // Only indexed documents need the colour mapped to their mode; others take it as it is.
    m_crPaint = IsIndexedColorMode(doc->GetColorMode()) ? doc->MapColorToMode(colour) : colour;
}
