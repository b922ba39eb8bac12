// The print bitmap, the move tool's drag copy and the layer-resize mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/document/DocumentEdit.h"
#include "model/undo/UndoRoundTrip.h"
#include "model/edits/DocumentModes.h"
#include "model/document/ILayerResizeHost.h"

using undotest::UndoDocument;

namespace {

// Rows hold three bytes a pixel in blue, green, red order, so the bytes are swapped into a
// COLORREF. It fits 24-bit bitmaps only, which is why the caller asserts the size and depth first.
COLORREF PixelAt(const KitBitmapHandle& bitmap, int x, int y)
{
    const BYTE* p = bitmap.Row(y) + 3 * x;
    return RGB(p[2], p[1], p[0]);
}

TEST(PrintBitmap, IsTheVisibleImageOverWhite)
{
    UndoDocument f;
    // With the background hidden, pixels outside L and M have no layer beneath them and must come
    // out as the white of the paper.
    f.background->SetVisible(false);
    f.layerM->SetOpacity(50);
    ASSERT_TRUE(docmodes::CreatePrintBitmap(f.doc));
    const KitBitmapHandle& print = f.doc.GetPrintBitmap();
    ASSERT_EQ(CSize(print.Width, print.Height), CSize(32, 24));
    ASSERT_EQ(print.BitsPerPixel, 24);
    EXPECT_EQ(PixelAt(print, 0, 0), RGB(255, 255, 255)) << "no layer: white, not a checkerboard";
    EXPECT_EQ(PixelAt(print, 31, 23), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(print, 3, 3), RGB(200, 10, 10));
    // Half of M's blue over white.
    const COLORREF faded = PixelAt(print, 29, 21);
    // Half opacity averages the layer with white: a red of 10 gives (10 + 255) / 2 = 132.5 and a
    // blue of 200 gives 227.5. The tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(GetRValue(faded), 132, 1);
    EXPECT_NEAR(GetBValue(faded), 227, 1);
    EXPECT_TRUE(docmodes::FreePrintBitmap(f.doc));
    EXPECT_EQ(f.doc.GetPrintBitmap().Bits(), nullptr);
}

// Returns at once and only counts, so a test can tell how often the document asked to wait for the
// undo save.
class CountingWait : public IUndoSaveWait {
public:
    void WaitForUndoSave() override { ++waits; }
    int waits = 0;
};

// Collects addresses rather than names, so a comparison checks both the identity and the order of
// the layers. The bottom layer comes first.
std::vector<const CLayer*> ListOrder(const CPhotoDoc& doc)
{
    return {doc.GetLayers().begin(), doc.GetLayers().end()};
}

TEST(DragCopy, StandsAboveTheDraggedLayerWhileDragging)
{
    UndoDocument f;
    ASSERT_TRUE(docmodes::BeginDragCopy(f.doc, f.background));
    EXPECT_TRUE(f.doc.IsDragCopy());
    // The dragged layer keeps its own place; the drag copy is an extra entry right after it, below
    // L and M.
    EXPECT_EQ(ListOrder(f.doc),
              (std::vector<const CLayer*>{f.background, &f.doc.GetDragCopyLayer(), f.layerL, f.layerM}));
    EXPECT_EQ(f.doc.GetDragCopyLayer().GetName(), QStringLiteral("背景"));
    EXPECT_FALSE(docmodes::BeginDragCopy(f.doc, f.layerL)) << "one drag copy at a time";
    docmodes::EndDragCopy(f.doc, FALSE);
}

struct EndCase {
    const char* name;
    // Passed to EndDragCopy and also expected back as its return value.
    BOOL keep;
};

class DragCopyEnd : public testing::TestWithParam<EndCase> {};

TEST_P(DragCopyEnd, LeavesTheListAndKeepsANamedCopyOnlyWhenAsked)
{
    UndoDocument f;
    CountingWait history;
    f.doc.SetUndoSaveWait(&history);
    // The second round shows that the mode can start again after an end, and that a second kept
    // copy gets the next number in its name.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(docmodes::BeginDragCopy(f.doc, f.background));
        DocumentEdit(f.doc).DragCopyLayer().Offset(3, 1);  // the move tool drags it
        // Reset after the start and the move, so that only waits caused by EndDragCopy are
        // counted.
        history.waits = 0;
        const BOOL kept = docmodes::EndDragCopy(f.doc, GetParam().keep);
        // Once, through the gate, however many edits nest inside the end.
        EXPECT_EQ(history.waits, 1);
        EXPECT_EQ(kept, GetParam().keep);
        EXPECT_FALSE(f.doc.IsDragCopy());
        // The document still hands out its drag copy layer after the end; what must be gone is its
        // entry in the list and its image.
        EXPECT_EQ(std::count(f.doc.GetLayers().begin(), f.doc.GetLayers().end(), &f.doc.GetDragCopyLayer()), 0);
        EXPECT_EQ(f.doc.GetDragCopyLayer().GetImage(), nullptr) << "the drag copy's bitmaps are freed";
    }
    // The counter is declared after the document and so is destroyed first; detaching it keeps the
    // document from holding a dangling pointer.
    f.doc.SetUndoSaveWait(nullptr);
    if (!GetParam().keep) {
        EXPECT_EQ(ListOrder(f.doc), (std::vector<const CLayer*>{f.background, f.layerL, f.layerM}));
        EXPECT_EQ(f.doc.GetCurrentLayer(), f.layerM);
        return;
    }
    // Each copy stands where the drag copy stood, directly above the background.
    EXPECT_EQ(doctest::UserLayerNames(f.doc), (std::vector<std::string>{"背景", "背景の複写 2", "背景の複写 1", "L", "M"}));
    const CLayer* newest = f.doc.GetUserLayerAt(1);
    EXPECT_EQ(f.doc.GetCurrentLayer(), newest);
    EXPECT_EQ(f.doc.GetTargetLayer(), newest);
    // The 32 x 24 background starts at the origin, so the drag by (3, 1) gives right 32 + 3 = 35
    // and bottom 24 + 1 = 25. The kept copy must carry the move.
    EXPECT_EQ(newest->GetRect(), CRect(3, 1, 35, 25));
}

