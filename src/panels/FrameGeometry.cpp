/*
 * Works out floating frame positions and sizes from plain rectangles, keeping no state. LimitsFor
 * turns a bar's size range into the frame's, ClampSize and ResizeByBorder apply it, and
 * HitTestBorder names the part that ResizeByBorder takes. Both clamps need a minimum that does not
 * exceed the maximum, which LimitsFor ensures.
 */
#include "panels/FrameGeometry.h"

#include "platform/widgets/CWnd.h"

#include <algorithm>

namespace framegeometry {

namespace {

constexpr int kUnbounded = 10000;

// In a range of 0 to 1000, a length of 100 at 950 moves back to 900.
int KeepInside(int at, int length, int low, int high)
{
    if (at < low)
        return low;
    if (at + length > high)
        return high - length;
    return at;
}

bool MovesLeft(UINT part) { return part == HTLEFT || part == HTTOPLEFT || part == HTBOTTOMLEFT; }
bool MovesRight(UINT part) { return part == HTRIGHT || part == HTTOPRIGHT || part == HTBOTTOMRIGHT; }
bool MovesTop(UINT part) { return part == HTTOP || part == HTTOPLEFT || part == HTTOPRIGHT; }
bool MovesBottom(UINT part) { return part == HTBOTTOM || part == HTBOTTOMLEFT || part == HTBOTTOMRIGHT; }

} // namespace

CPoint KeepOnScreen(const CRect& window, const CRect& screen)
{
    return CPoint(KeepInside(window.left, window.Width(), screen.left, screen.right),
                  KeepInside(window.top, window.Height(), screen.top, screen.bottom));
}

TrackingLimits LimitsFor(CSize barMinimum, CSize barMaximum, CSize borders)
{
    // A bar width of 200 with borders of 6 gives 200 - 4 + 6 = 202.
    auto limit = [borders](CSize size, int unbounded) {
        return CSize(size.cx == 0 ? unbounded : size.cx - 4 + borders.cx,
                     size.cy == 0 ? unbounded : size.cy - 4 + borders.cy);
    };
    TrackingLimits limits{limit(barMinimum, 0), limit(barMaximum, kUnbounded)};
    // A bar without a minimum still leaves the frame room for its borders, so the 0 from limit is
    // replaced.
    if (barMinimum.cx == 0)
        limits.minimum.cx = borders.cx;
    if (barMinimum.cy == 0)
        limits.minimum.cy = borders.cy;
    // Where a page asks for a maximum below its minimum, the minimum wins.
    limits.maximum.cx = std::max(limits.maximum.cx, limits.minimum.cx);
    limits.maximum.cy = std::max(limits.maximum.cy, limits.minimum.cy);
    return limits;
}

CSize ClampSize(CSize size, const TrackingLimits& limits)
{
    return CSize(std::clamp(size.cx, limits.minimum.cx, limits.maximum.cx),
                 std::clamp(size.cy, limits.minimum.cy, limits.maximum.cy));
}

UINT HitTestBorder(const CRect& window, CPoint point, int border)
{
    if (!window.PtInRect(point))
        return HTNOWHERE;
    // Right and bottom edges are exclusive: for a window from 0 to 100 and a border of 4, x from
    // 96 to 99 is the right border.
    const bool left = point.x < window.left + border, right = point.x >= window.right - border;
    const bool top = point.y < window.top + border, bottom = point.y >= window.bottom - border;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    return HTCLIENT;
}

CRect ResizeByBorder(const CRect& start, UINT part, CSize delta, const TrackingLimits& limits)
{
    CRect r = start;
    // The right edge is fixed, so the largest width gives the lowest left. With edges at 100 and
    // 300 and widths from 50 to 400, left stays between -100 and 250.
    if (MovesLeft(part))
        r.left = std::clamp(start.left + delta.cx, start.right - limits.maximum.cx, start.right - limits.minimum.cx);
    if (MovesRight(part))
        r.right = std::clamp(start.right + delta.cx, start.left + limits.minimum.cx, start.left + limits.maximum.cx);
    if (MovesTop(part))
        r.top = std::clamp(start.top + delta.cy, start.bottom - limits.maximum.cy, start.bottom - limits.minimum.cy);
    if (MovesBottom(part))
        r.bottom = std::clamp(start.bottom + delta.cy, start.top + limits.minimum.cy, start.top + limits.maximum.cy);
    return r;
}

} // namespace framegeometry
