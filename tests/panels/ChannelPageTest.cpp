// The channel page against a real document window.

#include "panels/CChannelBarDlg.h"
#include "panels/PanelMenu.h"

#include "model/document/DocumentEdit.h"
#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "platform/MessageBoxHook.h"
#include "view/ViewTestSupport.h"

#include <QCheckBox>
#include <QTest>

namespace {

class ChannelPage : public testing::Test {
protected:
    void SetUp() override
    {
        window.Init();
        page.setParent(&holder);
        page.resize(206, 240);
        holder.show();
        page.show();
        // The page is initialised by hand here, and before it is given a view, so that its
        // controls are ready when the document's state arrives.
        page.OnInitDialog();
        page.OnDocumentChanged(window.view);
        history = window.view->GetUndoManager();
    }
    CPhotoDoc& Doc() { return window.doc; }
    // Fills the rectangle with 255 in the mask, one byte per pixel. Right and bottom are
    // exclusive: CRect(20, 5, 30, 25) covers x 20 to 29 and y 5 to 24.
    void PaintChannel(CRect rect)
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                DocumentEdit(Doc()).MaskChannel().Mask()->Row(y)[x] = 255;
    }
    // Opens the page's menu and picks the load command through the hook, which has to be in place
    // before the message is sent. Waiting for the save afterwards lets the callers compare undo
    // counts.
    void LoadFromMenu()
    {
        PanelMenuHook menu([](const PanelMenuHook::Items& items, CPoint) {
            EXPECT_TRUE(items.at(CChannelBarDlg::ID_LOAD_CHANNEL).enabled);
            return CChannelBarDlg::ID_LOAD_CHANNEL;
        });
        page.OnUserMessage(UM_PAGE_MENU, 0, 0);
        history->WaitForSave();
    }

    viewtest::ViewWindow window{40, 30, 200, 150};
    // Declared before page, which is its child. Members are destroyed in reverse order, so page
    // goes first and detaches itself; the other way round the holder would delete a child that is
    // not on the heap.
    QWidget holder;
    CChannelBarDlg page;
    CUndoManager* history = nullptr;
    MessageBoxHook boxes;
};

TEST_F(ChannelPage, AnEmptyChannelLeavesTheSelectionAlone)
{
    DocumentEdit(Doc()).Region().CreateRect(2, 2, 10, 10, 0.0, REGION_NEW);
    // Counted after the selection is made, so a difference later can come only from the load.
    const int steps = history->GetUndoCount();
    LoadFromMenu();
    EXPECT_TRUE(Doc().HasSelection());
    EXPECT_EQ(Doc().GetSelectionRect(), CRect(2, 2, 10, 10));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(history->GetUndoCount(), steps);
}

TEST_F(ChannelPage, TheChannelReplacesTheSelectionOnlyWhenTheUserAgrees)
{
    PaintChannel(CRect(20, 5, 30, 25));
    DocumentEdit(Doc()).Region().CreateRect(2, 2, 10, 10, 0.0, REGION_NEW);
    const int steps = history->GetUndoCount();
    // The answer is queued before the load, since the question comes up inside that call.
    boxes.Answer(IDNO);
    LoadFromMenu();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("選択領域が存在します。解除し新しく作成しますか？"));
    EXPECT_EQ(Doc().GetSelectionRect(), CRect(2, 2, 10, 10));
    EXPECT_EQ(history->GetUndoCount(), steps);
    boxes.Answer(IDYES);
    LoadFromMenu();
    const KitBitmapHandle* selection = Doc().GetRegion().GetMask();
    // The point (25, 10) is inside the painted rectangle but outside the old selection, and (5, 5)
    // below is the reverse. Together they tell replacing from adding.
    EXPECT_EQ(selection->Row(10)[25], 255) << "the channel's pixels are selected";
    EXPECT_EQ(selection->Row(5)[5], 0) << "the old selection is gone";
    EXPECT_EQ(history->GetUndoCount(), steps + 1);
}

TEST_F(ChannelPage, ShowingThePagePutsAFloatingSelectionDownAndEditsTheChannel)
{
    DocumentEdit(Doc()).Region().CreateRect(1, 1, 9, 9, 0.0, REGION_NEW);
    Doc().FloatSelectionForMove(FALSE);
    ASSERT_TRUE(Doc().IsFloating());
    // ApplyBarSize is the call that turns channel editing on, and it puts the floating pixels down
    // first. SaveBarSize is its counterpart and ends channel editing.
    page.ApplyBarSize(0, 0);
    EXPECT_FALSE(Doc().IsFloating());
    EXPECT_TRUE(Doc().GetMaskChannel().IsChannelMode());
    page.SaveBarSize(0, 0);
    EXPECT_FALSE(Doc().GetMaskChannel().IsChannelMode());
}

