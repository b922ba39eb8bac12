// Canvas size, image size, flips, turns and crops of a whole document: where
// marked pixels of two layers and of the mask channel land, the sizes that
// must stay in step, the selection and its gate mask, and undo of each step.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/document/DocumentEdit.h"
#include "model/undo/UndoRoundTrip.h"
#include "model/edits/DocumentGeometry.h"
#include "kit/KitLimits.h"
#include "platform/CRgn.h"
#include "platform/MessageBoxHook.h"

using undotest::UndoDocument;

namespace {

// The channels of each mark differ, so swapping red and blue while copying would lose the mark.
constexpr COLORREF kMarkL = RGB(1, 2, 3);
constexpr COLORREF kMarkM = RGB(4, 5, 6);
// Neither 0 nor 255, so it cannot be confused with an empty or a fully set channel pixel.
constexpr BYTE kChannelMark = 200;
// Lies outside every canvas, so it can stand for "not found" as well as "not checked".
const CPoint kGone(-1, -1);

// The undo test document (32 x 24; L at (2, 2)-(20, 16) and M at
// (8, 6)-(30, 22), both of fill kind 1) with one marked pixel on L at
// (3, 4), on M at (25, 20) and in the mask channel at (5, 7), each painted
// as a recorded step. The tool bar's background colour is green.
struct GeometryDocument : UndoDocument {
    explicit GeometryDocument(bool synchronous = true) : UndoDocument(synchronous)
    {
        colours.background = RGB(0, 128, 0);
        doc.SetPanels({&colours, nullptr, nullptr});
        Stroke(layerL, CRect(3, 4, 4, 5), kMarkL);
        Stroke(layerM, CRect(25, 20, 26, 21), kMarkM);
        // Channel mode is on only while this stroke is painted and recorded, so that the step
        // belongs to the mask channel and not to a layer.
        DocumentEdit(doc).MaskChannel().SetChannelMode(TRUE);
        undotest::Paint(&DocumentEdit(doc).MaskChannel(), CRect(5, 7, 6, 8), 0, kChannelMark);
        DocumentEdit(doc).ToolLayer().SetStrokeRect(CRect(5, 7, 6, 8));
        EXPECT_TRUE(manager.RecordAction(3));
        DocumentEdit(doc).MaskChannel().SetChannelMode(FALSE);
        // M becomes the current layer, so the single-layer operations act on it and must leave L
        // alone.
        doc.SelectLayer(layerM);
        // The worker may still be storing snapshots of the marks; the tests start only when it has
        // finished.
        manager.WaitForSave();
    }

