/*
 * Clones from a source point that an Alt press records together with its view and document. The
 * first normal press turns that point into an offset, which BeginBuffer passes to the clone stroke
 * and OnMouseMove adds to the pointer to place the cross-hair. m_ptOffset thus has two meanings,
 * and m_bAligned tells which one holds.
 */
#include "tools/CStampTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "platform/CDC.h"
#include "platform/CPen.h"
#include "platform/MessageBox.h"
#include "tools/IToolView.h"

namespace {

// Half the cross-hair's arms, in client pixels.
constexpr int kCrossArm = 10;

} // namespace

CStampTool::CStampTool() : CBrushTool(TOOL_STAMP, 100)
{
    m_nSourceMode = SOURCE_CLONE;
}

void CStampTool::ResetSource()
{
    InvalidateCrossHair();
    m_pSourceView = nullptr;
    m_pSourceDoc = nullptr;
    m_bAligned = false;
}

void CStampTool::OnViewClosed(IToolView* view)
{
    CBrushTool::OnViewClosed(view);
    if (view == m_pSourceView) {
        // Cleared before ResetSource so that InvalidateCrossHair returns at once and does not call
        // into the closing view.
        m_pSourceView = nullptr;
        ResetSource();
    }
}

void CStampTool::InvalidateCrossHair()
{
    if (!m_pSourceView)
        return;
    POINT c = m_ptCross;
    m_pSourceView->ImageToClient(&c);
    m_pSourceView->SubtractScrollOffset(&c);
    // One pixel of margin around the arms, plus one because a RECT excludes its right and bottom
    // edges: a centre at x = 100 gives 89 to 112.
    const RECT r{c.x - kCrossArm - 1, c.y - kCrossArm - 1, c.x + kCrossArm + 2, c.y + kCrossArm + 2};
    m_pSourceView->InvalidateClient(&r, FALSE);
}

void CStampTool::MoveCrossHair(POINT q)
{
    InvalidateCrossHair();
    m_ptCross = q;
    InvalidateCrossHair();
}

void CStampTool::SetSource(IToolView* view, POINT p)
{
    // Must run while m_pSourceView still names the old view, or its cross-hair would stay on
    // screen.
    InvalidateCrossHair();
    m_bAligned = false;
    m_pSourceDoc = view->GetDocument();
    m_pSourceView = view;
    m_ptOffset = p;
    m_ptCross = p;
    view->InvalidateClient(nullptr, FALSE);
}

void CStampTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    if (!view->GetDocument())
        return;
    const POINT p = ToImage(view, *point, FALSE);
    if (m_bAlt) {
        SetSource(view, p);
        // Returns before the brush sees the press, so setting the source starts no stroke.
        return;
    }
    if (!m_pSourceDoc) {
        AfxMessageBox(QStringLiteral("元の位置が指定されていません。\r\nAlt+左ﾎﾞﾀﾝで指定して下さい。"));
        return;
    }
    if (!m_bAligned) {
        // Source (100,50) and a first press at (30,40) give the offset (70,10); with the pointer
        // at (35,40) the cross-hair is then at (105,50).
        m_ptOffset = POINT{m_ptOffset.x - p.x, m_ptOffset.y - p.y};
        m_bAligned = true;
    }
    CBrushTool::OnLButtonDown(view, flags, point);
}

BOOL CStampTool::BeginBuffer(const DocumentEdit& edit, const KitBitmapHandle* tip, BOOL hasSelection)
{
    // The source layer as it is when the stroke begins.
    const CLayer* source = m_pSourceDoc ? m_pSourceDoc->GetCurrentLayer() : nullptr;
    return edit.ToolLayer().BeginCloneStroke(tip, m_crPaint, StrokeStrength(m_nStrength, edit.Doc().GetColorMode()),
                                             m_nMode, hasSelection, source, m_ptOffset.x, m_ptOffset.y);
}

void CStampTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    CBrushTool::OnMouseMove(view, flags, point);
    // Until then m_ptOffset is still the source point itself and must not be added to the pointer.
    if (!m_bAligned)
        return;
    const POINT p = ToImage(view, *point, FALSE);
    MoveCrossHair(POINT{p.x + m_ptOffset.x, p.y + m_ptOffset.y});
}

void CStampTool::DrawOverlay(CDC* dc, IToolView* view)
{
    // Only the view the source was set in: another window of the same document has no cross-hair.
    if (!dc || view != m_pSourceView)
        return;
    POINT c = m_ptCross;
    view->ImageToClient(&c);
    view->SubtractScrollOffset(&c);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    // With a black pen this mode inverts the pixels beneath, so the cross shows on light and dark
    // areas alike.
    const int mix = dc->SetROP2(R2_NOTXORPEN);
    dc->MoveTo(c.x - kCrossArm, c.y);
    dc->LineTo(c.x + kCrossArm, c.y);
    dc->MoveTo(c.x, c.y - kCrossArm);
    dc->LineTo(c.x, c.y + kCrossArm);
    dc->SetROP2(mix);
    // The pen is a local, so the old one must be back in the device context before it is
    // destroyed.
    dc->SelectObject(old);
}
