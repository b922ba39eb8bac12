#include "model/blend/Compositor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "model/blend/BlendKernels.h"
#include "model/blend/ComponentRows.h"
#include "model/blend/HsvTables.h"
#include "model/blend/SeparableRows.h"
#include "model/blend/TableCache.h"

namespace compositor {

namespace {

using AlphaTable = std::array<float, 256>;

struct Rows {
    const BYTE* source;
    const BYTE* sourceMask;
    BYTE* target;
    BYTE* targetMask;
};

// Walks the area row by row, handing each loop body the four row pointers
// already placed at the area's first column.
template <class Body>
void ForEachRow(const Job& job, Body&& body)
{
    const CRect& r = job.area;
    for (int y = r.top; y < r.bottom; ++y) {
        const int sy = y - job.source.y, ty = y - job.target.y;
        const int sx = r.left - job.source.x, tx = r.left - job.target.x;
        Rows rows{job.source.image->Row(sy) + sx * 3, job.source.mask->Row(sy) + sx,
                  job.target.image->Row(ty) + tx * 3, job.target.mask->Row(ty) + tx};
        body(rows, sx, sy, r.Width());
    }
}

// Hands each row of the area to a row loop; the caller sets the loop's
// other fields.
template <class Row>
void RunRows(const Job& job, Row row, void (*run)(const Row&))
{
    ForEachRow(job, [&](Rows rows, int, int, int width) {
        row.source = rows.source;
        row.sourceMask = rows.sourceMask;
        row.target = rows.target;
        row.targetMask = rows.targetMask;
        row.width = width;
        run(row);
    });
}

AlphaTable SourceAlphas(float opacity)
{
    AlphaTable t;
    for (int c = 0; c < 256; ++c)
        t[c] = SourceAlpha(c, opacity);
    return t;
}

const AlphaTable& TargetAlphas()
{
    static const AlphaTable table = [] {
        AlphaTable t;
        for (int c = 0; c < 256; ++c)
            t[c] = TargetAlpha(c);
        return t;
    }();
    return table;
}

// Channel results for one pair of source and target coverages at one
// opacity depend on the two channel bytes alone. Stacks of opaque or evenly
// covered layers repeat one pair over whole areas, so a table for the pair
// most common in the area replaces the arithmetic there.
struct PairKey {
    int mode = 0;
    float sa = -1;
    float da = -1;
    bool operator==(const PairKey&) const = default;
};

struct PairTable {
    std::array<BYTE, 65536> value;
    bool copiesSource = false;  // every value is its source byte
};

// Enough for the pairs of a stack of many layers, at 64 KiB each.
constexpr std::size_t kPairTablesKept = 64;

template <class Op>
std::shared_ptr<const PairTable> PairTableFor(int mode, float sa, float da)
{
    static TableCache<PairKey, PairTable> cache(kPairTablesKept);
    return cache.Get({mode, sa, da}, [&](PairTable& table) {
        const float oa = blend::ResultAlpha(sa, da);
        bool copies = true;
        for (int s = 0; s < 256; ++s)
            for (int d = 0; d < 256; ++d) {
                const BYTE v = oa == 0 ? BYTE(d) : Op::Channel(s, d, sa, da, oa);
                table.value[s * 256 + d] = v;
                copies &= v == s;
            }
        table.copiesSource = copies;
    });
}

// Below this many pixels building a colour table costs more than it saves.
constexpr long kPairTableMinPixels = 16384;

struct CoveragePair {
    int source = -1;
    int target = -1;
};

// The coverage pair found at most of 64 sample points, or none when no pair
// holds half of them.
CoveragePair DominantPair(const Job& job)
{
    constexpr int kGrid = 8;
    CoveragePair pairs[kGrid * kGrid];
    int counts[kGrid * kGrid] = {};
    int kinds = 0;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const int X = job.area.left + job.area.Width() * i / kGrid;
            const int Y = job.area.top + job.area.Height() * j / kGrid;
            const CoveragePair p{job.source.mask->Row(Y - job.source.y)[X - job.source.x],
                                 job.target.mask->Row(Y - job.target.y)[X - job.target.x]};
            int k = 0;
            while (k < kinds && (pairs[k].source != p.source || pairs[k].target != p.target))
                ++k;
            if (k == kinds)
                pairs[kinds++] = p;
            ++counts[k];
        }
    const int best = int(std::max_element(counts, counts + kinds) - counts);
    return counts[best] * 2 >= kGrid * kGrid ? pairs[best] : CoveragePair{};
}

// The dodge and burn quotients by (source, target) byte.
struct TermTables {
    std::array<BYTE, 65536> dodge;
    std::array<BYTE, 65536> burn;
};

const TermTables& Terms()
{
    static const std::unique_ptr<TermTables> tables = [] {
        auto t = std::make_unique<TermTables>();
        for (int s = 0; s < 256; ++s)
            for (int d = 0; d < 256; ++d) {
                t->dodge[s * 256 + d] = BYTE(blend::DodgeTerm(s, d));
                t->burn[s * 256 + d] = BYTE(blend::BurnTerm(s, d));
            }
        return t;
    }();
    return *tables;
}

SeparableRowFn RowLoopFor(int mode)
{
    static const bool avx512 = HasAvx512(), avx2 = HasAvx2();
    return avx512 ? SeparableRowAvx512(mode) : avx2 ? SeparableRowAvx2(mode) : SeparableRowSse2(mode);
}

bool AnyClearTarget(const Job& job)
{
    const CRect& r = job.area;
    for (int y = r.top; y < r.bottom; ++y)
        if (std::memchr(job.target.mask->Row(y - job.target.y) + (r.left - job.target.x), 0, std::size_t(r.Width())))
            return true;
    return false;
}

// The vector row loop of the job's mode, set up once for the whole area.
class VectorRows {
public:
    VectorRows(const Job& job, bool skipClear) : m_run(RowLoopFor(job.mode))
    {
        const TermTables& terms = Terms();
        m_row.opacity = job.opacity;
        m_row.dodgeTerms = terms.dodge.data();
        m_row.burnTerms = terms.burn.data();
        m_row.skipClear = skipClear;
        // The table only serves pixels over a clear target.
        if (AnyClearTarget(job))
            m_clearTarget = ClearTargetBytes(job.mode, job.opacity);
        m_row.clearTarget = m_clearTarget.get();
    }

