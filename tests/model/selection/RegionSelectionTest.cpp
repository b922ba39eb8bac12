/*
 * Follows a selection through its life: attach, select, invert, intersect, move, resize and
 * deselect. Two masks are in play. The selection's own mask has an offset and may hang over the
 * canvas, while the gate has the size of the canvas and is shared with the host. With a selection
 * the gate holds the part that lies on the canvas, and without one it is 255 everywhere. The tests
 * watch both, since an operation may update the selection before the gate.
 */
#include "model/selection/RegionTestSupport.h"

#include "platform/CDC.h"
#include "platform/MessageBoxHook.h"

#include <QImage>

namespace {

using namespace regiontest;

using RegionSelection = RegionFixture;

const Rows kAll8 = Rows(8, std::vector<int>(8, 255));

TEST_F(RegionSelection, AttachGivesAnOpenGateToTheStrokeBuffer)
{
    EXPECT_FALSE(region.HasSelection());
    EXPECT_EQ(host.gate, region.GetGateMask());
    EXPECT_EQ(Gate(), kAll8);
    EXPECT_EQ(region.GetDocumentSize(), CSize(8, 8));
    EXPECT_EQ(region.GetHeader(), QStringLiteral("Region Data File Ver\t1.0"));
}

TEST_F(RegionSelection, GateIsClosedOutsideTheSelection)
{
    const OwnedMask soft(Rows{{10, 20, 30}, {40, 50, 60}});
    // Only the second row lands on the canvas, at y = 0. Its 40 and 50 fall on x = 6 and 7, and
    // the 60 would be at x = 8.
    ASSERT_TRUE(region.SetFromMask(&soft.bitmap, 6, -1, REGION_NEW));
    Rows expected(8, std::vector<int>(8, 0));
    expected[0][6] = 40;
    expected[0][7] = 50;
    EXPECT_EQ(Gate(), expected);
    ExpectConsistent();

    ASSERT_TRUE(region.FreeMask());
    EXPECT_FALSE(region.HasSelection());
    EXPECT_EQ(Gate(), kAll8);
}

TEST_F(RegionSelection, PointTestFollowsTheSelection)
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // With nothing selected no point is in the region, although the gate is fully open.
            // The two answer different questions.
            ASSERT_FALSE(region.PtInRegion(x, y));
        }
    ASSERT_TRUE(region.SelectAll());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            ASSERT_TRUE(region.PtInRegion(x, y));
        }
    EXPECT_FALSE(region.PtInRegion(8, 0));
    EXPECT_FALSE(region.PtInRegion(0, -1));
}

TEST_F(RegionSelection, SelectAllMergesTheFloatingSelectionAndCoversTheCanvas)
{
    host.floating = true;
    ASSERT_TRUE(region.SelectAll());
    EXPECT_FALSE(host.floating);
    EXPECT_EQ(region.GetBounds(), CRect(0, 0, 8, 8));
    EXPECT_EQ(Mask(), kAll8);
    ExpectConsistent();
}

TEST_F(RegionSelection, SelectAllAfterACombineThatLeftNothing)
{
    ASSERT_TRUE(region.CreateRect(1, 1, 3, 3, 0.0, REGION_NEW));
    // An intersection that leaves nothing returns FALSE and drops the selection, so SelectAll has
    // to start again from none.
    ASSERT_FALSE(region.CreateRect(5, 5, 7, 7, 0.0, REGION_INTERSECT));
    ASSERT_TRUE(region.SelectAll());
    ExpectConsistent();
    EXPECT_EQ(Gate(), kAll8);
}

TEST_F(RegionSelection, DeselectSaysWhetherAFloatingSelectionWasMerged)
{
    ASSERT_TRUE(region.CreateRect(1, 1, 3, 3, 0.0, REGION_NEW));
    host.floating = true;
    EXPECT_TRUE(region.Deselect());
    EXPECT_FALSE(region.HasSelection());
    EXPECT_EQ(Gate(), kAll8);
    // The first call already merged the floating selection, so there is nothing left to merge.
    EXPECT_FALSE(region.Deselect());
}

