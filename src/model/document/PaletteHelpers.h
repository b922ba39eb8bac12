#pragma once

// Palette look-ups of the indexed colour modes and the grey level of a colour.
// Colour modes: 0 RGB, 1 256 colours, 2 grey, 3 16 colours, 4 four, 5 two.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

int PaletteSizeForMode(int colorMode);
// Clears blue, green and red of all 256 entries, then fills the first count
// (at most 256) from the bitmap's palette: the toolkit's result, -1 without
// a bitmap, -27 for more than 8 bits per pixel.
int GetKitBitmapPalette(const KitBitmapHandle* bitmap, RGBQUAD palette[256], int count);
// The entry of the first count palette entries nearest to the colour (least
// squared distance in red, green and blue; the first such entry on a tie).
// A count of -1 takes the size of the mode. 0 without entries to choose from.
COLORREF NearestPaletteColor(const RGBQUAD* palette, int colorMode, COLORREF color, int count);
// trunc(blue * 0.11 + green * 0.59 + red * 0.3) in double, in that order.
int GreyLevel(COLORREF color);
