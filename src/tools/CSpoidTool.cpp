/*
 * Turns a pointer position into a colour of the displayed composite and hands it to the document's
 * colour panel. Presses and drags both go through Pick, which converts the point and lets Sample
 * do the averaging. Without a document, a colour panel or a covered pixel, the current colours
 * stay as they are.
 */
#include "tools/CSpoidTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/IPaintColors.h"
#include "tools/IToolView.h"

std::optional<COLORREF> CSpoidTool::Sample(const CDisplayCache& cache, POINT at, int sampleSize)
{
    const int radius = sampleSize == 0 ? 0 : sampleSize == 1 ? 1 : 2;
    int sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = at.y - radius; y <= at.y + radius; ++y) {
        for (int x = at.x - radius; x <= at.x + radius; ++x) {
            int r = 0, g = 0, b = 0, coverage = 0;
            // Skipped pixels do not count in the divisor, so a 3 x 3 sample at the corner of the
            // image averages at most 4 pixels and is not darkened.
            if (!cache.GetPixel(x, y, &r, &g, &b, &coverage) || coverage == 0)
                continue;
            sum[0] += r;
            sum[1] += g;
            sum[2] += b;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return RGB(sum[0] / count, sum[1] / count, sum[2] / count);
}

void CSpoidTool::Pick(IToolView* view, const POINT* point, bool foreground) const
{
    CPhotoDoc* doc = view->GetDocument();
    IPaintColors* colours = doc ? doc->GetPanels().colors : nullptr;
    if (!colours)
        return;
    POINT at = *point;
    view->ClientToImage(&at, TRUE);
    const std::optional<COLORREF> colour = Sample(doc->GetDisplayCache(), at, m_nSampleSize);
    if (!colour)
        return;
    foreground ? colours->SetForegroundColor(*colour) : colours->SetBackgroundColor(*colour);
}

void CSpoidTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    Pick(view, point, true);
    CTool::OnLButtonDown(view, flags, point);
}

void CSpoidTool::OnRButtonDown(IToolView* view, UINT, POINT* point)
{
    Pick(view, point, false);
}

// With both buttons held, the left one decides.
void CSpoidTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    if (flags & MK_LBUTTON)
        Pick(view, point, true);
    else if (flags & MK_RBUTTON)
        Pick(view, point, false);
    CTool::OnMouseMove(view, flags, point);
}
