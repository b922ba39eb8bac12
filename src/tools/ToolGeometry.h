#pragma once

// Geometry shared by the rectangle-dragging tools: the XOR rubber band,
// client points and rectangles clamped to the image, and the square or
// centred drag rectangle. Client values are scrolled client pixels.

#include "platform/WinTypes.h"

class CDC;
class IToolView;

// The outline of rc (or the ellipse inscribed in it) with a dotted blue pen
// in the NOT-XOR mix, so that drawing it again erases it. The DC's pen,
// brush and mix mode are restored.
void DrawRubberBand(CDC* dc, const RECT* rc, BOOL ellipse);

// The point moved onto the image of width x height (its edges included).
void ClampClientPointToImage(const IToolView* view, POINT* pt, int width, int height);
// Both corners clamped; keepCentre shrinks the rectangle about its centre
// instead of cutting it, until it fits.
void ClampClientRectToImage(const IToolView* view, RECT* rc, int width, int height, BOOL keepCentre);
// drag: the anchor as left/top, the current point as right/bottom. square
// and fromCentre are ignored while the document has a selection.
RECT ConstrainDragRect(const IToolView* view, RECT drag, BOOL square, BOOL fromCentre);
