// Strokes of the brush engine driven through the tool's handlers: dab
// spacing, the pixels a hard tip paints, strength in indexed modes, the
// selection's gate, the undo step and its byte-exact undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "model/document/DocumentEdit.h"
#include "ToolTestSupport.h"
#include "model/blend/BlendModes.h"
#include "tools/CBrushTool.h"

using namespace tooltest;

namespace {

// The three helpers take the point by value because the handlers want a pointer. A stroke is one
// Press, any number of Drags and one Release; the release passes no button flag, since the button
// is up by then.
void Press(CTool& tool, FakeToolView& view, POINT p)
{
    tool.OnLButtonDown(&view, MK_LBUTTON, &p);
}

void Drag(CTool& tool, FakeToolView& view, POINT p)
{
    tool.OnMouseMove(&view, MK_LBUTTON, &p);
}

void Release(CTool& tool, FakeToolView& view, POINT p)
{
    tool.OnLButtonUp(&view, 0, &p);
}

// Columns of row y that are no longer white.
std::set<int> PaintedColumns(const CLayer* layer, int y)
{
    // A set drops order and repeats, so overlapping dabs count once and only the coverage is
    // compared.
    std::set<int> out;
    for (int x = 0; x < layer->GetWidth(); ++x)
        if (PixelAt(layer, x, y) != RGB(255, 255, 255))
            out.insert(x);
    return out;
}

// One stroke along row 20. The spacing in pixels is presetSize times fraction, for example 40 *
// 0.25 = 10.
struct SpacingCase {
    const char* name;
    int presetSize;      // gives the spacing with the fraction
    float fraction;
    BOOL spacingOn;
    std::vector<int> moves;     // x of each drag point on row 20, from a press at x 10
    std::vector<int> centres;   // x of every dab expected
};

class DabSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(DabSpacing, DabsLandAtEverySpacingIntervalFromTheLastDab)
{
    const SpacingCase& c = GetParam();
    PaintDocument f(80, 40);
    // A 2 x 2 tip marks a dab at x by columns x - 1 and x.
    auto preset = SquarePreset(2, c.fraction, c.spacingOn);
    // The size is set apart from the 2 x 2 tip: 40 gives wide intervals while the narrow tip keeps
    // neighbouring dabs separate. It has to be set before SetBrush, after which the tool already
    // holds the spacing.
    preset->m_nSize = c.presetSize;
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, TRUE);
    Press(brush, f.view, {10, 20});
    for (int x : c.moves)
        Drag(brush, f.view, {x, 20});
    // Released at the last drag point, which must not add a dab: "ShortMovesAddUp" ends at 21 but
    // expects its last one at 20.
    Release(brush, f.view, {c.moves.back(), 20});
    std::set<int> expected;
    // Centres 10 and 20, for example, give the columns 9, 10, 19 and 20.
    for (int x : c.centres)
        expected.insert({x - 1, x});
    EXPECT_EQ(PaintedColumns(f.layer, 20), expected);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// In "ShortMovesAddUp" the points 13, 16 and 19 lie 3, 6 and 9 from the dab at 10 and lay nothing;
// 21 is 11 away, so one lands at 20, not under the pointer. With spacing off, each move lays a
// single dab where it ends, however far it went. Zero, negative, NaN and infinite fractions all
// have to fall back to one dab a pixel: 10 to 15 gives six.
INSTANTIATE_TEST_SUITE_P(
    Strokes, DabSpacing,
    ::testing::Values(
        // 25 % of 40: a dab every 10; 35 pixels lay 3, the next move counts from the last dab.
        SpacingCase{"QuarterOf40", 40, 0.25f, TRUE, {45, 49, 50}, {10, 20, 30, 40, 50}},
        SpacingCase{"ShortMovesAddUp", 40, 0.25f, TRUE, {13, 16, 19, 21}, {10, 20}},
        SpacingCase{"SpacingOffOneDabAMove", 40, 0.25f, FALSE, {12, 30}, {10, 12, 30}},
        SpacingCase{"ZeroSpacing", 40, 0.0f, TRUE, {15}, {10, 11, 12, 13, 14, 15}},
        SpacingCase{"NegativeSpacing", 40, -0.5f, TRUE, {15}, {10, 11, 12, 13, 14, 15}},
        SpacingCase{"NaNSpacing", 40, kNaN, TRUE, {15}, {10, 11, 12, 13, 14, 15}},
        SpacingCase{"InfiniteSpacing", 40, kInf, TRUE, {15}, {10, 11, 12, 13, 14, 15}}),
    [](const ::testing::TestParamInfo<SpacingCase>& info) { return std::string(info.param.name); });

TEST(DabSpacing, TheReferencePointStaysOnTheLastDab)
{
    PaintDocument f(80, 40);
    auto preset = SquarePreset(2, 0.25f);
    preset->m_nSize = 40;
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, TRUE);
    EXPECT_FLOAT_EQ(brush.m_fSpacing, 10.0f);
    Press(brush, f.view, {10, 20});
    Drag(brush, f.view, {45, 20});
    // Dabs land at 20, 30 and 40. The reference stays at 40 and not at the pointer's 45, so the 5
    // pixels left over count towards the next interval.
    EXPECT_EQ(CTool::s_ptLast.x, 30 + 10);
    Drag(brush, f.view, {47, 20});
    EXPECT_EQ(CTool::s_ptLast.x, 40) << "a move shorter than the spacing keeps the last dab";
    Release(brush, f.view, {47, 20});
}

