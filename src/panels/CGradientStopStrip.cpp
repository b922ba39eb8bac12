/*
 * Keeps a gradient's stops in a fixed array, draws them as markers along a track and lets the
 * mouse select, add, drag and delete them. The first m_nCount slots are in use, and m_nSelected is
 * an index into them that must be carried along whenever stops change places. Positions run from 0
 * to 100 and are converted to pixels with the offset and length from SetTrackRect, which has to be
 * called before stops can be added or dragged. The owner gets bare messages and reads the stops
 * back through the getters.
 */
#include "panels/CGradientStopStrip.h"

#include "platform/CBrush.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/SysColors.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the height of the band a moved marker repaints.
constexpr int kBand = 20;

// Every other pixel of the frame inverted, as a focus rectangle is drawn.
void DrawFocusRect(QImage& image, const CRect& rect)
{
    const CRect clipped = CRect(rect) & CRect(0, 0, image.width(), image.height());
    // Writes whole QRgb values, so the image must have 32 bits per pixel; the alpha byte is set to
    // opaque instead of being inverted.
    auto invert = [&image](int x, int y) {
        QRgb* pixel = reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
        *pixel = (~*pixel & 0x00FFFFFF) | 0xFF000000;
    };
    for (int x = clipped.left; x < clipped.right; x += 2) {
        if (rect.top >= 0)
            invert(x, rect.top);
        if (rect.bottom - 1 < image.height())
            invert(x, rect.bottom - 1);
    }
    // Starts two pixels down because the top row has already inverted the corner, and a second
    // inversion would restore it.
    for (int y = clipped.top + 2; y < clipped.bottom - 1; y += 2) {
        if (rect.left >= 0)
            invert(rect.left, y);
        if (rect.right - 1 < image.width())
            invert(rect.right - 1, y);
    }
}

} // namespace

// The style is kept by reference and must outlive the strip.
CGradientStopStrip::CGradientStopStrip(const StripStyle& style, QWidget* parent) : CWnd(parent), m_style(style)
{
    m_stops.fill(style.unused);
    m_stops[0] = style.ends[0];
    m_stops[1] = style.ends[1];
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
}

void CGradientStopStrip::SetTrackRect(const RECT* previewScreenRect)
{
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    // The track's top in the strip's own coordinates, so this must be called again if the strip
    // and the preview move relative to each other.
    m_nOffset = previewScreenRect->top - origin.y;
    m_nLength = previewScreenRect->bottom - previewScreenRect->top;
}

BOOL CGradientStopStrip::SetStops(std::span<const GradientStop> stops)
{
    if (stops.size() > size_t(kMaxStops))
        return FALSE;
    std::copy(stops.begin(), stops.end(), m_stops.begin());
    m_nCount = int(stops.size());
    return TRUE;
}

// Rounds to the nearest pixel: with length 190 and offset 5, position 50 gives int(95.5) + 5 =
// 100.
int CGradientStopStrip::MarkerY(int position) const
{
    return int(double(m_nLength * position) * 0.01 + 0.5) + m_nOffset;
}

int CGradientStopStrip::HitTest(int y) const
{
    const float length = float(m_nLength);
    for (int i = 0; i < m_nCount; ++i) {
        const int d = int(m_stops[size_t(i)].position * length * 0.01 + 0.5) - y + m_nOffset;
        // A marker at y 100 is hit from 95 to 105; where markers overlap, the lowest index wins.
        if (std::abs(d) < 6)
            return i;
    }
    return -1;
}

void CGradientStopStrip::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&black);
    for (int i = 0; i < m_nCount; ++i) {
        const int y = MarkerY(m_stops[size_t(i)].position);
        // Drawn before the marker, so the polygon lies over the dotted frame.
        if (i == m_nSelected && m_bActive)
            DrawFocusRect(BackBuffer(), CRect(0, y + m_style.focusTop, 26, y + m_style.focusBottom));
        std::array<POINT, 5> points = m_style.marker;
        for (POINT& p : points)
            p.y += y;
        CBrush fill(m_style.fill(m_stops[size_t(i)].value));
        dc->SelectObject(&fill);
        dc->Polygon(points.data(), int(points.size()));
    }
    dc->SelectStockObject(NULL_BRUSH);
}

