// The magic wand: the span fill and the whole-source match on small
// pictures ('#' red, 'o' a red off by 8, 'b' blue, '.' clear), and the
// tool's press and release against the view stand-in: combine modes, the
// drag and click of the selection, the empty layer, the grey margin and
// the composite.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "model/undo/CUndoRecord.h"
#include "platform/VirtualKey.h"
#include "tools/CMagicTool.h"
#include "tools/MagicWandFill.h"
#include "tools/OwnedBitmap.h"

using namespace tooltest;

namespace {

using Picture = std::vector<std::string>;

// A layer at (x, y) drawn from the picture.
void Draw(CLayer* layer, const Picture& rows, int x = 0, int y = 0)
{
    // The width comes from the first row, so the picture needs at least one row and rows of equal
    // length.
    const int w = int(rows[0].size()), h = int(rows.size());
    layer->Create(w, h, FILL_TRANSPARENT, RGB(0, 0, 0));
    layer->SetPosition(x, y);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const char k = rows[size_t(r)][size_t(c)];
            // 'o' differs from '#' by exactly 8 in each channel (200/208, 10/2, 10/18), which the
            // tolerance cases of 7 and 8 rely on. A clear pixel gets the same blue as 'b', so
            // coverage alone tells them apart.
            const COLORREF colour = k == '#' ? RGB(200, 10, 10) : k == 'o' ? RGB(208, 2, 18) : RGB(0, 0, 220);
            BYTE* p = layer->Image()->Row(r) + 3 * c;
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
            layer->Mask()->Row(r)[c] = k == '.' ? 0 : 255;
        }
    }
}

// The mask as a picture of '*' (selected) and '-'.
Picture Shown(const KitBitmapHandle& mask)
{
    Picture out;
    for (int y = 0; y < mask.Height; ++y) {
        std::string row;
        // A value between 0 and 255 shows as '?', which no expected picture contains, so partial
        // coverage fails the comparison.
        for (int x = 0; x < mask.Width; ++x)
            row += mask.Row(y)[x] == 255 ? '*' : mask.Row(y)[x] == 0 ? '-' : '?';
        out.push_back(row);
    }
    return out;
}

// The document's selection over the canvas.
Picture SelectionOf(const CPhotoDoc& doc)
{
    Picture out;
    for (int y = 0; y < doc.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < doc.GetWidth(); ++x)
            row += doc.HasSelection() && doc.GetRegion().PtInRegion(x, y) ? '*' : '-';
        out.push_back(row);
    }
    return out;
}

} // namespace

