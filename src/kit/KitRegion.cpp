/*
 * Keeps a region as sorted, disjoint runs in one flat array, with a table of where each row's runs
 * start. A mask or another region enters through Build, which walks the target rows, asks for the
 * matching source row, maps its runs and appends them from top to bottom. Hit tests and outlines
 * read the rows back through Row. Framing first builds a transformed, clipped copy, then draws the
 * pixels that have an outside neighbour. The Kit functions at the end check their arguments and
 * forward to the class.
 */
#include "kit/KitRegion.h"

#include "platform/CDC.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using Span = KitRegion::Span;

// Division in C++ truncates towards zero, so a negative inexact quotient is lowered by one: -3 / 2
// gives -1, and the result is -2. Positions left of or above the origin thus round the same way as
// the others.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// One axis of a transform: v -> floor(v * num / den) + offset, and back.
struct Axis {
    std::int64_t num, den, offset;

    // At 3/2 with offset 0, edges 0, 1, 2 land on 0, 1, 3, so source row 1 covers target rows 1
    // and 2, and Source(2) gives 1 back. An exclusive end maps to the start of the next pixel, so
    // neighbours leave no gap.
    int Map(int v) const { return int(FloorDiv(v * num, den) + offset); }
    // The source row whose mapped band holds the target row t.
    int Source(int t) const { return int(-FloorDiv(-(t - offset + 1) * den, num) - 1); }
};

// The numerators are checked as well because Source divides by them; positive scales also keep
// mapped runs in order.
bool Valid(const KitRegionTransform& t)
{
    return t.XScaleNumerator > 0 && t.XScaleDenominator > 0 && t.YScaleNumerator > 0 && t.YScaleDenominator > 0;
}

Axis XAxis(const KitRegionTransform& t) { return {t.XScaleNumerator, t.XScaleDenominator, t.XOffset}; }
Axis YAxis(const KitRegionTransform& t) { return {t.YScaleNumerator, t.YScaleDenominator, t.YOffset}; }

std::uint64_t Load64(const BYTE* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Subtracting 1 sets the top bit of a zero byte, and ~v drops bytes that had it set already. A
// borrow may flag a byte above a zero one too, but the yes or no answer stays exact.
bool HasZeroByte(std::uint64_t v)
{
    return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
}

// Runs of bytes that are not 0, eight bytes a step through the flat stretches.
void ScanMaskRow(const BYTE* row, int width, std::vector<Span>& out)
{
    int x = 0;
    while (x < width) {
        while (x + 8 <= width && Load64(row + x) == 0)
            x += 8;
        while (x < width && row[x] == 0)
            ++x;
        if (x == width)
            break;
        const int start = x;
        // Stops at the first eight bytes that contain a 0 or would pass the row's end; the byte
        // loop then finds the exact end.
        while (x + 8 <= width && !HasZeroByte(Load64(row + x)))
            x += 8;
        while (x < width && row[x] != 0)
            ++x;
        out.push_back({start, x});
    }
}

// Maps sorted runs onto the target columns, clipped, joining runs that meet.
void MapRow(std::span<const Span> source, const Axis& x, int clipLeft, int clipRight, std::vector<Span>& out)
{
    for (const Span& s : source) {
        const int left = std::max(x.Map(s.left), clipLeft);
        const int right = std::min(x.Map(s.right), clipRight);
        // Shrinking can make a run vanish: at 1/2, run 0..1 maps to 0..0.
        if (left >= right)
            continue;
        // At 1/2, runs 0..2 and 3..4 become 0..1 and 1..2 and are joined to 0..2; left apart, they
        // would show a false edge where they meet.
        if (!out.empty() && out.back().right >= left)
            out.back().right = std::max(out.back().right, right);
        else
            out.push_back({left, right});
    }
}

void Intersect(std::span<const Span> a, std::span<const Span> b, std::vector<Span>& out)
{
    // The output is cleared before the inputs are read, so it must not be the storage behind a or
    // b.
    out.clear();
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        const int left = std::max(a[i].left, b[j].left);
        const int right = std::min(a[i].right, b[j].right);
        if (left < right)
            out.push_back({left, right});
        // The run that ends first cannot meet anything further along in the other list.
        if (a[i].right < b[j].right)
            ++i;
        else
            ++j;
    }
}

