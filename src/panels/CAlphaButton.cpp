/*
 * Sets up the shared stop strip for percentages and supplies the callback that gives markers their
 * grey.
 */
#include "panels/CAlphaButton.h"

namespace {

const StripStyle kOpacityStrip = {
    {{{100, 0}, {100, 100}}},
    {100, 0},
    100,
    {{{3, -4}, {18, -4}, {23, 0}, {18, 4}, {3, 4}}},
    -6,
    7,
    UM_OPACITY_STOP_MOVED,
    UM_OPACITY_STOP_SELECTED,
    &CAlphaButton::MarkerColor,
};

} // namespace

CAlphaButton::CAlphaButton(QWidget* parent) : CGradientStopStrip(kOpacityStrip, parent) {}

// 50 gives 255 - 127 = 128. With plain 2.55, 100 would truncate to 254.
COLORREF CAlphaButton::MarkerColor(DWORD value)
{
    // 2.55 as the double the strip has always scaled by.
    const int grey = (255 - int(double(value) * 2.5500000000000003)) & 255;
    return RGB(grey, grey, grey);
}