TEST(MagicWandFill, SelectTable)
{
    // A ring of red around a clear hole (partly near-red 'o'), a separate
    // red block and blue; the layer sits at (1, 1) on a 9 x 7 canvas.
    const Picture picture = {
        "####.##",
        "#..#.##",
        "#o.#...",
        "####.bb",
        "....ob.",
    };
    // The expected mask has the layer's size and offset when the press hits paint, and the
    // canvas's size at (0, 0) when it hits a clear pixel.
    struct Case {
        const char* name;
        POINT press;  // canvas
        int tolerance;
        bool contiguous;
        POINT offset;
        Picture expected;
    };
    // Neighbours are the four sides, not the diagonals: at tolerance 8 the 'o' in the bottom row
    // touches the ring only by a corner and stays out. A press is given on the canvas, one more
    // each way than in the picture: {4, 3} is column 3, row 2, the ring's right arm.
    const Case cases[] = {
        {"contiguous goes up and down the ring from its right arm", {4, 3}, 0, true, {1, 1},
         {"****---", "*--*---", "*--*---", "****---", "-------"}},
        {"everywhere takes the separate block too", {1, 1}, 0, false, {1, 1},
         {"****-**", "*--*-**", "*--*---", "****---", "-------"}},
        {"tolerance 8 takes the near red", {1, 1}, 8, true, {1, 1},
         {"****---", "*--*---", "**-*---", "****---", "-------"}},
        {"tolerance 7 from the near red leaves the red", {2, 3}, 7, true, {1, 1},
         {"-------", "-------", "-*-----", "-------", "-------"}},
        {"a clear press takes every clear pixel and the canvas outside", {0, 0}, 0, false, {0, 0},
         {"*********", "*----*--*", "*-**-*--*", "*--*-****", "*----*--*", "*****--**", "*********"}},
        {"contiguous clear: the outside and what reaches it", {0, 0}, 0, true, {0, 0},
         {"*********", "*----*--*", "*----*--*", "*----****", "*----*--*", "*****--**", "*********"}},
        {"contiguous clear inside the ring only", {2, 2}, 0, true, {0, 0},
         {"---------", "---------", "--**-----", "---*-----", "---------", "---------", "---------"}},
    };
    for (const Case& c : cases) {
        CLayer layer;
        Draw(&layer, picture, 1, 1);
        // Kept with an explicit size because the mask contains zero bytes, at which a plain C
        // string would end.
        const std::string before(reinterpret_cast<const char*>(layer.GetMask()->Bits()),
                                 size_t(layer.GetMask()->BytesPerLine * layer.GetMask()->Height));
        OwnedBitmap mask;
        // A value no case expects, so an offset that Select leaves unset is noticed.
        POINT offset{-9, -9};
        ASSERT_TRUE(magicwand::Select({layer.GetImage(), layer.GetMask(), {1, 1}}, CSize(9, 7), c.press,
                                      {c.tolerance, c.contiguous}, mask.get(), &offset))
            << c.name;
        EXPECT_EQ(offset.x, c.offset.x) << c.name;
        EXPECT_EQ(offset.y, c.offset.y) << c.name;
        EXPECT_EQ(Shown(*mask), c.expected) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(layer.GetMask()->Bits()), before.size()), before)
            << c.name << ": the layer's own coverage is never written";
    }
}

TEST(MagicWandFill, TrimKeepsTheBoxOrAnEmptyMask)
{
    OwnedBitmap mask;
    ASSERT_EQ(KitAllocateBitmap(mask.get(), 6, 5, 8), 1);
    POINT offset{10, 20};
    ASSERT_TRUE(magicwand::TrimToContent(mask.get(), &offset));
    EXPECT_EQ(mask->Width, 6) << "all zero stays untrimmed";
    mask->Row(1)[2] = 255;
    mask->Row(3)[4] = 255;
    ASSERT_TRUE(magicwand::TrimToContent(mask.get(), &offset));
    // The set pixels are (2, 1) and (4, 3), so the box is 3 x 3 and the offset grows by (2, 1) to
    // (12, 21). This also shows that the trim of the empty mask left the offset alone.
    EXPECT_EQ(Shown(*mask), (Picture{"*--", "---", "--*"}));
    EXPECT_EQ(offset.x, 12);
    EXPECT_EQ(offset.y, 21);
}

namespace {

struct WandFixture {
    WandFixture() : paint(6, 4)
    {
        Draw(paint.layer, {"##bb..", "##bb..", "bb##..", "bb##.."});
        // Draw writes the pixels directly, so the display cache has to be updated by hand before
        // the wand is used.
        paint.doc.GetDisplayCache().Update(paint.doc.GetLayers(), 1.0, nullptr);
        wand.m_bContiguous = TRUE;
    }
    // Press, move and release as one gesture. Without modifiers, a release away from the press
    // drags the selection when the press was inside it.
    void Click(POINT p, POINT release)
    {
        wand.OnLButtonDown(&paint.view, MK_LBUTTON, &p);
        wand.OnMouseMove(&paint.view, MK_LBUTTON, &release);
        wand.OnLButtonUp(&paint.view, 0, &release);
    }
    void Click(POINT p) { Click(p, p); }
    // Gives the action code of the newest undo record, or 0 when there is no such record.
    int LastCode() const
    {
        const CUndoRecord* r = paint.manager.GetRecord(paint.manager.GetUndoCount() - 1);
        return r ? r->m_nAction : 0;
    }

    PaintDocument paint;
    CMagicTool wand;
};

} // namespace