    doctest::FakeColors colours;
};

// Canvas position of the first opaque pixel of that colour on a user layer.
CPoint FindMark(CPhotoDoc& doc, COLORREF colour)
{
    // Walks from the bottom layer up. Only fully covered pixels count, so a mark blurred by
    // interpolation is not found.
    for (auto pos = doc.GetHeadPosition(); const CLayer* layer = doc.GetNextUserLayer(pos);) {
        if (!layer->HasPixels())
            continue;
        for (int y = 0; y < layer->GetHeight(); ++y)
            for (int x = 0; x < layer->GetWidth(); ++x) {
                const BYTE* p = layer->GetImage()->Row(y) + 3 * x;
                if (RGB(p[2], p[1], p[0]) == colour && layer->GetMask()->Row(y)[x] == 255)
                    return {layer->GetX() + x, layer->GetY() + y};
            }
    }
    return kGone;
}

CPoint FindChannelMark(const CMaskLayer& channel)
{
    if (!channel.HasChannel())
        return kGone;
    for (int y = 0; y < channel.GetHeight(); ++y)
        for (int x = 0; x < channel.GetWidth(); ++x)
            if (channel.GetMask()->Row(y)[x] == kChannelMark)
                return {x, y};
    return kGone;
}

// A missing bitmap gives (-1, -1), which matches no canvas size, so the comparison fails instead
// of reading through null.
CSize SizeOf(const KitBitmapHandle* bitmap)
{
    return bitmap ? CSize(bitmap->Width, bitmap->Height) : CSize(-1, -1);
}

// Everything painting and display read canvas-wide has the canvas size.
void ExpectInStep(GeometryDocument& f, CSize canvas)
{
    CPhotoDoc& doc = f.doc;
    EXPECT_EQ(CSize(doc.GetWidth(), doc.GetHeight()), canvas);
    EXPECT_TRUE(doc.GetMaskChannel().HasChannel());
    EXPECT_EQ(SizeOf(doc.GetMaskChannel().GetMask()), canvas) << "mask channel";
    EXPECT_EQ(SizeOf(doc.GetToolLayer().GetMask()), canvas) << "stroke buffer";
    EXPECT_EQ(SizeOf(doc.GetDisplayCache().GetDisplayBitmap()), canvas) << "display";
    EXPECT_EQ(SizeOf(doc.GetRegion().GetGateMask()), canvas) << "gate mask";
    // Compares the pointers, not just the sizes: a host still holding the mask of the old canvas
    // would read the wrong buffer.
    EXPECT_EQ(f.regionHost.gate, doc.GetRegion().GetGateMask()) << "the stroke buffer was not given the new gate";
}

// A 45-degree frame of side 10 about (16, 12), its handles clockwise.
docgeometry::CropHandles TurnedFrame()
{
    // Even entries are corners and odd ones the middles of the sides, as in UprightFrame. The
    // rounded corners lie about 9.9 apart, from (16, 5) to (23, 12), so the side length of 10 is
    // given separately in first and second.
    docgeometry::CropHandles h;
    const POINT points[8] = {{16, 5}, {20, 9}, {23, 12}, {20, 16}, {16, 19}, {12, 16}, {9, 12}, {12, 9}};
    std::copy(std::begin(points), std::end(points), h.points);
    h.first = h.second = 10;
    return h;
}

docgeometry::CropHandles UprightFrame(const POINT (&corners)[4])
{
    docgeometry::CropHandles h;
    for (int i = 0; i < 4; ++i) {
        // The index wraps, so the last side runs from corner 3 back to corner 0.
        const POINT a = corners[i], b = corners[(i + 1) % 4];
        h.points[2 * i] = a;
        h.points[2 * i + 1] = POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
    return h;
}

// The apply function performs the operation on a fresh document; the other fields describe the
// document afterwards, with mark positions in canvas coordinates.
struct GeometryCase {
    const char* name;
    std::function<BOOL(GeometryDocument&)> apply;
    CSize canvas;
    CPoint markL, markM, channelMark;  // kGone: not checked
    bool keepsSelection;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

using namespace docgeometry;

// On the 32 x 24 canvas a left-to-right flip maps x to 31 - x, so L's mark moves from 3 to 28. A
// quarter turn maps (x, y) to (23 - y, x), taking (3, 4) to (19, 3). Centred growth to 40 x 30
// shifts by (4, 3), and a crop subtracts its corner. Turning by 30 degrees needs 39.7 x 36.8,
// rounded up to 40 x 37; there and in the turned crop the marks are not checked.
const GeometryCase kCases[] = {
    {"FlipCanvasTopToBottom", [](auto& f) { return FlipCanvas(f.doc, 1.0, 0, &f.manager); }, {32, 24},
     {3, 19}, {25, 3}, {5, 16}, false},
    {"FlipCanvasLeftToRight", [](auto& f) { return FlipCanvas(f.doc, 1.0, 1, &f.manager); }, {32, 24},
     {28, 4}, {6, 20}, {26, 7}, false},
    {"RotateCanvasQuarter", [](auto& f) { return RotateCanvas(f.doc, 1.0, 9000, &f.manager); }, {24, 32},
     {19, 3}, {3, 25}, {16, 5}, false},
    {"RotateCanvasBack", [](auto& f) { return RotateCanvas(f.doc, 1.0, -9000, &f.manager); }, {24, 32},
     {4, 28}, {20, 6}, {7, 26}, false},
    {"RotateCanvasHalf", [](auto& f) { return RotateCanvas(f.doc, 1.0, 18000, &f.manager); }, {32, 24},
     {28, 19}, {6, 3}, {26, 16}, false},
    {"RotateCanvasAnyAngle", [](auto& f) { return RotateCanvas(f.doc, 1.0, 3000, &f.manager); }, {40, 37},
     kGone, kGone, kGone, false},
    {"CanvasSizeCentre", [](auto& f) { return ResizeCanvas(f.doc, 40, 30, 4, &f.manager); }, {40, 30},
     {7, 7}, {29, 23}, {9, 10}, true},
    {"CanvasSizeBottomRight", [](auto& f) { return ResizeCanvas(f.doc, 36, 28, 8, &f.manager); }, {36, 28},
     {7, 8}, {29, 24}, {9, 11}, true},
    {"CanvasSizeSmaller", [](auto& f) { return ResizeCanvas(f.doc, 28, 22, 0, &f.manager); }, {28, 22},
     {3, 4}, {25, 20}, {5, 7}, true},
    {"ImageSizeDouble", [](auto& f) { return ResizeImage(f.doc, SIZE{64, 48}, 144, 0, &f.manager); }, {64, 48},
     {6, 8}, {50, 40}, {10, 14}, true},
    {"CropInside", [](auto& f) { return CropToRect(f.doc, CRect(2, 3, 28, 22), 0, &f.manager); }, {26, 19},
     {1, 1}, {23, 17}, {3, 4}, false},
    {"CropPartlyOutside", [](auto& f) { return CropToRect(f.doc, CRect(-4, -2, 30, 24), 0, &f.manager); },
     {34, 26}, {7, 6}, {29, 22}, {9, 9}, false},
    {"CropFrameUpright",
     [](auto& f) { return Crop(f.doc, 0.0, UprightFrame({{2, 3}, {22, 3}, {22, 13}, {2, 13}}), 0, &f.manager); },
     {20, 10}, {1, 1}, kGone, {3, 4}, false},
    {"CropFrameQuarterTurn",
     [](auto& f) { return Crop(f.doc, 1.5708, UprightFrame({{22, 3}, {22, 13}, {2, 13}, {2, 3}}), 0, &f.manager); },
     {20, 10}, {1, 1}, kGone, {3, 4}, false},
    {"CropFrameTurned", [](auto& f) { return Crop(f.doc, 0.7853981634, TurnedFrame(), 0, &f.manager); }, {10, 10},
     kGone, kGone, kGone, false},
    {"FlipLayerLeftToRight", [](auto& f) { return FlipLayer(f.doc, 1.0, 1, &f.manager); }, {32, 24},
     {3, 4}, {6, 20}, {5, 7}, true},
    {"FlipLayerTopToBottom", [](auto& f) { return FlipLayer(f.doc, 1.0, 0, &f.manager); }, {32, 24},
     {3, 4}, {25, 3}, {5, 7}, true},
    {"RotateLayerHalf", [](auto& f) { return RotateLayer(f.doc, 1.0, 18000, &f.manager); }, {32, 24},
     {3, 4}, {6, 3}, {5, 7}, true},
};

class DocumentGeometry : public testing::TestWithParam<GeometryCase> {};

// The layer operations move only M's mark; those on L and in the channel stay put. M is mirrored
// about the canvas and not about its own rectangle: x = 25 becomes 31 - 25 = 6, where its own span
// of 8 to 29 would give 12.
TEST_P(DocumentGeometry, CarriesPixelsChannelAndCanvasAndUndoes)
{
    const GeometryCase& c = GetParam();
    GeometryDocument f;
    // The first function performs the step and the second checks its outcome. ASSERT_TRUE leaves
    // only the lambda it stands in, not the test.
    undotest::ExpectRoundTrip(f, [&] { ASSERT_TRUE(c.apply(f)); }, [&] {
        ExpectInStep(f, c.canvas);
        if (c.markL != kGone) {
            EXPECT_EQ(FindMark(f.doc, kMarkL), c.markL) << "layer L";
        }
        if (c.markM != kGone) {
            EXPECT_EQ(FindMark(f.doc, kMarkM), c.markM) << "layer M";
        }
        if (c.channelMark != kGone) {
            EXPECT_EQ(FindChannelMark(f.doc.GetMaskChannel()), c.channelMark) << "mask channel";
        }
        // Operations that replace layers must carry over their names and their order.
        EXPECT_EQ(doctest::UserLayerNames(f.doc), (std::vector<std::string>{"背景", "L", "M"}));
    });
    // Undo ends on the canvas it started from.
    ExpectInStep(f, CSize(UndoDocument::kWidth, UndoDocument::kHeight));
}

TEST_P(DocumentGeometry, GateMaskFollowsTheCanvasUnderASelection)
{
    const GeometryCase& c = GetParam();
    GeometryDocument f;
    f.Select(CRect(9, 7, 14, 12));
    // Records the selection as a step of its own before the operation starts.
    ASSERT_TRUE(f.manager.RecordAction(29));
    ASSERT_TRUE(c.apply(f));
    ExpectInStep(f, c.canvas);
    // Turned, flipped or cropped, the selection no longer lies over what it
    // selected and is dropped; the gate then lets painting through everywhere.
    EXPECT_EQ(f.doc.HasSelection(), c.keepsSelection);
    const KitBitmapHandle* gate = f.doc.GetRegion().GetGateMask();
    // A selection that was kept still limits painting, so the all-open mask is expected only where
    // it was dropped.
    if (!c.keepsSelection) {
        for (int y = 0; y < gate->Height; ++y)
            for (int x = 0; x < gate->Width; ++x) {
                ASSERT_EQ(gate->Row(y)[x], 255) << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, DocumentGeometry, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first rectangle lies wholly to the right of the 32-pixel-wide canvas; the second has its
// right edge left of its left edge. Each one is answered with a message box, and neither the
// document nor the number of undo steps may change.
TEST(DocumentGeometryCrop, RefusesARectangleOutsideTheCanvas)
{
    GeometryDocument f;
    f.Select(CRect(9, 7, 14, 12));
    ASSERT_TRUE(f.manager.RecordAction(29));
    // Takes the place of the real message boxes, so the test does not stop at a dialog and can
    // read what was shown.
    MessageBoxHook boxes;
    const undotest::DocState before = undotest::Capture(f.doc);
    const int steps = f.manager.GetUndoCount();
    EXPECT_FALSE(CropToRect(f.doc, CRect(40, 0, 60, 10), 0, &f.manager));
    EXPECT_FALSE(CropToRect(f.doc, CRect(20, 10, 10, 20), 0, &f.manager));
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("切り取る領域が選択されていません。"));
    EXPECT_EQ(undotest::Diff(before, undotest::Capture(f.doc)), "");
    EXPECT_EQ(f.manager.GetUndoCount(), steps);
}

TEST(DocumentGeometryCrop, RefusesAFrameOutsideTheCanvas)
{
    GeometryDocument f;
    MessageBoxHook boxes;
    // All eight handles move together, so the frame keeps its shape but no longer overlaps the
    // canvas.
    docgeometry::CropHandles frame = TurnedFrame();
    for (POINT& p : frame.points)
        p.x += 100;
    EXPECT_FALSE(Crop(f.doc, 0.7853981634, frame, 0, &f.manager));
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(CSize(f.doc.GetWidth(), f.doc.GetHeight()), CSize(32, 24));
}

// Each canvas flip replaces all three layers with new ones and keeps the old ones excluded, so two
// flips leave 3 + 3 + 3 = 9 raw entries. Flipping twice the same way also brings the marks back to
// where they began.
TEST(DocumentGeometryReplace, KeepsHiddenLayersHiddenAndTheOrder)
{
    GeometryDocument f;
    f.layerL->SetVisible(false);
    ASSERT_TRUE(FlipCanvas(f.doc, 1.0, 1, &f.manager));
    ASSERT_TRUE(FlipCanvas(f.doc, 1.0, 1, &f.manager));
    ASSERT_EQ(f.doc.GetLayerCount(), 3);
    // Looked up by index, because layerL still points to the excluded original.
    EXPECT_FALSE(f.doc.GetUserLayerAt(1)->IsVisible());
    EXPECT_EQ(FindMark(f.doc, kMarkL), CPoint(3, 4));
    EXPECT_EQ(FindMark(f.doc, kMarkM), CPoint(25, 20));
    // The replaced layers stay in the list, excluded, for undo.
    EXPECT_EQ(f.doc.GetLayers().size(), 9u);
    EXPECT_EQ(f.doc.GetTargetLayer(), f.doc.GetCurrentLayer());
    EXPECT_EQ(f.doc.GetCurrentLayer(), f.doc.GetUserLayerAt(2));
}

// Strokes go on to the copy of the current layer, not of the top one.
TEST(DocumentGeometryReplace, TheCurrentLayersCopyStaysTheStrokeTarget)
{
    GeometryDocument f;
    // The constructor leaves M, the top layer, current. Choosing L tells a kept current layer
    // apart from one that is simply the topmost.
    f.doc.SelectLayer(f.layerL);
    ASSERT_TRUE(FlipCanvas(f.doc, 1.0, 1, &f.manager));
    EXPECT_EQ(f.doc.GetCurrentLayer(), f.doc.GetUserLayerAt(1));
    EXPECT_EQ(f.doc.GetTargetLayer(), f.doc.GetCurrentLayer());
}

// Also with the history's worker storing each step's snapshots while the
// next operation begins: every operation waits for it first.
class DocumentGeometrySequence : public testing::TestWithParam<bool> {};

// The parameter chooses whether the undo manager stores its snapshots synchronously or on a worker
// thread. Both ways must pass through the same states.
TEST_P(DocumentGeometrySequence, UndoesAndRedoesStepByStep)
{
    GeometryDocument f(GetParam());
    std::vector<undotest::DocState> states{undotest::Capture(f.doc, false)};
    // The canvas goes from 32 x 24 to 24 x 32, stays so for the stroke, then to 18 x 28, 30 x 40
    // and 15 x 20. The stroke asks for the current layer when it runs, since the rotation before
    // it has replaced the layers.
    const std::function<void()> steps[] = {
        [&] { ASSERT_TRUE(RotateCanvas(f.doc, 1.0, 9000, &f.manager)); },
        [&] { f.Stroke(DocumentEdit(f.doc).CurrentLayer(), CRect(0, 0, 12, 12), RGB(9, 9, 9)); },
        [&] { ASSERT_TRUE(CropToRect(f.doc, CRect(2, 2, 20, 30), 0, &f.manager)); },
        [&] { ASSERT_TRUE(ResizeCanvas(f.doc, 30, 40, 4, &f.manager)); },
        [&] { ASSERT_TRUE(ResizeImage(f.doc, SIZE{15, 20}, 36, 1, &f.manager)); },
    };
    for (const auto& step : steps) {
        step();
        // Lets the snapshots be completed before the state is captured for comparison.
        f.manager.WaitForSave();
        states.push_back(undotest::Capture(f.doc, false));
    }
    // Five steps give six states, with index 0 the untouched document. Undoing step i must lead
    // back to state i - 1; the loop stops at 1, as there is nothing before state 0.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(f.manager.Undo());
        ASSERT_EQ(undotest::Diff(states[i - 1], undotest::Capture(f.doc, false)), "") << "undo to state " << i - 1;
    }
    // Starts from the fully undone document, so redoing step i must reproduce state i exactly.
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(f.manager.Redo());
        ASSERT_EQ(undotest::Diff(states[i], undotest::Capture(f.doc, false)), "") << "redo to state " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(History, DocumentGeometrySequence, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Synchronous" : "Worker"); });

// L is of fill kind 1 but smaller than the canvas: growth takes the
// background colour, what L did not cover of the old canvas stays uncovered.
TEST(DocumentGeometryCanvasSize, GrowsALayerOfFillKindOneAroundTheOldCanvas)
{
    GeometryDocument f;
    ASSERT_TRUE(ResizeCanvas(f.doc, 40, 30, 4, &f.manager));
    const CLayer* layer = f.doc.GetUserLayerAt(1);
    // The layer now spans the whole canvas, so layer and canvas coordinates are the same in the
    // checks below.
    ASSERT_EQ(layer->GetRect(), CRect(0, 0, 40, 30));
    auto coverage = [&](int x, int y) { return layer->GetMask()->Row(y)[x]; };
    // The old canvas sits at (4, 3) in the new one. New (5, 25) is old (1, 22), on the old canvas
    // but outside L; new (1, 1) is old (-3, -2), which did not exist before.
    EXPECT_EQ(coverage(5, 25), 0) << "inside the old canvas, outside L";
    EXPECT_EQ(coverage(1, 1), 255) << "growth";
    // Skips one pixel of three bytes in row 1, so this is the pixel at (1, 1).
    const BYTE* growth = layer->GetImage()->Row(1) + 3;
    EXPECT_EQ(RGB(growth[2], growth[1], growth[0]), f.colours.background);
    EXPECT_EQ(FindMark(f.doc, kMarkL), CPoint(7, 7));
}

// The canvas-size and image-size commands stop at the program's size limit and record nothing.
TEST(DocumentGeometryCanvasSize, RefusesSizesBeyondTheLimit)
{
    GeometryDocument f;
    const undotest::DocState before = undotest::Capture(f.doc);
    const int steps = f.manager.GetUndoCount();
    // Width and height are tried separately, each one past the limit. The limit itself is still
    // allowed, as the last call shows.
    EXPECT_FALSE(ResizeCanvas(f.doc, KIT_MAX_IMAGE_SIDE + 1, 30, 0, &f.manager));
    EXPECT_FALSE(ResizeImage(f.doc, SIZE{30, KIT_MAX_IMAGE_SIDE + 1}, 72, 0, &f.manager));
    EXPECT_EQ(undotest::Diff(before, undotest::Capture(f.doc)), "");
    EXPECT_EQ(f.manager.GetUndoCount(), steps);
    EXPECT_TRUE(ResizeCanvas(f.doc, KIT_MAX_IMAGE_SIDE, 30, 0, &f.manager));
    EXPECT_EQ(f.doc.GetWidth(), KIT_MAX_IMAGE_SIDE);
}

// While layer resizing is on, canvas and layer operations alike refuse to start.
TEST(DocumentGeometryMode, RefusedWhileALayerIsResized)
{
    GeometryDocument f;
    DocumentEdit(f.doc).SetLayerResize(TRUE);
    EXPECT_FALSE(FlipCanvas(f.doc, 1.0, 0, &f.manager));
    EXPECT_FALSE(RotateLayer(f.doc, 1.0, 9000, &f.manager));
    EXPECT_FALSE(ResizeCanvas(f.doc, 40, 40, 0, &f.manager));
    // With the mode off again, the last two refusals come from the arguments alone: an image width
    // of 0, and a flip direction that is neither 0 nor 1.
    DocumentEdit(f.doc).SetLayerResize(FALSE);
    EXPECT_FALSE(ResizeImage(f.doc, SIZE{0, 10}, 72, 0, &f.manager));
    EXPECT_FALSE(FlipCanvas(f.doc, 1.0, 2, &f.manager));
    // Operations that replace layers add entries to the raw list, so an unchanged size shows that
    // none of the refused calls got that far.
    EXPECT_EQ(f.doc.GetLayers().size(), 3u);
}

} // namespace
