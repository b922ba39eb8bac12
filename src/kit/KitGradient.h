#pragma once

// The gradient fills: a ramp of stops turned into a table of pixels, and the
// linear, radial (ellipse or square) and conic loops that paint it into a
// 24-bit colour or 8-bit bitmap. The canvas and every preview use these, so
// what a preview shows is what a drag paints.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

#include <span>
#include <vector>

struct GradientStop {
    DWORD value;   // opacity 0 ... 100, or a COLORREF
    int position;  // 0 ... 100
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// What a ramp's pixels hold: BGR colours from COLORREF stops, or the
// coverage of opacity stops, 255 for opaque.
enum class RampKind { Color, Opacity };

// The coverage of an opacity in percent: 100 gives 255.
BYTE OpacityCoverage(int opacity);

class GradientRamp {
public:
    static constexpr int kSize = 4096;  // table entries over positions 0 ... 100

    // maxSteps above 0 bands each segment the way the conic fill does: at most
    // that many bands, one per whole degree and one per level of difference.
    GradientRamp(std::span<const GradientStop> stops, RampKind kind, int maxSteps = 0);

    int BytesPerPixel() const { return m_kind == RampKind::Color ? 3 : 1; }
    // The pixel at a position (percent, clamped to 0 ... 100).
    const BYTE* At(double position) const { return Entry(Index(position)); }
    const BYTE* Entry(int index) const { return m_table.data() + size_t(index) * size_t(BytesPerPixel()); }
    static int Index(double position);
    // The pixel of the first stop (0 for a ramp without stops).
    const BYTE* First() const { return m_first; }

private:
    void StopPixel(DWORD value, BYTE* pixel) const;
    void FillSegment(const GradientStop& from, const GradientStop& to, int maxSteps);
    void FillRange(int first, int last, const BYTE* pixel);

    RampKind m_kind;
    std::vector<BYTE> m_table;
    BYTE m_first[3] = {};
};

// Positions 100 at press and 0 at release, the ramp's ends held beyond
// them; all of the bitmap. press == release paints nothing.
void KitDrawLinearGradient(KitBitmapHandle* bitmap, const GradientRamp& ramp, POINT press, POINT release);
// Inside the ellipse inscribed in square, or the square itself: 100 at its
// centre and 0 at its edge; the pixels outside are left as they are.
void KitDrawRadialGradient(KitBitmapHandle* bitmap, const GradientRamp& ramp, const RECT& square, bool rectangular);

struct ConicGeometry {
    RECT area;           // the bitmap's part to paint
    int centerX, centerY;  // percent of the area from its left and top
    int angle;           // whole degrees counter-clockwise of position 0
};
// Position 0 at the angle, 100 after one turn counter-clockwise. A large
// area is worked out on at most about a million pixels and stretched.
void KitDrawConicGradient(KitBitmapHandle* bitmap, const GradientRamp& ramp, const ConicGeometry& geometry);
// The size the conic fill works on for an area (the area's own up to a
// million pixels).
SIZE ConicWorkingSize(int width, int height);