TEST(MagicTool, CombineModesByModifier)
{
    WandFixture f;
    f.Click({0, 0});
    // The red square at the lower right touches this one only at a corner, so the contiguous fill
    // leaves it out.
    EXPECT_EQ(SelectionOf(f.paint.doc), (Picture{"**----", "**----", "------", "------"}));
    EXPECT_EQ(f.LastCode(), 33);
    EXPECT_TRUE(f.paint.view.timers.count(kOutlineTimerId)) << "the outline runs again";

    f.paint.view.keys = {VK_SHIFT};
    // From here on a press takes matching pixels anywhere: all the blue, or both red squares.
    f.wand.m_bContiguous = FALSE;
    f.Click({2, 0});
    EXPECT_EQ(SelectionOf(f.paint.doc), (Picture{"****--", "****--", "**----", "**----"})) << "Shift adds";

    f.paint.view.keys = {VK_SHIFT, VK_MENU};
    // The press lies inside the selection, but with modifiers held it picks again rather than
    // starting a drag. Both red squares match, and of these only the upper one was selected.
    f.Click({0, 0});
    EXPECT_EQ(SelectionOf(f.paint.doc), (Picture{"**----", "**----", "------", "------"}))
        << "Shift+Alt keeps the common part";

    f.paint.view.keys = {VK_MENU};
    f.Click({0, 2});
    EXPECT_EQ(SelectionOf(f.paint.doc), (Picture{"**----", "**----", "------", "------"}))
        << "Alt takes away what is not there";
    f.Click({0, 0});
    EXPECT_FALSE(f.paint.doc.HasSelection()) << "Alt takes the red away";
}

TEST(MagicTool, PressInsideTheSelectionDragsItOrClickRemovesIt)
{
    WandFixture f;
    f.Click({0, 0});
    const int steps = f.paint.manager.GetUndoCount();
    f.Click({1, 1}, {3, 2});
    EXPECT_EQ(SelectionOf(f.paint.doc), (Picture{"------", "--**--", "--**--", "------"}));
    EXPECT_EQ(f.paint.manager.GetUndoCount(), steps) << "the drag is no wand step";
    f.Click({3, 2});
    EXPECT_FALSE(f.paint.doc.HasSelection());
    EXPECT_EQ(f.LastCode(), 36);
}

TEST(MagicTool, OffTheCanvasNothingAndAnEmptyLayerSelectsAll)
{
    WandFixture f;
    const int steps = f.paint.manager.GetUndoCount();
    f.Click({-3, 2});
    f.Click({7, 1});
    EXPECT_FALSE(f.paint.doc.HasSelection());
    EXPECT_EQ(f.paint.manager.GetUndoCount(), steps);
    EXPECT_FALSE(f.paint.view.capture);

    f.paint.layer->Create(0, 0, FILL_TRANSPARENT, RGB(0, 0, 0));
    // The layer now has no pixels to compare with, so the whole 6 x 4 canvas is selected.
    f.Click({2, 2});
    EXPECT_EQ(SelectionOf(f.paint.doc), (Picture{"******", "******", "******", "******"}));
    EXPECT_EQ(f.LastCode(), 43);
}

TEST(MagicTool, AllLayersSamplesTheComposite)
{
    WandFixture f;
    // A top layer of blue over the left half: the composite's red is only at the right.
    CLayer* top = new CLayer;
    Draw(top, {"bbb", "bbb", "bbb", "bbb"});
    f.paint.doc.AddLayer(top, -1);
    // The composite has to be rebuilt after the layer is added, since the wand samples it when
    // m_bAllLayers is set.
    f.paint.doc.GetDisplayCache().Update(f.paint.doc.GetLayers(), 1.0, nullptr);
    f.wand.m_bAllLayers = TRUE;
    f.wand.m_bContiguous = FALSE;
    f.Click({3, 3});
    // In the layer below, red fills columns 2 and 3 of the lower rows; blue covers column 2, so
    // column 3 remains.
    EXPECT_EQ(SelectionOf(f.paint.doc), (Picture{"------", "------", "---*--", "---*--"}));
}
