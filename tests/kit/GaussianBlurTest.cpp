/*
 * Compares the blur with a slow scalar version written straight from the definition, and pins its
 * helpers with small worked examples. The reference builds its kernel from the radius, blurs
 * columns first and rows second, and truncates to bytes after each pass, so the order and rounding
 * must match for the byte comparison to hold. Other tests cover the kernel alone, edges and short
 * lines, cases that must change nothing, and the run records and row and column copies.
 */
#include "kit/GaussianBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Plain statement of the blur: out(p) = sum over d = -h .. h - 1 of
// K[d] * v(clamp(p + d)) / T, with the kernel built straight from the radius.
struct ReferenceKernel {
    int half = 0;
    std::vector<long long> taps;  // K[d] at d + half
    long long total = 0;

    // Picks sigma so that the curve falls to c at a distance of one radius, which makes half the
    // ceiling of the radius. Radius 2 gives n = 4, made odd as 5, so half = 2; tap 1 is 255 *
    // c^(1/4) = 63.8, cut to 63. The radius must not be 0: half and total would both be 0, and the
    // line blur divides by total.
    explicit ReferenceKernel(double radius)
    {
        const double c = 0.00392156862745098;
        const double sigma = std::sqrt(-radius * radius / (2 * std::log(c)));
        const double s2 = 2 * sigma * sigma;
        int n = 2 * int(std::ceil(std::sqrt(-s2 * std::log(c))));
        if (n % 2 == 0)
            ++n;
        half = n / 2;
        for (int d = -half; d <= half; ++d)
            taps.push_back(d == 0 ? 255 : (long long)(std::exp(-double(d) * d / s2) * 255.0));
        // Stops before +half, like the sum in ReferenceBlurLine. If the two ranges differed, a
        // line of one colour would change its value.
        for (int d = -half; d < half; ++d)
            total += taps[size_t(d + half)];
    }
};

void ReferenceBlurLine(std::vector<BYTE>& v, int n, int b, const ReferenceKernel& k)
{
    // Later pixels still need the unblurred values of earlier ones, so the sums read from a copy
    // while v is overwritten.
    const std::vector<BYTE> in = v;
    for (int p = 0; p < n; ++p)
        for (int c = 0; c < b; ++c) {
            long long sum = 0;
            for (int d = -k.half; d < k.half; ++d)
                sum += k.taps[size_t(d + k.half)] * in[size_t(std::clamp(p + d, 0, n - 1) * b + c)];
            // A weighted mean of bytes never exceeds 255, so the cast loses nothing; the division
            // truncates.
            v[size_t(p * b + c)] = BYTE(sum / k.total);
        }
}

void ReferenceBlur(KitBitmapHandle* bmp, double rx, double ry)
{
    const int b = bmp->BitsPerPixel / 8;
    // Columns go before rows. Each pass rounds down to bytes, so swapping them could change single
    // values.
    if (ry != 0) {
        const ReferenceKernel k(ry);
        std::vector<BYTE> line(size_t(bmp->Height * b));
        for (int x = 0; x < bmp->Width; ++x) {
            for (int y = 0; y < bmp->Height; ++y)
                std::memcpy(&line[size_t(y * b)], bmp->Row(y) + x * b, size_t(b));
            ReferenceBlurLine(line, bmp->Height, b, k);
            for (int y = 0; y < bmp->Height; ++y)
                std::memcpy(bmp->Row(y) + x * b, &line[size_t(y * b)], size_t(b));
        }
    }
    if (rx != 0) {
        const ReferenceKernel k(rx);
        for (int y = 0; y < bmp->Height; ++y) {
            // Takes only Width * b bytes, which leaves the padding at the end of the row as it
            // was.
            std::vector<BYTE> line(bmp->Row(y), bmp->Row(y) + bmp->Width * b);
            ReferenceBlurLine(line, bmp->Width, b, k);
            std::memcpy(bmp->Row(y), line.data(), line.size());
        }
    }
}