    // Pixels first..end of the row.
    void Run(const Rows& rows, int first, int end)
    {
        if (end <= first)
            return;
        m_row.source = rows.source + 3 * first;
        m_row.sourceMask = rows.sourceMask + first;
        m_row.target = rows.target + 3 * first;
        m_row.targetMask = rows.targetMask + first;
        m_row.width = end - first;
        m_run(m_row);
    }

private:
    SeparableRowFn m_run;
    SeparableRow m_row;
    std::shared_ptr<const BYTE> m_clearTarget;
};

// Runs this long of the table's pair are looked up without testing each
// pixel.
constexpr int kPairRun = 16;

bool RunOfPair(const Rows& rows, int i, CoveragePair pair)
{
    bool all = true;
    for (int k = 0; k < kPairRun; ++k)
        all &= (rows.sourceMask[i + k] == pair.source) & (rows.targetMask[i + k] == pair.target);
    return all;
}

// Runs of the pair through its table, the pixels between them through the
// row loop.
template <class Op>
void TableArea(const Job& job, bool skipClear, CoveragePair pair)
{
    const float sa = SourceAlpha(pair.source, job.opacity), da = TargetAlpha(pair.target);
    const std::shared_ptr<const PairTable> pairTable = PairTableFor<Op>(job.mode, sa, da);
    const BYTE* table = pairTable->value.data();
    const BYTE pairCoverage = CoverageOf(blend::ResultAlpha(sa, da));
    VectorRows between(job, skipClear);
    ForEachRow(job, [&](Rows rows, int, int, int width) {
        int pending = 0;
        for (int i = 0; i + kPairRun <= width; i += kPairRun) {
            if (!RunOfPair(rows, i, pair))
                continue;
            between.Run(rows, pending, i);
            pending = i + kPairRun;
            const BYTE* s = rows.source + i * 3;
            BYTE* t = rows.target + i * 3;
            std::memset(rows.targetMask + i, pairCoverage, kPairRun);
            // An opaque source at full opacity over an opaque target in
            // Normal, the commonest run of all, is a copy.
            if (pairTable->copiesSource) {
                std::memcpy(t, s, 3 * kPairRun);
                continue;
            }
            // The indices first, which the compiler builds in vector lanes.
            std::uint16_t index[3 * kPairRun];
            for (int k = 0; k < 3 * kPairRun; ++k)
                index[k] = std::uint16_t(s[k] << 8 | t[k]);
            for (int k = 0; k < 3 * kPairRun; ++k)
                t[k] = table[index[k]];
        }
        between.Run(rows, pending, width);
    });
}

void VectorArea(const Job& job, bool skipClear)
{
    VectorRows rows(job, skipClear);
    ForEachRow(job, [&](Rows r, int, int, int width) { rows.Run(r, 0, width); });
}

template <class Op>
void Separable(const Job& job)
{
    const bool skipClear = TransparentSourceKeepsTarget(job.mode);
    const CoveragePair pair = long(job.area.Width()) * job.area.Height() >= kPairTableMinPixels
                                  ? DominantPair(job)
                                  : CoveragePair{};
    // A clear source pixel that is skipped needs no table.
    if (pair.source > 0 || (pair.source == 0 && !skipClear))
        TableArea<Op>(job, skipClear, pair);
    else
        VectorArea(job, skipClear);
}

template <blend::Component Which>
void ComponentArea(const Job& job)
{
    // The row loops count on the weights of both composites lying in 0..1.
    if (!(job.opacity >= 0.0f && job.opacity <= 1.0f)) {
        CompositeAreaPlain(job);
        return;
    }
    static const bool avx512 = HasAvx512(), avx2 = HasAvx2();
    const ComponentRowFn run = avx512 ? ComponentRowAvx512(Which)
                               : avx2 ? ComponentRowAvx2(Which)
                                      : ComponentRowSse2(Which);
    ComponentRow row;
    row.opacity = job.opacity;
    row.hsv = &HsvTables::Get();
    RunRows(job, row, run);
}

void DissolveArea(const Job& job)
{
    const AlphaTable sa = SourceAlphas(job.opacity);
    const AlphaTable& da = TargetAlphas();
    ForEachRow(job, [&](Rows rows, int sx, int sy, int width) {
        for (int i = 0; i < width; ++i) {
            const int sc = rows.sourceMask[i];
            if (sc == 0)
                continue;
            SeedDissolveNoise(job.noiseSeed, sx + i, sy);
            const BYTE* s = rows.source + i * 3;
            BYTE* t = rows.target + i * 3;
            float a = sa[sc], b = da[rows.targetMask[i]], oa;
            BlendDissolve(s[2], s[1], s[0], t[2], t[1], t[0], &t[2], &t[1], &t[0], &a, &b, &oa);
            rows.targetMask[i] = CoverageOf(oa);
        }
    });
}

} // namespace

