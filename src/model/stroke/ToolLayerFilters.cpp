// The tone and filter strokes: dodge and burn through fixed tables, and
// blur, sharpen and smudge, which change the drawing target dab by dab
// through the tip-sized work copy.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "model/stroke/CToolLayer.h"
#include "model/layers/LayerBitmaps.h"

namespace {

// One step of a tone table: every index up to last (after the previous
// step's) holds value.
struct ToneStep {
    int last;
    BYTE value;
};

template <std::size_t N>
constexpr std::array<BYTE, 256> ToneTable(const ToneStep (&steps)[N])
{
    std::array<BYTE, 256> table{};
    int v = 0;
    for (const ToneStep& step : steps)
        for (; v <= step.last; ++v)
            table[std::size_t(v)] = step.value;
    return table;
}

// How far one full-coverage pass lifts a channel value: most for the dark
// and middle tones, never past 255.
constexpr ToneStep kDodgeSteps[] = {
    {0, 0},     {1, 1},     {2, 2},     {4, 4},     {5, 5},     {6, 6},     {7, 7},     {8, 8},
    {9, 9},     {10, 10},   {11, 11},   {12, 12},   {14, 13},   {15, 14},   {17, 15},   {19, 16},
    {20, 17},   {23, 18},   {25, 19},   {27, 20},   {30, 21},   {34, 22},   {37, 23},   {46, 24},
    {82, 25},   {100, 24},  {109, 23},  {121, 22},  {128, 21},  {138, 20},  {144, 19},  {153, 18},
    {158, 17},  {166, 16},  {174, 15},  {179, 14},  {186, 13},  {191, 12},  {198, 11},  {203, 10},
    {209, 9},   {214, 8},   {220, 7},   {225, 6},   {231, 5},   {237, 4},   {241, 3},   {247, 2},
    {251, 1},   {255, 0},
};

// How far one full-coverage pass darkens a channel value: most for the
// middle tones, never below 0.
constexpr ToneStep kBurnSteps[] = {
    {1, 0},     {3, 1},     {6, 2},     {8, 3},     {12, 4},    {15, 5},    {17, 6},    {21, 7},
    {23, 8},    {27, 9},    {30, 10},   {34, 11},   {36, 12},   {41, 13},   {44, 14},   {48, 15},
    {53, 16},   {57, 17},   {63, 18},   {67, 19},   {73, 20},   {78, 21},   {87, 22},   {94, 23},
    {109, 24},  {145, 25},  {160, 24},  {167, 23},  {176, 22},  {181, 21},  {187, 20},  {191, 19},
    {197, 18},  {201, 17},  {206, 16},  {210, 15},  {213, 14},  {218, 13},  {220, 12},  {224, 11},
    {227, 10},  {231, 9},   {233, 8},   {237, 7},   {239, 6},   {242, 5},   {246, 4},   {248, 3},
    {249, 1},   {251, 2},   {253, 1},   {255, 0},
};

constexpr std::array<BYTE, 256> kDodge = ToneTable(kDodgeSteps);
constexpr std::array<BYTE, 256> kBurn = ToneTable(kBurnSteps);

static_assert([] {
    for (int v = 0; v < 256; ++v)
        if (v + kDodge[std::size_t(v)] > 255 || v - kBurn[std::size_t(v)] < 0)
            return false;
    return true;
}());

const KitBitmapHandle* CoverageOf(const CLayer& layer) { return layer.GetMask(); }
KitBitmapHandle* CoverageOf(CLayer& layer) { return layer.Mask(); }

// Visits each pixel of area (canvas pixels inside both layers) with its
// place (i, j) in the area, the buffer's coverage byte (which the passes
// that take the buffer mutable clear once its dab has acted), the target's
// pixel and the target's coverage byte.
template <class Buffer, class Body>
void ForEachAreaPixel(Buffer& buffer, CLayer& target, const CRect& area, Body&& body)
{
    for (int j = 0; j < area.Height(); ++j) {
        const int y = area.top + j;
        auto* c = CoverageOf(buffer)->Row(y - buffer.GetY()) + (area.left - buffer.GetX());
        BYTE* t = target.Image()->Row(y - target.GetY()) + (area.left - target.GetX()) * 3;
        BYTE* m = target.Mask()->Row(y - target.GetY()) + (area.left - target.GetX());
        for (int i = 0; i < area.Width(); ++i)
            body(i, j, c[i], t + i * 3, m[i]);
    }
}

// The work copy's pixel (i, j) in the bordered layout.
const BYTE* WorkPixel(const KitBitmapHandle* work, int i, int j) { return work->Row(j) + i * 3; }

// The 3 x 3 sums of every channel around each pixel of a w x h area held in
// the bordered work copy, row-major, three per pixel: a sum of column
// triples along each row, then of three such rows.
const std::vector<int>& BoxSums(const KitBitmapHandle* work, int w, int h)
{
    thread_local std::vector<int> across, sums;
    across.resize(std::size_t(w) * (h + 2) * 3);
    sums.resize(std::size_t(w) * h * 3);
    for (int j = 0; j < h + 2; ++j) {
        const BYTE* row = work->Row(j);
        int* out = &across[std::size_t(j) * w * 3];
        for (int k = 0; k < w * 3; ++k)
            out[k] = row[k] + row[k + 3] + row[k + 6];
    }
    for (int j = 0; j < h; ++j) {
        const int* a = &across[std::size_t(j) * w * 3];
        int* out = &sums[std::size_t(j) * w * 3];
        for (int k = 0; k < w * 3; ++k)
            out[k] = a[k] + a[k + w * 3] + a[k + 2 * w * 3];
    }
    return sums;
}

} // namespace