INSTANTIATE_TEST_SUITE_P(Ends, DragCopyEnd, testing::Values(EndCase{"Keep", TRUE}, EndCase{"Discard", FALSE}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records the tool switches asked of the host: the frame it was armed with and how often the
// previous tool was restored.
class FakeResizeHost : public ILayerResizeHost {
public:
    void ArmLayerResizeTool(const RECT& rect) override
    {
        armed = true;
        frame = rect;
    }
    void RestorePreviousTool() override { armed = false; ++restores; }

    bool armed = false;
    CRect frame;
    int restores = 0;
};

TEST(LayerResize, TheWorkLayerStandsInForTheCurrentLayer)
{
    UndoDocument f;
    FakeResizeHost host;
    ASSERT_TRUE(docmodes::BeginLayerResize(f.doc, &host));
    EXPECT_TRUE(f.doc.IsLayerResize());
    EXPECT_TRUE(host.armed);
    // Right and bottom are exclusive, so the frame covers x 8 to 29 and y 6 to 21.
    EXPECT_EQ(host.frame, CRect(8, 6, 30, 22));
    // The work layer takes M's slot instead of being added, so the list stays three entries long.
    EXPECT_EQ(ListOrder(f.doc), (std::vector<const CLayer*>{f.background, f.layerL, &f.doc.GetResizeLayer()}));
    EXPECT_EQ(f.doc.GetCurrentLayer(), f.layerM) << "the current layer stays current out of the list";
    EXPECT_EQ(undotest::Bytes(f.doc.GetResizeLayer().GetImage()), undotest::Bytes(f.layerM->GetImage()));
    EXPECT_FALSE(docmodes::BeginLayerResize(f.doc, &host)) << "already resizing";
    // The two modes exclude each other: a running resize also refuses a drag copy.
    EXPECT_FALSE(docmodes::BeginDragCopy(f.doc, f.layerL));

    docmodes::EndLayerResize(f.doc, &host);
    EXPECT_FALSE(f.doc.IsLayerResize());
    EXPECT_EQ(host.restores, 1);
    EXPECT_EQ(ListOrder(f.doc), (std::vector<const CLayer*>{f.background, f.layerL, f.layerM}));
}

TEST(LayerResize, EndsAlsoAfterUndoClearedTheFlag)
{
    UndoDocument f;
    FakeResizeHost host;
    ASSERT_TRUE(docmodes::BeginLayerResize(f.doc, &host));
    // Clears only the flag and leaves the work layer in the list. EndLayerResize must still put M
    // back and restore the tool, so it cannot go by the flag alone.
    DocumentEdit(f.doc).SetLayerResize(FALSE);
    docmodes::EndLayerResize(f.doc, &host);
    EXPECT_EQ(ListOrder(f.doc), (std::vector<const CLayer*>{f.background, f.layerL, f.layerM}));
    // Nothing to end any more: no second tool switch.
    docmodes::EndLayerResize(f.doc, &host);
    EXPECT_EQ(host.restores, 1);
}

} // namespace
