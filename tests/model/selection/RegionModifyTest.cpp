/*
 * Checks growing, shrinking, bordering and feathering of a selection, first on hand-written masks
 * and then on random ones. The fixed cases place a selection, run one operation and compare the
 * resulting mask, offset or bounds. The random sweep compares Expand, Contract and Border with
 * slow reference code that works out each pixel from its definition. That reference takes its disc
 * from CRegion::DiscProfile, so the sweep cannot notice a wrong profile; the fixed cases pin it.
 * Operations change the region in place, so the sweep sets the mask again before each one.
 */
#include "model/selection/RegionTestSupport.h"

#include "kit/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

using namespace regiontest;

using RegionModify = RegionFixture;

Rows Full(int width, int height) { return Rows(std::size_t(height), std::vector<int>(std::size_t(width), 255)); }

// Entry k + n is how far a disc of radius n reaches up and down in the column k pixels from its
// centre. For n = 2 the profile 1, 2, 2, 2, 1 gives columns 3, 5, 5, 5 and 3 pixels tall, a 5 x 5
// square without its corners.
TEST(RegionHelpers, DiscProfile)
{
    const std::vector<std::vector<int>> expected = {{1, 1, 1}, {1, 2, 2, 2, 1}, {2, 3, 3, 3, 3, 3, 2}};
    for (int n = 1; n <= 3; ++n) {
        std::vector<int> out(std::size_t(2 * n + 1));
        CRegion::DiscProfile(out.data(), n);
        EXPECT_EQ(out, expected[std::size_t(n - 1)]) << n;
    }
}

TEST(RegionHelpers, EdgeRow)
{
    BYTE above[] = {255, 255, 255, 255, 0}, middle[] = {255, 255, 255, 255, 255}, below[] = {255, 255, 255, 255, 255};
    BYTE* rows[3] = {above, middle, below};
    BYTE out[5];
    // Only above[4] is unselected, and it touches middle pixels 3 and 4, so just these two are
    // edge. Pixel 0 stays 0 because the space beyond the end of a row does not count as
    // unselected.
    CRegion::EdgeRow(out, rows, 5);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{0, 0, 0, 255, 255}));

    // One column: only the pixels above and below count.
    BYTE a = 255, m = 128, b = 127;
    BYTE* column[3] = {&a, &m, &b};
    // Values from 128 up count as selected. 128 above 127 is therefore an edge, while a middle
    // pixel of 127 is not selected itself and gives 0.
    CRegion::EdgeRow(out, column, 1);
    EXPECT_EQ(out[0], 255);
    m = 127;
    CRegion::EdgeRow(out, column, 1);
    EXPECT_EQ(out[0], 0);
}

TEST(RegionHelpers, RotateRows)
{
    int a = 0, b = 1, c = 2;
    void* rows[] = {&a, &b, &c};
    CRegion::RotateRows(rows, 3);
    EXPECT_EQ(rows[0], &b);
    EXPECT_EQ(rows[1], &c);
    EXPECT_EQ(rows[2], &a);
}

struct ExpandCase {
    int pixels;
    std::vector<std::string> expected;
};

TEST_F(RegionModify, ExpandGrowsByADisc)
{
    const std::vector<ExpandCase> cases = {
        {1, {"###", "###", "###"}},
        {2, {".###.", "#####", "#####", "#####", ".###."}},
        {3, {".#####.", "#######", "#######", "#######", "#######", "#######", ".#####."}},
    };
    for (const ExpandCase& c : cases) {
        const OwnedMask dot(Rows{{255}});
        ASSERT_TRUE(region.SetFromMask(&dot.bitmap, 4, 4, REGION_NEW));
        ASSERT_TRUE(region.Expand(c.pixels));
        // The mask grows by the radius on each side, so the offset moves back by as much: radius 3
        // takes (4, 4) to (1, 1).
        EXPECT_EQ(region.GetOffset(), CPoint(4 - c.pixels, 4 - c.pixels));
        EXPECT_EQ(Mask(), Picture(c.expected)) << c.pixels;
        ExpectConsistent();
    }
}

// Expand takes the largest value under the disc. In the padded row 0, 90, 0, 0, 200, 0 the third
// pixel sees 90, 0, 0 and becomes 90; the fourth sees 0, 0, 200 and becomes 200.
TEST_F(RegionModify, ExpandCarriesSoftValuesOutward)
{
    const OwnedMask soft(Rows{{90, 0, 0, 200}});
    ASSERT_TRUE(region.SetFromMask(&soft.bitmap, 2, 3, REGION_NEW));
    ASSERT_TRUE(region.Expand(1));
    EXPECT_EQ(Mask(), (Rows{{90, 90, 90, 200, 200, 200}, {90, 90, 90, 200, 200, 200}, {90, 90, 90, 200, 200, 200}}));
}

