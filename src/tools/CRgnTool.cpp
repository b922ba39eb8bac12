// The selection tool: shapes, combine modes, the outline move and the open polygon.

#include "tools/CRgnTool.h"

#include <algorithm>

#include "app/CMainFrame.h"
#include "app/ToolSettings.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/UndoActions.h"
#include "platform/CDC.h"
#include "platform/CPen.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKey.h"
#include "tools/IToolView.h"
#include "tools/ToolGeometry.h"
#include "tools/ToolTable.h"

namespace {

// Cursor ids that OnSetCursor hands to SetCursorById.
enum : UINT {
    kCursorPlain = 250,
    kCursorSubtract = 251,
    kCursorAdd = 254,
    kCursorInside = 356,
    kCursorMoving = 358,
    kCursorIntersect = 382,
    kCursorClose = 383,
};

// Upper bound put on a feather value as LoadSettings reads it.
constexpr int kMaxFeather = 250;
const QString kSettingsSection = QStringLiteral("Tool Section\\Region Tool\\");

// Ties a shape to the names under which its feather and anti-aliasing are stored.
struct RegionKeys {
    int subTool;
    const char* feather;
    const char* antiAlias;  // nullptr: the rectangle has none
};

// LoadSettings and StoreSettings both walk this table. The strings are the stored names
// themselves, so changing the spelling of one would leave values saved earlier unread.
constexpr RegionKeys kRegionKeys[] = {
    {SUBTOOL_RECTANGLE, "Rectagle Feather Value", nullptr},
    {SUBTOOL_ELLIPSE, "Ellipse Feather Value", "Ellipse Anti-Aliasing"},
    {SUBTOOL_LASSO, "Free Feather Value", "Free Anti-Aliasing"},
    {SUBTOOL_POLYGON, "Poly Feather Value", "Poly Anti-Aliasing"},
};

// The close square's half side in client pixels.
constexpr int kCloseRadius = 3;

// Shapes dragged out as a frame between two corners. They share the rubber band, the redraw on
// Shift or Alt, and the rule that an empty frame deselects.
bool IsFrameShape(int subTool)
{
    return subTool == SUBTOOL_RECTANGLE || subTool == SUBTOOL_ELLIPSE;
}

// Slot of a shape in m_settings. Settings and StoreSettings both index through here, so the two
// agree on the order; an unknown shape shares the rectangle's slot 0.
int SettingsIndex(int subTool)
{
    switch (subTool) {
    case SUBTOOL_ELLIPSE: return 1;
    case SUBTOOL_LASSO: return 2;
    case SUBTOOL_POLYGON: return 3;
    default: return 0;
    }
}

int UndoCodeOf(int subTool)
{
    switch (subTool) {
    case SUBTOOL_RECTANGLE: return UNDO_RECT_REGION;
    case SUBTOOL_ELLIPSE: return UNDO_ROUND_REGION;
    case SUBTOOL_POLYGON: return UNDO_POLY_REGION;
    default: return UNDO_FREE_SELECT;
    }
}

// An empty layer counts as opaque everywhere, as the cursor shows a move there.
bool OpaqueAt(const CLayer* layer, POINT p)
{
    // A missing layer or one without a mask takes this way out too, so the lookup below has a mask
    // to read.
    if (!layer || layer->GetWidth() < 1 || layer->GetHeight() < 1 || !layer->GetMask())
        return true;
    // p is in image pixels while the mask starts at the layer's own corner. This test keeps the
    // offsets below inside the mask: for a layer at x 40, p.x 45 reads column 5 and p.x 39 stops
    // here.
    if (!layer->GetRect().PtInRect(p))
        return false;
    return layer->GetMask()->Row(p.y - layer->GetY())[p.x - layer->GetX()] != 0;
}

// The outline is updated inside the same edit, after the selection is gone. Recording undo is left
// to the caller.
void Deselect(CPhotoDoc* doc)
{
    DocumentEdit edit(*doc);
    doc->ClearSelection();
    edit.Region().UpdateOutline();
}

} // namespace

// MODE_NEW and MODE_MOVE both fall to REGION_NEW; a move never gets here, as OnLButtonUp finishes
// it earlier.
int CRgnTool::CombineModeFromMode(int mode)
{
    switch (mode) {
    case MODE_ADD: return REGION_ADD;
    case MODE_SUBTRACT: return REGION_SUBTRACT;
    case MODE_INTERSECT: return REGION_INTERSECT;
    default: return REGION_NEW;
    }
}