TEST(DabSpacing, TinySpacingOverALongSegmentStillReachesTheCanvas)
{
    PaintDocument f(8, 8);
    auto preset = SquarePreset(2, 0.005f);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, TRUE);
    // The tip size of 2 times 0.005.
    EXPECT_FLOAT_EQ(brush.m_fSpacing, 0.01f);
    Press(brush, f.view, {-30000, -30000});
    // The diagonal is about 84,850 pixels long, which is some 8.5 million intervals of 0.01, and
    // nearly all of it lies off the 8 x 8 canvas. The few dabs that matter come halfway along and
    // must not be lost.
    Drag(brush, f.view, {30000, 30000});
    Release(brush, f.view, {30000, 30000});
    for (int i = 0; i < 8; ++i) {
        EXPECT_NE(PixelAt(f.layer, i, i), RGB(255, 255, 255)) << i;
    }
}

TEST(HardTip, PaintsExactlyTheTipShapeInThePaintColour)
{
    PaintDocument f(40, 40);
    f.colors.foreground = RGB(10, 200, 30);
    // Tip A paints everything; tip B is a triangle, and the hard flag picks it.
    auto preset = MakePreset({"#....", "##...", "###..", "####.", "#####"}, 0.25f, TRUE);
    KitFillBitmap(&preset->m_bmTipA, 0);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 3, TRUE);
    EXPECT_EQ(brush.m_nBrushIndex, 3);
    Press(brush, f.view, {20, 20});
    Release(brush, f.view, {20, 20});
    // The dab covers centre - half to centre + half, so tip rows and columns 0 to 3.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Half of 5 is 2, so a dab at 20 covers 18 to 21 and (18, 18) is tip pixel (0, 0). The
            // fifth row and column of the tip are never used. Tip row j is painted in columns 0 to
            // j: canvas pixel (18, 21) is i = 0, j = 3 and painted, while (21, 18) is i = 3, j = 0
            // and stays white.
            const int i = x - 18, j = y - 18;
            const bool painted = i >= 0 && i < 4 && j >= 0 && j < 4 && i <= j;
            ASSERT_EQ(PixelAt(f.layer, x, y), painted ? RGB(10, 200, 30) : RGB(255, 255, 255)) << x << "," << y;
        }
    // Right and bottom are exclusive, so 18 to 22 is four pixels.
    EXPECT_EQ(CRect(brush.m_rcStroke), CRect(18, 18, 22, 22));
}

TEST(HardTip, APresetUnder2x2LeavesNoTip)
{
    PaintDocument f(20, 20);
    const std::string before = LayerBytes(f.layer);
    const int steps = f.manager.GetUndoCount();
    // By the rule of the test above, half of 1 is 0 and the dab spans nothing. Such a stroke must
    // leave no trace: no changed pixel, no undo step and no modified flag.
    auto preset = SquarePreset(1, 0.25f);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, TRUE);
    Press(brush, f.view, {10, 10});
    Drag(brush, f.view, {15, 10});
    Release(brush, f.view, {15, 10});
    EXPECT_EQ(LayerBytes(f.layer), before);
    EXPECT_EQ(f.manager.GetUndoCount(), steps);
    EXPECT_FALSE(f.doc.IsModified());
}

// The outcome is read from a white canvas: None leaves it at 255, Full brings it to 0, and Partial
// is anything strictly between.
struct StrengthCase {
    const char* name;
    int colorMode;
    int strength;
    enum { None, Partial, Full } expected;
};

