// A whole image painted at once (the gradient tool): laid into the stroke
// buffer as colours and coverage, then committed as one stroke, so blend
// mode, strength, the selection's gate and the mask channel work as they do
// for the brushes.

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"

#include <cstring>

CRect CPhotoDoc::PaintImage(const KitBitmapHandle& colours, const KitBitmapHandle* coverage, POINT origin,
                            int strength, int mode)
{
    DocumentEdit edit(*this);
    if (!colours.Bits() || colours.BitsPerPixel != 24 || !m_ToolLayer.HasPixels())
        return CRect();
    if (coverage && (!coverage->Bits() || coverage->BitsPerPixel != 8 || coverage->Width != colours.Width ||
                     coverage->Height != colours.Height))
        return CRect();
    if (m_bFloating)
        DropRegionLayer(TRUE);
    const BOOL selection = HasSelection();
    m_ToolLayer.SetGateMask(selection ? m_Region.GetGateMask() : nullptr);
    if (!m_ToolLayer.BeginStroke(nullptr, 0, strength, mode, selection, nullptr) || m_ToolLayer.IsInPlaceMode())
        return CRect();
    CRect area = CRect(origin.x, origin.y, origin.x + colours.Width, origin.y + colours.Height) &
                 CRect(0, 0, m_ToolLayer.GetWidth(), m_ToolLayer.GetHeight());
    if (selection)
        area &= GetSelectionRect();
    if (area.IsRectEmpty())
        return CRect();
    InsertToolLayer(SOURCE_BUCKET);
    for (int y = area.top; y < area.bottom; ++y) {
        const int sy = y - origin.y, sx = area.left - origin.x;
        std::memcpy(m_ToolLayer.Image()->Row(y) + area.left * 3, colours.Row(sy) + sx * 3, size_t(area.Width()) * 3);
        BYTE* c = m_ToolLayer.Mask()->Row(y) + area.left;
        if (coverage)
            std::memcpy(c, coverage->Row(sy) + sx, size_t(area.Width()));
        else
            std::memset(c, 255, size_t(area.Width()));
    }
    m_ToolLayer.SetStrokeRect(area);
    m_ToolLayer.EndStroke();
    const RECT clip = area;
    CommitToolLayer(&clip);
    RemoveToolLayer();
    return area;
}
