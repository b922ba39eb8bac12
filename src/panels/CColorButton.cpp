/*
 * Sets up a gradient stop strip purely through the style table passed to its base; OwnColour
 * returns a stop's value unchanged as its colour.
 */
#include "panels/CColorButton.h"

namespace {

COLORREF OwnColour(DWORD value)
{
    return value;
}

const StripStyle kColourStrip = {
    {{{RGB(255, 255, 255), 0}, {RGB(0, 0, 0), 100}}},
    {0, 0},
    RGB(255, 255, 255),
    {{{3, 0}, {8, -4}, {23, -4}, {23, 4}, {8, 4}}},
    -7,
    7,
    UM_COLOR_STOP_MOVED,
    UM_COLOR_STOP_SELECTED,
    &OwnColour,
};

} // namespace

CColorButton::CColorButton(QWidget* parent) : CGradientStopStrip(kColourStrip, parent) {}
