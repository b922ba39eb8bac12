#include "panels/ColorPickerModes.h"

#include "panels/HsbConversion.h"

namespace {

// 360/255 as a single-precision constant, worked in double.
constexpr double kHueStep = double(1.4117647f);

COLORREF FromHsb(int h, int s, int b)
{
    int r = 0, g = 0, bl = 0;
    HSBtoRGB(h, s, b, &r, &g, &bl);
    return RGB(r, g, bl);
}

// The colour of the mode at strip position p and field point (x, y); the
// strip's rows and the field share the table with the roles of p and x.
COLORREF ModeColor(int mode, int p, int x, int y, int fieldHue)
{
    switch (mode) {
    case PICKER_MODE_HUE:
        return FromHsb(int(360 - p * kHueStep), x, 255 - y);
    case PICKER_MODE_SATURATION:
        return FromHsb(fieldHue, 255 - p, 255 - y);
    case PICKER_MODE_BRIGHTNESS:
        return FromHsb(fieldHue, 255 - y, 255 - p);
    case PICKER_MODE_RED:
        return RGB(255 - p, 255 - y, x);
    case PICKER_MODE_GREEN:
        return RGB(255 - y, 255 - p, x);
    case PICKER_MODE_BLUE:
        return RGB(x, 255 - y, 255 - p);
    default:
        return RGB(0, 0, 0);
    }
}

int FieldHue(int x)
{
    return int(x * kHueStep);
}

// A hue from a position 0 ... 255; a full turn is 0.
int HueAt(int position)
{
    const int hue = position * 360 / 255;
    return hue == 360 ? 0 : hue;
}

} // namespace

bool IsPickerMode(int mode)
{
    return mode >= PICKER_MODE_HUE && mode <= PICKER_MODE_BLUE;
}

COLORREF PickerStripColor(int mode, int row, int x, int y)
{
    // The hue strip is the hue field's top right corner, at full
    // saturation and brightness, whatever the marker.
    if (mode == PICKER_MODE_HUE)
        return ModeColor(mode, row, 255, 0, 0);
    return ModeColor(mode, row, x, y, FieldHue(x));
}

COLORREF PickerFieldColor(int mode, int x, int y, int p)
{
    return ModeColor(mode, p, x, y, FieldHue(x));
}

PickerMarkers PickerMarkersFor(int mode, const PickerValues& v)
{
    const int h255 = v.h * 255 / 360;
    switch (mode) {
    case PICKER_MODE_HUE:
        return {255 - h255, v.s, 255 - v.b};
    case PICKER_MODE_SATURATION:
        return {255 - v.s, h255, 255 - v.b};
    case PICKER_MODE_BRIGHTNESS:
        return {255 - v.b, h255, 255 - v.s};
    case PICKER_MODE_RED:
        return {255 - v.r, v.bl, 255 - v.g};
    case PICKER_MODE_GREEN:
        return {255 - v.g, v.bl, 255 - v.r};
    case PICKER_MODE_BLUE:
        return {255 - v.bl, v.r, 255 - v.g};
    default:
        return {};
    }
}

PickerValues PickerValuesAt(int mode, const PickerMarkers& m)
{
    PickerValues v;
    switch (mode) {
    case PICKER_MODE_HUE:
        v.h = 360 - m.p * 360 / 255;
        v.h = v.h == 360 ? 0 : v.h;
        v.s = m.x;
        v.b = 255 - m.y;
        return CompletePickerValues(v, false);
    case PICKER_MODE_SATURATION:
        v.h = HueAt(m.x);
        v.s = 255 - m.p;
        v.b = 255 - m.y;
        return CompletePickerValues(v, false);
    case PICKER_MODE_BRIGHTNESS:
        v.h = HueAt(m.x);
        v.s = 255 - m.y;
        v.b = 255 - m.p;
        return CompletePickerValues(v, false);
    default: {
        const COLORREF c = ModeColor(IsPickerMode(mode) ? mode : PICKER_MODE_RED, m.p, m.x, m.y, 0);
        v.r = GetRValue(c);
        v.g = GetGValue(c);
        v.bl = GetBValue(c);
        return CompletePickerValues(v, true);
    }
    }
}

PickerValues CompletePickerValues(PickerValues v, bool fromRGB)
{
    if (fromRGB)
        RGBtoHSB(v.r, v.g, v.bl, &v.h, &v.s, &v.b);
    else
        HSBtoRGB(v.h, v.s, v.b, &v.r, &v.g, &v.bl);
    return v;
}