TEST_F(RegionSelection, InvertOfAPartOfTheCanvasCoversTheRest)
{
    ASSERT_TRUE(region.CreateRect(2, 2, 4, 4, 0.0, REGION_NEW));
    EXPECT_TRUE(region.Invert());
    EXPECT_TRUE(region.HasSelection());
    EXPECT_EQ(region.GetBounds(), CRect(0, 0, 8, 8));
    EXPECT_EQ(Gate(), Picture({"########", "########", "##..####", "##..####", "########", "########", "########",
                               "########"}));
    ExpectConsistent();

    // Inverted back, the whole-canvas mask is trimmed to what is left.
    EXPECT_TRUE(region.Invert());
    EXPECT_EQ(region.GetBounds(), CRect(2, 2, 4, 4));
    ExpectConsistent();
}

TEST_F(RegionSelection, InvertKeepsSoftValuesAndDropsWhatLeavesTheCanvas)
{
    const OwnedMask soft(Rows{{55, 200}});
    ASSERT_TRUE(region.SetFromMask(&soft.bitmap, -1, 0, REGION_NEW));
    ASSERT_TRUE(region.Invert());
    // This 55 is 255 - 200, from the pixel at x = 0. The original 55 lay at x = -1 and is gone;
    // inverted, it would have been 200.
    EXPECT_EQ(Mask()[0][0], 55);
    EXPECT_EQ(Mask()[0][1], 255);
    EXPECT_EQ(Mask()[1][0], 255);
    ExpectConsistent();
}

TEST_F(RegionSelection, InvertOfEverythingSelectsNothingAndSaysSo)
{
    MessageBoxHook boxes;
    ASSERT_TRUE(region.SelectAll());
    // Invert returns TRUE although no selection remains. The user learns of it through the message
    // box.
    EXPECT_TRUE(region.Invert());
    EXPECT_FALSE(region.HasSelection());
    EXPECT_EQ(Gate(), kAll8);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("選択が解除されました。"));
}

TEST_F(RegionSelection, IntersectWithLayerMask)
{
    ASSERT_TRUE(region.CreateRect(0, 0, 5, 5, 0.0, REGION_NEW));
    // The layer covers (3, 3) to (7, 7) with a soft and a bare corner.
    const OwnedMask layer(Rows{{0, 100, 255, 255}, {100, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}});
    EXPECT_TRUE(region.IntersectWithMask(&layer.bitmap, RECT{3, 3, 7, 7}));
    EXPECT_EQ(region.GetBounds(), CRect(3, 3, 5, 5));
    // The overlap, 3 to 5 both ways, takes the top left 2 x 2 of the layer. Its 0 stays in the
    // mask because its row and column hold other values.
    EXPECT_EQ(Mask(), (Rows{{0, 100}, {100, 255}}));
    ExpectConsistent();
}

TEST_F(RegionSelection, IntersectWithAMaskElsewhereSaysSo)
{
    MessageBoxHook boxes;
    const OwnedMask layer(Rows{{255}});
    EXPECT_FALSE(region.IntersectWithMask(&layer.bitmap, RECT{6, 6, 7, 7}));  // nothing selected
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_TRUE(region.CreateRect(0, 0, 2, 2, 0.0, REGION_NEW));
    // Unlike SetFromMask with REGION_INTERSECT, a miss here keeps the old selection and only tells
    // the user.
    EXPECT_FALSE(region.IntersectWithMask(&layer.bitmap, RECT{6, 6, 7, 7}));
    EXPECT_TRUE(region.HasSelection());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("現在の領域に有効なｲﾒｰｼﾞが存在しません。"));
}