// Owns one kit bitmap and frees it at the end of its scope. Copy construction allocates a second
// bitmap of the same size and copies the bytes, so a test can keep a snapshot while the blur works
// in place.
class Bitmap {
public:
    Bitmap(int w, int h, int bits) { KitAllocateBitmap(&m_b, w, h, bits); }
    ~Bitmap() { KitFreeBitmap(&m_b); }
    Bitmap(const Bitmap& o) : Bitmap(o.m_b.Width, o.m_b.Height, o.m_b.BitsPerPixel)
    {
        std::memcpy(m_b.Bits(), o.m_b.Bits(), Bytes());
    }
    KitBitmapHandle* operator->() { return &m_b; }
    KitBitmapHandle* get() { return &m_b; }
    size_t Bytes() const { return size_t(m_b.BytesPerLine) * size_t(m_b.Height); }
    bool SameBytes(const Bitmap& o) const { return std::memcmp(m_b.Bits(), o.m_b.Bits(), Bytes()) == 0; }
    // Padding is filled with random bytes too, and SameBytes compares it, so a blur that writes
    // past the pixels of a row is noticed.
    void Randomise(std::mt19937& rng, bool flatPatches)
    {
        for (size_t i = 0; i < Bytes(); ++i)
            m_b.Bits()[i] = BYTE(rng());
        // Runs of equal pixels exercise the run records.
        if (flatPatches)
            for (int y = 0; y < m_b.Height; ++y)
                std::memset(m_b.Row(y), y % 3 ? 40 : 255, size_t(m_b.BytesPerLine / 2));
    }
    // Widens the bytes to int so that a failed comparison prints numbers; at 24 bits a pixel gives
    // three entries.
    std::vector<int> RowValues(int y) const { return {m_b.Row(y), m_b.Row(y) + m_b.Width * m_b.BitsPerPixel / 8}; }

private:
    KitBitmapHandle m_b{};
};

TEST(GaussianBlurKernel, HalfWidthIsTheCeilingOfTheRadius)
{
    const struct {
        double radius;
        int half;
    } cases[] = {{0.001, 1}, {0.5, 1}, {1, 1}, {1.5, 2}, {2, 2}, {2.2, 3}, {3, 3}, {7.9, 8}, {8, 8}, {32, 32}, {100, 100}};
    for (const auto& c : cases) {
        // Starts at a value no kernel can have, so a half that was never written fails the check.
        int half = -1;
        int* centre = GaussianBlurKernel(GaussianSigmaForRadius(c.radius), &half);
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(half, c.half) << "radius " << c.radius;
        EXPECT_EQ(centre[0], 255);
        for (int d = 1; d <= half; ++d) {
            EXPECT_EQ(centre[d], centre[-d]);
        }
        // The pointer is to the centre tap, with taps on both sides of it, so the half width goes
        // along when the kernel is freed.
        FreeGaussianBlurKernel(centre, half);
    }
}

TEST(GaussianBlurKernel, SmallRadiiGiveTheirTaps)
{
    int half = 0;
    int* k1 = GaussianBlurKernel(GaussianSigmaForRadius(1), &half);
    EXPECT_EQ(std::vector<int>(k1 - 1, k1 + 2), (std::vector<int>{1, 255, 1}));
    FreeGaussianBlurKernel(k1, half);
    int* k2 = GaussianBlurKernel(GaussianSigmaForRadius(2), &half);
    EXPECT_EQ(std::vector<int>(k2 - 2, k2 + 3), (std::vector<int>{1, 63, 255, 63, 1}));
    FreeGaussianBlurKernel(k2, half);
}

TEST(GaussianBlurKernel, RefusesRadiiItCannotHold)
{
    // Starts away from 0 to show that a refusal resets it.
    int half = 7;
    EXPECT_EQ(GaussianBlurKernel(1e12, &half), nullptr);
    EXPECT_EQ(GaussianBlurKernel(std::nan(""), &half), nullptr);
    EXPECT_EQ(half, 0);
}

// Radius 2: taps -2..1 are 1, 63, 255, 63 (T = 382); tap +2 does not take part,
// so the two edges of a line come out differently.
TEST(GaussianBlur, ClampsEdgesAndLeavesOutTheLastTap)
{
    // The expected zeros rely on a new bitmap starting out black. In the left line, pixel 0 sees
    // the bright pixel through taps -2, -1 and 0 because of clamping: 1 + 63 + 255 = 319. In the
    // right line, pixel 4 sees it through taps 0 and 1 only: 255 + 63 = 318.
    Bitmap left(5, 1, 8), right(5, 1, 8);
    left->Row(0)[0] = 200;
    right->Row(0)[4] = 200;
    GaussianBlurBitmap(left.get(), 2, 0);
    GaussianBlurBitmap(right.get(), 2, 0);
    EXPECT_EQ(left.RowValues(0), (std::vector<int>{167, 33, 0, 0, 0}));   // 200*319/382, 200*64/382
    EXPECT_EQ(right.RowValues(0), (std::vector<int>{0, 0, 0, 32, 166}));  // 200*63/382, 200*318/382
}

