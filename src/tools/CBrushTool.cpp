// The painting engine: stroke start, dabs along the drag, commit and undo.

#include "tools/CBrushTool.h"

#include <cmath>

#include "kit/KitBitmapOps.h"
#include "model/blend/BlendModes.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/formats/ColorModes.h"
#include "model/undo/CUndoManager.h"
#include "model/document/IPaintColors.h"
#include "tools/CBrushInfo.h"
#include "tools/IToolView.h"

namespace {

// The densest spacing the brush dialogs produce (1 % of a 1-pixel brush).
constexpr float kMinSpacing = 0.01f;

CRect Canvas(const CPhotoDoc* doc)
{
    return CRect(0, 0, doc->GetWidth(), doc->GetHeight());
}

} // namespace

CBrushTool::CBrushTool(int toolIndex, int mode) : m_nMode(mode), m_nToolIndex(toolIndex)
{
    InitBitmapHandle(&m_bmTip);
    InitBitmapHandle(&m_bmPattern);
}

CBrushTool::~CBrushTool()
{
    KitFreeBitmap(&m_bmTip);
    KitFreeBitmap(&m_bmPattern);
}

// MoveSpaced advances by this step until it passes the distance, so a tiny value would mean a
// flood of dabs. NaN, infinity, 0 and negatives become 1, and 0.004 becomes 0.01.
float CBrushTool::UsableSpacing(float spacing)
{
    if (!std::isfinite(spacing) || spacing <= 0.0f)
        return 1.0f;
    return std::max(spacing, kMinSpacing);
}

int CBrushTool::StrokeStrength(int strength, int colorMode)
{
    if (!IsIndexedColorMode(colorMode))
        return strength;
    return strength >= 50 ? 100 : 0;
}

// The handle is initialised again after the free because the destructor or the next SetBrush frees
// it once more.
void CBrushTool::FreeTip()
{
    KitFreeBitmap(&m_bmTip);
    InitBitmapHandle(&m_bmTip);
    m_nHalfWidth = m_nHalfHeight = 0;
}

// The old tip goes first, so a refused preset leaves the tool without one, while the spacing and
// the brush index keep their earlier values until a new tip has been taken.
void CBrushTool::SetBrush(CBrushInfo* brush, int index, BOOL hardEdged)
{
    FreeTip();
    // A side of one pixel would halve to 0 in BeginStroke and leave DabRect without any area.
    if (!brush || brush->m_bmTipA.Width < 2 || brush->m_bmTipA.Height < 2)
        return;
    const KitBitmapHandle& source = hardEdged ? brush->m_bmTipB : brush->m_bmTipA;
    if (!source.Bits() || source.BitsPerPixel != 8 || KitCopyBitmap(&m_bmTip, &source) != 1) {
        FreeTip();
        return;
    }
    // Presets keep 0 for full paint; the stroke buffer wants 255.
    for (int y = 0; y < m_bmTip.Height; ++y) {
        BYTE* row = m_bmTip.Row(y);
        for (int x = 0; x < m_bmTip.Width; ++x)
            row[x] = BYTE(255 - row[x]);
    }
    m_bSpacing = brush->m_bSpacing;
    // The preset's spacing is a fraction of its size: 20 pixels at 0.25 give a dab every 5 pixels.
    m_fSpacing = UsableSpacing(float(brush->m_nSize) * brush->m_fSpacing);
    m_nBrushIndex = index;
}

// Without a document the old paint colour stays; without a colour panel the paint is black, still
// mapped to the document's mode.
void CBrushTool::UpdateColor(IToolView* view)
{
    const CPhotoDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    const IPaintColors* colors = doc->GetPanels().colors;
    m_crPaint = doc->MapColorToMode(colors ? colors->GetForegroundColor() : RGB(0, 0, 0));
}

// Needs the halves that BeginStroke takes from the tip. A tip 20 wide centred on x 50 spans 40 to
// 60.
CRect CBrushTool::DabRect(POINT centre) const
{
    return CRect(centre.x - m_nHalfWidth, centre.y - m_nHalfHeight, centre.x + m_nHalfWidth,
                 centre.y + m_nHalfHeight);
}

// Errs on the wide side: a dab whose right edge is exactly 0 passes though it covers no canvas
// pixel, so BeginStroke also tests the clipped rectangle.
bool CBrushTool::TouchesCanvas(const CRect& dab, const CPhotoDoc* doc)
{
    return dab.right >= 0 && dab.bottom >= 0 && dab.left < doc->GetWidth() && dab.top < doc->GetHeight();
}

BOOL CBrushTool::BeginBuffer(const DocumentEdit& edit, const KitBitmapHandle* tip, BOOL hasSelection)
{
    return edit.ToolLayer().BeginStroke(tip, m_crPaint, StrokeStrength(m_nStrength, edit.Doc().GetColorMode()), m_nMode,
                                        hasSelection, &m_bmPattern);
}

void CBrushTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    // A stroke whose button-up never came ends before the next one begins.
    AbortStroke();
    if (!view->GetDocument())
        return;
    // The stroke works in image pixels on this copy, while the base handler gets the untouched
    // client point.
    POINT p = *point;
    view->ClientToImage(&p, TRUE);
    BeginStroke(view, p);
    CTool::OnLButtonDown(view, flags, point);
}

// The order matters: the halves are set before DabRect uses them, and a floating region is dropped
// before the selection is read for the gate mask and the clipping.
void CBrushTool::BeginStroke(IToolView* view, POINT centre)
{
    CPhotoDoc* doc = view->GetDocument();
    DocumentEdit edit(*doc);
    UpdateColor(view);
    const bool hasTip = m_bmTip.Bits() != nullptr;
    m_nHalfWidth = hasTip ? m_bmTip.Width / 2 : 0;
    m_nHalfHeight = hasTip ? m_bmTip.Height / 2 : 0;
    const CRect dab = DabRect(centre);
    const bool merged = doc->IsFloating();
    if (merged) {
        doc->DropRegionLayer(TRUE);
        view->InvalidateClient(nullptr, FALSE);
    }
    view->SetStrokeMerged(merged);
    CToolLayer& buffer = edit.ToolLayer();
    const BOOL selection = doc->HasSelection();
    buffer.SetGateMask(selection ? doc->GetRegion().GetGateMask() : nullptr);
    m_bStrokeLive = BeginBuffer(edit, hasTip ? &m_bmTip : nullptr, selection) && hasTip;
    // Inserted even when the stroke is not live. As m_pStrokeView is set too, the button-up still
    // reaches FinishStroke, which takes the layer out again.
    doc->InsertToolLayer(m_nSourceMode);
    m_pStrokeView = view;
    // Stays empty until a dab counts, which is how FinishStroke knows that there is nothing to
    // undo.
    m_rcStroke = RECT{0, 0, 0, 0};
    if (!m_bStrokeLive || !TouchesCanvas(dab, doc) || !StartsWithDab(view, dab))
        return;
    view->InvalidateClient(nullptr, FALSE);
    CRect first = dab & Canvas(doc);
    if (selection)
        first &= doc->GetSelectionRect();
    // The stroke stays live without a first dab, so a drag that begins outside the selection can
    // still paint once it moves inside.
    if (first.IsRectEmpty())
        return;
    m_rcStroke = first;
    buffer.ApplyDab(&centre);
    doc->UpdateStrokeDisplay(view->GetViewSink(), &dab);
}

// Grows the stroke rectangle, then clips it to canvas and selection. With a stroke over x 0 to
// 100, a dab over 90 to 110 and a selection ending at 95, the result is 0 to 95 and the dab is
// laid; with the selection ending at 80 the dab shares nothing with it and is refused.
CBrushTool::DabResult CBrushTool::AddDab(IToolView* view, POINT centre)
{
    CPhotoDoc* doc = view->GetDocument();
    const CRect dab = DabRect(centre);
    CRect stroke;
    stroke.UnionRect(CRect(m_rcStroke), dab);
    stroke &= Canvas(doc);
    if (doc->HasSelection()) {
        stroke &= doc->GetSelectionRect();
        // Returns before m_rcStroke is written, so a refused dab leaves the stroke rectangle as it
        // was.
        if ((stroke & dab).IsRectEmpty())
            return DabResult::OutsideSelection;
    }
    m_rcStroke = stroke;
    if (TouchesCanvas(dab, doc)) {
        DocumentEdit edit(*doc);
        edit.ToolLayer().ApplyDab(&centre);
        doc->UpdateStrokeDisplay(view->GetViewSink(), &dab);
    }
    return DabResult::Laid;
}

void CBrushTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    if (!view->HasCapture() || !IsStroking() || m_pStrokeView != view)
        return;
    if (!(flags & MK_LBUTTON)) {
        CTool::OnMouseMove(view, flags, point);
        return;
    }
    if (!m_bStrokeLive)
        return;
    // s_ptLast is kept in client coordinates, so both ends of the segment are converted with the
    // view's present mapping.
    POINT p = *point, q = s_ptLast;
    view->ClientToImage(&p, TRUE);
    view->ClientToImage(&q, TRUE);
    if (m_bSpacing)
        MoveSpaced(view, flags, point, p, q);
    else
        MoveUnspaced(view, flags, point, p);
}

void CBrushTool::MoveUnspaced(IToolView* view, UINT flags, POINT* point, POINT p)
{
    if (AddDab(view, p) == DabResult::OutsideSelection) {
        CTool::OnLButtonDown(view, flags, point);
        return;
    }
    view->ImageToClient(&p);
    s_ptLast = p;
    RepaintAfterMove(view);
}