class IndexedStrength : public ::testing::TestWithParam<StrengthCase> {};

TEST_P(IndexedStrength, IsAllOrNothingAtFifty)
{
    const StrengthCase& c = GetParam();
    PaintDocument f(20, 20);
    DocumentEdit(f.doc).SetColorMode(c.colorMode);
    // Entry 0 is black and the other 255 are white, so the palette offers no shade in between. The
    // three colour bytes are equal in each entry, so their order does not matter.
    for (int i = 0; i < 256; ++i)
        DocumentEdit(f.doc).Palette()[i] = RGBQUAD{BYTE(i == 0 ? 0 : 255), BYTE(i == 0 ? 0 : 255), BYTE(i == 0 ? 0 : 255), 0};
    auto preset = SquarePreset(4, 0.25f);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, TRUE);
    // Strength belongs to the tool and not to the preset, so it is set on the brush once the
    // preset has been chosen.
    brush.m_nStrength = c.strength;
    Press(brush, f.view, {10, 10});
    Release(brush, f.view, {10, 10});
    const BYTE v = GetRValue(PixelAt(f.layer, 10, 10));
    switch (c.expected) {
    case StrengthCase::None:
        EXPECT_EQ(v, 255);
        break;
    case StrengthCase::Partial:
        EXPECT_GT(v, 0);
        EXPECT_LT(v, 255);
        break;
    case StrengthCase::Full:
        EXPECT_EQ(v, 0);
        break;
    }
}

// The pairs at 49 and 50 pin the threshold: in colour mode 3, 49 paints nothing and 50 paints
// fully, so 50 itself counts as paint. Modes 0 and 2 have no such step and blend at 49.
INSTANTIATE_TEST_SUITE_P(Modes, IndexedStrength,
                         ::testing::Values(StrengthCase{"Rgb49", 0, 49, StrengthCase::Partial},
                                           StrengthCase{"Grey49", 2, 49, StrengthCase::Partial},
                                           StrengthCase{"Sixteen49", 3, 49, StrengthCase::None},
                                           StrengthCase{"Sixteen50", 3, 50, StrengthCase::Full},
                                           StrengthCase{"TwoColours50", 5, 50, StrengthCase::Full},
                                           StrengthCase{"Indexed256_49", 1, 49, StrengthCase::None}),
                         [](const ::testing::TestParamInfo<StrengthCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SelectionGate, DabsOutsideTheSelectionAreSkippedAndTheRestClipped)
{
    PaintDocument f(60, 40);
    const CRect selection(10, 10, 30, 30);
    f.Select(selection);
    ASSERT_TRUE(f.doc.HasSelection());
    // Spacing is off, so each move below stands for exactly one dab.
    auto preset = SquarePreset(6, 0.25f, FALSE);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, TRUE);
    Press(brush, f.view, {12, 12});
    // The tip reaches 3 pixels either way, so this dab spans columns 25 to 30. The selection ends
    // before 30, and that last column must stay white.
    Drag(brush, f.view, {28, 20});  // partly outside: clipped by the gate
    // Forgets the repaints of the earlier dabs, so that the emptiness checked next speaks for the
    // skipped dab alone.
    f.view.invalidated.clear();
    Drag(brush, f.view, {50, 20});  // wholly outside the bounds: skipped
    EXPECT_TRUE(f.view.invalidated.empty()) << "a skipped dab repaints nothing";
    EXPECT_EQ(CTool::s_ptStart.x, 50) << "the skipped dab restarts the drag there";
    Drag(brush, f.view, {20, 24});
    ASSERT_FALSE(f.view.invalidated.empty());
    EXPECT_EQ(f.view.invalidated.back(), CRect(11, 11, 29, 29)) << "the selection less a pixel each side";
    Release(brush, f.view, {20, 24});
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool painted = PixelAt(f.layer, x, y) != RGB(255, 255, 255);
            if (!selection.PtInRect(POINT{x, y})) {
                ASSERT_FALSE(painted) << x << "," << y;
            }
            // Adds 1 for a painted pixel. Without this count a brush that painted nothing at all
            // would pass the checks on the outside.
            inside += painted;
        }
    EXPECT_GT(inside, 0);
    // A rectangle that equals its own intersection with the selection lies wholly within it.
    EXPECT_EQ(CRect(brush.m_rcStroke) & selection, CRect(brush.m_rcStroke));
}