TEST(GaussianBlur, BrightPixelSpreadsOverTheWindowOnly)
{
    for (const double radius : {1.0, 3.0, 6.0}) {
        Bitmap line(40, 1, 8);
        // Pixel p sees q when p - h <= q <= p + h - 1, so light may reach q - h + 1 to q + h; for
        // radius 3 that is 18 to 23.
        const int q = 20, h = int(std::ceil(radius));
        line->Row(0)[q] = 255;
        GaussianBlurBitmap(line.get(), radius, 0);
        // The window of pixel p reaches from p - h to p + h - 1.
        for (int p = 0; p < 40; ++p)
            if (p < q - h + 1 || p > q + h) {
                EXPECT_EQ(line->Row(0)[p], 0) << "radius " << radius << " pixel " << p;
            }
        // Only this end must be lit. At q + h the weight is the outermost tap, and for radius 1
        // that gives 255 * 1 / 256, which truncates to 0.
        EXPECT_NE(line->Row(0)[q - h + 1], 0) << "radius " << radius;
        EXPECT_NE(line->Row(0)[q], 0);
    }
}

TEST(GaussianBlur, LineShorterThanTheKernelTakesTheEndPixels)
{
    Bitmap column(1, 3, 8);
    column->Row(0)[0] = 10;
    column->Row(1)[0] = 20;
    column->Row(2)[0] = 250;
    Bitmap expected(column);
    // Radius 9 reaches 9 pixels back in a column of 3, so most taps land on clamped end pixels.
    ReferenceBlur(expected.get(), 0, 9);
    GaussianBlurBitmap(column.get(), 0, 9);
    EXPECT_TRUE(column.SameBytes(expected));
    // Guards against both blurs agreeing because neither did anything.
    EXPECT_NE(column->Row(0)[0], 10);
}

TEST(GaussianBlur, LeavesBitmapAloneWhenNothingToDo)
{
    std::mt19937 rng(3);
    for (const int bits : {1, 8, 24, 32}) {
        Bitmap bmp(13, 9, bits);
        bmp.Randomise(rng, false);
        const Bitmap before(bmp);
        // Depths 1 and 32 must stay untouched even with real radii.
        const bool blurrable = bits == 8 || bits == 24;
        GaussianBlurBitmap(bmp.get(), 0, 0);
        EXPECT_TRUE(bmp.SameBytes(before)) << bits;
        if (!blurrable) {
            GaussianBlurBitmap(bmp.get(), 3, 3);
            EXPECT_TRUE(bmp.SameBytes(before)) << bits;
        }
    }
    // Passes if the call returns without touching the null pointer.
    GaussianBlurBitmap(nullptr, 2, 2);
}

TEST(GaussianBlur, OneColourComesBackUnchanged)
{
    for (const int bits : {8, 24}) {
        Bitmap bmp(50, 37, bits);
        for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 50 * bits / 8; ++x)
                bmp->Row(y)[x] = BYTE(bits == 8 ? 201 : 90 + x % 3 * 40);
        const Bitmap before(bmp);
        // For one colour the sum is value * total, so the division is exact in both passes and no
        // rounding loss can creep in.
        GaussianBlurBitmap(bmp.get(), 7.5, 4);
        EXPECT_TRUE(bmp.SameBytes(before)) << bits;
    }
}

TEST(GaussianBlur, ZeroRadiusSkipsItsPass)
{
    // Rows of one value each: a horizontal pass cannot change them, a vertical one does.
    Bitmap bmp(30, 20, 24);
    for (int y = 0; y < 20; ++y)
        std::memset(bmp->Row(y), y * 12, size_t(30 * 3));
    const Bitmap before(bmp);
    GaussianBlurBitmap(bmp.get(), 5, 0);
    EXPECT_TRUE(bmp.SameBytes(before));
    GaussianBlurBitmap(bmp.get(), 0, 5);
    EXPECT_FALSE(bmp.SameBytes(before));
}

