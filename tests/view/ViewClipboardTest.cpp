/*
 * Runs the view's copy, cut, paste and selection commands against the real Qt clipboard and
 * selection files. The fixture builds a layer with graded coverage that a selection partly
 * overlaps, so that pixel positions and alpha values can be predicted. Undo is judged by comparing
 * the saved bytes of the document before and after, and the selection is compared pixel by pixel
 * where it matters. File dialogs are answered by a ModalDialogHook, and message boxes are counted
 * by the fixture's hook.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <algorithm>
#include <functional>
#include <vector>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "imageops/ImageCommands.h"
#include "kit/KitBitmapOps.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewWindow;

// A 40 x 30 document whose top layer covers (10, 5)-(30, 25) with
// coverage rising from left to right, selected over (5, 0)-(20, 30).
struct ClipboardCase : testing::Test {
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    ViewWindow w{40, 30, 200, 150};
    CLayer* top = nullptr;

    void SetUp() override
    {
        // Cut deletes through the image operations' delete worker.
        imageops::InstallImageCommands();
        top = doctest::AddPlainLayer(w.doc, QStringLiteral("top"), CRect(10, 5, 30, 25), RGB(200, 40, 10));
        // Coverage is 28 per column, so columns 0 to 9 hold 0 to 252 and column 10 onward, where
        // 280 would overflow a byte, is held at 255. Columns 0 to 9 are the ones under the
        // selection.
        for (int y = 0; y < top->GetHeight(); ++y)
            for (int x = 0; x < top->GetWidth(); ++x)
                top->Mask()->Row(y)[x] = BYTE(std::min(255, x * 28));
        top->SetFillKind(FILL_TRANSPARENT);
        w.Init();
        DocumentEdit(w.doc).Region().CreateRect(5, 0, 20, 30, 0, 0);
        w.view->GetUndoManager()->RecordAction(UNDO_RECT_REGION);
        // The clipboard is shared by the whole process, so an image left by an earlier test has to
        // go.
        QGuiApplication::clipboard()->clear();
    }
    QByteArray Bytes() { return doctest::SaveToBytes(w.doc); }
    // Which canvas pixels the selection holds, row by row.
    std::vector<bool> Selected() const
    {
        std::vector<bool> in;
        // HasSelection is asked first, so without a selection the list is all false and not read
        // from a region.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                in.push_back(w.doc.HasSelection() && w.doc.GetRegion().PtInRegion(x, y));
        return in;
    }
};

TEST_F(ClipboardCase, CopyGivesOtherProgramsOrdinaryAlphaAndPasteGivesTheCoverageBack)
{
    ASSERT_TRUE(w.view->CopyToClipboard());
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    // Only the overlap of layer and selection: x 10..19 of the canvas.
    ASSERT_EQ(copied.size(), QSize(10, 20));
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(qAlpha(copied.pixel(x, 3)), x * 28) << x;
    }
    // Soft edges over white, the colour itself where nearly opaque.
    EXPECT_NEAR(qRed(copied.pixel(9, 3)), 200, 1);
    // Column 0 has alpha 0, so nothing of the layer's red 200 is left and the colour is plain
    // white.
    EXPECT_EQ(qRed(copied.pixel(0, 3)), 255);

    const QByteArray before = Bytes();
    const int layers = w.doc.GetLayerCount();
    w.view->PasteFromClipboard();
    ASSERT_EQ(w.doc.GetLayerCount(), layers + 1);
    const CLayer* pasted = w.doc.GetCurrentLayer();
    ASSERT_NE(pasted, top);
    // The paste lands at the top left of the selection, (5, 0), and not at (10, 5) where the
    // pixels were copied.
    EXPECT_EQ(pasted->GetRect(), CRect(5, 0, 15, 20));
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(pasted->GetMask()->Row(3)[x], x * 28) << x;
    }
    EXPECT_TRUE(w.doc.IsModified());

    ASSERT_TRUE(w.view->GetUndoManager()->Undo());
    EXPECT_EQ(w.doc.GetLayerCount(), layers);
    // Equal bytes show that the undo restored the saved document as a whole and not just the
    // number of layers.
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ClipboardCase, AnImageOfAnotherProgramPastesWithItsAlphaAsCoverage)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 255));
    // One fully clear pixel in an opaque image: its coverage must come out as 0 at the same place.
    image.setPixel(1, 1, qRgba(0, 255, 0, 0));
    QGuiApplication::clipboard()->setImage(image);
    // Without a selection the paste is centred: (40 - 4) / 2 = 18 across, and (30 - 3) / 2 = 13
    // down with the half dropped.
    w.view->OnSelectNone();
    w.view->PasteFromClipboard();
    const CLayer* pasted = w.doc.GetCurrentLayer();
    ASSERT_EQ(pasted->GetRect(), CRect(18, 13, 22, 16));  // centred
    EXPECT_EQ(pasted->GetMask()->Row(0)[0], 255);
    EXPECT_EQ(pasted->GetMask()->Row(1)[1], 0);
    EXPECT_EQ(pasted->GetImage()->Row(0)[0], 255);  // blue first
}

TEST_F(ClipboardCase, CutWhoseCopyFailsLeavesTheLayerAsItWas)
{
    w.view->GetUndoManager()->WaitForSave();
    DocumentEdit(w.doc).Region().CreateRect(0, 0, 5, 5, 0, 0);  // outside the top layer
    // Taken after the new selection is in place, so that a difference found later can come from
    // Cut alone.
    const QByteArray before = Bytes();
    const int steps = w.view->GetUndoManager()->GetUndoCount();
    w.view->Cut();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("現在の領域に有効なｲﾒｰｼﾞが存在しません。"));
    EXPECT_EQ(Bytes(), before);
    // No step may be recorded either, or the user would have an undo that changes nothing.
    EXPECT_EQ(w.view->GetUndoManager()->GetUndoCount(), steps);
}

TEST_F(ClipboardCase, CutTakesThePixelsOffATransparentLayerAndUndoPutsThemBack)
{
    const QByteArray before = Bytes();
    w.view->Cut();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    EXPECT_EQ(boxes.Count(), 0u);
    // What is left of the layer: trimmed to canvas x 20..29.
    EXPECT_EQ(top->GetRect(), CRect(20, 5, 30, 25));
    // The layer now starts at canvas x 20, so column 5 is canvas x 25. That was column 15 before
    // the cut, where coverage was already 255.
    EXPECT_EQ(top->GetMask()->Row(3)[5], 255);
    ASSERT_TRUE(w.view->GetUndoManager()->Undo());
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ClipboardCase, SelectAllNoneAndInvertEachRecordOneStepThatUndoes)
{
    struct Step {
        std::function<void(CPhotoView*)> command;
        bool selectionAfter;
    };
    const Step steps[] = {{[](CPhotoView* v) { v->OnSelectInverse(); }, true},
                          {[](CPhotoView* v) { v->OnSelectNone(); }, false},
                          {[](CPhotoView* v) { v->OnSelectAll(); }, true}};
    // The steps build on each other: Undo checks the way back, then Redo puts the command's result
    // in place for the next one. Select None therefore starts from the inverted selection and
    // Select All from none.
    for (const Step& step : steps) {
        const QByteArray before = Bytes();
        const std::vector<bool> selected = Selected();
        step.command(w.view);
        EXPECT_EQ(bool(w.doc.HasSelection()), step.selectionAfter);
        ASSERT_TRUE(w.view->GetUndoManager()->Undo());
        EXPECT_EQ(Selected(), selected);
        EXPECT_EQ(Bytes(), before);
        ASSERT_TRUE(w.view->GetUndoManager()->Redo());
    }
}

TEST_F(ClipboardCase, SavingASelectionNamesANewFileAndAFailedSaveSaysSo)
{
    QTemporaryDir dir;
    QString chosen;
    QString filter;
    // The callback captures chosen by reference, so assigning a new path before a command decides
    // which file its dialog picks.
    ModalDialogHook dialogs([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        filter = files->nameFilters().join(u';');
        files->selectFile(chosen);
        return IDOK;
    });
    chosen = dir.filePath(QStringLiteral("new.rgn"));
    w.view->OnSelectSave();
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.rgn")));
    EXPECT_EQ(boxes.Count(), 0u);

    // The folder "missing" is not created, so the file cannot be opened for writing and one
    // message must appear.
    chosen = dir.filePath(QStringLiteral("missing/folder.rgn"));
    w.view->OnSelectSave();
    EXPECT_EQ(boxes.Count(), 1u);

    // Drop the selection first, so that the bounds checked below can come from the file alone.
    w.view->OnSelectNone();
    chosen = dir.filePath(QStringLiteral("new.rgn"));
    w.view->OnSelectLoad();
    EXPECT_EQ(w.doc.GetRegion().GetBounds(), CRect(5, 0, 20, 30));
}

} // namespace