bool CGradientStopStrip::AddStop(int y)
{
    if (m_nCount >= kMaxStops || m_nLength <= 0)
        return false;
    // The reverse of MarkerY: y 100 with offset 5 and length 190 gives 50. Results of 0 and 100
    // are refused, as the end stops stand there.
    const int q = int((y - m_nOffset) * 100.0 / m_nLength + 0.5);
    if (q < 1 || q >= 100)
        return false;
    m_stops[size_t(m_nCount)] = {m_style.added, q};
    // The new stop is selected in its temporary last slot so that SortStops carries the selection
    // to its final place.
    m_nSelected = m_nCount++;
    SortStops();
    // The first stop at that position, should one already stand there.
    while (m_nSelected > 0 && m_stops[size_t(m_nSelected - 1)].position == q)
        --m_nSelected;
    return true;
}

// Sorts indices rather than stops, to find where the selected one lands. Positions 0, 60, 100, 30
// with index 3 selected give the order 0, 3, 1, 2 and selection 1. Stops at equal positions keep
// their order.
void CGradientStopStrip::SortStops()
{
    std::array<int, kMaxStops> order{};
    for (int i = 0; i < m_nCount; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.begin() + m_nCount, [this](int a, int b) {
        return m_stops[size_t(a)].position < m_stops[size_t(b)].position;
    });
    std::array<GradientStop, kMaxStops> sorted = m_stops;
    const int selected = m_nSelected;
    for (int i = 0; i < m_nCount; ++i) {
        sorted[size_t(i)] = m_stops[size_t(order[size_t(i)])];
        if (order[size_t(i)] == selected)
            m_nSelected = i;
    }
    m_stops = sorted;
}

void CGradientStopStrip::InvalidateBand(int y)
{
    CRect client;
    GetClientRect(&client);
    const CRect band(client.left, y - kBand, client.right, y + kBand);
    InvalidateRect(&band, TRUE);
}

void CGradientStopStrip::Notify(UINT message)
{
    if (m_pOwner)
        SendUserMessage(m_pOwner, message, 0, 0);
}

void CGradientStopStrip::OnLButtonDown(UINT, CPoint point)
{
    const int hit = HitTest(point.y);
    if (hit >= 0) {
        m_nSelected = hit;
        // An end stop can be selected, but without the capture it is not dragged.
        if (IsInner(hit))
            SetCapture();
    } else if (!AddStop(point.y)) {
        m_nSelected = 0;
        Invalidate(TRUE);
        return;
    }
    Invalidate(TRUE);
    Notify(m_style.selectedMessage);
}

void CGradientStopStrip::OnLButtonDblClk(UINT, CPoint)
{
    if (m_onDoubleClick)
        m_onDoubleClick();
}

void CGradientStopStrip::OnMouseMove(UINT flags, CPoint point)
{
    if (GetCapture() != this || !(flags & MK_LBUTTON) || !IsInner(m_nSelected) || m_nLength <= 0)
        return;
    const int position = int((point.y - m_nOffset) * 100.0 / m_nLength + 0.05);
    // A dragged stop stays within 3 to 97. It may pass its neighbours, as sorting waits for the
    // release and the selected index stays valid meanwhile.
    m_stops[size_t(m_nSelected)].position = std::clamp(position, 3, 97);
    InvalidateBand(point.y);
    Notify(m_style.movedMessage);
}

void CGradientStopStrip::OnLButtonUp(UINT, CPoint point)
{
    if (GetCapture() == this) {
        ReleaseCapture();
        // The selection stays on the dragged stop, wherever the sort puts
        // it, so the editor goes on editing the stop the user moved.
        SortStops();
        InvalidateBand(point.y);
    }
    // Sent after the sort, so the owner reads the stops in order.
    Notify(m_style.selectedMessage);
}

void CGradientStopStrip::OnRButtonDown(UINT, CPoint point)
{
    const int hit = HitTest(point.y);
    // A miss gives -1, which is not inner either, so this also covers a click beside the markers.
    if (!IsInner(hit))
        return;
    std::copy(m_stops.begin() + hit + 1, m_stops.begin() + m_nCount, m_stops.begin() + hit);
    --m_nCount;
    // The index now names the stop that followed the deleted one, which exists because an inner
    // stop has one after it.
    m_nSelected = hit;
    InvalidateBand(point.y);
    Notify(m_style.selectedMessage);
}