CRgnTool::ShapeSettings& CRgnTool::Settings(int subTool)
{
    return m_settings[size_t(SettingsIndex(subTool))];
}

void CRgnTool::LoadSettings(const ToolSettings& settings)
{
    for (const RegionKeys& k : kRegionKeys) {
        ShapeSettings& s = Settings(k.subTool);
        // A stored value outside the range is pulled to its nearer end, so 400 loads as 250 and -5
        // as 0.
        s.feather = std::clamp(settings.Get(kSettingsSection, QString::fromLatin1(k.feather)), 0, kMaxFeather);
        s.antiAlias = k.antiAlias ? BOOL(settings.Get(kSettingsSection, QString::fromLatin1(k.antiAlias)) != 0) : FALSE;
    }
}

void CRgnTool::StoreSettings(ToolSettings& settings) const
{
    for (const RegionKeys& k : kRegionKeys) {
        const ShapeSettings& s = m_settings[size_t(SettingsIndex(k.subTool))];
        settings.Set(kSettingsSection, QString::fromLatin1(k.feather), s.feather);
        if (k.antiAlias)
            settings.Set(kSettingsSection, QString::fromLatin1(k.antiAlias), s.antiAlias ? 1 : 0);
    }
}

// The polygon stays open between clicks, unlike the other shapes, which end at the release of the
// button.
bool CRgnTool::IsShapeInProgress() const
{
    return CurrentSubTool() == SUBTOOL_POLYGON && !m_points.empty();
}

// Without a main frame, or with an id that is none of the other three shapes, the tool acts as the
// rectangle. Callers can rely on getting one of the four.
int CRgnTool::CurrentSubTool() const
{
    const int id = m_pMainFrame ? m_pMainFrame->GetSubTool() : 0;
    const bool known = id == SUBTOOL_ELLIPSE || id == SUBTOOL_LASSO || id == SUBTOOL_POLYGON;
    return known ? id : SUBTOOL_RECTANGLE;
}

void CRgnTool::Repaint(IToolView* view)
{
    view->InvalidateClient(nullptr, FALSE);
}

// All four edges count as inside. The test for points matters because m_rcClose keeps the square
// of an earlier polygon after its points are cleared.
bool CRgnTool::InCloseSquare(POINT p) const
{
    return !m_points.empty() && p.x >= m_rcClose.left && p.x <= m_rcClose.right && p.y >= m_rcClose.top &&
           p.y <= m_rcClose.bottom;
}

// Fixes m_nMode for the gesture at the press. Without a selection there is nothing to combine
// with, so Shift and Alt leave the mode at MODE_NEW and act on the shape of the frame alone.
void CRgnTool::ChooseMode(IToolView* view, POINT p, int subTool)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc->HasSelection()) {
        m_nMode = MODE_NEW;
        return;
    }
    // An open polygon keeps the mode of its first click.
    if (subTool == SUBTOOL_POLYGON && !m_points.empty())
        return;
    const bool inside = doc->GetRegion().PtInRegion(p.x, p.y);
    if (m_bAlt && m_bShift)
        m_nMode = MODE_INTERSECT;
    else if (m_bAlt)
        m_nMode = MODE_SUBTRACT;
    else if (m_bShift)
        m_nMode = MODE_ADD;
    else if (inside)
        m_nMode = MODE_MOVE;
    else {
        // A plain press outside the selection gives it up at once, before it is known whether a
        // drag follows. A floating layer is dropped first, while the selection still exists.
        m_nMode = MODE_NEW;
        DocumentEdit edit(*doc);
        if (doc->IsFloating())
            doc->DropRegionLayer(TRUE);
        doc->ClearSelection();
        Repaint(view);
    }
}

void CRgnTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    // The click that activates the view selects nothing.
    if (!view->GetDocument() || !view->HasFocus())
        return;
    // The move, release and double click handlers return early without the capture, so a press
    // refused above starts no gesture.
    view->SetCapture();
    // DrawFeedback erases at s_ptLast and MoveSelection measures from it, so it has to start at
    // the press.
    s_ptLast = *point;
    const POINT p = ToImage(view, *point, FALSE);
    const int subTool = CurrentSubTool();
    ChooseMode(view, p, subTool);
    if (m_nMode != MODE_MOVE && subTool != SUBTOOL_POLYGON)
        m_points.assign(1, p);
    CTool::OnLButtonDown(view, flags, point);
}