// Pixels of a row whose four neighbours are all inside are not on the edge.
void EdgeOfRow(std::span<const Span> row, std::span<const Span> above, std::span<const Span> below,
               std::vector<Span>& scratch, std::vector<Span>& interior, std::vector<Span>& edge)
{
    // Trimming a pixel off both ends leaves those with inside neighbours left and right. For row
    // 0..5 with 0..5 above and 2..5 below, the interior is 2..4 and the edge 0..2 and 4..5.
    scratch.clear();
    for (const Span& s : row)
        if (s.right - s.left > 2)
            scratch.push_back({s.left + 1, s.right - 1});
    Intersect(scratch, above, interior);
    scratch.swap(interior);
    Intersect(scratch, below, interior);
    edge.clear();
    // Interior pieces are sorted and each lies within one run, so j carries on from run to run.
    size_t j = 0;
    for (const Span& s : row) {
        int x = s.left;
        for (; j < interior.size() && interior[j].left < s.right; ++j) {
            if (interior[j].left > x)
                edge.push_back({x, interior[j].left});
            x = interior[j].right;
        }
        if (x < s.right)
            edge.push_back({x, s.right});
    }
}

constexpr COLORREF kAntColours[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};

// Four black, four white along x + y; the phase shifts the dash by one pixel.
void DrawDashedRun(CDC* dc, int y, const Span& run, UINT phase)
{
    for (int x = run.left; x < run.right;) {
        // Unsigned arithmetic keeps the dash regular at negative coordinates. With y and phase 0,
        // run 2..9 is drawn black 2..4, white 4..8, black 8..9.
        const unsigned position = unsigned(x + y) + phase;
        const int end = std::min(run.right, x + 4 - int(position & 3));
        dc->FillSolidRect(x, y, end - x, 1, kAntColours[(position >> 2) & 1]);
        x = end;
    }
}

} // namespace

void KitRegion::Clear()
{
    m_top = 0;
    m_rowStart.clear();
    m_spans.clear();
    m_bounds = CRect();
}

std::span<const Span> KitRegion::Row(int y) const
{
    // The table holds one entry more than there are rows, hence the i + 1 test; Frame relies on
    // getting no runs just above and below the region.
    const int i = y - m_top;
    if (m_rowStart.empty() || i < 0 || i + 1 >= int(m_rowStart.size()))
        return {};
    return {m_spans.data() + m_rowStart[size_t(i)], m_spans.data() + m_rowStart[size_t(i + 1)]};
}

bool KitRegion::Contains(int x, int y) const
{
    const auto row = Row(y);
    // Finds the first run ending right of x, the only one that can hold it.
    const auto it = std::upper_bound(row.begin(), row.end(), x, [](int v, const Span& s) { return v < s.right; });
    return it != row.end() && it->left <= x;
}

void KitRegion::Offset(int dx, int dy)
{
    if (IsEmpty())
        return;
    m_top += dy;
    for (Span& s : m_spans) {
        s.left += dx;
        s.right += dx;
    }
    m_bounds.OffsetRect(dx, dy);
}

// Rows must come in ascending y. Adding one run each at rows 5 and 7 gives the table 0, 1, 1, 2,
// where row 6 is empty.
void KitRegion::AddRow(int y, const std::vector<Span>& spans)
{
    if (spans.empty())
        return;
    if (m_rowStart.empty()) {
        m_top = y;
        m_rowStart.push_back(0);
        m_bounds = CRect(spans.front().left, y, spans.back().right, y + 1);
    }
    // Rows without runs between the last one and this one.
    while (m_top + int(m_rowStart.size()) - 1 < y)
        m_rowStart.push_back(int(m_spans.size()));
    m_spans.insert(m_spans.end(), spans.begin(), spans.end());
    m_rowStart.push_back(int(m_spans.size()));
    m_bounds.left = std::min(m_bounds.left, spans.front().left);
    m_bounds.right = std::max(m_bounds.right, spans.back().right);
    m_bounds.bottom = y + 1;
}

// Each target row takes the runs of the source row its band comes from.
template <typename RowSource>
void KitRegion::Build(RowSource&& source, int sourceTop, int sourceBottom, const KitRegionTransform& transform,
                      const CRect& clip)
{
    Clear();
    const Axis x = XAxis(transform), y = YAxis(transform);
    // Limiting the rows to the mapped extent also keeps Source within sourceTop..sourceBottom - 1.
    const int top = std::max(clip.top, y.Map(sourceTop));
    const int bottom = std::min(clip.bottom, y.Map(sourceBottom));
    std::vector<Span> mapped;
    for (int row = top; row < bottom; ++row) {
        mapped.clear();
        MapRow(source(y.Source(row)), x, clip.left, clip.right, mapped);
        AddRow(row, mapped);
    }
}

