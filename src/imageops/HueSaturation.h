#pragma once

// The hue, saturation and brightness correction, in this order.
//
// Hue h in degrees (-180..180) and saturation s in -1000..1000 work on
// each pixel's hue, value and chroma (HSV): with max, min and delta = max -
// min of its bytes, the hue is the position 0..6 on the colour hexagon
// (red 0, yellow 1, green 2, cyan 3, blue 4, magenta 5), moved by h / 60
// and wrapped; the value max stays; the chroma becomes
// min(delta * (1000 + s) / 1000, max), so -1000 gives grey and positive
// values saturate up to the pure colour; the pixel is rebuilt from hue,
// max and chroma with each byte rounded to the nearest (all of it in single
// precision, HueSaturationRow.h). Greys (delta 0) have no hue and stay as
// they are.
// Brightness b in -1000..1000 then maps every byte through
// BrightnessTable (ToneTables.h). Zero values change nothing.

struct KitBitmapHandle;

namespace imageops {

struct HueSaturationSettings {
    int hue = 0;         // degrees, -180..180
    int saturation = 0;  // -1000..1000
    int brightness = 0;  // -1000..1000
};

// source into target (24-bit, one size, may be the same bitmap).
void AdjustHueSaturation(const KitBitmapHandle& source, KitBitmapHandle* target, const HueSaturationSettings& settings);

} // namespace imageops