// The step is the difference of two positions already converted to image pixels, not a converted
// client distance. Because s_ptLast stays put until the selection moves, small steps add up: at
// zoom 4, single client pixels give 0 until the pointer enters the next image pixel, then 1.
void CRgnTool::MoveSelection(IToolView* view, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    OnSetCursor(view, 2, 0);
    const POINT cur = ToImage(view, *point, FALSE), prev = ToImage(view, s_ptLast, FALSE);
    const int dx = cur.x - prev.x, dy = cur.y - prev.y;
    // Less than a whole image pixel waits until one is crossed.
    if (dx == 0 && dy == 0)
        return;
    DocumentEdit edit(*doc);
    doc->OffsetSelection(dx, dy);
    s_ptLast = *point;
    edit.RenderAfter(view->GetViewSink());
    Repaint(view);
}

void CRgnTool::OnMouseMove(IToolView* view, UINT, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || !view->HasCapture())
        return;
    if (m_nMode == MODE_MOVE && doc->HasSelection()) {
        MoveSelection(view, point);
        return;
    }
    // The feedback must run before s_ptLast is advanced, since it erases what was drawn for the
    // previous position.
    DrawFeedback(view, point, CurrentSubTool());
    s_ptLast = *point;
}

// Draws by inversion, so a second call with the same arguments removes the frame. The modifiers
// are parameters rather than read from the members so that RedrawFrameForModifier can erase with
// the old state and draw with the new.
void CRgnTool::DrawFrame(IToolView* view, CDC* dc, POINT to, BOOL shift, BOOL alt, int subTool)
{
    RECT r = ConstrainDragRect(view, RECT{s_ptStart.x, s_ptStart.y, to.x, to.y}, shift, alt);
    // On whole image pixels, as the selection will be.
    POINT a = ToImage(view, POINT{r.left, r.top}, FALSE), b = ToImage(view, POINT{r.right, r.bottom}, FALSE);
    view->ImageToClient(&a);
    view->ImageToClient(&b);
    view->SubtractScrollOffset(&a);
    view->SubtractScrollOffset(&b);
    CRect frame(a.x, a.y, b.x, b.y);
    // A drag up or to the left gives corners in reverse order.
    frame.NormalizeRect();
    DrawRubberBand(dc, &frame, subTool == SUBTOOL_ELLIPSE);
}

// Draws straight on the client area by inverting pixels, with no repaint between moves. What was
// drawn for s_ptLast is drawn again to erase it, except for the lasso, whose trail stays.
void CRgnTool::DrawFeedback(IToolView* view, POINT* point, int subTool)
{
    const CPhotoDoc* doc = view->GetDocument();
    if (subTool == SUBTOOL_POLYGON)
        OnSetCursor(view, 2, 0);
    CDC* dc = view->GetClientDC();
    if (!dc)
        return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    if (subTool == SUBTOOL_LASSO) {
        // Each move adds a vertex, in image pixels. The press supplied the first one in
        // OnLButtonDown.
        m_points.push_back(ToImage(view, *point, FALSE));
        POINT a = s_ptLast, b = *point;
        ClampClientPointToImage(view, &a, doc->GetWidth(), doc->GetHeight());
        ClampClientPointToImage(view, &b, doc->GetWidth(), doc->GetHeight());
        view->SubtractScrollOffset(&a);
        view->SubtractScrollOffset(&b);
        // With a black pen this mode inverts the pixels beneath, so the trail shows on light and
        // dark images alike. LineTo leaves out its end pixel, so the next segment, which begins
        // there, does not invert it back.
        const int old = dc->SetROP2(R2_NOTXORPEN);
        dc->MoveTo(a);
        dc->LineTo(b);
        dc->SetROP2(old);
    } else if (subTool == SUBTOOL_POLYGON) {
        if (!m_points.empty()) {
            // Vertices are kept in image pixels and pointer positions in client pixels, so v alone
            // is converted before the scroll offset comes off all three.
            POINT v = m_points.back(), prev = s_ptLast, cur = *point;
            view->ImageToClient(&v);
            for (POINT* p : {&v, &prev, &cur})
                view->SubtractScrollOffset(p);
            // The first line erases the band to the previous position, the second draws it to the
            // current one. After a click the newest vertex lies about where s_ptLast is, so the
            // first erase is almost a point and the finished edge stays visible.
            const int old = dc->SetROP2(R2_NOT);
            dc->MoveTo(v);
            dc->LineTo(prev);
            dc->MoveTo(v);
            dc->LineTo(cur);
            dc->SetROP2(old);
        }
    } else {
        DrawFrame(view, dc, s_ptLast, m_bShift, m_bAlt, subTool);
        DrawFrame(view, dc, *point, m_bShift, m_bAlt, subTool);
    }
    // The pen is a local object and must be out of the device context before it is destroyed.
    dc->SelectObject(oldPen);
    view->ReleaseClientDC(dc);
}

