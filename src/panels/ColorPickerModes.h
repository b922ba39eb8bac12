#pragma once

// The colour picker's six modes (100 hue ... 105 blue): which colour the
// 256 x 256 field and the 256-row strip show, where the markers stand for
// a colour, and which colour the markers pick. The strip position p and
// the field's y run from the top; x from the left.

#include "platform/WinTypes.h"

enum : int {
    PICKER_MODE_HUE = 100,
    PICKER_MODE_SATURATION = 101,
    PICKER_MODE_BRIGHTNESS = 102,
    PICKER_MODE_RED = 103,
    PICKER_MODE_GREEN = 104,
    PICKER_MODE_BLUE = 105,
};

struct PickerValues {
    int h = 0, s = 0, b = 0;    // hue 0 ... 360, saturation, brightness
    int r = 0, g = 0, bl = 0;   // red, green, blue
    friend bool operator==(const PickerValues&, const PickerValues&) = default;
};

struct PickerMarkers {
    int p = 0;          // strip row
    int x = 0, y = 0;   // field point
    friend bool operator==(const PickerMarkers&, const PickerMarkers&) = default;
};

bool IsPickerMode(int mode);
// Strip row r with the field marker at (x, y); the field at (x, y) with the
// strip at p. Black for a mode outside 100 ... 105 (the caller draws none).
COLORREF PickerStripColor(int mode, int row, int x, int y);
COLORREF PickerFieldColor(int mode, int x, int y, int p);
// The markers that show the values in the mode.
PickerMarkers PickerMarkersFor(int mode, const PickerValues& values);
// The values the markers pick in the mode, all six filled in.
PickerValues PickerValuesAt(int mode, const PickerMarkers& markers);
// The other three values from R, G, B (fromRGB) or from H, S, B.
PickerValues CompletePickerValues(PickerValues values, bool fromRGB);
