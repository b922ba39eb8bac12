// The measure tool: the gestures on the measurement and its numbers.

#include "tools/CRulerTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/CMainFrame.h"
#include "model/document/DocumentEdit.h"
#include "tools/IToolView.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Applied inclusively on both axes, so a handle is a square of 7 by 7 image pixels.
constexpr int kHandle = 3;   // half side of a point's handle square
constexpr int kEndGap = 5;   // the body stops this far from each end
constexpr int kDefaultDpi = 72;

enum : UINT { kCursorPlain = 348, kCursorPoint = 349, kCursorProtractor = 366 };

bool OnHandle(POINT centre, POINT p)
{
    return std::abs(p.x - centre.x) <= kHandle && std::abs(p.y - centre.y) <= kHandle;
}

double Length(POINT a, POINT b)
{
    return std::hypot(double(b.x - a.x), double(b.y - a.y));
}

// Takes p apart into a distance along the line and one across it, using the unit vector from a to
// b. For a = (0,0), b = (30,40) and p = (17,19) the unit vector is (0.6, 0.8), along is 25.4 and
// across is -2.2, so p hits.
bool OnSegment(POINT a, POINT b, POINT p)
{
    const double len = Length(a, b);
    // A line of 10 pixels or less has no body and can be grabbed only by its ends. The test also
    // keeps a zero length out of the divisions below.
    if (len <= 2 * kEndGap)
        return false;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double along = (p.x - a.x) * ux + (p.y - a.y) * uy;
    const double across = -(p.x - a.x) * uy + (p.y - a.y) * ux;
    return along >= kEndGap && along <= len - kEndGap && std::abs(across) <= kEndGap;
}

POINT Shifted(POINT p, int dx, int dy)
{
    return POINT{p.x + dx, p.y + dy};
}

} // namespace

int CRulerTool::RulerUnit() const
{
    return m_pMainFrame ? m_pMainFrame->GetRulerUnit() : 3;
}

double CRulerTool::Distance(double d, int unit, int dpi)
{
    // At 72 dpi, 144 pixels come out as 5.08 cm, 2 inches or 144 points.
    const double r = dpi > 0 ? dpi : kDefaultDpi;
    switch (unit) {
    case 0: return d / r * 2.54;
    case 1: return d / r;
    case 2: return d / r * 72.0;
    default: return d;
    }
}

double CRulerTool::AngleAt(POINT vertex, POINT p, POINT q)
{
    if ((p.x == vertex.x && p.y == vertex.y) || (q.x == vertex.x && q.y == vertex.y))
        return -1.0;
    const double a1 = std::atan2(double(p.y - vertex.y), double(p.x - vertex.x));
    const double a2 = std::atan2(double(q.y - vertex.y), double(q.x - vertex.x));
    // atan2 gives -180 to 180 degrees, so the raw difference can reach 360. Arms at 170 and -170
    // degrees differ by 340, which folds back to 20.
    double deg = std::fabs(a1 - a2) * 180.0 / kPi;
    if (deg > 180.0)
        deg = 360.0 - deg;
    return deg;
}

void CRulerTool::Measure(Measurement* m, int unit, int dpi)
{
    m->values[0] = Distance(Length(m->a, m->b), unit, dpi);
    // Cleared first, because m may be a copy of a protractor that is being replaced by a plain
    // line; -1.0 marks a value that does not apply.
    m->values[1] = m->values[2] = -1.0;
    if (m->kind == 0)
        return;
    // Kind 1 has its vertex at A and kind 2 at B; C ends the second arm in both.
    const POINT vertex = m->kind == 1 ? m->a : m->b;
    const POINT other = m->kind == 1 ? m->b : m->a;
    m->values[1] = Distance(Length(vertex, m->c), unit, dpi);
    m->values[2] = AngleAt(vertex, other, m->c);
}

bool CRulerTool::OnSegments(const Measurement& m, POINT p)
{
    if (OnSegment(m.a, m.b, p))
        return true;
    if (m.kind == 1)
        return OnSegment(m.a, m.c, p);
    return m.kind == 2 && OnSegment(m.b, m.c, p);
}

// vertexKind is the kind whose vertex is the pressed end: 1 for A, 2 for B. On a protractor's
// other end Alt has no effect and the end moves alone.
void CRulerTool::PressOnEnd(const Measurement& m, POINT p, int vertexKind, int endMode, int protractorMode)
{
    // The vertex of a protractor moves the whole of it.
    if (m.kind == vertexKind) {
        m_nMode = MODE_MOVE;
        m_ptGrab = p;
    } else {
        m_nMode = m.kind == 0 && m_bAlt ? protractorMode : endMode;
    }
}