// The final counterpart of DrawFrame. The anchor goes from image to client pixels because the
// constraint works on client coordinates, and the result is converted back. The frame comes out
// normalized but may have zero width or height.
RECT CRgnTool::FrameInImage(IToolView* view, POINT to) const
{
    POINT a = m_points.empty() ? s_ptStart : m_points.front();
    if (!m_points.empty())
        view->ImageToClient(&a);
    const RECT r = ConstrainDragRect(view, RECT{a.x, a.y, to.x, to.y}, m_bShift, m_bAlt);
    const POINT p = ToImage(view, POINT{r.left, r.top}, FALSE), q = ToImage(view, POINT{r.right, r.bottom}, FALSE);
    CRect frame(p.x, p.y, q.x, q.y);
    frame.NormalizeRect();
    return frame;
}

// Returns whether the gesture is over, not whether a region was made. False is returned for a
// polygon click that only added a vertex; OnLButtonUp then stops before EndShape, so the points,
// the mode and the capture last until the next click.
bool CRgnTool::CreateShape(IToolView* view, POINT release, int subTool, int combine)
{
    const POINT end = ToImage(view, release, FALSE);
    DocumentEdit edit(*view->GetDocument());
    CRegion& region = edit.Region();
    const ShapeSettings& s = Settings(subTool);
    const double feather = double(s.feather);
    switch (subTool) {
    case SUBTOOL_RECTANGLE:
    case SUBTOOL_ELLIPSE: {
        const RECT f = FrameInImage(view, release);
        if (subTool == SUBTOOL_RECTANGLE)
            region.CreateRect(f.left, f.top, f.right, f.bottom, feather, combine);
        else
            region.CreateEllipse(f.left, f.top, f.right, f.bottom, s.antiAlias, feather, combine);
        return true;
    }
    case SUBTOOL_POLYGON:
        // Tested before the vertex is added, so the closing click is not itself a vertex. With no
        // points yet the test fails and the click becomes the first vertex.
        if (InCloseSquare(end)) {
            region.CreatePolygon(m_points.data(), int(m_points.size()), s.antiAlias, feather, combine);
            return true;
        }
        m_points.push_back(end);
        if (m_points.size() == 1) {
            int r = kCloseRadius;
            // The radius is given on screen and stored in image pixels, so the square keeps
            // roughly its size at other zooms: 3 at zoom 1, 6 at zoom 0.5, 1 at zoom 2. At zoom 4
            // the division gives 0, which is raised to 1.
            r = std::max(1, int(r / view->GetZoom()));
            m_rcClose = CRect(end.x - r, end.y - r, end.x + r, end.y + r);
        }
        return false;
    default:
        // A lasso of fewer than three vertices ends the gesture with nothing made.
        if (m_points.size() > 2)
            region.CreatePolygon(m_points.data(), int(m_points.size()), s.antiAlias, feather, combine);
        return true;
    }
}

// Both points are in image pixels, so a drag that returns to its starting pixel counts as a click.
// A floating selection survives such a click.
void CRgnTool::FinishMove(IToolView* view, POINT start, POINT end)
{
    CPhotoDoc* doc = view->GetDocument();
    // A click inside the selection without a drag deselects.
    const bool deselect = start.x == end.x && start.y == end.y && !doc->IsFloating();
    if (deselect)
        Deselect(doc);
    else
        DocumentEdit(*doc).Region().UpdateOutline();
    // The edits above have closed by now, so the step is recorded after the change is complete.
    RecordUndo(view, deselect ? UNDO_DESELECT : UNDO_MOVE_REGION);
    m_nMode = MODE_NEW;
    CTool::OnLButtonUp(view, 0, &s_ptLast);
    Repaint(view);
}