TEST(StrokeRecord, AClickOutsideTheCanvasOrSelectionRecordsNothing)
{
    for (bool withSelection : {false, true}) {
        PaintDocument f(30, 30);
        if (withSelection)
            f.Select(CRect(0, 0, 10, 10));
        // Each point misses for a different reason: (-40, 12) is off the canvas, while (25, 25) is
        // on the 30 x 30 canvas but outside the selection, which ends at 10.
        const POINT click = withSelection ? POINT{25, 25} : POINT{-40, 12};
        const int steps = f.manager.GetUndoCount();
        auto preset = SquarePreset(4, 0.25f);
        CBrushTool brush;
        brush.SetBrush(preset.get(), 0, TRUE);
        Press(brush, f.view, click);
        Release(brush, f.view, click);
        EXPECT_EQ(f.manager.GetUndoCount(), steps) << withSelection;
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_TRUE(CRect(brush.m_rcStroke).IsRectNull());
    }
}

TEST(StrokeRecord, OneStepThatUndoesByteForByte)
{
    PaintDocument f(48, 32);
    f.colors.foreground = RGB(200, 0, 0);
    const std::string before = LayerBytes(f.layer);
    const int steps = f.manager.GetUndoCount();
    auto preset = SquarePreset(6, 0.5f);
    CBrushTool brush;
    // The hard flag is off here, unlike in the other strokes, so this one paints with tip A.
    brush.SetBrush(preset.get(), 0, FALSE);
    Press(brush, f.view, {5, 5});
    Drag(brush, f.view, {40, 25});
    Release(brush, f.view, {40, 25});
    const std::string after = LayerBytes(f.layer);
    // Makes sure that the stroke changed something, otherwise the undo check below would hold
    // trivially.
    ASSERT_NE(after, before);
    ASSERT_EQ(f.manager.GetUndoCount(), steps + 1);
    // Records count from 0, so the old count is the index of the newly added one.
    EXPECT_EQ(f.manager.GetRecord(steps)->m_nAction, 3);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_FALSE(f.view.capture);
    const CLayerList& layers = f.doc.GetLayers();
    // The tool layer must not remain among the document's layers once the stroke is over.
    EXPECT_EQ(std::find(layers.begin(), layers.end(), &f.doc.GetToolLayer()), layers.end());
    ASSERT_TRUE(f.manager.Undo());
    EXPECT_EQ(LayerBytes(f.layer), before);
    ASSERT_TRUE(f.manager.Redo());
    // Redo has to restore the finished stroke to the byte as well, not merely the look of it.
    EXPECT_EQ(LayerBytes(f.layer), after);
}

TEST(StrokeRecord, ThePressStopsTheOutlineTimerAndTheReleaseRestartsItWithASelection)
{
    PaintDocument f(30, 30);
    f.Select(CRect(0, 0, 20, 20));
    // Put in by hand to stand for a running outline animation, so that its removal by the press
    // can be seen.
    f.view.timers.insert(kOutlineTimerId);
    auto preset = SquarePreset(4, 0.25f);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, TRUE);
    Press(brush, f.view, {5, 5});
    EXPECT_TRUE(f.view.capture);
    EXPECT_EQ(f.view.timers.count(kOutlineTimerId), 0u);
    Release(brush, f.view, {5, 5});
    EXPECT_EQ(f.view.timers.count(kOutlineTimerId), 1u);
}

TEST(StrokeRecord, MovesWithoutCaptureOrButtonLayNothing)
{
    PaintDocument f(30, 30);
    // With spacing off, any move that was accepted would lay a dab, so none can be hidden by a
    // distance that is too short.
    auto preset = SquarePreset(4, 0.25f, FALSE);
    CBrushTool brush;
    brush.SetBrush(preset.get(), 0, TRUE);
    Press(brush, f.view, {5, 5});
    POINT p{20, 20};
    brush.OnMouseMove(&f.view, 0, &p);  // button not held: only the drag point moves
    EXPECT_EQ(CTool::s_ptLast.x, 20);
    // Now the button flag is set but the capture is gone. It is given back before the release so
    // that the stroke can end in the normal way.
    f.view.capture = false;
    Drag(brush, f.view, {25, 25});
    f.view.capture = true;
    Release(brush, f.view, {25, 25});
    // A 4-pixel tip would cover rows 18 to 21 for a dab at (20, 20) and rows 23 to 26 for one at
    // (25, 25). The dab of the press covers rows 3 to 6, so it cannot disturb either check.
    EXPECT_EQ(PaintedColumns(f.layer, 20), std::set<int>{});
    EXPECT_EQ(PaintedColumns(f.layer, 24), std::set<int>{});
}

} // namespace