bool KitRegion::SetFromMask(const KitBitmapHandle& mask, const KitRegionTransform& transform, const CRect& area)
{
    if (mask.BitsPerPixel != 8 || !mask.Bits() || !Valid(transform))
        return false;
    std::vector<Span> runs;
    // When growing, successive target rows share a source row, which is then scanned once; -1
    // matches no row.
    int scanned = -1;
    auto source = [&](int row) -> std::span<const Span> {
        if (row != scanned) {
            runs.clear();
            ScanMaskRow(mask.Row(row), mask.Width, runs);
            scanned = row;
        }
        return runs;
    };
    Build(source, 0, mask.Height, transform, area);
    return true;
}

bool KitRegion::Transformed(const KitRegionTransform& transform, const CRect& clip, KitRegion* out) const
{
    if (!Valid(transform))
        return false;
    if (IsEmpty()) {
        out->Clear();
        return true;
    }
    // Build clears out before reading this region's rows, so out must be a different region.
    out->Build([this](int row) { return Row(row); }, m_bounds.top, m_bounds.bottom, transform, clip);
    return true;
}

void KitRegion::Frame(CDC* dc, const KitRegionTransform& transform, UINT phase) const
{
    CRect visible;
    dc->GetClipBox(&visible);
    // One pixel more all round, so the clip edge is not taken for the region's.
    CRect reach = visible;
    reach.InflateRect(1, 1);
    KitRegion shown;
    if (!Transformed(transform, reach, &shown) || shown.IsEmpty())
        return;
    std::vector<Span> scratch, interior, edge;
    // The extra pixel of reach serves only as neighbours and is not drawn as rows of its own.
    const int top = std::max(shown.m_bounds.top, visible.top);
    const int bottom = std::min(shown.m_bounds.bottom, visible.bottom);
    for (int y = top; y < bottom; ++y) {
        EdgeOfRow(shown.Row(y), shown.Row(y - 1), shown.Row(y + 1), scratch, interior, edge);
        for (const Span& run : edge)
            DrawDashedRun(dc, y, run, phase);
    }
}

int KitSetRegionFromMask(KitRegion* region, const KitBitmapHandle* bitmap, const KitRegionTransform* transform,
                         const KitBitmapHandle* mask, UINT combineMode)
{
    if (!region || !bitmap || !transform || !mask || combineMode != KitRegionSet)
        return 0;
    return region->SetFromMask(*mask, *transform, CRect(0, 0, bitmap->Width, bitmap->Height)) ? 1 : 0;
}

BOOL KitIsPointInRegion(const KitRegion* region, int row, int column)
{
    // Callers pass the row first, while Contains takes x first.
    return region && region->Contains(column, row);
}

int KitOffsetRegion(KitRegion* region, int rowOffset, int columnOffset)
{
    if (!region)
        return 0;
    region->Offset(columnOffset, rowOffset);
    return 1;
}

int KitFrameRegion(CDC* dc, const KitRegion* region, const KitRegionTransform* transform, UINT phase)
{
    if (!dc || !region || !transform || !dc->GetImage())
        return 0;
    // The dash repeats every 8 pixels, so only the low three bits of the phase matter.
    region->Frame(dc, *transform, phase & 7);
    return 1;
}

void KitFreeRegion(KitRegion* region)
{
    // Only the contents go; the object stays with its owner and can be set again.
    if (region)
        region->Clear();
}

BOOL KitHasRegion(const KitRegion* region)
{
    return region && !region->IsEmpty();
}

int KitGetRegionBounds(const KitRegion* region, const KitRegionTransform* transform, RECT* bounds)
{
    if (!region || !transform || !bounds || !Valid(*transform))
        return 0;
    const CRect b = region->Bounds();
    // Only the corners are mapped, so a thin region may give an empty rectangle when shrunk.
    const Axis x = XAxis(*transform), y = YAxis(*transform);
    *bounds = region->IsEmpty() ? CRect() : CRect(x.Map(b.left), y.Map(b.top), x.Map(b.right), y.Map(b.bottom));
    return 1;
}