CRect CToolLayer::InPlaceArea(const CLayer* target, const RECT* clip) const
{
    if (!m_pWorkBitmap || !HasPixels() || !target->HasPixels())
        return CRect();
    CRect area = CommonArea(target, target->GetWidth(), target->GetHeight(), clip);
    // The passes read the area with a one-pixel border from the work copy,
    // so the area may be no larger than the work copy less that border.
    area.right = std::min(area.right, area.left + m_pWorkBitmap->Width - 2);
    area.bottom = std::min(area.bottom, area.top + m_pWorkBitmap->Height - 2);
    return area;
}

void CToolLayer::FillBorderedWorkCopy(const CLayer* target, const CRect& area)
{
    const int w = area.Width(), h = area.Height();
    for (int j = 0; j < h + 2; ++j) {
        // Rows and columns beyond the area repeat its edge, corners included.
        const int v = std::clamp(j - 1, 0, h - 1);
        const BYTE* src = target->GetImage()->Row(area.top - target->GetY() + v) + (area.left - target->GetX()) * 3;
        BYTE* dst = m_pWorkBitmap->Row(j);
        std::memcpy(dst, src, 3);
        std::memcpy(dst + 3, src, std::size_t(w) * 3);
        std::memcpy(dst + (w + 1) * 3, src + (w - 1) * 3, 3);
    }
}

void CToolLayer::ToneTablePass(CLayer* target, const RECT* clip, const BYTE* table, int sign) const
{
    if (!HasPixels() || !target->HasPixels())
        return;
    const CRect area = CommonArea(target, target->GetWidth(), target->GetHeight(), clip);
    if (area.IsRectEmpty())
        return;
    const int th = Threshold();
    ForEachAreaPixel(*this, *target, area, [&](int, int, BYTE c, BYTE* t, BYTE&) {
        const int e = c - th;
        if (e <= 0)
            return;
        for (int ch = 0; ch < 3; ++ch)
            t[ch] = BYTE(t[ch] + sign * (table[t[ch]] * e / 255));
    });
}

void CToolLayer::DodgePass(CLayer* target, const RECT* clip) const
{
    ToneTablePass(target, clip, kDodge.data(), 1);
}

