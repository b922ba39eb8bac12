#pragma once

// The image size dialog's units: a side in pixels or in percent of the
// current side, a document side in centimetres or inches at a resolution
// kept in pixels per inch, shown per centimetre or per inch. Every result
// is truncated after adding 0.5 where a whole number comes out.

namespace imageops::imagesize {

enum PixelUnit : int { kPixels = 0, kPercent = 1 };
enum DocumentUnit : int { kCentimetres = 0, kInches = 1 };
enum ResolutionUnit : int { kPerCentimetre = 0, kPerInch = 1 };

constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr int kMaxSide = 30000;

int PercentToPixels(int current, double percent);
int PixelsToPercent(int pixels, int current);
double PixelsToDocument(int pixels, int resolution, int unit);
int DocumentToPixels(double size, int resolution, int unit);
// The resolution as shown in its unit.
int ShownResolution(int resolution, int unit);
// The other side for a typed one, from the current proportions side : other.
int RatioPartner(int typed, int side, int other);

} // namespace imageops::imagesize
