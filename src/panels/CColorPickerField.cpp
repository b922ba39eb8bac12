/*
 * Shows a colour as a position on a field and one on a strip, and turns presses back into a
 * colour. Cached bitmaps hold the field, the strip and the arrow band; OnDraw puts them together
 * and adds the cross. m_markers links both directions: values from the dialog set it through
 * PlaceMarkers, while a drag changes it and SetValues derives the values from it. Init has to run
 * first, as it creates the bitmaps and sets the dialog to report to.
 */
#include "panels/CColorPickerField.h"

#include "panels/CColorPickerDlg.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/SysColors.h"

#include <algorithm>

namespace {

constexpr QSize kFieldSize(260, 260);
constexpr QSize kStripSize(24, 260);
constexpr QSize kBandSize(36, 266);
constexpr CPoint kFieldAt(0, 3);
constexpr CPoint kBandAt(264, 0);
constexpr CPoint kStripAt(270, 3);

QImage NewDib(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    CDC(&image).FillSolidRect(0, 0, size.width(), size.height(), GetSysColor(COLOR_BTNFACE));
    return image;
}

// The sunken frame and the black rectangle inside it that the field and the
// strip share.
void DrawDibFrame(CDC& dc, QSize size)
{
    // The two one-pixel borders put the content at offset 2, and 260 - 2 * 2 leaves 256 pixels for
    // the colours.
    dc.Draw3dRect(0, 0, size.width(), size.height(), RGB(128, 128, 128), RGB(255, 255, 255));
    CBrush black(RGB(0, 0, 0));
    const CRect inner(1, 1, size.width() - 1, size.height() - 1);
    dc.FrameRect(&inner, &black);
}

void PutPixel(QImage& image, int x, int y, COLORREF colour)
{
    // COLORREF has red in its low byte where QRgb has blue, so the channels are repacked. The
    // image must have 32 bits per pixel.
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

CColorPickerField::CColorPickerField(QWidget* parent) : CWnd(parent)
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
}

void CColorPickerField::Init(CColorPickerDlg* owner, int mode)
{
    m_pOwner = owner;
    m_nMode = mode;
    m_field = NewDib(kFieldSize);
    m_strip = NewDib(kStripSize);
    m_stripMarker = NewDib(kBandSize);
    // The drawing methods return early on a null bitmap, so the bitmaps are made first; the field
    // and the strip then read the markers placed here.
    PlaceMarkers();
    DrawField();
    DrawStrip();
    Invalidate(FALSE);
}

void CColorPickerField::SetMode(int mode)
{
    if (mode == m_nMode)
        return;
    m_nMode = mode;
    PlaceMarkers();
    DrawField();
    DrawStrip();
    Invalidate(FALSE);
}

void CColorPickerField::SetValues(const PickerValues& values, BOOL fromDialog, BOOL fromRGB)
{
    if (!fromDialog) {
        // The values argument is ignored here. The pointer has just set the markers, so they are
        // not placed again from the result.
        HandToDialog(PickerValuesAt(m_nMode, m_markers));
        return;
    }
    // The dialog must store the completed values first, because PlaceMarkers reads them back
    // through Values().
    HandToDialog(CompletePickerValues(values, fromRGB));
    PlaceMarkers();
    DrawField();
    DrawStrip();
    Invalidate(FALSE);
}

void CColorPickerField::HandToDialog(const PickerValues& values)
{
    if (m_pOwner)
        m_pOwner->TakeValues(values);
}

void CColorPickerField::PlaceMarkers()
{
    if (m_pOwner)
        m_markers = PickerMarkersFor(m_nMode, m_pOwner->Values());
    DrawStripMarker();
}

void CColorPickerField::DrawField()
{
    if (m_field.isNull())
        return;
    CDC dc(&m_field);
    dc.FillSolidRect(0, 0, kFieldSize.width(), kFieldSize.height(), GetSysColor(COLOR_BTNFACE));
    DrawDibFrame(dc, kFieldSize);
    if (!IsPickerMode(m_nMode))
        return;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            PutPixel(m_field, x + 2, y + 2, PickerFieldColor(m_nMode, x, y, m_markers.p));
}

void CColorPickerField::DrawStrip()
{
    if (m_strip.isNull())
        return;
    CDC dc(&m_strip);
    dc.FillSolidRect(0, 0, kStripSize.width(), kStripSize.height(), GetSysColor(COLOR_BTNFACE));
    DrawDibFrame(dc, kStripSize);
    if (!IsPickerMode(m_nMode))
        return;
    for (int row = 0; row < 256; ++row) {
        const COLORREF colour = PickerStripColor(m_nMode, row, m_markers.x, m_markers.y);
        for (int x = 2; x < 22; ++x)
            PutPixel(m_strip, x, row + 2, colour);
    }
}

void CColorPickerField::DrawStripMarker()
{
    if (m_stripMarker.isNull())
        return;
    CDC dc(&m_stripMarker);
    dc.FillSolidRect(0, 0, kBandSize.width(), kBandSize.height(), GetSysColor(COLOR_BTNFACE));
    // The arrow tips lie at p + 5, level with strip row p, which is at 3 + 2 + p in the control.
    // For p = 255 the arrows end at 265, the last row of the 266-row band.
    const int p = m_markers.p;
    const POINT left[] = {{0, p}, {5, p + 5}, {0, p + 10}, {0, p}};
    const POINT right[] = {{35, p}, {30, p + 5}, {35, p + 10}, {35, p}};
    dc.Polyline(left, 4);
    dc.Polyline(right, 4);
}

void CColorPickerField::DrawFieldMarker(CDC* dc) const
{
    const int x = m_markers.x + 2;
    const int y = m_markers.y + 5;
    const int saved = dc->SaveDC();
    // Limits the cross to the 256 x 256 colours, so near an edge its arms do not spill onto the
    // frame.
    dc->IntersectClipRect(2, 5, 258, 261);
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    dc->SelectObject(&pen);
    // With a black pen this mode gives NOT (0 XOR D), the inverse of the colour underneath.
    dc->SetROP2(R2_NOTXORPEN);
    const std::pair<POINT, POINT> strokes[] = {
        {{x, y - 7}, {x, y - 5}}, {{x + 5, y}, {x + 7, y}}, {{x, y + 5}, {x, y + 7}}, {{x - 5, y}, {x - 7, y}}};
    for (const auto& [from, to] : strokes) {
        dc->MoveTo(from);
        dc->LineTo(to);
    }
    // Undoes the clip, which would cut off the parts OnDraw copies next, and deselects the pen
    // before it is destroyed.
    dc->RestoreDC(saved);
}

BOOL CColorPickerField::OnEraseBkgnd(CDC*)
{
    // Painting covers the whole control.
    return TRUE;
}

void CColorPickerField::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    QImage image = NewDib(QSize(client.Width(), client.Height()));
    CDC memory(&image);
    // The band is 36 wide from x 264 and covers the strip's place, x 270 to 293, so it must be
    // copied before the strip.
    const std::pair<const QImage*, CPoint> parts[] = {{&m_stripMarker, kBandAt}, {&m_strip, kStripAt}};
    CDC field(const_cast<QImage*>(&m_field));
    memory.BitBlt(kFieldAt.x, kFieldAt.y, m_field.width(), m_field.height(), &field, 0, 0, SRCCOPY);
    // The cross goes on the copy, so moving it needs no redraw of m_field.
    DrawFieldMarker(&memory);
    for (const auto& [part, at] : parts) {
        CDC source(const_cast<QImage*>(part));
        memory.BitBlt(at.x, at.y, part->width(), part->height(), &source, 0, 0, SRCCOPY);
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

void CColorPickerField::PickStrip(int py)
{
    m_markers.p = std::clamp(py, 5, 260) - 5;
    SetValues({}, FALSE, FALSE);
    DrawStripMarker();
    // The field's colours depend on p and the strip's on x and y, so moving one marker means
    // redrawing the other part.
    DrawField();
    Invalidate(FALSE);
}

void CColorPickerField::PickField(int px, int py)
{
    // The colours start at (2, 5) in the control. A drag may leave the field: x = 300 is clamped
    // to 257 and gives 255, x = -10 gives 0.
    m_markers.x = std::clamp(px, 2, 257) - 2;
    m_markers.y = std::clamp(py, 5, 260) - 5;
    SetValues({}, FALSE, FALSE);
    DrawStrip();
    Invalidate(FALSE);
}

void CColorPickerField::OnLButtonDown(UINT, CPoint point)
{
    const CRect strip(kStripRect);
    const CRect field(kFieldRect);
    if (strip.PtInRect(point) && !m_bFieldDrag) {
        // Capture keeps the moves coming when the pointer leaves the control during the drag.
        SetCapture();
        m_bStripDrag = true;
        PickStrip(point.y);
    } else if (field.PtInRect(point) && !m_bStripDrag) {
        SetCapture();
        m_bFieldDrag = true;
        PickField(point.x, point.y);
    }
}

void CColorPickerField::OnMouseMove(UINT, CPoint point)
{
    if (m_bStripDrag)
        PickStrip(point.y);
    else if (m_bFieldDrag)
        PickField(point.x, point.y);
}

void CColorPickerField::OnLButtonUp(UINT, CPoint)
{
    if (!m_bStripDrag && !m_bFieldDrag)
        return;
    ReleaseCapture();
    m_bStripDrag = false;
    m_bFieldDrag = false;
}