void CToolLayer::BurnPass(CLayer* target, const RECT* clip) const
{
    ToneTablePass(target, clip, kBurn.data(), -1);
}

template <class Body>
void CToolLayer::ForEachBoxSum(CLayer* target, const RECT* clip, Body&& body)
{
    const CRect area = InPlaceArea(target, clip);
    if (area.IsRectEmpty())
        return;
    FillBorderedWorkCopy(target, area);
    const int w = area.Width();
    const std::vector<int>& sums = BoxSums(m_pWorkBitmap, w, area.Height());
    ForEachAreaPixel(*this, *target, area, [&](int i, int j, BYTE& c, BYTE* t, BYTE&) {
        body(i, j, c, t, &sums[(std::size_t(j) * w + i) * 3]);
    });
}

void CToolLayer::BlurPass(CLayer* target, const RECT* clip)
{
    const int th = Threshold();
    ForEachBoxSum(target, clip, [&](int, int, BYTE& c, BYTE* t, const int* sum) {
        // Each dab's coverage acts once.
        const int e = c - th;
        c = 0;
        if (e <= 0)
            return;
        for (int ch = 0; ch < 3; ++ch) {
            const int mean = sum[ch] / 9;
            t[ch] = BYTE(t[ch] + (mean - t[ch]) * e / 255);
        }
    });
}

void CToolLayer::SharpenPass(CLayer* target, const RECT* clip)
{
    const int strength = Strength();
    // The centre's weight against the eight neighbours: at strength 100 the
    // result is C + (C - mean of the neighbours) / 7.
    const long long K = 10000LL * ((448 * strength) / 100 - 512);
    const float amount = float(strength * 0.01);
    ForEachBoxSum(target, clip, [&](int i, int j, BYTE& c, BYTE* t, const int* sum) {
        const int a = BYTE(int(c * amount));
        c = 0;
        if (a == 0)
            return;
        const double f = a / 255.0;
        for (int ch = 0; ch < 3; ++ch) {
            const int centre = WorkPixel(m_pWorkBitmap, i + 1, j + 1)[ch];
            const int around = sum[ch] - centre;
            const long long n = std::clamp((10000LL * around + K * centre) / (K + 80000), 0LL, 255LL);
            t[ch] = BYTE(int(t[ch] * (1.0 - f) + double(n) * f));
        }
    });
}

void CToolLayer::SmudgePass(CLayer* target, const RECT* clip)
{
    const CRect area = InPlaceArea(target, clip);
    if (area.IsRectEmpty())
        return;
    const int ox = area.left == GetX() ? 1 : 0, oy = area.top == GetY() ? 1 : 0;
    const int th = Threshold();
    ForEachAreaPixel(*this, *target, area, [&](int i, int j, BYTE& c, BYTE* t, BYTE& m) {
        const int e = c - th;
        c = 0;
        if (e <= 0)
            return;
        const BYTE* w = WorkPixel(m_pWorkBitmap, i + ox, j + oy);
        for (int ch = 0; ch < 3; ++ch)
            t[ch] = BYTE(t[ch] + (w[ch] - t[ch]) * e / 255);
        m = 255;
    });
    // The colours under the brush travel with it to the next dab.
    layerbits::CopyBlock(m_pWorkBitmap, 0, 0, target->GetImage(), area.left - target->GetX(), area.top - target->GetY(),
                         area.Width(), area.Height());
}

BOOL CToolLayer::CopyFromLayer(const CLayer* src, const RECT* clip)
{
    if (!m_pWorkBitmap || !src->GetImage() || !src->GetImage()->Bits() || src->GetImage()->BitsPerPixel != 24)
        return FALSE;
    const CRect area = CommonArea(src, src->GetImage()->Width, src->GetImage()->Height, clip);
    if (area.IsRectEmpty())
        return FALSE;
    layerbits::CopyBlock(m_pWorkBitmap, 0, 0, src->GetImage(), area.left - src->GetX(), area.top - src->GetY(),
                         area.Width(), area.Height());
    return TRUE;
}
