/*
 * Converts between the two colour models by splitting the hue circle into 60 degree sectors, each
 * with one channel at the maximum, one at the minimum and one sliding between them.
 */
#include "panels/HsbConversion.h"

#include <algorithm>

namespace {

// 1/255 and 1/60 as the picker has always written them.
constexpr double kPer255 = 0.00392156862745098;
constexpr double kPer60 = 0.016666666666666666;

} // namespace

void HSBtoRGB(int h, int s, int v, int* r, int* g, int* b)
{
    const double value = v;
    const double d = s * value * kPer255;
    const double m = value - d;
    const double h6 = h * kPer60;
    double red = value, green = m, blue = m;
    // Hue 60 falls to the last branch, where green becomes d + m, the full value. At 90, h6 is 1.5
    // and red is m + 0.5 * d.
    if (h >= 61 && h <= 179) {
        green = value;
        if (h >= 120) {
            red = m;
            blue = m + (h6 - 2) * d;
        } else {
            blue = m;
            red = m - (h6 - 2) * d;
        }
    } else if (h >= 180 && h <= 300) {
        blue = value;
        if (h >= 240) {
            green = m;
            red = m + (h6 - 4) * d;
        } else {
            red = m;
            green = m - (h6 - 4) * d;
        }
    } else if (h > 300) {
        blue = -(((h - 360) * kPer60) * d - m);
    } else {
        green = h6 * d + m;
    }
    *r = int(red);
    *g = int(green);
    *b = int(blue);
}

void RGBtoHSB(int r, int g, int b, int* h, int* s, int* v)
{
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    *v = mx;
    // Greys leave here, as d would be 0 in the divisions below.
    if (mx == mn) {
        *h = 0;
        *s = 0;
        return;
    }
    const double d = mx - mn;
    *s = int(d / mx * 255);
    double hue = 0;
    if (r == mx)
        hue = (g - b) / d;
    else if (g == mx)
        hue = (b - r) / d + 2;
    else
        hue = (r - g) / d + 4;
    hue *= 60;
    // Red 200, green 0, blue 100 gives -0.5, then -30, and so 330.
    if (hue < 0)
        hue += 360;
    if (hue == 360)
        hue = 0;
    *h = int(hue);
}
