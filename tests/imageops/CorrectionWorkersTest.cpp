/*
 * Checks the pixel arithmetic behind the corrections without opening a dialog. Settings become
 * lookup tables for contrast, tones, brightness, levels and colour balance, which are checked
 * entry by entry or applied to one-row bitmaps, while hue and saturation are computed from the
 * pixel's three channels together. The row functions for different vector widths must agree byte
 * for byte. The last test hands such work to CAdjustmentPreview, where Finish has to come before
 * the result is read.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "imageops/CAdjustmentPreview.h"
#include "imageops/ColorBalance.h"
#include "imageops/HueSaturation.h"
#include "imageops/HueSaturationRows.h"
#include "imageops/Levels.h"
#include "imageops/ToneTables.h"
#include "kit/KitBitmapOps.h"

namespace {

using namespace imageops;

struct Bgr {
    int b, g, r;
    bool operator==(const Bgr&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bgr& p)
{
    return out << "(b " << p.b << ", g " << p.g << ", r " << p.r << ")";
}

// A one-row bitmap of the given pixels.
struct Row {
    KitBitmapHandle bitmap;
    explicit Row(const std::vector<Bgr>& pixels)
    {
        // The bitmap belongs to this object and is freed by the destructor. With a single row,
        // pixel i starts at byte 3 * i and row padding plays no part.
        KitAllocateBitmap(&bitmap, int(pixels.size()), 1, 24);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            BYTE* p = bitmap.Row(0) + i * 3;
            p[0] = BYTE(pixels[i].b), p[1] = BYTE(pixels[i].g), p[2] = BYTE(pixels[i].r);
        }
    }
    ~Row() { KitFreeBitmap(&bitmap); }
    Bgr At(int x) const
    {
        const BYTE* p = bitmap.Row(0) + x * 3;
        return {p[0], p[1], p[2]};
    }
};

struct TableCase {
    const char* name;
    ToneTable table;
    int in, out;
};

// Worked by hand from the formulas in ToneTables.h.
TEST(ToneTables, ContrastTonesAndBrightnessMapLevelsAsDefined)
{
    // Contrast scales the distance from 127.5 and then rounds to the nearest level: at -1000 the
    // distance is gone, so 127.5 becomes 128 everywhere. Brightness moves a level part of the way
    // to white or black: +500 takes 100 half the way to 255, 177.5, which gives 178. Tones invert
    // strictly below the threshold, so 127 becomes 255 - 127 = 128 while 128 itself stays.
    const TableCase cases[] = {
        {"contrast 0", ContrastTable(0), 77, 77},
        {"contrast +500 doubles about 127.5", ContrastTable(500), 64, 1},   // 127.5 - 63.5 * 2 = 0.5 -> 1
        {"contrast +500 clamps", ContrastTable(500), 200, 255},             // 272.5
        {"contrast -500 halves", ContrastTable(-500), 0, 64},               // 63.75
        {"contrast -500 halves", ContrastTable(-500), 255, 191},            // 191.25
        {"contrast +1000 below the middle", ContrastTable(1000), 127, 0},
        {"contrast +1000 from the middle", ContrastTable(1000), 128, 255},
        {"contrast -1000 is flat", ContrastTable(-1000), 3, 128},
        {"tones 0 keep everything", SolarizeTable(0), 0, 0},
        {"tones invert below the threshold", SolarizeTable(128), 127, 128},
        {"tones keep the threshold", SolarizeTable(128), 128, 128},
        {"tones keep above it", SolarizeTable(128), 200, 200},
        {"brightness +500", BrightnessTable(500), 100, 178},                // 100 + 77.5
        {"brightness +1000 is white", BrightnessTable(1000), 0, 255},
        {"brightness -500", BrightnessTable(-500), 255, 128},               // 127.5
        {"brightness -1000 is black", BrightnessTable(-1000), 255, 0},
    };
    for (const TableCase& c : cases) {
        EXPECT_EQ(c.table[c.in], c.out) << c.name << " at " << c.in;
    }
}

TEST(ToneTables, EachChannelGoesThroughItsOwnTable)
{
    // Starting from the identity keeps 0 at 0, and the three different results for level 10 show
    // at once if two channels are swapped.
    ChannelTables tables = ChannelTables::Uniform(IdentityTable());
    tables.blue[10] = 1, tables.green[10] = 2, tables.red[10] = 3;
    // Five pixels: the four-at-a-time loop and the rest.
    Row row({{10, 10, 10}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {10, 10, 10}});
    ApplyChannelTables(row.bitmap, &row.bitmap, tables);
    EXPECT_EQ(row.At(0), (Bgr{1, 2, 3}));
    EXPECT_EQ(row.At(1), (Bgr{1, 0, 0}));
    EXPECT_EQ(row.At(2), (Bgr{0, 2, 0}));
    EXPECT_EQ(row.At(3), (Bgr{0, 0, 3}));
    EXPECT_EQ(row.At(4), (Bgr{1, 2, 3}));
}

// The fields of LevelsChannel are given in the order gamma, input black, input white, output
// black, output white. The colour channels keep their defaults, which change nothing.
LevelsSettings Master(LevelsChannel master)
{
    LevelsSettings s;
    s.channels[kLevelsMaster] = master;
    return s;
}

TEST(Levels, TablesRunTheColourChannelThenTheMaster)
{
    const ChannelTables reset = BuildLevelsTables(LevelsSettings());
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(reset.red[v], v) << "reset maps every level to itself";
    }
    const ChannelTables inverted = BuildLevelsTables(Master({1.0, 0, 255, 255, 0}));
    EXPECT_EQ(inverted.green[0], 255);
    EXPECT_EQ(inverted.green[200], 55);
    EXPECT_EQ(BuildLevelsTables(Master({2.0, 0, 255, 0, 255})).blue[64], 128) << "pow(64/255, 0.5) * 255 + 0.5";
    // Red's input range 0..127 doubles, then the master halves: nothing is
    // clamped between the stages, so 200 comes back as 200.
    LevelsSettings both = Master({1.0, 0, 255, 0, 127});
    both.channels[kLevelsRed] = {1.0, 0, 127, 0, 255};
    const ChannelTables stages = BuildLevelsTables(both);
    // Red alone takes 200 to about 401.6. A clamp to 255 at that point would make the master
    // return 127 instead of 200.
    EXPECT_EQ(stages.red[200], 200);   // 200 / 127 * 255 / 255 * 127 = 200
    EXPECT_EQ(stages.green[200], 100); // the master alone: 200 / 255 * 127 + 0.5
}

TEST(Levels, AutoFindsTheTailsOfEachChannel)
{
    LevelsHistograms h{};
    h[kLevelsRed][100] = 50;
    // The starting values differ from the defaults on purpose, so that a channel AutoLevels forgot
    // to reset would be noticed.
    LevelsSettings s = Master({3.0, 5, 250, 10, 200});
    s.channels[kLevelsGreen] = {2.0, 30, 220, 5, 250};
    AutoLevels(&s, h);
    EXPECT_EQ(s.channels[kLevelsMaster].gamma, 1.0) << "the master is reset";
    EXPECT_EQ(s.channels[kLevelsRed].inputBlack, 100);
    EXPECT_EQ(s.channels[kLevelsRed].inputWhite, 100);
    EXPECT_EQ(s.channels[kLevelsGreen].inputBlack, 0) << "no counted pixels";
    EXPECT_EQ(s.channels[kLevelsGreen].inputWhite, 255);
    EXPECT_EQ(s.channels[kLevelsGreen].gamma, 1.0);
    // Red now has input black and input white both at 100, a range of width zero that must not be
    // divided by. The table becomes a step: 100 and below give 0, 101 and above give 255.
    const ChannelTables tables = BuildLevelsTables(s);
    EXPECT_EQ(tables.red[100], 0);
    EXPECT_EQ(tables.red[99], 0);
    EXPECT_EQ(tables.red[101], 255);
}

TEST(Levels, HistogramsCountCoveredPixelsOnly)
{
    Row image({{0, 0, 255}, {10, 20, 30}, {1, 1, 1}});
    KitBitmapHandle mask;
    KitAllocateBitmap(&mask, 3, 1, 8);
    // Coverage 1 counts as a whole pixel just like 255; only 0 leaves a pixel out. The brightness
    // is truncated, so 76.5 is counted at level 76 and 21.9 at 21.
    mask.Row(0)[0] = 255, mask.Row(0)[1] = 1, mask.Row(0)[2] = 0;
    const LevelsHistograms h = CountLevels(image.bitmap, mask, SelectionPlacement());
    EXPECT_EQ(h[kLevelsMaster][76], 1u) << "0.3 * 255";
    EXPECT_EQ(h[kLevelsMaster][21], 1u) << "1.1 + 11.8 + 9";
    EXPECT_EQ(h[kLevelsRed][255] + h[kLevelsRed][30], 2u);
    EXPECT_EQ(h[kLevelsBlue][1], 0u) << "coverage 0 is not counted";
    KitFreeBitmap(&mask);
}

// The cases worked out beside the colour balance's formulas.
TEST(ColorBalance, TablesWeighTheSlidersByToneRange)
{
    const auto red = [](int range, double value) {
        ColorBalanceSettings s;
        // The first index is the slider, 0 for red and 1 for green, and the second is the tone
        // range, where 1 stands for the midtones.
        s.value[0][range] = value;
        return BuildColorBalanceTables(s).red;
    };
    const ChannelTables none = BuildColorBalanceTables(ColorBalanceSettings());
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(none.red[v], v);
    }
    EXPECT_EQ(red(2, 100)[255], 255);
    EXPECT_EQ(red(2, 100)[200], 255) << "200 + trunc(A[200] * 100) = 300, clamped";
    EXPECT_EQ(red(0, -100)[0], 0) << "-101, clamped";
    EXPECT_EQ(red(0, -100)[64], 0) << "-35, clamped";
    EXPECT_EQ(red(1, 100)[127], 193) << "127 + trunc(0.667 * 100)";
    ColorBalanceSettings green;
    green.value[1][1] = -100;
    // The shift is cut towards zero, so -66.7 becomes -66 and 127 gives 61; rounding down would
    // give 60.
    EXPECT_EQ(BuildColorBalanceTables(green).green[127], 61);
    EXPECT_EQ(BuildColorBalanceTables(green).red[127], 127);
}

TEST(ColorBalance, KeepingTheLightnessLeavesGreysAndKeepsLightness)
{
    ColorBalanceSettings s;
    const ChannelTables identity = BuildColorBalanceTables(s);
    Row greys({{0, 0, 0}, {77, 77, 77}, {255, 255, 255}});
    ApplyColorBalance(greys.bitmap, &greys.bitmap, identity, true);
    EXPECT_EQ(greys.At(1), (Bgr{77, 77, 77}));
    EXPECT_EQ(greys.At(2), (Bgr{255, 255, 255}));

    s.value[0][1] = 100;
    Row grey({{100, 100, 100}});
    ApplyColorBalance(grey.bitmap, &grey.bitmap, BuildColorBalanceTables(s), true);
    const Bgr p = grey.At(0);
    EXPECT_GT(p.r, p.b) << "pushed towards red";
    // Lightness is the mean of the largest and smallest channel. One level of tolerance allows for
    // rounding the channels back to bytes.
    EXPECT_NEAR((std::max({p.r, p.g, p.b}) + std::min({p.r, p.g, p.b})) / 2, 100, 1) << "lightness kept";
    EXPECT_EQ(HlsFromRgb(200, 100, 50).l, 125);
}

TEST(HueSaturation, HueTurnsSaturationScalesChromaBrightnessMixes)
{
    // Settings are hue in degrees, then saturation and brightness in thousandths. Saturation
    // scales each channel's distance from the largest one: in {100, 150, 200} the distances 100
    // and 50 double to 200 and 100, which gives {0, 100, 200}. At -1000 they vanish and all three
    // channels equal the largest.
    const struct {
        const char* name;
        HueSaturationSettings settings;
        Bgr in, out;
    } cases[] = {
        {"red turned 120 is green", {120, 0, 0}, {0, 0, 255}, {0, 255, 0}},
        {"red turned -120 is blue", {-120, 0, 0}, {0, 0, 255}, {255, 0, 0}},
        {"red turned 180 is cyan", {180, 0, 0}, {0, 0, 255}, {255, 255, 0}},
        {"orange turned 60", {60, 0, 0}, {0, 128, 255}, {0, 255, 127}},  // hue 0.5 -> 1.5: r = 255 * 0.498
        {"-1000 saturation leaves the value", {0, -1000, 0}, {50, 100, 200}, {200, 200, 200}},
        {"+1000 doubles the chroma up to the value", {0, 1000, 0}, {100, 150, 200}, {0, 100, 200}},
        {"greys have no hue", {90, 500, 0}, {80, 80, 80}, {80, 80, 80}},
        {"brightness +1000 is white", {0, 0, 1000}, {1, 2, 3}, {255, 255, 255}},
        {"brightness -500 halves", {0, 0, -500}, {100, 200, 50}, {50, 100, 25}},
    };
    for (const auto& c : cases) {
        Row row({c.in});
        AdjustHueSaturation(row.bitmap, &row.bitmap, c.settings);
        EXPECT_EQ(row.At(0), c.out) << c.name;
    }
}

TEST(HueSaturation, ZeroAndFullTurnsGiveEveryColourBack)
{
    std::mt19937 random(7);
    std::vector<Bgr> pixels;
    for (int i = 0; i < 4096; ++i)
        pixels.push_back({int(random() & 255), int(random() & 255), int(random() & 255)});
    Row source(pixels);
    Row target(std::vector<Bgr>(pixels.size()));
    for (int hue : {0, 180}) {
        AdjustHueSaturation(source.bitmap, &target.bitmap, {hue, 0, 0});
        // The way back is done in place. Half a turn replaces each channel v by largest + smallest
        // - v, a whole number, so two of them can return the exact bytes; other angles may lose a
        // level to rounding.
        AdjustHueSaturation(target.bitmap, &target.bitmap, {hue == 0 ? 0 : -180, 0, 0});
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_EQ(target.At(int(i)), pixels[i]) << "turned by " << hue << " and back, pixel " << i;
        }
    }
}

// Four lanes, eight lanes and one pixel at a time, in place or not.
TEST(HueSaturation, EveryLaneCountGivesTheSameBytes)
{
    std::mt19937 random(11);
    // 997 pixels leave one over after groups of four and five over after groups of eight, so the
    // leftover pixels are tested at both widths.
    std::vector<BYTE> source(3 * 997);
    for (BYTE& b : source)
        b = BYTE(random());
    const std::vector<std::pair<float, float>> settings = {{1.5f, 1.0f}, {-2.25f, 0.4f}, {0.5f, 1.9f}, {3.0f, 0.0f}};
    for (const auto& [turn, scale] : settings) {
        std::vector<BYTE> single(source.size()), four(source.size()), eight(source.size());
        // One call per pixel can never fill a group of lanes, which makes this result the
        // reference for the wider runs.
        for (std::size_t x = 0; x < source.size() / 3; ++x)
            ShiftRowBaseline(&source[3 * x], &single[3 * x], 1, turn, scale);
        ShiftRowBaseline(source.data(), four.data(), int(source.size() / 3), turn, scale);
        EXPECT_EQ(four, single) << "turn " << turn;
        // Asked at run time, because AVX2 instructions would stop the program on a processor
        // without them; there the eight-lane comparison is skipped.
        if (__builtin_cpu_supports("avx2")) {
            ShiftRowAvx2(source.data(), eight.data(), int(source.size() / 3), turn, scale);
            EXPECT_EQ(eight, single) << "turn " << turn;
            std::vector<BYTE> inPlace = source;
            ShiftRowAvx2(inPlace.data(), inPlace.data(), int(inPlace.size() / 3), turn, scale);
            EXPECT_EQ(inPlace, single) << "in place, turn " << turn;
        }
    }
}

// The worker's result for the last of several quick requests is the one
// Finish leaves, and a selection limits it.
TEST(AdjustmentPreview, TheLastRequestWinsWithinTheSelection)
{
    Row image({{10, 10, 10}, {10, 10, 10}, {10, 10, 10}});
    Row coverage({{255, 255, 255}, {255, 255, 255}, {255, 255, 255}});
    KitBitmapHandle mask, selection;
    KitAllocateBitmap(&mask, 3, 1, 8);
    KitAllocateBitmap(&selection, 2, 1, 8);
    selection.Row(0)[0] = 255, selection.Row(0)[1] = 128;
    // The selection covers canvas columns 1 and 2, so column 0 lies outside it, column 1 has
    // coverage 255 and column 2 has 128.
    const SelectionPlacement placement{&selection, CRect(1, 0, 3, 1), CPoint(0, 0)};
    CAdjustmentPreview preview(image.bitmap, mask, placement, SelectionMix::TruncatedProducts);
    for (int value : {20, 40, 200})
        preview.Request([value](const KitBitmapHandle& source, KitBitmapHandle* target) {
            ToneTable table = IdentityTable();
            table[10] = BYTE(value);
            ApplyChannelTables(source, target, ChannelTables::Uniform(table));
        });
    preview.Finish();
    const BYTE* result = preview.Result()->Row(0);
    EXPECT_EQ(result[0], 10) << "outside the selection";
    EXPECT_EQ(result[3], 200) << "fully selected";
    // Each product is divided and cut on its own: 25600 / 255 gives 100 and 1270 / 255 gives 4,
    // together 104. Dividing the sum 26870 once would give 105.
    EXPECT_EQ(result[6], 200 * 128 / 255 + 127 * 10 / 255) << "100 + 4, products truncated";
    EXPECT_EQ(preview.Unadjusted()->Row(0)[3], 10) << "the unadjusted copy stays";
    KitFreeBitmap(&mask);
    KitFreeBitmap(&selection);
}

} // namespace