TEST_F(RegionSelection, OffsetMovesTheOutlineBeforeTheGate)
{
    ASSERT_TRUE(region.CreateRect(1, 3, 3, 5, 0.0, REGION_NEW));
    const Rows gateBefore = Gate();
    ASSERT_TRUE(region.Offset(3, -2));
    EXPECT_EQ(region.GetOffset(), CPoint(4, 1));
    EXPECT_EQ(region.GetBounds(), CRect(4, 1, 6, 3));
    EXPECT_TRUE(region.PtInRegion(4, 1));
    EXPECT_FALSE(region.PtInRegion(1, 3));
    // Offset changes just the position. The gate shows the old place until UpdateOutline runs,
    // whereas SetPosition needs no such call.
    EXPECT_EQ(Gate(), gateBefore);
    EXPECT_TRUE(region.UpdateOutline());
    ExpectConsistent();
}

TEST_F(RegionSelection, MovingAcrossTheCanvasEdgeKeepsWhatComesBack)
{
    ASSERT_TRUE(region.CreateRect(0, 0, 3, 3, 0.0, REGION_NEW));
    ASSERT_TRUE(region.Offset(-2, 0));
    // The mask now covers x = -2 to 0. The columns off the canvas are kept rather than cut, so
    // moving back by 2 restores all three.
    EXPECT_TRUE(region.PtInRegion(0, 0));
    EXPECT_FALSE(region.PtInRegion(1, 0));
    ASSERT_TRUE(region.Offset(2, 0));
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(region.PtInRegion(x, 1)) << x;
    }
    EXPECT_FALSE(region.PtInRegion(3, 1));
}

TEST_F(RegionSelection, SetPositionPlacesAndRepaints)
{
    EXPECT_FALSE(region.SetPosition(1, 1));
    EXPECT_FALSE(region.Offset(1, 1));
    ASSERT_TRUE(region.CreateRect(0, 0, 2, 2, 0.0, REGION_NEW));
    ASSERT_TRUE(region.SetPosition(5, 6));
    EXPECT_EQ(region.GetBounds(), CRect(5, 6, 7, 8));
    ExpectConsistent();
}

TEST_F(RegionSelection, DocumentResizeKeepsTheSelectionWhereItIs)
{
    ASSERT_TRUE(region.CreateRect(5, 5, 8, 8, 0.0, REGION_NEW));
    region.SetDocumentSize(6, 12);
    EXPECT_EQ(region.GetDocumentSize(), CSize(6, 12));
    // Compared again because the gate has a new size and the host must hold the current one.
    EXPECT_EQ(host.gate, region.GetGateMask());
    EXPECT_EQ(region.GetGateMask()->Width, 6);
    EXPECT_EQ(region.GetGateMask()->Height, 12);
    EXPECT_EQ(region.GetBounds(), CRect(5, 5, 8, 8));
    ExpectConsistent();

    // Shrunk away from under it, the selection is still there to move back.
    region.SetDocumentSize(4, 4);
    EXPECT_TRUE(region.HasSelection());
    EXPECT_FALSE(region.PtInRegion(3, 3));
    region.SetDocumentSize(8, 8);
    EXPECT_TRUE(region.PtInRegion(5, 5));

    region.FreeMask();
    region.SetDocumentSize(3, 2);
    EXPECT_EQ(Gate(), Rows(2, std::vector<int>(3, 255)));
}

TEST_F(RegionSelection, OutlineIsDrawnOnlyWithASelection)
{
    QImage screen(8, 8, QImage::Format_RGB32);
    screen.fill(Qt::gray);
    // QImage copies share pixels until one is written to, so drawing on screen leaves blank as it
    // was.
    const QImage blank = screen;
    CDC dc(&screen);
    const KitRegionTransform placed{};
    EXPECT_FALSE(region.DrawOutline(&dc, &placed, 0));
    EXPECT_EQ(screen, blank);
    ASSERT_TRUE(region.CreateRect(2, 2, 6, 6, 0.0, REGION_NEW));
    EXPECT_TRUE(region.DrawOutline(&dc, &placed, 3));
    EXPECT_NE(screen, blank);
    EXPECT_EQ(screen.pixel(0, 0), blank.pixel(0, 0));
}

} // namespace