// The vector and run-record paths against the plain definition, byte for byte,
// padding bytes included.
TEST(GaussianBlur, MatchesTheDefinitionOnRandomBitmaps)
{
    // The fixed seed repeats the same bitmaps and radii on each run, so a reported failure can be
    // reproduced.
    std::mt19937 rng(12345);
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {1, 23}, {23, 1}, {3, 5}, {6, 6}, {16, 16}, {17, 3}, {33, 19}, {90, 7}, {7, 90}, {130, 41}};
    // 400 is wider than the largest side, 130, so there the window of each pixel runs past both
    // ends of the line.
    const double radii[] = {0, 0.4, 1, 1.5, 2, 2.7, 5, 8, 13.3, 32, 400};
    for (const auto& s : sizes)
        for (const int bits : {8, 24})
            for (const double rx : radii) {
                const double ry = radii[rng() % std::size(radii)];
                Bitmap bmp(s.w, s.h, bits);
                bmp.Randomise(rng, rng() % 2 == 0);
                Bitmap expected(bmp);
                ReferenceBlur(expected.get(), rx, ry);
                GaussianBlurBitmap(bmp.get(), rx, ry);
                ASSERT_TRUE(bmp.SameBytes(expected))
                    << s.w << "x" << s.h << " bits " << bits << " rx " << rx << " ry " << ry;
            }
}

TEST(GaussianBlurLines, RunRecordsCountDownEachRun)
{
    const BYTE grey[] = {5, 5, 5, 7, 9, 9};
    // A record is the number of equal pixels from here to the end of the run, then the pixel's
    // bytes: 6 pixels * 2 ints = 12. The run 5, 5, 5 counts 3, 2, 1.
    std::vector<int> runs(12);
    RunLengthsOfRow(grey, runs.data(), 6, 1);
    EXPECT_EQ(runs, (std::vector<int>{3, 5, 2, 5, 1, 5, 1, 7, 2, 9, 1, 9}));

    // The third pixel differs in its last byte alone, which is enough to end the run.
    const BYTE colour[] = {1, 2, 3, 1, 2, 3, 1, 2, 4};
    std::vector<int> records(12);
    RunLengthsOfRow(colour, records.data(), 3, 3);
    EXPECT_EQ(records, (std::vector<int>{2, 1, 2, 3, 1, 1, 2, 3, 1, 1, 2, 4}));
}

TEST(GaussianBlurLines, CopyColumnsAndRowsWithinTheBitmap)
{
    Bitmap bmp(4, 3, 24);
    // The byte value tells its place: row times 16 plus offset. Column 1 starts at offset 3, so
    // its first bytes are 3, 19 and 35.
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 12; ++i)
            bmp->Row(y)[i] = BYTE(y * 16 + i);
    BYTE column[9] = {};
    GetBitmapColumn(bmp.get(), 1, 0, 3, column);
    EXPECT_EQ(std::vector<int>(column, column + 9), (std::vector<int>{3, 4, 5, 19, 20, 21, 35, 36, 37}));
    BYTE row[6] = {};
    GetBitmapRow(bmp.get(), 2, 1, 2, row);
    EXPECT_EQ(std::vector<int>(row, row + 6), (std::vector<int>{22, 23, 24, 25, 26, 27}));

    const BYTE ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    PutBitmapColumn(bmp.get(), 3, 1, 2, ones);
    EXPECT_EQ(bmp->Row(1)[9], 1);
    EXPECT_EQ(bmp->Row(2)[11], 1);
    EXPECT_EQ(bmp->Row(0)[9], 9);
    PutBitmapRow(bmp.get(), 0, 0, 1, ones);
    EXPECT_EQ(bmp.RowValues(0)[2], 1);
    EXPECT_EQ(bmp.RowValues(0)[3], 3);

    // Ranges that leave the bitmap, and other depths, copy nothing.
    const Bitmap before(bmp);
    PutBitmapColumn(bmp.get(), 0, 2, 2, ones);
    // Pixel 3 lies inside the row but pixel 4 does not; the whole call is refused, not clipped.
    PutBitmapRow(bmp.get(), 3, 0, 2, ones);
    PutBitmapRow(bmp.get(), -1, 0, 1, ones);
    PutBitmapColumn(bmp.get(), 4, 0, 1, ones);
    EXPECT_TRUE(bmp.SameBytes(before));
    Bitmap wide(2, 2, 32);
    PutBitmapRow(wide.get(), 0, 0, 2, ones);
    EXPECT_EQ(wide->Row(0)[0], 0);
}

} // namespace
