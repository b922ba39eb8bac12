#include "tools/MagicWandFill.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kit/KitBitmapOps.h"

namespace magicwand {

namespace {

constexpr BYTE kSelected = 255;

// Whether a pixel of the domain (the mask's area) is to be selected.
class Matcher {
public:
    Matcher(const Source& source, POINT origin, bool clear, COLORREF reference, int tolerance)
        : m_source(source), m_dx(origin.x - source.offset.x), m_dy(origin.y - source.offset.y), m_clear(clear),
          m_ref{GetBValue(reference), GetGValue(reference), GetRValue(reference)}, m_tolerance(tolerance)
    {
    }

    // The matches of row y (domain coordinates): out[x] = value or 0.
    void Row(int y, BYTE* out, int width, BYTE value) const
    {
        const int sy = y + m_dy;
        const KitBitmapHandle& cov = *m_source.coverage;
        const bool rowInside = sy >= 0 && sy < cov.Height;
        const BYTE* c = rowInside ? cov.Row(sy) : nullptr;
        const BYTE* p = rowInside ? m_source.image->Row(sy) : nullptr;
        // The covered press on a row wholly inside the source: the plain loop.
        if (!m_clear && c && m_dx == 0 && width <= cov.Width) {
            for (int x = 0; x < width; ++x)
                out[x] = ((c[x] != 0) & Near(p + 3 * x)) ? value : 0;
            return;
        }
        for (int x = 0; x < width; ++x) {
            const int sx = x + m_dx;
            const bool inside = c && sx >= 0 && sx < cov.Width;
            const bool match = m_clear ? (!inside || c[sx] == 0) : (inside && c[sx] != 0 && Near(p + 3 * sx));
            out[x] = match ? value : 0;
        }
    }

private:
    bool Near(const BYTE* bgr) const
    {
        return (std::abs(bgr[0] - m_ref[0]) <= m_tolerance) & (std::abs(bgr[1] - m_ref[1]) <= m_tolerance) &
               (std::abs(bgr[2] - m_ref[2]) <= m_tolerance);
    }

    const Source& m_source;
    int m_dx, m_dy;  // domain to source
    bool m_clear;
    int m_ref[3];
    int m_tolerance;
};

// Every match of the domain.
void SelectEvery(const Matcher& match, KitBitmapHandle* mask)
{
    for (int y = 0; y < mask->Height; ++y)
        match.Row(y, mask->Row(y), mask->Width, kSelected);
}

// The mask's bytes while the connected region is found.
enum : BYTE { kUnknown = 0, kNoMatch = 1, kMatch = 2 };

// The 4-connected matches around seed: each popped seed grows into the run
// of unfilled matches on its row, and that run seeds one point per run of
// matches on the rows above and below. A row is matched once, on first use,
// into the mask itself; what was matched but not reached is cleared last.
void SelectConnected(const Matcher& match, POINT seed, KitBitmapHandle* mask)
{
    const int w = mask->Width, h = mask->Height;
    std::vector<bool> rowReady(size_t(h), false);
    auto row = [&](int y) {
        BYTE* r = mask->Row(y);
        if (!rowReady[size_t(y)]) {
            match.Row(y, r, w, kMatch);
            for (int x = 0; x < w; ++x)
                r[x] = r[x] ? kMatch : kNoMatch;
            rowReady[size_t(y)] = true;
        }
        return r;
    };
    std::vector<POINT> work{seed};
    while (!work.empty()) {
        const POINT s = work.back();
        work.pop_back();
        BYTE* r = row(s.y);
        if (r[s.x] != kMatch)
            continue;
        int left = s.x, right = s.x + 1;
        while (left > 0 && r[left - 1] == kMatch)
            --left;
        while (right < w && r[right] == kMatch)
            ++right;
        std::fill(r + left, r + right, kSelected);
        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const BYTE* n = row(ny);
            for (int x = left; x < right; ++x) {
                if (n[x] == kMatch && (x == left || n[x - 1] != kMatch))
                    work.push_back(POINT{x, ny});
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        if (!rowReady[size_t(y)])
            continue;
        BYTE* r = mask->Row(y);
        for (int x = 0; x < w; ++x)
            r[x] = r[x] == kSelected ? kSelected : 0;
    }
}

} // namespace

BOOL Select(const Source& source, CSize canvas, POINT press, const Settings& settings, KitBitmapHandle* mask,
            POINT* offset)
{
    const KitBitmapHandle& cov = *source.coverage;
    const POINT at{press.x - source.offset.x, press.y - source.offset.y};
    const bool onSource = at.x >= 0 && at.y >= 0 && at.x < cov.Width && at.y < cov.Height;
    const bool clear = !onSource || cov.Row(at.y)[at.x] == 0;
    COLORREF reference = 0;
    if (!clear) {
        const BYTE* p = source.image->Row(at.y) + 3 * at.x;
        reference = RGB(p[2], p[1], p[0]);
    }
    // A clear press works on the whole canvas, the outside of the source counting as clear.
    *offset = clear ? POINT{0, 0} : source.offset;
    const CSize size = clear ? canvas : CSize(cov.Width, cov.Height);
    if (KitAllocateBitmap(mask, size.cx, size.cy, 8) != 1)
        return FALSE;
    const Matcher match(source, *offset, clear, reference, settings.tolerance);
    const POINT seed = clear ? press : at;
    const bool seedInside = seed.x >= 0 && seed.y >= 0 && seed.x < size.cx && seed.y < size.cy;
    if (!settings.contiguous)
        SelectEvery(match, mask);
    else if (seedInside)
        SelectConnected(match, seed, mask);
    return TRUE;
}

BOOL TrimToContent(KitBitmapHandle* mask, POINT* offset)
{
    CRect box(mask->Width, mask->Height, 0, 0);
    for (int y = 0; y < mask->Height; ++y) {
        const BYTE* row = mask->Row(y);
        for (int x = 0; x < mask->Width; ++x) {
            if (!row[x])
                continue;
            box.left = std::min<LONG>(box.left, x);
            box.right = std::max<LONG>(box.right, x + 1);
            box.top = std::min<LONG>(box.top, y);
            box.bottom = y + 1;
        }
    }
    if (box.IsRectEmpty())
        return TRUE;
    KitBitmapHandle trimmed;
    if (KitCopyBitmapRect(&trimmed, mask, box.left, box.top, box.Width(), box.Height()) != 1)
        return FALSE;
    KitFreeBitmap(mask);
    *mask = trimmed;
    offset->x += box.left;
    offset->y += box.top;
    return TRUE;
}

} // namespace magicwand
