#pragma once

// Geometry shared by the rectangle-dragging tools: the XOR rubber band,
// client points and rectangles clamped to the image, and the square or
// centred drag rectangle. Client values are scrolled client pixels.

#include <array>
#include <span>

#include "platform/WinTypes.h"

class CDC;
class IToolView;

// The outline of rc (or the ellipse inscribed in it) with a dotted blue pen
// in the NOT-XOR mix, so that drawing it again erases it. The DC's pen,
// brush and mix mode are restored.
void DrawRubberBand(CDC* dc, const RECT* rc, BOOL ellipse);

// The rubber band a drag shows now (window pixels): showing another erases
// it first, showing none only erases it, so the screen never keeps a stale one.
class RubberBandOnScreen {
public:
    void Show(IToolView* view, const RECT* band);
    // The view was repainted: nothing of the band is left to erase.
    void Forget() { m_shown = false; }
    bool IsShown() const { return m_shown; }

private:
    bool m_shown = false;
    RECT m_band{};
};

// An image point in window client pixels (unscrolled), where overlays are drawn.
POINT ImageToWindow(const IToolView* view, POINT p);

// The point moved onto the image of width x height (its edges included).
void ClampClientPointToImage(const IToolView* view, POINT* pt, int width, int height);
// Both corners clamped; keepCentre shrinks the rectangle about its centre
// instead of cutting it, until it fits.
void ClampClientRectToImage(const IToolView* view, RECT* rc, int width, int height, BOOL keepCentre);
// The grips of a tracker rectangle, clockwise from the top-left corner.
std::array<POINT, 8> GripPoints(const CRect& r);
// The resize cursor of a grip (1..8).
UINT GripCursorId(int grip);
// A dotted black outline and an inverted square at each mark (window pixels).
void DrawGripFrame(CDC* dc, const CRect& outline, std::span<const POINT> marks);

// A rectangle dragged by d at a grip (1..8 clockwise from the top-left
// corner): the grip moves the edges it names; grip 0, the inside, moves
// the whole rectangle.
CRect DragRectByGrip(CRect r, int grip, SIZE d);

// drag: the anchor as left/top, the current point as right/bottom. square
// and fromCentre are ignored while the document has a selection.
RECT ConstrainDragRect(const IToolView* view, RECT drag, BOOL square, BOOL fromCentre);