// Lays dabs at whole steps along the line from q to p. From (0, 0) to (30, 40) the distance is 50;
// a step of 20 gives dabs at (12, 16) and (24, 32). s_ptLast stays at the last dab, so the 10
// pixels left over count towards the next move. A distance of 0 never enters the loop, so s / d
// cannot divide by zero.
void CBrushTool::MoveSpaced(IToolView* view, UINT flags, POINT* point, POINT p, POINT q)
{
    const CPhotoDoc* doc = view->GetDocument();
    const float dx = float(p.x - q.x), dy = float(p.y - q.y);
    const float d = std::sqrt(dx * dx + dy * dy);
    const float step = UsableSpacing(m_fSpacing);
    for (float s = step; s <= d;) {
        POINT c{q.x + int(s / d * dx), q.y + int(s / d * dy)};
        // Points off the canvas are passed over without moving s_ptLast, so the next move measures
        // from the last dab laid.
        if (TouchesCanvas(DabRect(c), doc)) {
            if (AddDab(view, c) == DabResult::OutsideSelection) {
                CTool::OnLButtonDown(view, flags, point);
                return;
            }
            view->ImageToClient(&c);
            s_ptLast = c;
        }
        // Far from the origin a small step may no longer change s.
        const float next = s + step;
        if (!(next > s))
            break;
        s = next;
    }
    RepaintAfterMove(view);
}

void CBrushTool::RepaintAfterMove(IToolView* view)
{
    const CPhotoDoc* doc = view->GetDocument();
    if (!doc->HasSelection()) {
        view->InvalidateClient(nullptr, FALSE);
        return;
    }
    RECT rc = doc->GetSelectionRect();
    view->ImageToClientRect(&rc);
    POINT a{rc.left, rc.top}, b{rc.right, rc.bottom};
    view->SubtractScrollOffset(&a);
    view->SubtractScrollOffset(&b);
    // One pixel in from each side, so the edge of the selection rectangle is not repainted: 100 to
    // 200 becomes 101 to 199.
    const RECT inner{a.x + 1, a.y + 1, b.x - 1, b.y - 1};
    view->InvalidateClient(&inner, FALSE);
}

void CBrushTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    if (!view->HasCapture() || !m_bButtonDown)
        return;
    // A release in another view does not commit this stroke, but the base handler still sees it.
    if (m_pStrokeView == view)
        FinishStroke(view);
    CTool::OnLButtonUp(view, flags, point);
}

void CBrushTool::AbortStroke()
{
    // Kept in a local because FinishStroke clears m_pStrokeView and the base's button-up still
    // needs the view.
    IToolView* view = m_pStrokeView;
    // The view may have ended the stroke itself (focus loss): nothing is
    // left to commit then.
    if (!IsStroking()) {
        m_pStrokeView = nullptr;
        m_bStrokeLive = false;
        return;
    }
    FinishStroke(view);
    CTool::OnLButtonUp(view, 0, &s_ptLast);
}

void CBrushTool::OnViewClosed(IToolView* view)
{
    if (m_pStrokeView != view)
        return;
    // The document goes with its view: there is nothing left to commit to.
    m_pStrokeView = nullptr;
    m_bStrokeLive = false;
    m_bButtonDown = FALSE;
}

void CBrushTool::FinishStroke(IToolView* view)
{
    // Cleared before anything can return, so the tool is idle even when the view has no document.
    m_pStrokeView = nullptr;
    m_bStrokeLive = false;
    CPhotoDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // The history's snapshot of the step before may still be copying the
    // layer this stroke goes into.
    DocumentEdit edit(*doc);
    CToolLayer& buffer = edit.ToolLayer();
    buffer.SetStrokeRect(m_rcStroke);
    buffer.EndStroke();
    CLayer* layer = edit.CurrentLayer();
    // Taken before the commit and the trim, since the undo code depends on whether the layer's
    // rectangle differs after both.
    const CRect before = layer ? layer->GetRect() : CRect();
    doc->CommitToolLayer(&m_rcStroke);
    doc->RemoveToolLayer();
    // Erasing can leave empty borders, so the layer is cut to its content. In channel mode the
    // stroke goes into the mask channel and the layer needs no trim.
    if (m_nMode == BLEND_ERASE && !doc->GetMaskChannel().IsChannelMode() && layer) {
        view->BeginWaitCursor();
        layer->TrimToContent(m_rcStroke, Canvas(doc));
        view->EndWaitCursor();
    }
    // A stroke that touched nothing still had its tool layer removed above, but adds no undo step
    // and does not mark the document modified.
    if (CRect(m_rcStroke).IsRectEmpty())
        return;
    const bool rectChanged = layer && layer->GetRect() != before;
    if (CUndoManager* undo = view->GetUndoManager())
        undo->RecordAction(BrushUndoCode(m_nToolIndex, rectChanged));
    doc->SetModifiedFlag(TRUE);
}
