#pragma once

// Shared pieces of the brush preset tests: pixel access, comparisons and
// preset fields.

#include "platform/ArchiveTestSupport.h"
#include "kit/KitBitmapHandle.h"
#include "tools/CBrushInfo.h"

#include <cstring>
#include <functional>

namespace brushtest {

inline int At(const KitBitmapHandle& b, int x, int y) { return b.Row(y)[x]; }

inline bool SamePixels(const KitBitmapHandle& a, const KitBitmapHandle& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.BitsPerPixel != b.BitsPerPixel)
        return false;
    for (int y = 0; y < a.Height; ++y)
        if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.Width * a.BitsPerPixel / 8)) != 0)
            return false;
    return true;
}

// The smallest rectangle holding every pixel for which keep(value) holds;
// empty when there is none.
inline CRect BoundsWhere(const KitBitmapHandle& b, const CRect& area, const std::function<bool(int)>& keep)
{
    CRect r(area.right, area.bottom, area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (keep(At(b, x, y))) {
                r.left = std::min<int>(r.left, x);
                r.top = std::min<int>(r.top, y);
                r.right = std::max<int>(r.right, x + 1);
                r.bottom = std::max<int>(r.bottom, y + 1);
            }
    return r.IsRectEmpty() ? CRect() : r;
}

// The scalar fields of a preset, all set.
inline void SetFields(CBrushInfo& preset, int size, int hardness, int roundness, int angle)
{
    preset.m_strName = QStringLiteral("Test Brush");
    preset.m_nSize = size;
    preset.m_nHardness = hardness;
    preset.m_nType = 0;
    preset.m_nRoundness = roundness;
    preset.m_nAngle = angle;
    preset.m_fSpacing = 0.25f;
    preset.m_bSpacing = TRUE;
}

} // namespace brushtest
