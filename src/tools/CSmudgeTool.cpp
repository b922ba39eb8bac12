/*
 * Runs a brush stroke whose buffer is first filled from the target layer under the dab, with the
 * spacing forced to one before the base class handles the press.
 */
#include "tools/CSmudgeTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "tools/IToolView.h"

namespace {

constexpr int kDefaultStrength = 50;

} // namespace

CSmudgeTool::CSmudgeTool() : CBrushTool(TOOL_SMUDGE, STROKE_SMUDGE)
{
    m_nStrength = kDefaultStrength;
}

void CSmudgeTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    // One dab a pixel, whatever the preset's spacing.
    m_fSpacing = 1.0f;
    CBrushTool::OnLButtonDown(view, flags, point);
}

bool CSmudgeTool::StartsWithDab(IToolView* view, const CRect& dab)
{
    CPhotoDoc* doc = view->GetDocument();
    DocumentEdit edit(*doc);
    // Without a target layer nothing is copied.
    if (const CLayer* target = doc->GetTargetLayer())
        edit.ToolLayer().CopyFromLayer(target, &dab);
    return false;
}
