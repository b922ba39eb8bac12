/*
 * Turns a drag into a painted gradient. The press is kept in m_ptStart, each move redraws an
 * inverting line from there, and the release hands both points to Apply. Apply draws the gradient
 * into a temporary bitmap the size of the target area and lets the document blend it into the
 * layer. The undo step and the modified flag follow only when pixels were painted. Settings and
 * styles live outside the drag: they are loaded, stored and written by separate calls.
 */
#include "tools/CGradationTool.h"

#include "app/ToolSettings.h"
#include "kit/KitBitmapHandle.h"
#include "model/blend/BlendModes.h"
#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "platform/CDC.h"
#include "platform/CPen.h"
#include "tools/IToolView.h"

#include <QDir>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Tool Section\\Gradation Tool\\");

// Frees its pixels however the drawing ends.
struct ScopedBitmap {
    // Starts zeroed because the destructor frees it even when nothing was allocated, as with the
    // coverage bitmap of an opaque gradient.
    KitBitmapHandle b{};
    ~ScopedBitmap() { KitFreeBitmap(&b); }
};

} // namespace

CGradationTool::CGradationTool() = default;

CGradationTool::~CGradationTool()
{
    if (m_styles.IsModified() && !m_strStylePath.isEmpty())
        m_styles.Write(m_strStylePath);
}

// Call this before LoadSettings: it replaces the current gradient, and the one set here is what
// remains when the stored block cannot be read.
void CGradationTool::InitDefaults(const QString& folder, COLORREF background, COLORREF foreground)
{
    m_strStylePath = QDir(folder).filePath(QString::fromLatin1(GradationStyles::kFileName));
    m_current = CGradation::Default(background, foreground);
}

void CGradationTool::LoadSettings(const ToolSettings& settings)
{
    m_nOpacity = std::clamp(settings.Get(kSection, QStringLiteral("Opacity")), 0, 100);
    const int mode = settings.Get(kSection, QStringLiteral("Merge Mode"));
    m_nBlendMode = IsNamedBlendMode(mode) ? mode : BLEND_NORMAL;
    // The key has to be spelled exactly as in StoreSettings; changing one of them alone would lose
    // the stored kind.
    m_kind = GradientKindOfType(settings.Get(kSection, QStringLiteral("Gradaion Type")));
    // A damaged block leaves the standard gradient.
    m_current.FromBytes(settings.GetBytes(kSection, QStringLiteral("Gradation")));
}

void CGradationTool::StoreSettings(ToolSettings& settings) const
{
    settings.Set(kSection, QStringLiteral("Opacity"), m_nOpacity);
    settings.Set(kSection, QStringLiteral("Merge Mode"), m_nBlendMode);
    settings.Set(kSection, QStringLiteral("Gradaion Type"), GradientTypeOfKind(m_kind));
    settings.SetBytes(kSection, QStringLiteral("Gradation"), m_current.ToBytes());
}

void CGradationTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    // With both points on the press, the first move erases a line of no length, so nothing stray
    // is left on the screen.
    m_ptStart = m_ptLast = *point;
    m_bMoved = FALSE;
    CTool::OnLButtonDown(view, flags, point);
}

void CGradationTool::DrawRubberLine(IToolView* view, POINT to) const
{
    CDC* dc = view->GetClientDC();
    if (!dc)
        return;
    POINT a = m_ptStart;
    view->SubtractScrollOffset(&a);
    view->SubtractScrollOffset(&to);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    // R2_NOT inverts the screen pixels whatever the pen's colour, so a second pass over the same
    // points restores them.
    const int oldMode = dc->SetROP2(R2_NOT);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(to.x, to.y);
    dc->SetROP2(oldMode);
    dc->SelectObject(oldPen);
    view->ReleaseClientDC(dc);
}

void CGradationTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    if (m_bButtonDown && view->HasCapture()) {
        // The inverting line drawn twice is gone: the old one off, the new one on.
        DrawRubberLine(view, m_ptLast);
        DrawRubberLine(view, *point);
        m_ptLast = *point;
        // Stays set when the pointer comes back to the press point, so a drag out and back still
        // paints, while a plain click does not.
        if (point->x != m_ptStart.x || point->y != m_ptStart.y)
            m_bMoved = TRUE;
    }
    CTool::OnMouseMove(view, flags, point);
}

void CGradationTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    if (m_bButtonDown && m_bMoved && view->GetDocument()) {
        DrawRubberLine(view, m_ptLast);
        m_bMoved = FALSE;
        const CRect painted = Apply(view, *point);
        view->InvalidateClient(nullptr, TRUE);
        if (!painted.IsRectEmpty()) {
            if (CUndoManager* undo = view->GetUndoManager())
                undo->RecordAction(kUndoCode);
            view->GetDocument()->SetModifiedFlag(TRUE);
        }
    }
    CTool::OnLButtonUp(view, flags, point);
}

CRect CGradationTool::Apply(IToolView* view, POINT release) const
{
    CPhotoDoc* doc = view->GetDocument();
    POINT press = m_ptStart;
    view->ClientToImage(&press, TRUE);
    view->ClientToImage(&release, TRUE);
    // The gradient spans the selection's bounds, or the canvas.
    const CRect area = doc->HasSelection() ? doc->GetSelectionRect() : CRect(0, 0, doc->GetWidth(), doc->GetHeight());
    if (area.IsRectEmpty())
        return CRect();
    // The bitmaps start at the area's corner, not the canvas's: with area.left 30, a press at
    // image x 50 becomes 20.
    press = POINT{press.x - area.left, press.y - area.top};
    release = POINT{release.x - area.left, release.y - area.top};
    ScopedBitmap colours, coverage;
    if (KitAllocateBitmap(&colours.b, area.Width(), area.Height(), 24) != 1)
        return CRect();
    const BOOL transparent = m_current.HasTransparency();
    if (transparent && KitAllocateBitmap(&coverage.b, area.Width(), area.Height(), 8) != 1)
        return CRect();
    if (!DrawGradation(m_current, m_kind, press, release, &colours.b, transparent ? &coverage.b : nullptr))
        return CRect();
    view->BeginWaitCursor();
    const CRect painted = doc->PaintImage(colours.b, transparent ? &coverage.b : nullptr,
                                          POINT{area.left, area.top}, m_nOpacity, m_nBlendMode);
    if (!painted.IsRectEmpty())
        doc->UpdateDisplay(view->GetViewSink(), &painted);
    view->EndWaitCursor();
    return painted;
}
