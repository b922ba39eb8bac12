// The running program's brushes: the brush bar comes up with the presets,
// a click on one and a drag on a new document with the brush tool paint
// with that preset, and the list is kept for the next run.

#include "app/AppFolders.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "model/undo/CUndoManager.h"
#include "panels/CBrushBarDlg.h"
#include "model/document/DocumentEdit.h"
#include "panels/LayerListRelay.h"
#include "panels/MainPanels.h"
#include "panels/ToolColors.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "tools/CBrushTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/PaintingTools.h"
#include "tools/ToolTable.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/PhotoWindows.h"
#include "RunningProgram.h"
#include "WhiteDocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RunningBrushes : public RunningProgram {
protected:
    void SetUp() override
    {
        // The program keeps its brushes beside itself: start from the defaults.
        QFile::remove(BrushPresetList::CurrentLibraryPath(AppFoldersFor(QCoreApplication::applicationDirPath()).brushes));
        ASSERT_TRUE(StartProgram());
        InstallPaintingTools(*frame);
        frame->LoadToolSettings();
        QApplication::processEvents();
    }
    CBrushBarDlg* Page() const { return frame->findChild<CBrushBarDlg*>(); }

    CPhotoView* WhiteDocument(int width, int height) { return OpenWhiteDocument(app, dir.path(), width, height); }

    // A drag with the left button between two image points of the view.
    static void Drag(CPhotoView* view, POINT a, POINT b)
    {
        for (POINT* p : {&a, &b}) {
            view->ImageToClient(p);
            view->SubtractScrollOffset(p);
        }
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(a.x, a.y));
        QTest::mouseMove(view, QPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
        QTest::mouseMove(view, QPoint(b.x, b.y));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(b.x, b.y));
        view->GetUndoManager()->WaitForSave();
    }

    static bool IsBlack(CPhotoView* view, int x, int y)
    {
        const BYTE* p = view->GetDocument()->GetUserLayerAt(0)->GetImage()->Row(y) + 3 * x;
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }

};

TEST_F(RunningBrushes, TheChosenPresetPaintsADragWithTheBrushTool)
{
    CBrushBarDlg* page = Page();
    ASSERT_NE(page, nullptr);
    CBrushList& list = page->GetBrushList();
    ASSERT_TRUE(list.isVisible());
    CPhotoView* view = WhiteDocument(160, 100);
    ASSERT_NE(view, nullptr);
    frame->SetCurrentTool(TOOL_BRUSH);

    // The fifth cell of the first row: the 15-pixel hard brush.
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 35 + 18, 18));
    ASSERT_EQ(list.GetCurrentIndex(), 4);
    Drag(view, {20, 30}, {140, 30});
    EXPECT_TRUE(IsBlack(view, 80, 30));
    EXPECT_TRUE(IsBlack(view, 80, 30 + 6));
    EXPECT_FALSE(IsBlack(view, 80, 30 + 9));

    // The first cell: one pixel.
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint(18, 18));
    Drag(view, {20, 70}, {140, 70});
    EXPECT_TRUE(IsBlack(view, 80, 70));
    EXPECT_FALSE(IsBlack(view, 80, 71));
    EXPECT_FALSE(IsBlack(view, 80, 69));
    EXPECT_FALSE(Page()->GetBrushList().IsHardEdged());
}

TEST_F(RunningBrushes, APaletteDocumentTurnsTheBrushesHardEdged)
{
    CPhotoView* view = WhiteDocument(40, 30);
    ASSERT_NE(view, nullptr);
    CBrushBarDlg* page = Page();
    page->GetBrushList().SelectBrush(7);
    DocumentEdit(*view->GetDocument()).SetColorMode(3);
    page->OnDocumentChanged(view);
    EXPECT_TRUE(page->GetBrushList().IsHardEdged());
    auto* bridge = dynamic_cast<CViewToolBridge*>(frame->GetTool(TOOL_BRUSH));
    ASSERT_NE(bridge, nullptr);
    const auto* brush = static_cast<CBrushTool*>(bridge->GetTool());
    EXPECT_EQ(brush->m_bmTip.Width, page->GetBrushList().GetCurrentBrush()->m_bmTipB.Width);
    // Grey is no palette mode.
    DocumentEdit(*view->GetDocument()).SetColorMode(2);
    page->OnDocumentChanged(view);
    EXPECT_FALSE(page->GetBrushList().IsHardEdged());
    EXPECT_EQ(brush->m_bmTip.Width, page->GetBrushList().GetCurrentBrush()->m_bmTipA.Width);
    // Nor does a tool change on it show the hard tips the tools do not take.
    frame->SetCurrentTool(TOOL_ERASER);
    EXPECT_FALSE(page->GetBrushList().IsHardEdged());
    // Without a view the pencil alone asks for them.
    frame->SetCurrentTool(TOOL_PENCIL);
    page->SetHardEdged(FALSE);
    page->OnDocumentChanged(nullptr);
    EXPECT_TRUE(page->GetBrushList().IsHardEdged());
}

} // namespace