// Settles the floating layer after the region has changed. Adding drops it; subtracting or
// intersecting cuts it to what is left of the selection, or drops it when nothing is left.
// REGION_NEW needs nothing here, as ChooseMode already dropped it at the press.
void CRgnTool::FinishCombine(IToolView* view, int combine)
{
    CPhotoDoc* doc = view->GetDocument();
    if (combine == REGION_ADD) {
        if (doc->IsFloating())
            doc->DropRegionLayer(TRUE);
        return;
    }
    if (combine != REGION_SUBTRACT && combine != REGION_INTERSECT)
        return;
    const bool empty = doc->GetSelectionRect().IsRectEmpty();
    // The selection still has an area and no pixels float, so the region change was all there was
    // to do.
    if (!empty && !doc->IsFloating())
        return;
    if (empty) {
        doc->ClearSelection();
        // The message comes before the edit opens: no event loop runs inside one.
        AfxMessageBox(QStringLiteral("選択された領域が見つかりません。"), MB_ICONEXCLAMATION);
        m_nMode = MODE_NEW;
    }
    DocumentEdit edit(*doc);
    if (doc->IsFloating() && empty)
        doc->DropRegionLayer(FALSE);
    else if (doc->IsFloating())
        doc->CutFloatingToSelection();
    edit.RenderAfter(view->GetViewSink());
    Repaint(view);
}

// Must run before FinishCombine, which may show a message box, and after the shape is made, since
// it clears the points.
void CRgnTool::EndShape(IToolView* view, int undoCode)
{
    m_points.clear();
    m_nMode = MODE_NEW;
    // The capture goes before any message box of the combine.
    CTool::OnLButtonUp(view, 0, &s_ptLast);
    RecordUndo(view, undoCode);
    Repaint(view);
}

void CRgnTool::OnLButtonUp(IToolView* view, UINT, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || !view->HasCapture())
        return;
    if (m_nMode == MODE_MOVE) {
        FinishMove(view, ToImage(view, s_ptStart, FALSE), ToImage(view, *point, FALSE));
        return;
    }
    const int subTool = CurrentSubTool();
    if (IsFrameShape(subTool) && !m_bShift && !m_bAlt) {
        // Measured in image pixels, so a drag straight down within one image column has width 0
        // and deselects like a click.
        const CRect frame(FrameInImage(view, *point));
        if (frame.Width() == 0 || frame.Height() == 0) {
            // A click without a drag deselects.
            Deselect(doc);
            EndShape(view, UNDO_DESELECT);
            return;
        }
    }
    // Taken now because EndShape sets m_nMode back to MODE_NEW, while FinishCombine still needs to
    // know how the shape was combined.
    const int combine = CombineModeFromMode(m_nMode);
    if (!CreateShape(view, *point, subTool, combine))
        return;
    const int code = UndoCodeOf(subTool);
    EndShape(view, code);
    FinishCombine(view, combine);
}

void CRgnTool::OnLButtonDblClk(IToolView* view, UINT, POINT* point)
{
    CPhotoDoc* doc = view->GetDocument();
    if (!doc || CurrentSubTool() != SUBTOOL_POLYGON || !view->HasCapture())
        return;
    // The position of the double click becomes the last vertex, with no test of the close square.
    m_points.push_back(ToImage(view, *point, FALSE));
    const int combine = CombineModeFromMode(m_nMode);
    // A double click closes with anti-aliasing and no feather, whatever the settings.
    DocumentEdit(*doc).Region().CreatePolygon(m_points.data(), int(m_points.size()), TRUE, 0.0, combine);
    EndShape(view, UNDO_FREE_SELECT);
    FinishCombine(view, combine);
}

