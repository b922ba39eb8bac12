#pragma once

// The floating frames' geometry as pure functions: keeping a frame on the
// screen, its tracking limits, which part of its border a point is on and
// how a border drag changes the frame.

#include "platform/WinTypes.h"

// Hit-test codes of a window's parts.
constexpr UINT HTNOWHERE = 0;
constexpr UINT HTCAPTION = 2;
constexpr UINT HTMINBUTTON = 8;
constexpr UINT HTLEFT = 10;
constexpr UINT HTRIGHT = 11;
constexpr UINT HTTOP = 12;
constexpr UINT HTTOPLEFT = 13;
constexpr UINT HTTOPRIGHT = 14;
constexpr UINT HTBOTTOM = 15;
constexpr UINT HTBOTTOMLEFT = 16;
constexpr UINT HTBOTTOMRIGHT = 17;
constexpr UINT HTCLOSE = 20;

namespace framegeometry {

// Where a window of that rectangle goes so that it lies on the screen: a
// negative x or y becomes the screen's edge, a far edge past the screen's
// right or bottom is pulled back flush with it.
CPoint KeepOnScreen(const CRect& window, const CRect& screen);

struct TrackingLimits {
    CSize minimum;
    CSize maximum;
};
// The frame's limits from the bar's minimum and maximum sizes: each less
// 4 (the bar overlaps the frame's client by 2 on each side) plus the
// frame's borders; a maximum of 0 in a direction is 10000.
TrackingLimits LimitsFor(CSize barMinimum, CSize barMaximum, CSize borders);
CSize ClampSize(CSize size, const TrackingLimits& limits);

// The sizing part of the frame's border under a screen point (HTLEFT ..
// HTBOTTOMRIGHT), HTCLIENT inside the border and HTNOWHERE outside.
UINT HitTestBorder(const CRect& window, CPoint point, int border);
// The frame after a border drag of that part by (dx, dy), within the limits;
// the opposite edges stay where they were.
CRect ResizeByBorder(const CRect& start, UINT part, CSize delta, const TrackingLimits& limits);

} // namespace framegeometry