void CRulerTool::Press(const Measurement& m, POINT p)
{
    // Bodies are tested before handles, so where one arm of a protractor runs across the handle of
    // a point, the press moves the whole. If the handles of A and B overlap on a short line, A
    // wins.
    if (m.valid && OnSegments(m, p)) {
        m_nMode = MODE_MOVE;
        m_ptGrab = p;
    } else if (m.valid && OnHandle(m.a, p)) {
        PressOnEnd(m, p, 1, MODE_A, MODE_PROTRACTOR_A);
    } else if (m.valid && OnHandle(m.b, p)) {
        PressOnEnd(m, p, 2, MODE_B, MODE_PROTRACTOR_B);
    } else if (m.valid && m.kind != 0 && OnHandle(m.c, p)) {
        m_nMode = MODE_C;
    } else {
        m_nMode = MODE_NEW;
    }
}

void CRulerTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    const CPhotoDoc* doc = view->GetDocument();
    if (!doc)
        return;
    const POINT p = ToImage(view, *point, FALSE);
    // Each document keeps its own measurement: a click gives back this one's.
    m_atPress = doc->GetMeasurement();
    m_base = m_atPress;
    Press(m_base, p);
    if (m_nMode == MODE_NEW)
        m_base.a = p;
    // Sets m_bButtonDown, without which moves do not drag and the release is ignored. The early
    // return above therefore leaves no half-started drag.
    CTool::OnLButtonDown(view, flags, point);
}

CRulerTool::Measurement CRulerTool::Dragged(POINT p) const
{
    // Starts from the press state each time, so shifts do not add up: grabbed at x = 10, moves to
    // 12 and then 15 shift by 2 and then by 5.
    Measurement m = m_base;
    m.valid = TRUE;
    switch (m_nMode) {
    case MODE_NEW:
        // C keeps its old value, which the measuring and the hit tests ignore at kind 0.
        m.b = p;
        m.kind = 0;
        break;
    case MODE_MOVE: {
        const int dx = p.x - m_ptGrab.x, dy = p.y - m_ptGrab.y;
        m.a = Shifted(m.a, dx, dy);
        m.b = Shifted(m.b, dx, dy);
        m.c = Shifted(m.c, dx, dy);
        break;
    }
    case MODE_A: m.a = p; break;
    case MODE_B: m.b = p; break;
    case MODE_C: m.c = p; break;
    case MODE_PROTRACTOR_A:
        m.c = p;
        m.kind = 1;
        break;
    default:
        m.c = p;
        m.kind = 2;
        break;
    }
    return m;
}

void CRulerTool::Show(IToolView* view, Measurement m)
{
    CPhotoDoc* doc = view->GetDocument();
    const int unit = RulerUnit();
    // Moving keeps the lengths and the angle as they are.
    if (m_nMode != MODE_MOVE)
        Measure(&m, unit, doc->GetResolution());
    DocumentEdit(*doc).SetMeasurement(m);
    view->InvalidateClient(nullptr, FALSE);
}

// Needs a view with a document. During a drag the cursor follows the gesture; otherwise it follows
// the handle under the pointer.
void CRulerTool::SetCursorFor(IToolView* view, POINT p) const
{
    UINT id = kCursorPlain;
    if (m_bButtonDown) {
        if (m_nMode == MODE_A || m_nMode == MODE_B || m_nMode == MODE_C)
            id = kCursorPoint;
        else if (m_nMode == MODE_PROTRACTOR_A || m_nMode == MODE_PROTRACTOR_B)
            id = kCursorProtractor;
    } else {
        const Measurement m = view->GetDocument()->GetMeasurement();
        const bool onA = m.valid && OnHandle(m.a, p), onB = m.valid && OnHandle(m.b, p);
        // A protractor's vertex falls through to the plain cursor, since a press there moves the
        // whole and not one point.
        if (m.kind == 0 && (onA || onB))
            id = m_bAlt ? kCursorProtractor : kCursorPoint;
        else if ((m.kind == 1 && onB) || (m.kind == 2 && onA) || (m.kind != 0 && m.valid && OnHandle(m.c, p)))
            id = kCursorPoint;
    }
    view->SetCursorById(id);
}

void CRulerTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    if (!view->GetDocument())
        return;
    const POINT p = ToImage(view, *point, FALSE);
    SetCursorFor(view, p);
    if (m_bButtonDown && (flags & MK_LBUTTON))
        Show(view, Dragged(p));
    // The base handler is not called here, so the shared last point is kept up by hand.
    s_ptLast = *point;
}

void CRulerTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || !m_bButtonDown)
        return;
    const POINT p = ToImage(view, *point, FALSE);
    // Compared in image pixels, so a drag that returns to its starting pixel counts as a click
    // too, and the line shown on the way is undone.
    const bool click = m_nMode == MODE_NEW && p.x == m_base.a.x && p.y == m_base.a.y;
    if (click) {
        // A click without a drag keeps the measurement there was.
        DocumentEdit(*doc).SetMeasurement(m_atPress);
    } else {
        Show(view, Dragged(p));
    }
    // Reset only now, because Dragged and Show both depend on the mode of the gesture.
    m_nMode = MODE_NEW;
    CTool::OnLButtonUp(view, flags, point);
    view->InvalidateClient(nullptr, FALSE);
}
