#pragma once

// A region of whole pixels, as GDI keeps one. Polygons are scan-converted
// by Qt's region code, which like GDI leaves the right and bottom edges of
// a rectangle outside; slanted edges may differ from GDI's by a pixel.

#include <QRegion>

#include "platform/Gdi.h"
#include "platform/WinTypes.h"

// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

class CRgn {
public:
    CRgn() = default;
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;

    // FALSE for fewer than three points or an unknown fill mode (ALTERNATE,
    // WINDING); the region is then left as it was.
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    // This region becomes a op b (b unused for RGN_COPY). The answer is the
    // kind of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION), or
    // RGN_ERROR for an unknown mode or a source that was never created.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    // The bounding box; an empty region gives (0, 0, 0, 0) and NULLREGION.
    int GetRgnBox(RECT* box) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL DeleteObject();
    // Non-null once created, as a handle would be.
    const void* GetSafeHandle() const { return m_created ? this : nullptr; }

    const QRegion& Region() const { return m_region; }

private:
    int Kind() const;

    QRegion m_region;
    bool m_created = false;
};