TEST_F(RegionModify, ContractShrinksAwayFromEveryEdge)
{
    Bind(200, 200);
    ASSERT_TRUE(region.CreateRect(10, 20, 110, 120, 0.0, REGION_NEW));
    ASSERT_TRUE(region.Contract(5));
    EXPECT_EQ(region.GetBounds(), CRect(15, 25, 105, 115));
    EXPECT_EQ(Mask(), Full(90, 90));
    ExpectConsistent();

    // A soft pixel pulls its disc down to its own value.
    const OwnedMask soft(Rows{{255, 255, 255, 255, 255},
                              {255, 255, 255, 255, 255},
                              {255, 255, 255, 255, 255},
                              {255, 255, 255, 255, 255},
                              {255, 255, 255, 255, 40}});
    ASSERT_TRUE(region.SetFromMask(&soft.bitmap, 0, 0, REGION_NEW));
    ASSERT_TRUE(region.Contract(1));
    EXPECT_EQ(region.GetBounds(), CRect(1, 1, 4, 4));
    // Contract takes the smallest value under the disc. Of the nine pixels left, only (3, 3) has
    // the 40 at (4, 4) within reach.
    EXPECT_EQ(Mask(), (Rows{{255, 255, 255}, {255, 255, 255}, {255, 255, 40}}));
}

// A width w leaves w - 2 * 5 columns, so 9 and 10 leave none and 11 leaves column 5 alone.
// Contract returns TRUE even when the selection vanishes, so its result does not tell whether one
// is left.
TEST_F(RegionModify, ContractOfANarrowSelectionDropsIt)
{
    Bind(200, 200);
    for (const int width : {9, 10}) {
        ASSERT_TRUE(region.CreateRect(0, 0, width, 100, 0.0, REGION_NEW));
        EXPECT_TRUE(region.Contract(5));
        EXPECT_FALSE(region.HasSelection()) << width;
        // Column 2 lies in the strip that Contract removes. 255 here means that the gate was
        // opened again, not left closed around an empty selection.
        EXPECT_EQ(region.GetGateMask()->Row(50)[2], 255);
    }
    ASSERT_TRUE(region.CreateRect(0, 0, 11, 100, 0.0, REGION_NEW));
    EXPECT_TRUE(region.Contract(5));
    EXPECT_EQ(region.GetBounds(), CRect(5, 5, 6, 95));
}

TEST_F(RegionModify, BorderOfOneIsTheEdgeRing)
{
    Bind(20, 20);
    ASSERT_TRUE(region.CreateRect(3, 3, 13, 13, 0.0, REGION_NEW));
    ASSERT_TRUE(region.Border(1));
    // The ring lies on the rectangle's own outermost pixels, 3 to 12. The bounds are one pixel
    // wider on each side because the padding is kept as an empty margin.
    EXPECT_EQ(region.GetBounds(), CRect(2, 2, 14, 14));
    EXPECT_EQ(Mask(), Picture({"............", ".##########.", ".#........#.", ".#........#.", ".#........#.",
                               ".#........#.", ".#........#.", ".#........#.", ".#........#.", ".#........#.",
                               ".##########.", "............"}));
    ExpectConsistent();
}

// Values fall with the distance from the ring. One step away counts as 0.5 and gives 255 * (1 -
// 0.5 / 2) = 191; two steps count as 1.5 and give 63. Off a corner, one step both ways gives 164,
// and two steps both ways is out of reach and gives 0.
TEST_F(RegionModify, BorderOfTwoIsASoftBand)
{
    Bind(20, 20);
    ASSERT_TRUE(region.CreateRect(3, 3, 13, 13, 0.0, REGION_NEW));
    ASSERT_TRUE(region.Border(2));
    EXPECT_EQ(region.GetBounds(), CRect(1, 1, 15, 15));
    const Rows band = Mask();
    const std::vector<int> top = {0, 53, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 53, 0};
    const std::vector<int> second = {53, 164, 191, 191, 191, 191, 191, 191, 191, 191, 191, 191, 164, 53};
    const std::vector<int> middle = {63, 191, 255, 191, 63, 0, 0, 0, 0, 63, 191, 255, 191, 63};
    EXPECT_EQ(band[0], top);
    EXPECT_EQ(band[1], second);
    EXPECT_EQ(band[7], middle);
    EXPECT_EQ(band[13], top);
    ExpectConsistent();
}

TEST_F(RegionModify, BorderInAnIndexedDocumentIsTwoValued)
{
    Bind(20, 20, 3);
    ASSERT_TRUE(region.CreateRect(3, 3, 13, 13, 0.0, REGION_NEW));
    ASSERT_TRUE(region.Border(2));
    // The soft band is cut at 128, so 191 becomes 255 and 63 becomes 0.
    EXPECT_EQ(Mask()[7], (std::vector<int>{0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}));
}

