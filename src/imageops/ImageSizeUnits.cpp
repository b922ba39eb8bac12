/*
 * Converts sides and resolutions between the dialog's units; adding 0.5 before truncating rounds
 * to nearest for non-negative values only, and divisors must not be zero.
 */
#include "imageops/ImageSizeUnits.h"

namespace imageops::imagesize {

int PercentToPixels(int current, double percent)
{
    return int(current * percent * 0.01 + 0.5);
}

int PixelsToPercent(int pixels, int current)
{
    return int(pixels * 100.0 / current + 0.5);
}

double PixelsToDocument(int pixels, int resolution, int unit)
{
    return unit == kCentimetres ? pixels / (resolution * kInchesPerCentimetre) : double(pixels) / resolution;
}

int DocumentToPixels(double size, int resolution, int unit)
{
    // For example, 10 cm at 300 per inch is 1181.1 pixels, giving 1181.
    return int(resolution * size * (unit == kCentimetres ? kInchesPerCentimetre : 1.0) + 0.5);
}

int ShownResolution(int resolution, int unit)
{
    return unit == kPerCentimetre ? int(resolution * kInchesPerCentimetre + 0.5) : resolution;
}

int RatioPartner(int typed, int side, int other)
{
    // With 800 : 600, a typed 400 gives 300.
    return int(typed / (double(side) / other) + 0.5);
}

} // namespace imageops::imagesize
