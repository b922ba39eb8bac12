#pragma once

// Where the tool palette draws the two painting colours: the foreground
// square over the background square (of which the L-shaped rest shows), the
// mark that restores black on white and the mark that swaps them, all from
// the anchor's corner in the palette's client pixels.

#include "platform/CRgn.h"
#include "platform/WinTypes.h"

#include <array>

struct ToolSwatches {
    enum Part { None, Foreground, Background, Reset, Swap };

    explicit ToolSwatches(CPoint anchor);

    // The part a click at the point hits; the foreground wins where the
    // squares overlap.
    Part HitTest(CPoint point) const;

    CRect foreground;
    CRect backgroundSquare;
    std::array<POINT, 6> backgroundOutline;
    CRect reset;
    CRect swap;
    CRgn background;
};