TEST_F(RegionModify, FeatherPadsAndBlurs)
{
    Bind(20, 20);
    ASSERT_TRUE(region.CreateRect(4, 4, 10, 8, 0.0, REGION_NEW));
    // The offset moves by trunc(2.5) = 2 and the size grows by trunc(5.0) = 5, so 6 x 4 becomes 11
    // x 9 with the odd pixel on the right and bottom.
    ASSERT_TRUE(region.Feather(2.5));
    EXPECT_EQ(region.GetOffset(), CPoint(2, 2));
    EXPECT_EQ(region.GetBounds(), CRect(2, 2, 13, 11));

    // The rectangle placed 2 pixels in a mask 5 pixels larger, then blurred.
    KitBitmapHandle expected{};
    KitAllocateBitmap(&expected, 11, 9, 8);
    for (int y = 2; y < 6; ++y)
        std::fill(expected.Row(y) + 2, expected.Row(y) + 8, BYTE(255));
    GaussianBlurBitmap(&expected, 2.5, 2.5);
    EXPECT_EQ(Mask(), MaskRows(expected));
    KitFreeBitmap(&expected);
    ExpectConsistent();
}

TEST_F(RegionModify, FeatherInAnIndexedDocumentIsTwoValued)
{
    Bind(20, 20, 1);
    ASSERT_TRUE(region.CreateRect(4, 4, 10, 8, 0.0, REGION_NEW));
    ASSERT_TRUE(region.Feather(3));
    for (const std::vector<int>& row : Mask())
        for (int v : row) {
            ASSERT_TRUE(v == 0 || v == 255) << v;
        }
}

TEST_F(RegionModify, AmountsBelowOneAndMissingSelectionsChangeNothing)
{
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
    // its own type and the braces could not form one list.
    const auto operations = {
        +[](CRegion& r) { return r.Expand(0); },      +[](CRegion& r) { return r.Contract(-1); },
        +[](CRegion& r) { return r.Border(0); },      +[](CRegion& r) { return r.Feather(0.0); },
        +[](CRegion& r) { return r.Feather(-2.0); },
    };
    ASSERT_TRUE(region.CreateRect(2, 2, 5, 5, 0.0, REGION_NEW));
    for (const auto& op : operations) {
        EXPECT_FALSE(op(region));
        EXPECT_EQ(region.GetBounds(), CRect(2, 2, 5, 5));
    }
    region.FreeMask();
    EXPECT_FALSE(region.Expand(1));
    EXPECT_FALSE(region.Contract(1));
    EXPECT_FALSE(region.Border(1));
    EXPECT_FALSE(region.Feather(1.0));
    EXPECT_FALSE(region.HasSelection());
}

// ---- the one-sweep passes against the plain statement -----------------------------

int At(const Rows& m, int x, int y)
{
    if (y < 0 || y >= int(m.size()) || x < 0 || x >= int(m[0].size()))
        return 0;
    return m[std::size_t(y)][std::size_t(x)];
}

// Folds pick over the values under the disc around each pixel. start must be neutral for pick: 0
// for a maximum, 255 for a minimum. The result keeps the size of m, so the caller pads first where
// growth is expected.
Rows PlainMorph(const Rows& m, int n, const std::function<int(int, int)>& pick, int start)
{
    std::vector<int> p(std::size_t(2 * n + 1));
    CRegion::DiscProfile(p.data(), n);
    Rows out = m;
    for (int y = 0; y < int(m.size()); ++y)
        for (int x = 0; x < int(m[0].size()); ++x) {
            int v = start;
            for (int k = -n; k <= n; ++k)
                for (int j = -p[std::size_t(k + n)]; j <= p[std::size_t(k + n)]; ++j)
                    v = pick(v, At(m, x + k, y + j));
            out[std::size_t(y)][std::size_t(x)] = v;
        }
    return out;
}

Rows Padded(const Rows& m, int n)
{
    Rows out(m.size() + std::size_t(2 * n), std::vector<int>(m[0].size() + std::size_t(2 * n), 0));
    for (std::size_t y = 0; y < m.size(); ++y)
        std::copy(m[y].begin(), m[y].end(), out[y + std::size_t(n)].begin() + n);
    return out;
}