void CRgnTool::OnSetCursor(IToolView* view, int mouseState, UINT cursorId)
{
    CTool::OnSetCursor(view, mouseState, cursorId);
    const CPhotoDoc* doc = view->GetDocument();
    if (!doc)
        return;
    POINT at = s_ptLast;
    view->GetCursorPoint(&at);
    const POINT p = ToImage(view, at, FALSE);
    UINT id = kCursorPlain;
    if (!doc->HasSelection()) {
        id = kCursorPlain;
    } else if (m_nMode != MODE_NEW) {
        // Indexed by m_nMode, so the entries must stay in the order of the mode values, and a new
        // mode needs an entry here.
        static constexpr UINT kByMode[] = {kCursorPlain, kCursorMoving, kCursorAdd, kCursorSubtract, kCursorIntersect};
        id = kByMode[m_nMode];
    } else if (m_bAlt && m_bShift) {
        // Same order of tests as in ChooseMode, so the cursor shows beforehand which mode a press
        // would choose.
        id = kCursorIntersect;
    } else if (m_bAlt) {
        id = kCursorSubtract;
    } else if (m_bShift) {
        id = kCursorAdd;
    } else if (doc->GetRegion().PtInRegion(p.x, p.y)) {
        const CLayer* layer = doc->IsFloating() ? &doc->GetFloatingLayer() : doc->GetCurrentLayer();
        // The moving cursor needs a non-zero mask pixel under the pointer, and either a floating
        // selection or a held button.
        const bool grab = (doc->IsFloating() || m_bButtonDown) && OpaqueAt(layer, p);
        id = grab ? kCursorMoving : kCursorInside;
    }
    // Comes last so that it overrides whichever cursor was chosen above.
    if (InCloseSquare(p))
        id = kCursorClose;
    view->SetCursorById(id);
}

// Has to be called before the base class handles the key, because the members are taken as the
// state the visible frame was drawn with. Pressing Shift with Alt up erases the frame for neither
// key and draws the one for Shift.
void CRgnTool::RedrawFrameForModifier(IToolView* view, UINT key, bool pressed)
{
    const BOOL shiftBefore = m_bShift, altBefore = m_bAlt;
    const BOOL shiftAfter = key == VK_SHIFT ? BOOL(pressed) : m_bShift;
    const BOOL altAfter = key == VK_MENU ? BOOL(pressed) : m_bAlt;
    CDC* dc = view->GetClientDC();
    if (!dc)
        return;
    const int subTool = CurrentSubTool();
    DrawFrame(view, dc, s_ptLast, shiftBefore, altBefore, subTool);
    DrawFrame(view, dc, s_ptLast, shiftAfter, altAfter, subTool);
    view->ReleaseClientDC(dc);
}

void CRgnTool::OnKeyDown(IToolView* view, UINT key, UINT repeat, UINT flags)
{
    const bool modifier = key == VK_SHIFT || key == VK_MENU;
    // Keeps auto-repeat of a held key from redrawing an unchanged frame. For other keys the value
    // means nothing, but the modifier test rules them out.
    const BOOL already = key == VK_SHIFT ? m_bShift : m_bAlt;
    if (modifier && !already && m_bButtonDown && IsFrameShape(CurrentSubTool()) && view->GetDocument())
        RedrawFrameForModifier(view, key, true);
    CTool::OnKeyDown(view, key, repeat, flags);
}

void CRgnTool::OnKeyUp(IToolView* view, UINT key, UINT repeat, UINT flags)
{
    const bool modifier = key == VK_SHIFT || key == VK_MENU;
    const CPhotoDoc* doc = view->GetDocument();
    if (modifier && m_bButtonDown && IsFrameShape(CurrentSubTool()) && doc) {
        // With a selection the modifiers chose the combine mode: the gesture keeps it.
        if (doc->HasSelection())
            return;
        RedrawFrameForModifier(view, key, false);
    }
    CTool::OnKeyUp(view, key, repeat, flags);
}

void CRgnTool::OnCancel(IToolView* view)
{
    // A move of the selection holds no points, so it is not ended here and the view is just
    // repainted.
    if (!m_points.empty()) {
        m_points.clear();
        m_nMode = MODE_NEW;
        m_bButtonDown = FALSE;
        view->ReleaseCapture();
    }
    // Clears the inverted lines, which are on the screen alone.
    Repaint(view);
}

// The tool outlives the view, so points left here would go on as an open polygon in the next one.
void CRgnTool::OnViewClosed(IToolView*)
{
    m_points.clear();
    m_nMode = MODE_NEW;
    m_bButtonDown = FALSE;
}