namespace {

struct ClearTargetKey {
    int mode = 0;
    float opacity = -1;
    bool operator==(const ClearTargetKey&) const = default;
};

using ClearTargetTable = std::array<BYTE, 65536 + 3>;

constexpr std::size_t kClearTargetTablesKept = 64;

} // namespace

// Onto a clear target every separable mode but Overlay gives a byte that
// depends on the source byte and coverage alone (the target's terms all
// carry da = 0), so one table per mode and opacity serves the first layer
// of every flatten.
std::shared_ptr<const BYTE> ClearTargetBytes(int mode, float opacity)
{
    if (mode == 104)
        return nullptr;
    static TableCache<ClearTargetKey, ClearTargetTable> cache(kClearTargetTablesKept);
    const std::shared_ptr<const ClearTargetTable> table = cache.Get({mode, opacity}, [&](ClearTargetTable& value) {
        value = {};
        const BlendKernel kernel = GetBlendFunc(mode);
        for (int sc = 0; sc < 256; ++sc)
            for (int s = 0; s < 256; ++s) {
                BYTE o[3] = {0, 0, 0};
                float sa = SourceAlpha(sc, opacity), da = 0.0f, oa;
                kernel(BYTE(s), BYTE(s), BYTE(s), 0, 0, 0, &o[0], &o[1], &o[2], &sa, &da, &oa);
                value[std::size_t(sc * 256 + s)] = o[0];
            }
    });
    return std::shared_ptr<const BYTE>(table, table->data());
}

bool HasAvx2() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }

bool HasAvx512()
{
    return HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi");
}

bool TransparentSourceKeepsTarget(int mode)
{
    // With sa = 0 these formulas reduce to d da / da, which double
    // arithmetic gives back exactly; Screen, Overlay, Hard Light and Soft
    // Light round through terms that can move the target by one.
    switch (mode) {
    case 103: case 104: case 105: case 106:
        return false;
    default:
        return mode >= 100 && mode <= 116;
    }
}

void CompositeArea(const Job& job)
{
    if (job.area.IsRectEmpty())
        return;
    switch (job.mode) {
    case 101: return DissolveArea(job);
    case 113: return ComponentArea<blend::Component::Hue>(job);
    case 114: return ComponentArea<blend::Component::Saturation>(job);
    case 115: return ComponentArea<blend::Component::Color>(job);
    case 116: return ComponentArea<blend::Component::Luminosity>(job);
    default: break;
    }
    // The rest are separable; a mode out of range composites as Normal.
    Job separable = job;
    if (separable.mode < 102 || separable.mode > 112)
        separable.mode = 100;
    blend::WithSeparableOp(separable.mode, [&]<class Op>() {
        Separable<Op>(separable);
        return true;
    }, false);
}

void CompositeAreaPlain(const Job& job)
{
    if (job.area.IsRectEmpty())
        return;
    const BlendKernel kernel = GetBlendFunc(job.mode);
    const bool dissolve = job.mode == 101;
    ForEachRow(job, [&](Rows rows, int sx, int sy, int width) {
        for (int i = 0; i < width; ++i) {
            if (dissolve)
                SeedDissolveNoise(job.noiseSeed, sx + i, sy);
            const BYTE* s = rows.source + i * 3;
            BYTE* t = rows.target + i * 3;
            float sa = SourceAlpha(rows.sourceMask[i], job.opacity);
            float da = TargetAlpha(rows.targetMask[i]);
            float oa;
            kernel(s[2], s[1], s[0], t[2], t[1], t[0], &t[2], &t[1], &t[0], &sa, &da, &oa);
            rows.targetMask[i] = CoverageOf(oa);
        }
    });
}

} // namespace compositor
