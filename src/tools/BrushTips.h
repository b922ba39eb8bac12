#pragma once

// The two tips of a standard brush. Both are 8-bit grey with 0 for full
// paint and 255 for none; extent is the part of the tip a thumbnail shows.

#include "platform/WinTypes.h"
#include "tools/OwnedBitmap.h"

namespace brushtips {

// Tip A, the soft tip: a blurred ellipse for hardness 0 to 99, an
// anti-aliased disc for 100, a full square for any other hardness; turned by
// the angle when the roundness is below 100. False when a bitmap cannot be
// made, or for a size outside the brush sizes.
bool MakeSoftTip(int size, int hardness, int roundness, int angle, OwnedBitmap& tip, CSize& extent);
// Tip B, the hard-edged tip: a black ellipse (a square for sizes up to 3) on
// white, with a white border of one pixel before any turn.
bool MakeHardTip(int size, int roundness, int angle, OwnedBitmap& tip, CSize& extent);

// The blur radius of the soft tip: 0.56 size at hardness 0 down to 2 at 99,
// and 0 for any other hardness.
double BlurRadius(int size, int hardness);

} // namespace brushtips
