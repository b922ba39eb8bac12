/*
 * Keeps a brush stroke spraying while the pointer rests. The press, move, release, abort and
 * view-closed handlers let CBrushTool act first, then start or stop the timer by whether a stroke
 * still runs. Each timer call lays one more dab at s_ptLast in the document's stroke buffer, which
 * CBrushTool commits at the end of the stroke.
 */
#include "tools/CAirBrushTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "tools/IToolView.h"
#include "tools/QtToolTimer.h"

CAirBrushTool::CAirBrushTool(std::unique_ptr<IToolTimer> timer)
    : CBrushTool(TOOL_AIRBRUSH), m_pTimer(timer ? std::move(timer) : std::make_unique<QtToolTimer>())
{
}

// The timer's callback holds this, so it must not outlive the tool.
CAirBrushTool::~CAirBrushTool()
{
    StopTimer();
}

void CAirBrushTool::StartTimer()
{
    m_nTimerId = m_pTimer->Start(kRepeatMs, [this] { OnRepeat(); });
}

void CAirBrushTool::StopTimer()
{
    m_pTimer->Stop();
    m_nTimerId = 0;
}

void CAirBrushTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    CBrushTool::OnLButtonDown(view, flags, point);
    if (IsStroking())
        StartTimer();
}

void CAirBrushTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    CBrushTool::OnMouseMove(view, flags, point);
    // Every move with the button held begins the 100 ms wait again.
    if ((flags & MK_LBUTTON) && IsStroking() && view == m_pStrokeView)
        StartTimer();
}

void CAirBrushTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    CBrushTool::OnLButtonUp(view, flags, point);
    // The base ignores a button-up without capture; the stroke then still runs and keeps its
    // timer.
    if (!IsStroking())
        StopTimer();
}

void CAirBrushTool::AbortStroke()
{
    CBrushTool::AbortStroke();
    StopTimer();
}

void CAirBrushTool::OnViewClosed(IToolView* view)
{
    CBrushTool::OnViewClosed(view);
    if (!IsStroking())
        StopTimer();
}

void CAirBrushTool::OnRepeat()
{
    // May be null; the IsStroking test below comes before any use of it.
    IToolView* view = m_pStrokeView;
    // A stroke that ended without this tool's button-up (the view ended
    // it on focus loss) leaves nothing to spray into.
    if (!IsStroking() || !view->HasCapture() || !m_bStrokeLive) {
        StopTimer();
        return;
    }
    CPhotoDoc* doc = view->GetDocument();
    if (!doc) {
        StopTimer();
        return;
    }
    POINT p = s_ptLast;
    view->ClientToImage(&p, TRUE);
    const CRect dab = doc->GetToolLayer().GetDabRect(&p);
    // The timer runs on here, because the stroke itself has not ended.
    if (!TouchesCanvas(dab, doc))
        return;
    DocumentEdit edit(*doc);
    edit.ToolLayer().ApplyDab(&p);
    doc->UpdateStrokeDisplay(view->GetViewSink(), &dab);
    view->InvalidateClient(nullptr, FALSE);
}
