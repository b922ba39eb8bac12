/*
 * Checks how layer operations that move, resize, turn or trim change a layer's rectangle and its
 * pixels together. Most tests build a small opaque grey layer with one pixel of a distinct colour
 * and coverage, run an operation, then search for that pixel and compare its canvas position with
 * a value worked out by hand. This catches a layer whose position was updated but whose pixels
 * were not, or the reverse. Failing calls and empty results are covered too, since an emptied
 * layer must still report that it has pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/layers/LayerTestSupport.h"
#include "platform/CRgn.h"

using namespace layertest;

namespace {

// Differs from the grey fill in every channel, and its coverage of 200 differs from the fill's
// 255, so the search cannot mistake a neighbour for it.
constexpr Bgr kMark{1, 2, 3};

// A 5 x 3 opaque grey layer at (x, y) with one marked pixel at (1, 0).
void MarkedLayer(CLayer& layer, int x, int y, int fillKind = FILL_TRANSPARENT)
{
    MakeLayer(layer, x, y, 5, 3, {100, 100, 100}, 255);
    layer.SetFillKind(fillKind);
    SetPixel(layer, 1, 0, kMark, 200);
}

// Canvas position of the marked pixel, or (-999, -999) when it is gone.
CPoint MarkOnCanvas(const CLayer& layer)
{
    // Both colour and coverage must match exactly, so a mark blended or resampled on the way
    // counts as gone. The scan goes row by row and returns the first match.
    for (int r = 0; r < layer.GetHeight(); ++r)
        for (int c = 0; c < layer.GetWidth(); ++c)
            if (ColourAt(layer, c, r) == kMark && CoverageAt(layer, c, r) == 200)
                return {layer.GetX() + c, layer.GetY() + r};
    return {-999, -999};
}

struct FlipCase {
    const char* name;
    int kind;
    // Expected top-left corner of the layer after one flip; the next field is where the marked
    // pixel must then be, both in canvas coordinates.
    CPoint position;
    CPoint mark;
};

class LayerFlip : public testing::TestWithParam<FlipCase> {};

TEST_P(LayerFlip, MovesLayerAndPixelWithinCanvas)
{
    const FlipCase& c = GetParam();
    CLayer layer;
    MarkedLayer(layer, 10, 4);  // mark at canvas (11, 4); canvas 100 x 20
    ASSERT_TRUE(layer.Flip(100, 20, c.kind));
    EXPECT_EQ(CPoint(layer.GetX(), layer.GetY()), c.position);
    EXPECT_EQ(layer.GetWidth(), 5);
    EXPECT_EQ(layer.GetHeight(), 3);
    EXPECT_EQ(MarkOnCanvas(layer), c.mark);
    // Each kind is its own inverse, so a second flip must bring back both the position and the
    // pixel.
    ASSERT_TRUE(layer.Flip(100, 20, c.kind));
    EXPECT_EQ(MarkOnCanvas(layer), CPoint(11, 4));
    EXPECT_EQ(CPoint(layer.GetX(), layer.GetY()), CPoint(10, 4));
}

// A mirrored edge is canvas size minus position minus layer size: y = 20 - 4 - 3 = 13 and x = 100
// - 10 - 5 = 85. Inside the layer, row 0 becomes row 2 and column 1 becomes column 3, which puts
// the mark at y 15 and x 88.
INSTANTIATE_TEST_SUITE_P(Kinds, LayerFlip,
                         testing::Values(FlipCase{"TopToBottom", 0, {10, 13}, {11, 15}},
                                         FlipCase{"LeftToRight", 1, {85, 4}, {88, 4}},
                                         FlipCase{"HalfTurn", 2, {85, 13}, {88, 15}}),
                         [](const testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

TEST(LayerGeometry, FlipRefusesUnknownKind)
{
    CLayer layer;
    MarkedLayer(layer, 0, 0);
    EXPECT_FALSE(layer.Flip(10, 10, 3));
}

TEST(LayerGeometry, RotateQuarterAboutOwnCentreKeepsCentre)
{
    CLayer layer;
    MakeLayer(layer, 30, 50, 40, 20, {0, 0, 0}, 255);
    const CPoint centre(30 + 20, 50 + 10);
    // The angle is in hundredths of a degree here, unlike the radians CropRotated takes. The 40 x
    // 20 layer becomes 20 x 40 about (50, 60), so its corner has to move to (40, 40).
    EXPECT_TRUE(layer.Rotate(9000, centre.x, centre.y, centre.x, centre.y, TRUE, 0));
    EXPECT_EQ(layer.GetWidth(), 20);
    EXPECT_EQ(layer.GetHeight(), 40);
    EXPECT_EQ(layer.GetMask()->Width, 20);
    EXPECT_EQ(CPoint(layer.GetX() + layer.GetWidth() / 2, layer.GetY() + layer.GetHeight() / 2), centre);
}

// The anchor numbers a 3 x 3 grid row by row. Going from 100 x 100 to 120 x 80 changes the size by
// 20 and -20; column anchor % 3 takes none, half or all of the 20, and row anchor / 3 does the
// same with the -20. Anchor 7 is column 1, row 2, giving (10, -20).
struct AnchorCase {
    int anchor;
    int dx, dy;
};

class LayerAnchoredResize : public testing::TestWithParam<AnchorCase> {};

TEST_P(LayerAnchoredResize, TransparentMovesBackgroundRebuilds)
{
    const AnchorCase& c = GetParam();
    CLayer layer;
    MarkedLayer(layer, 7, 8);
    ASSERT_TRUE(layer.ResizeCanvasAnchored(100, 100, 120, 80, RGB(9, 9, 9), c.anchor));
    EXPECT_EQ(CPoint(layer.GetX(), layer.GetY()), CPoint(7 + c.dx, 8 + c.dy));
    EXPECT_EQ(layer.GetWidth(), 5);

    // The background: a 100 x 100 layer of colour kind, rebuilt at 120 x 80.
    CLayer background;
    background.Create(100, 100, FILL_COLOR, RGB(200, 0, 0));
    SetPixel(background, 50, 50, kMark, 200);
    ASSERT_TRUE(background.ResizeCanvasAnchored(100, 100, 120, 80, RGB(0, 0, 77), c.anchor));
    EXPECT_EQ(background.GetWidth(), 120);
    EXPECT_EQ(background.GetHeight(), 80);
    EXPECT_EQ(background.GetImage()->Width, 120);
    EXPECT_EQ(MarkOnCanvas(background), CPoint(50 + c.dx, 50 + c.dy));
    // Old pixels fill columns dx to dx + 99 of the 120. With dx above 0 column 0 is new; with dx 0
    // the new strip is on the right, so column 119 is tested. Row 40 lies within the old rows for
    // each dy used, so only the column decides.
    const int uncovered = c.dx > 0 ? 0 : 119;
    EXPECT_EQ(ColourAt(background, uncovered, 40), (Bgr{77, 0, 0}));
    EXPECT_EQ(CoverageAt(background, uncovered, 40), 255);
    EXPECT_EQ(ColourAt(background, c.dx + 10, 40), (Bgr{0, 0, 200}));
}

INSTANTIATE_TEST_SUITE_P(Anchors, LayerAnchoredResize,
                         testing::Values(AnchorCase{0, 0, 0}, AnchorCase{4, 10, -10}, AnchorCase{7, 10, -20},
                                         AnchorCase{8, 20, -20}, AnchorCase{2, 20, 0}),
                         [](const testing::TestParamInfo<AnchorCase>& info) {
                             return "Anchor" + std::to_string(info.param.anchor);
                         });

TEST(LayerGeometry, AnchoredResizeEdgeCases)
{
    CLayer layer;
    MarkedLayer(layer, 0, 0);
    layer.ResizeCanvasAnchored(101, 100, 100, 100, 0, 4);  // the half of -1 truncates to 0
    EXPECT_EQ(layer.GetX(), 0);
    // A background smaller than the old canvas: the copy clips to its pixels.
    CLayer small;
    MarkedLayer(small, 0, 0, FILL_WHITE);
    ASSERT_TRUE(small.ResizeCanvasAnchored(50, 50, 60, 60, 0, 8));
    EXPECT_EQ(MarkOnCanvas(small), CPoint(11, 10));
    // Only 5 x 3 pixels exist to copy, so this point lies beyond them and must show the white
    // fill, not the colour argument 0.
    EXPECT_EQ(ColourAt(small, 30, 30), (Bgr{255, 255, 255}));
}

TEST(LayerGeometry, ResizeCanvasKeepsCanvasPositions)
{
    CLayer layer;
    MarkedLayer(layer, 10, 10);
    // The arguments are width, height, then the new canvas corner. Columns 8 to 15 and rows 10 to
    // 11 remain, so layer pixel (0, 0) is new while (2, 1) is the old canvas pixel (10, 11).
    ASSERT_TRUE(layer.ResizeCanvas(8, 2, 8, 10));
    EXPECT_EQ(MarkOnCanvas(layer), CPoint(11, 10));
    EXPECT_EQ(CoverageAt(layer, 0, 0), 0);  // new area: transparent
    EXPECT_EQ(CoverageAt(layer, 2, 1), 255);
    ASSERT_TRUE(layer.ResizeCanvas(2, 2, 20, 20));  // nothing of the old pixels remains
    EXPECT_EQ(MarkOnCanvas(layer), CPoint(-999, -999));
}

TEST(LayerGeometry, TrimToContent)
{
    CLayer layer;
    MakeLayer(layer, 10, 20, 6, 4, {0, 0, 0}, 0);
    SetPixel(layer, 2, 1, kMark, 200);
    // Coverage as faint as 9 still counts as content, so the trimmed box must reach this pixel:
    // canvas (12, 21) to (13, 22), with exclusive edges 14 and 23.
    SetPixel(layer, 3, 2, kMark, 9);
    const RECT canvas{0, 0, 100, 100};
    EXPECT_FALSE(layer.TrimToContent(RECT{11, 21, 15, 23}, canvas));  // strictly inside
    EXPECT_FALSE(layer.TrimToContent(RECT{0, 0, 100, 100}, RECT{50, 50, 60, 60}));  // misses the clip
    EXPECT_TRUE(layer.TrimToContent(RECT{0, 0, 100, 100}, canvas));
    EXPECT_EQ(layer.GetRect(), CRect(12, 21, 14, 23));
    EXPECT_EQ(MarkOnCanvas(layer), CPoint(12, 21));

    for (int r = 0; r < layer.GetHeight(); ++r)
        for (int c = 0; c < layer.GetWidth(); ++c)
            SetPixel(layer, c, r, {0, 0, 0}, 0);
    EXPECT_TRUE(layer.TrimToContent(RECT{0, 0, 100, 100}, canvas));
    EXPECT_EQ(layer.GetRect(), CRect(0, 0, 0, 0));
    EXPECT_TRUE(layer.HasPixels());
}

TEST(LayerGeometry, CropToRect)
{
    CLayer layer;
    MarkedLayer(layer, 10, 10);
    const RECT crop{11, 9, 14, 30};
    ASSERT_TRUE(layer.CropToRect(&crop));
    // The overlap on the canvas is (11, 10) to (14, 13); subtracting the crop's corner (11, 9)
    // gives this rectangle.
    EXPECT_EQ(layer.GetRect(), CRect(0, 1, 3, 4));  // relative to the new canvas
    EXPECT_EQ(MarkOnCanvas(layer), CPoint(0, 1));
    const RECT away{50, 50, 60, 60};
    ASSERT_TRUE(layer.CropToRect(&away));
    EXPECT_EQ(layer.GetRect(), CRect(0, 0, 0, 0));
    EXPECT_TRUE(layer.HasPixels());
    EXPECT_TRUE(layer.CropToRect(&crop));  // an empty layer: nothing to do
}

TEST(LayerGeometry, ScaleAndStretch)
{
    CLayer layer;
    MarkedLayer(layer, 3, 3);
    ASSERT_TRUE(layer.Scale(0.5, 2.0, FALSE));
    // The position 1.5 truncates to 1, while the width 2.5 comes out as 3.
    EXPECT_EQ(layer.GetRect(), CRect(1, 6, 1 + 3, 6 + 6));
    EXPECT_TRUE(layer.HasPixels());

    MarkedLayer(layer, 0, 0);
    ASSERT_TRUE(layer.Stretch(15, 13, 10, 10));  // both edges reversed: a half turn
    EXPECT_EQ(layer.GetRect(), CRect(10, 10, 15, 13));
    // Columns and rows both reverse: (1, 0) goes to (4 - 1, 2 - 0) in the 5 x 3 layer.
    EXPECT_EQ(ColourAt(layer, 3, 2), kMark);

    ASSERT_TRUE(layer.Stretch(4, 4, 4, 9));  // zero width: an empty layer, never out of step
    EXPECT_TRUE(layer.HasPixels());
    EXPECT_EQ(layer.GetWidth() * layer.GetHeight(), 0);
    // An empty layer has nothing to stretch from, so enlarging it again is refused.
    EXPECT_FALSE(layer.Stretch(0, 0, 5, 5));
}

// A frame 20 x 10 on the canvas at (20, 15), turned a quarter: upright it
// is 10 x 20. Worked by hand for a 40 x 20 layer at (10, 10).
CropFrame QuarterTurnFrame()
{
    return CropFrame{{{20, 15}, {40, 15}, {40, 25}, {20, 25}}, 10, 20};
}

constexpr double kQuarter = 1.5707963267948966;

// Builds the region from the same corners as the frame; CropRotated receives both, so they must
// describe the same area.
void FrameRegion(CRgn& rgn)
{
    const CropFrame frame = QuarterTurnFrame();
    rgn.CreatePolygonRgn(frame.corners, 4, ALTERNATE);
}

TEST(LayerCropRotated, TurnsCropsAndTrimsToTheCoveredPart)
{
    CRgn region;
    FrameRegion(region);
    // Layer pixel (29, 7), canvas (39, 17), lands at (2, 0) of the crop:
    // turning back by a quarter sends layer (u, v) to (v, 39 - u).
    for (const int clearColumns : {0, 25}) {
        // The first pass leaves the layer opaque and keeps the full 10 x 20 crop; the second
        // clears columns 0 to 24 to force a trim.
        SCOPED_TRACE(clearColumns);
        CLayer layer;
        MakeLayer(layer, 10, 10, 40, 20, {100, 100, 100}, 255);
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < clearColumns; ++c)
                SetPixel(layer, c, r, {0, 0, 0}, 0);
        SetPixel(layer, 29, 7, kMark, 200);
        ASSERT_TRUE(layer.CropRotated(&region, kQuarter, QuarterTurnFrame()));
        ASSERT_TRUE(layer.HasPixels());
        // Columns u < 25 are rows j > 4 of the crop, trimmed away.
        EXPECT_EQ(CRect(layer.GetRect()), CRect(0, 0, 10, clearColumns ? 5 : 20));
        EXPECT_EQ(MarkOnCanvas(layer), CPoint(2, 0));
        // With 25 columns cleared, this is the last pixel kept: it comes from layer pixel (25,
        // 14), the first opaque column and the frame's last row.
        EXPECT_EQ(ColourAt(layer, 9, 4), (Bgr{100, 100, 100}));
        EXPECT_EQ(CoverageAt(layer, 9, 4), 255);
    }
}

TEST(LayerCropRotated, EmptyLayersMissedLayersAndBadRegions)
{
    CRgn region;
    FrameRegion(region);
    CLayer empty;
    ASSERT_TRUE(empty.Create(0, 0, FILL_TRANSPARENT, 0));
    EXPECT_TRUE(empty.CropRotated(&region, kQuarter, QuarterTurnFrame()));

    CLayer away;
    MarkedLayer(away, 200, 200);
    EXPECT_TRUE(away.CropRotated(&region, kQuarter, QuarterTurnFrame()));
    EXPECT_EQ(CRect(away.GetRect()), CRect(0, 0, 0, 0));
    EXPECT_TRUE(away.HasPixels());

    CLayer kept;
    MarkedLayer(kept, 20, 15);
    CRgn never;
    // The region was never created, so the call must fail and leave the layer's rectangle and
    // pixels as they were.
    EXPECT_FALSE(kept.CropRotated(&never, kQuarter, QuarterTurnFrame()));
    EXPECT_EQ(CRect(kept.GetRect()), CRect(20, 15, 25, 18));
    EXPECT_EQ(MarkOnCanvas(kept), CPoint(21, 15));
}

} // namespace
