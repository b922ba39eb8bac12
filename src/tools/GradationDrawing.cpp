/*
 * Draws one gradient twice with the same geometry, first its colour stops and then, if asked, its
 * opacity stops, so that colour and coverage line up. DrawGradation refuses drags without a
 * direction, DrawOne builds the ramp and picks the shape, and the bitmap kit does the painting.
 * The end of the file maps the type buttons to kinds and back.
 */
#include "tools/GradationDrawing.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitGradient.h"
#include "tools/CGradation.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace {

// Radial kinds start from the first stop everywhere; the shape covers the rest.
void DrawRadial(KitBitmapHandle* bitmap, const GradientRamp& ramp, POINT press, POINT release, bool rectangular)
{
    const BYTE* first = ramp.First();
    // Ramp bytes are in blue, green, red order, hence the reversed indices; a one-byte ramp passes
    // its value as it is.
    KitFillBitmap(bitmap, ramp.BytesPerPixel() == 3 ? RGB(first[2], first[1], first[0]) : first[0]);
    // The drag's length is the radius: 30 across and 40 down gives 50, and a box reaching 50
    // pixels each way from the press.
    const int r = int(std::lround(std::hypot(double(release.x - press.x), double(release.y - press.y))));
    KitDrawRadialGradient(bitmap, ramp, RECT{press.x - r, press.y - r, press.x + r, press.y + r}, rectangular);
}

void DrawConic(KitBitmapHandle* bitmap, const GradientRamp& ramp, POINT press, POINT release)
{
    // The press is divided by these, so neither may be 0. A press at x 50 in a width of 200 gives
    // 25.5, cut to 25 percent.
    const int w = bitmap->Width, h = bitmap->Height;
    // The centre as the stored percentages place it, so that previews and
    // the canvas agree.
    const ConicGeometry geometry{RECT{0, 0, w, h}, int((double(press.x) / w + 0.005) * 100),
                                 int((double(press.y) / h + 0.005) * 100), ConicAngle(press, release)};
    KitDrawConicGradient(bitmap, ramp, geometry);
}

void DrawOne(const CGradation& g, GradientKind kind, POINT press, POINT release, KitBitmapHandle* bitmap,
             RampKind rampKind)
{
    const auto stops = rampKind == RampKind::Color ? g.ColorStops() : g.OpacityStops();
    // Only the conic kind passes the gradient's step limit on.
    const GradientRamp ramp(stops, rampKind, kind == GradientKind::Conic ? g.Shape().maxSteps : 0);
    switch (kind) {
    case GradientKind::Linear:
        KitDrawLinearGradient(bitmap, ramp, press, release);
        break;
    case GradientKind::Conic:
        DrawConic(bitmap, ramp, press, release);
        break;
    case GradientKind::Elliptical:
    case GradientKind::Rectangular:
        DrawRadial(bitmap, ramp, press, release, kind == GradientKind::Rectangular);
        break;
    }
}

} // namespace

int ConicAngle(POINT press, POINT release)
{
    const double dx = release.x - press.x, dy = release.y - press.y;
    // A vertical drag is +-90 by its sign; rounding is half away from zero
    // for both signs.
    const double degrees = dx == 0 ? (dy > 0 ? 90.0 : -90.0) : std::atan(dy / dx) * 180 / std::numbers::pi;
    // Client y grows downwards, so the sign is turned: a drag 10 right and 10 down gives -45, and
    // so does its exact reverse.
    return -int(std::lround(degrees));
}

BOOL DrawGradation(const CGradation& gradient, GradientKind kind, POINT press, POINT release, KitBitmapHandle* colours,
                   KitBitmapHandle* coverage)
{
    const bool directed = kind == GradientKind::Linear || kind == GradientKind::Conic;
    // The radial kinds go on with a zero radius and still fill the area with the first stop.
    if (directed && press.x == release.x && press.y == release.y)
        return FALSE;
    DrawOne(gradient, kind, press, release, colours, RampKind::Color);
    if (coverage)
        DrawOne(gradient, kind, press, release, coverage, RampKind::Opacity);
    return TRUE;
}

namespace {

// Indexed by button type, whose order differs from the enum's: type 1 is Elliptical, which is 2 in
// the enum.
constexpr GradientKind kKindOfType[] = {GradientKind::Linear, GradientKind::Elliptical, GradientKind::Rectangular,
                                        GradientKind::Conic};

} // namespace

GradientKind GradientKindOfType(int type)
{
    return type >= 0 && type < int(std::size(kKindOfType)) ? kKindOfType[type] : GradientKind::Linear;
}

int GradientTypeOfKind(GradientKind kind)
{
    for (int type = 0; type < int(std::size(kKindOfType)); ++type)
        if (kKindOfType[type] == kind)
            return type;
    // Linear's type, matching the fallback in GradientKindOfType.
    return 0;
}