// The padding gives pixels on the rim of m unselected neighbours, so they count as edge too.
Rows PlainBorder(const Rows& m, int n)
{
    const Rows t = Padded(m, n);
    const int h = int(t.size()), w = int(t[0].size());
    Rows edge(t.size(), std::vector<int>(t[0].size(), 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (t[std::size_t(y)][std::size_t(x)] < 128)
                continue;
            for (int j = -1; j <= 1; ++j)
                for (int k = -1; k <= 1; ++k) {
                    const int yy = std::clamp(y + j, 0, h - 1), xx = x + k;
                    if ((j || k) && xx >= 0 && xx < w && t[std::size_t(yy)][std::size_t(xx)] < 128)
                        edge[std::size_t(y)][std::size_t(x)] = 255;
                }
        }
    // Width 1 has to stop here: the falloff below would put 255 * (1 - 0.5 / 1) = 127 beside the
    // ring, where 0 is expected.
    if (n == 1)
        return edge;
    // Takes half a pixel off each axis distance. For offset (2, 1) and n = 2, s is 2.25 + 0.25 =
    // 2.5 and the value is 255 * (1 - 1.581 / 2) = 53.
    const auto f = [](int d) { return d == 0 ? 0.0 : std::abs(d) - 0.5; };
    Rows out = edge;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int best = 0;
            for (int j = -n; j <= n; ++j)
                for (int k = -n; k <= n; ++k) {
                    const double s = f(j) * f(j) + f(k) * f(k);
                    if (At(edge, x + k, y + j) && s < double(n) * n)
                        best = std::max(best, int(255 * (1 - std::sqrt(s) / n)));
                }
            out[std::size_t(y)][std::size_t(x)] = best;
        }
    return out;
}

// A mask no larger than 2n in either direction yields no rows. The loop adds n to y because
// subtracting it from the unsigned size could wrap around.
Rows Cropped(const Rows& m, int n)
{
    Rows out;
    if (m[0].size() <= std::size_t(2 * n))
        return out;
    for (std::size_t y = std::size_t(n); y + std::size_t(n) < m.size(); ++y)
        out.emplace_back(m[y].begin() + n, m[y].end() - n);
    return out;
}

enum class Kind { Dense, Soft, Sparse };

Rows RandomMask(std::mt19937& rng, int w, int h, Kind kind)
{
    Rows m(std::size_t(h), std::vector<int>(std::size_t(w), 0));
    std::uniform_int_distribution<int> value(0, 300), die(0, 11);
    for (auto& row : m)
        for (int& v : row)
            switch (kind) {
            case Kind::Dense: v = die(rng) < 9 ? 255 : 0; break;
            case Kind::Soft: v = std::min(value(rng), 255); break;
            case Kind::Sparse: v = die(rng) == 0 ? 255 : 0; break;
            }
    m[0][0] = 255;  // never all 0
    return m;
}

// An empty list of rows also counts as all zero, so a mask cropped away entirely is expected to be
// no selection.
bool AllZero(const Rows& m)
{
    return std::all_of(m.begin(), m.end(), [](const std::vector<int>& row) {
        return std::all_of(row.begin(), row.end(), [](int v) { return v == 0; });
    });
}

struct RegionSweep : RegionFixture {
    // A result with nothing left is no selection at all.
    void ExpectSelection(const Rows& expected)
    {
        if (AllZero(expected)) {
            EXPECT_FALSE(region.HasSelection());
        } else {
            ASSERT_TRUE(region.HasSelection());
            EXPECT_EQ(Mask(), expected);
        }
    }
};

TEST_F(RegionSweep, OneSweepPassesMatchThePlainStatement)
{
    Bind(128, 128);
    std::mt19937 rng(2026);
    for (int round = 0; round < 72; ++round) {
        // The radius changes every third round and the kind every round, so 72 rounds give each of
        // the 18 pairs four masks.
        const int n = 1 + round / 3 % 6;
        const Kind kind = Kind(round % 3);
        const int w = 1 + int(rng() % (kind == Kind::Sparse ? 48 : 19)), h = 1 + int(rng() % 17);
        const Rows m = RandomMask(rng, w, h, kind);
        const OwnedMask mask(m);
        SCOPED_TRACE(testing::Message() << "n " << n << ", " << w << " x " << h);

        ASSERT_TRUE(region.SetFromMask(&mask.bitmap, 20, 20, REGION_NEW));
        ASSERT_TRUE(region.Expand(n));
        EXPECT_EQ(Mask(), PlainMorph(Padded(m, n), n, [](int a, int b) { return std::max(a, b); }, 0));

        ASSERT_TRUE(region.SetFromMask(&mask.bitmap, 20, 20, REGION_NEW));
        ASSERT_TRUE(region.Contract(n));
        ExpectSelection(Cropped(PlainMorph(m, n, [](int a, int b) { return std::min(a, b); }, 255), n));

        ASSERT_TRUE(region.SetFromMask(&mask.bitmap, 20, 20, REGION_NEW));
        ASSERT_TRUE(region.Border(n));
        ExpectSelection(PlainBorder(m, n));
    }
}

} // namespace
