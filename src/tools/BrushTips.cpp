#include "tools/BrushTips.h"

#include "kit/KitRotate.h"
#include "kit/GaussianBlur.h"
#include "tools/CBrushInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brushtips {

namespace {

// The factors the tips were tuned with are single-precision constants that
// were multiplied in double; widening them first gives the same pixels
// (hardness 100 leaves 1 at the centre of a one-pixel tip, not 0).
constexpr double kHardnessToLevel = double(2.55f);
constexpr double kPercent = double(0.01f);

bool AllocateGrey(OwnedBitmap& bitmap, int width, int height, BYTE fill)
{
    if (KitAllocateBitmap(bitmap.get(), width, height, 0) != 1)
        return false;
    for (int y = 0; y < height; ++y)
        std::memset(bitmap->Row(y), fill, std::size_t(bitmap->BytesPerLine));
    return true;
}

void Invert(KitBitmapHandle* bitmap)
{
    for (int y = 0; y < bitmap->Height; ++y) {
        BYTE* p = bitmap->Row(y);
        for (int x = 0; x < bitmap->Width; ++x)
            p[x] = BYTE(255 - p[x]);
    }
}

// The angle turns counter-clockwise on screen; the kit turns clockwise in
// hundredths of a degree. Taken modulo a full turn in 64 bits so that no
// angle from a file can overflow.
int KitTurnFor(int angle) { return int(((360 - (long long)angle) % 360) * 100); }

// Turning grows the bitmap; the uncovered corners take no paint. A round
// tip looks the same at every angle and is left as it is.
bool TurnTip(OwnedBitmap& tip, int roundness, int angle)
{
    constexpr int kFlags = KIT_ROTATE_RESIZE | KIT_ROTATE_SMOOTH;
    return roundness >= 100 || KitRotateBitmap(tip.get(), KitTurnFor(angle), kFlags, RGB(255, 255, 255)) == 1;
}

// Coverage of the pixel whose centre is (dx, dy) from the centre of the
// ellipse with half-axes a and b: full inside by half a pixel, none outside
// by half a pixel, linear across the edge.
BYTE DiscCoverage(double dx, double dy, double a, double b)
{
    const double d = std::sqrt(dx * dx + dy * dy);
    double radius = a;
    if (dy != 0) {
        const double t = dx * dx / (dy * dy);
        radius = std::sqrt((t + 1) * a * a / (t + a * a / (b * b)));
    }
    const double edge = d - radius;
    if (edge < -0.5)
        return 255;
    if (edge >= 0.5)
        return 0;
    return BYTE(int((0.5 - edge) * 255));
}

// The bitmap starts at 0, so only covered pixels are written; a row's run of
// full coverage that starts left of the centre ends at its mirror image, and
// the pixels between are filled without being computed.
void DrawAntialiasedDisc(KitBitmapHandle* bitmap)
{
    const int w = bitmap->Width, h = bitmap->Height;
    const double a = w / 2.0, b = h / 2.0;
    for (int y = 0; y < h; ++y) {
        BYTE* row = bitmap->Row(y);
        const double dy = y + 0.5 - b;
        for (int x = 0; x < w; ++x) {
            const BYTE v = DiscCoverage(x + 0.5 - a, dy, a, b);
            if (v == 255 && x + 0.5 < a) {
                const int mirror = w - 1 - x;
                std::memset(row + x, 255, std::size_t(mirror - x + 1));
                x = mirror;
            } else if (v != 0) {
                row[x] = v;
            }
        }
    }
}

// A white ellipse in the default black outline, blurred by the radius.
bool DrawBlurredEllipse(KitBitmapHandle* bitmap, int size, int roundness, double radius)
{
    BitmapDcPtr dc = OpenBitmapDC(bitmap);
    if (!dc)
        return false;
    const int c = bitmap->Width / 2;
    const double halfWidth = (size + 1) / 2.0;
    const double halfHeight = roundness * kPercent * (size + 1) / 2.0;
    dc->Ellipse(int(c - halfWidth), int(c - halfHeight), int(c + halfWidth), int(c + halfHeight));
    dc.reset();
    GaussianBlurBitmap(bitmap, radius, radius);
    return true;
}

// One pixel of paint by the hardness in a white 3 x 3 tip, of which the
// thumbnail shows 2 x 2.
bool MakeOnePixelTip(int hardness, OwnedBitmap& tip, CSize& extent)
{
    if (!AllocateGrey(tip, 3, 3, 255))
        return false;
    // A hardness from a file may lie outside 0..100; the level stays a byte.
    const double level = 255 - std::trunc(hardness * kHardnessToLevel);
    tip->Row(1)[1] = BYTE(std::clamp(level, 0.0, 255.0));
    extent = CSize(2, 2);
    return true;
}

bool IsBrushSize(int size) { return size >= CBrushInfo::kMinSize && size <= CBrushInfo::kMaxSize; }

} // namespace

double BlurRadius(int size, int hardness)
{
    if (hardness < 0 || hardness > 99)
        return 0;
    return 0.56 * size - hardness * (0.56 * size - 2) / 99;
}

bool MakeSoftTip(int size, int hardness, int roundness, int angle, OwnedBitmap& tip, CSize& extent)
{
    if (!IsBrushSize(size))
        return false;
    if (size == 1)
        return MakeOnePixelTip(hardness, tip, extent);
    const double radius = BlurRadius(size, hardness);
    const int side = int(2 * radius + size + 0.5);
    if (!AllocateGrey(tip, side, side, 0))
        return false;
    if (hardness >= 0 && hardness <= 99) {
        if (!DrawBlurredEllipse(tip.get(), size, roundness, radius))
            return false;
        Invert(tip.get());
    } else if (hardness == 100) {
        DrawAntialiasedDisc(tip.get());
        Invert(tip.get());
    }
    if (!TurnTip(tip, roundness, angle))
        return false;
    extent = CSize(tip->Width, tip->Height);
    return true;
}

bool MakeHardTip(int size, int roundness, int angle, OwnedBitmap& tip, CSize& extent)
{
    if (!IsBrushSize(size) || !AllocateGrey(tip, size + 2, size + 2, 255))
        return false;
    BitmapDcPtr dc = OpenBitmapDC(tip.get());
    if (!dc)
        return false;
    dc->SelectStockObject(BLACK_BRUSH);
    if (size > 3) {
        const int height = int(roundness * size * 0.01);
        const int top = int((size - height + 2) * 0.5);
        dc->Ellipse(1, top, size + 1, top + height);
    } else if (size > 1) {
        dc->Rectangle(1, 1, size + 1, size + 1);
    } else {
        dc->SetPixel(1, 1, RGB(0, 0, 0));
    }
    dc.reset();
    if (size > 3 && !TurnTip(tip, roundness, angle))
        return false;
    extent = CSize(tip->Width, tip->Height);
    return true;
}

} // namespace brushtips