TEST_F(ChannelPage, UseAndOpacityChangeTheDocumentAndMarkItModified)
{
    // Cleared first so that the flag seen after the click comes from the click.
    Doc().SetModifiedFlag(FALSE);
    QTest::mouseClick(page.GetUseBox(), Qt::LeftButton, {}, QPoint(5, 9));
    EXPECT_TRUE(Doc().GetMaskChannel().IsInUse());
    EXPECT_TRUE(Doc().IsModified());
    page.OnUserMessage(UM_SLIDER_CHANGED, 30, 1);
    EXPECT_EQ(Doc().GetMaskChannel().GetOpacity(), 30);
    page.OnDocumentChanged(nullptr);
    EXPECT_FALSE(page.GetUseBox()->isEnabled());
    PanelMenuHook menu([](const PanelMenuHook::Items& items, CPoint) {
        EXPECT_FALSE(items.at(CChannelBarDlg::ID_LOAD_CHANNEL).enabled);
        // Returning 0 picks no command.
        return 0u;
    });
    page.OnUserMessage(UM_PAGE_MENU, 0, 0);
    // Without this count the check inside the hook would pass unnoticed if the menu had not opened
    // at all.
    EXPECT_EQ(menu.Count(), 1);
}

TEST(ChannelThumbnail, FitsSixPixelsInsideAndCentres)
{
    double scale = 0;
    // Very wide: the control's width less 6, centred vertically.
    const CRect wide = CThumbnailWnd::ThumbnailRect(1000, 10, 189, 170, &scale);
    EXPECT_EQ(wide.Width(), 183);
    EXPECT_EQ(wide.left, 3);
    EXPECT_EQ(wide.top, (170 - wide.Height()) / 2);
    // Very thin: still a line of thumbnail.
    const CRect thin = CThumbnailWnd::ThumbnailRect(1, 10000, 189, 170, &scale);
    // At a scale of 0.0164 one pixel of width would round to nothing, so the width is held at 1.
    EXPECT_EQ(thin.Width(), 1);
    EXPECT_EQ(thin.Height(), 164);
}

} // namespace

#include "app/CMainFrame.h"
#include "panels/CLMPropertyBar.h"
#include "panels/CLayerBarDlg.h"
#include "panels/CPropertyBars.h"
#include "panels/CSheetWnd.h"

namespace {

// Two documents, one editing its channel: activating each brings up its tab.
TEST(LayersChannelsBar, ANewViewBringsUpTheTabOfItsEditing)
{
    QWidget main;
    const PropertyBarPlace* place = nullptr;
    // The pointer is used after the loop, so the places have to outlive it.
    for (const PropertyBarPlace& p : CPropertyBars::Places())
        if (p.id == IDB_LAYERS_BAR)
            place = &p;
    ASSERT_NE(place, nullptr);
    CLMPropertyBar bar(*place, nullptr);
    ASSERT_TRUE(bar.CreateBar(&main));
    main.show();
    bar.show();
    // Starting on the layers tab makes the switch to tab 1 visible.
    bar.GetSheet().SelectPage(0);
    viewtest::ViewWindow plain(40, 30, 200, 150), masked(40, 30, 200, 150);
    plain.Init();
    masked.Init();
    masked.doc.SetChannelMode(TRUE);
    bar.FollowView(masked.view);
    EXPECT_EQ(bar.GetSheet().GetActivePageIndex(), 1);
    EXPECT_EQ(bar.ChannelPage()->GetView(), masked.view);
    EXPECT_TRUE(masked.doc.GetMaskChannel().IsChannelMode());
    bar.FollowView(plain.view);
    EXPECT_EQ(bar.GetSheet().GetActivePageIndex(), 0);
    EXPECT_EQ(bar.LayerPage()->GetView(), plain.view);
    EXPECT_FALSE(plain.doc.GetMaskChannel().IsChannelMode());
    // Ending channel editing is part of putting the channel page away, as SaveBarSize shows.
    // Moving to another view must not do that to the document being left.
    EXPECT_TRUE(masked.doc.GetMaskChannel().IsChannelMode()) << "the other document keeps its editing";
    bar.FollowView(nullptr);
    EXPECT_EQ(bar.LayerPage()->GetView(), nullptr);
}

} // namespace
