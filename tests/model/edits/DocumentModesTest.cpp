// The print bitmap, the move tool's drag copy and the layer-resize mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/undo/UndoRoundTrip.h"
#include "model/edits/DocumentModes.h"
#include "model/document/ILayerResizeHost.h"

using undotest::UndoDocument;

namespace {

COLORREF PixelAt(const KitBitmapHandle& bitmap, int x, int y)
{
    const BYTE* p = bitmap.Row(y) + 3 * x;
    return RGB(p[2], p[1], p[0]);
}

TEST(PrintBitmap, IsTheVisibleImageOverWhite)
{
    UndoDocument f;
    f.background->m_bVisible = FALSE;
    f.layerM->m_nOpacity = 50;
    ASSERT_TRUE(docmodes::CreatePrintBitmap(f.doc));
    const KitBitmapHandle& print = f.doc.m_PrintBitmap;
    ASSERT_EQ(CSize(print.Width, print.Height), CSize(32, 24));
    ASSERT_EQ(print.BitsPerPixel, 24);
    EXPECT_EQ(PixelAt(print, 0, 0), RGB(255, 255, 255)) << "no layer: white, not a checkerboard";
    EXPECT_EQ(PixelAt(print, 31, 23), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(print, 3, 3), RGB(200, 10, 10));
    // Half of M's blue over white.
    const COLORREF faded = PixelAt(print, 29, 21);
    EXPECT_NEAR(GetRValue(faded), 132, 1);
    EXPECT_NEAR(GetBValue(faded), 227, 1);
    EXPECT_TRUE(docmodes::FreePrintBitmap(f.doc));
    EXPECT_EQ(f.doc.m_PrintBitmap.Data, nullptr);
}

class CountingWait : public IUndoSaveWait {
public:
    void WaitForUndoSave() override { ++waits; }
    int waits = 0;
};

std::vector<const CLayer*> ListOrder(const CPhotoDoc& doc)
{
    return {doc.m_Layers.begin(), doc.m_Layers.end()};
}

TEST(DragCopy, StandsAboveTheDraggedLayerWhileDragging)
{
    UndoDocument f;
    ASSERT_TRUE(docmodes::BeginDragCopy(f.doc, f.background));
    EXPECT_TRUE(f.doc.m_bDragCopy);
    EXPECT_EQ(ListOrder(f.doc),
              (std::vector<const CLayer*>{f.background, &f.doc.m_DragCopyLayer, f.layerL, f.layerM}));
    EXPECT_EQ(f.doc.m_DragCopyLayer.m_strName, QStringLiteral("背景"));
    EXPECT_FALSE(docmodes::BeginDragCopy(f.doc, f.layerL)) << "one drag copy at a time";
    docmodes::EndDragCopy(f.doc, FALSE, nullptr);
}

struct EndCase {
    const char* name;
    BOOL keep;
};

class DragCopyEnd : public testing::TestWithParam<EndCase> {};

TEST_P(DragCopyEnd, LeavesTheListAndKeepsANamedCopyOnlyWhenAsked)
{
    UndoDocument f;
    CountingWait view;
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(docmodes::BeginDragCopy(f.doc, f.background));
        f.doc.m_DragCopyLayer.Offset(3, 1);  // the move tool drags it
        const BOOL kept = docmodes::EndDragCopy(f.doc, GetParam().keep, &view);
        EXPECT_EQ(kept, GetParam().keep);
        EXPECT_FALSE(f.doc.m_bDragCopy);
        EXPECT_EQ(std::count(f.doc.m_Layers.begin(), f.doc.m_Layers.end(), &f.doc.m_DragCopyLayer), 0);
        EXPECT_EQ(f.doc.m_DragCopyLayer.m_pImage, nullptr) << "the drag copy's bitmaps are freed";
    }
    if (!GetParam().keep) {
        EXPECT_EQ(ListOrder(f.doc), (std::vector<const CLayer*>{f.background, f.layerL, f.layerM}));
        EXPECT_EQ(f.doc.m_pCurrentLayer, f.layerM);
        return;
    }
    // Each copy stands where the drag copy stood, directly above the background.
    EXPECT_EQ(doctest::UserLayerNames(f.doc), (std::vector<std::string>{"背景", "背景の複写 2", "背景の複写 1", "L", "M"}));
    const CLayer* newest = f.doc.GetUserLayerAt(1);
    EXPECT_EQ(f.doc.m_pCurrentLayer, newest);
    EXPECT_EQ(f.doc.m_pTargetLayer, newest);
    EXPECT_EQ(newest->GetRect(), CRect(3, 1, 35, 25));
    EXPECT_EQ(view.waits, 2);
}

INSTANTIATE_TEST_SUITE_P(Ends, DragCopyEnd, testing::Values(EndCase{"Keep", TRUE}, EndCase{"Discard", FALSE}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_TRUE(f.doc.m_bLayerResize);
    EXPECT_TRUE(host.armed);
    EXPECT_EQ(host.frame, CRect(8, 6, 30, 22));
    EXPECT_EQ(ListOrder(f.doc), (std::vector<const CLayer*>{f.background, f.layerL, &f.doc.m_ResizeLayer}));
    EXPECT_EQ(f.doc.m_pCurrentLayer, f.layerM) << "the current layer stays current out of the list";
    EXPECT_EQ(undotest::Bytes(f.doc.m_ResizeLayer.m_pImage), undotest::Bytes(f.layerM->m_pImage));
    EXPECT_FALSE(docmodes::BeginLayerResize(f.doc, &host)) << "already resizing";
    EXPECT_FALSE(docmodes::BeginDragCopy(f.doc, f.layerL));

    docmodes::EndLayerResize(f.doc, &host);
    EXPECT_FALSE(f.doc.m_bLayerResize);
    EXPECT_EQ(host.restores, 1);
    EXPECT_EQ(ListOrder(f.doc), (std::vector<const CLayer*>{f.background, f.layerL, f.layerM}));
}

TEST(LayerResize, EndsAlsoAfterUndoClearedTheFlag)
{
    UndoDocument f;
    FakeResizeHost host;
    ASSERT_TRUE(docmodes::BeginLayerResize(f.doc, &host));
    f.doc.m_bLayerResize = FALSE;
    docmodes::EndLayerResize(f.doc, &host);
    EXPECT_EQ(ListOrder(f.doc), (std::vector<const CLayer*>{f.background, f.layerL, f.layerM}));
    // Nothing to end any more: no second tool switch.
    docmodes::EndLayerResize(f.doc, &host);
    EXPECT_EQ(host.restores, 1);
}

} // namespace
