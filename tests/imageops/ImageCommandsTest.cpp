/*
 * Drives the image commands through the program's command router on the fixture's 40 x 30 document
 * and checks pixels, layer rectangles, history and profile entries. Run asks whether the command
 * is enabled and only then executes it; a dialog that opens is answered by a ModalDialogHook,
 * which has to exist before Run, and message boxes collect in boxes. Undo waits for the history to
 * finish saving before it steps back. Several tests compare SaveToBytes from before a command with
 * the bytes after undo, so saved state that a command leaves behind makes them fail.
 */
#include <gtest/gtest.h>

#include "ImageCommandsFixture.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/DocumentTestSupport.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "view/NewDocumentWindow.h"
#include "imageops/CAnchorButton.h"
#include "imageops/CCanvasSizeDlg.h"
#include "imageops/CImageSizeDlg.h"
#include "imageops/CRotateDlg.h"
#include "model/dialogs/DialogItems.h"
#include "platform/widgets/ModalDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr UINT kInvert = 32820;
constexpr UINT kGreyscale = 32821;
constexpr UINT kRotateCanvas90 = 32943;
constexpr UINT kFlipLayerLeftRight = 32948;
constexpr UINT kRotateCanvasByAngle = 32946;
constexpr UINT kCanvasSize = 32814;
constexpr UINT kImageSize = 32950;

// Blue, green, red bytes: 0.3 red + 0.59 green + 0.11 blue, truncated.
TEST_F(ImageCommands, InvertAndGreyscaleChangeAWorkingCopyThatUndoSwapsBack)
{
    const QByteArray before = doctest::SaveToBytes(*doc);
    ASSERT_TRUE(Run(kInvert));
    EXPECT_NE(doc->GetCurrentLayer(), square) << "a working copy in the square's place";
    // Pixel gives blue, green, red, so the red square (0, 0, 255) becomes (255, 255, 0): index 0
    // rises to 255 and index 2 falls to 0.
    EXPECT_EQ(Pixel(5, 5)[0], 255);
    EXPECT_EQ(Pixel(5, 5)[2], 0);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(Run(kGreyscale));
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(Pixel(5, 5)[b], 178) << "(0, 255, 255): 0.59 * 255 + 0.11 * 255 = 178.5";
    }
    EXPECT_EQ(doctest::UserLayerNames(*doc), (std::vector<std::string>{"背景", "赤"}));

    // Invert and greyscale are a step each, so two undos are needed; the pointer check then shows
    // that the original layer object is back in place, not an equal copy.
    Undo();
    Undo();
    EXPECT_EQ(doc->GetCurrentLayer(), square);
    EXPECT_EQ(doctest::SaveToBytes(*doc), before) << "undo brings the document back byte for byte";
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(ImageCommands, ASelectionLimitsTheChangeAndOneThatMissesTheLayerChangesNothing)
{
    // The selection overlaps the square in (10, 10)-(15, 15) only. Both probes lie within the
    // square, because Pixel indexes the layer's rows without a bounds check: (12, 12) is selected
    // and (6, 6) is not.
    ASSERT_TRUE(DocumentEdit(*doc).Region().CreateRect(10, 10, 20, 20, 0, 0));
    ASSERT_TRUE(Run(kInvert));
    EXPECT_EQ(Pixel(12, 12)[0], 255) << "inside the selection";
    EXPECT_EQ(Pixel(6, 6)[0], 0) << "outside it";

    ASSERT_TRUE(DocumentEdit(*doc).Region().CreateRect(30, 20, 35, 25, 0, 0));
    const CLayer* current = doc->GetCurrentLayer();
    // The count is read once the pending save is over, so that a late save of the invert step
    // can't pass for a step made by the greyscale command.
    view->GetUndoManager()->WaitForSave();
    const int steps = view->GetUndoManager()->GetUndoCount();
    // Run still returns true: the command was enabled and handled, and the refusal shows only in
    // the message box and the unchanged document.
    EXPECT_TRUE(Run(kGreyscale));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("現在の領域に有効なｲﾒｰｼﾞが存在しません。"));
    EXPECT_EQ(doc->GetCurrentLayer(), current);
    EXPECT_EQ(doctest::UserLayerNames(*doc), (std::vector<std::string>{"背景", "赤"}));
    EXPECT_EQ(view->GetUndoManager()->GetUndoCount(), steps) << "no undo step";
}

// A floating selection is merged into the working copy; when the selection
// misses the layer the frame floats it again as it was.
TEST_F(ImageCommands, AFloatingSelectionIsMergedIntoTheCorrectionOrFloatedAgain)
{
    ASSERT_TRUE(DocumentEdit(*doc).Region().CreateRect(5, 5, 10, 10, 0, 0));
    doc->FloatSelectionForMove(0);
    ASSERT_TRUE(doc->IsFloating());
    ASSERT_TRUE(Run(kInvert));
    EXPECT_FALSE(doc->IsFloating());
    EXPECT_EQ(Pixel(6, 6)[0], 255) << "the floating pixels, inverted in the working copy";
    Undo();
    EXPECT_EQ(doc->GetCurrentLayer(), square);

    DocumentEdit(*doc).Region().CreateRect(5, 5, 10, 10, 0, 0);
    doc->FloatSelectionForMove(0);
    {
        // The floating pixels move from x = 5 to x = 35 and keep y = 5. The block ends this edit
        // before the next line edits the region through another one.
        DocumentEdit edit(*doc);
        edit.FloatingLayer().SetPosition(edit.FloatingLayer().GetX() + 30, edit.FloatingLayer().GetY());
    }
    // This region touches neither the square at (5, 5)-(15, 15) nor the floating piece, now at
    // (35, 5)-(40, 10): it overlaps the piece in x but starts ten rows below it.
    DocumentEdit(*doc).Region().CreateRect(36, 20, 40, 30, 0, 0);
    Run(kInvert);
    EXPECT_TRUE(doc->IsFloating());
    EXPECT_EQ(doc->GetFloatingLayer().GetX(), 35);
    EXPECT_EQ(doc->GetCurrentLayer(), square);
}

TEST_F(ImageCommands, CanvasAndLayerTurnsReachTheDocumentAndUndo)
{
    // Layers are turned only where nothing fills their surroundings.
    square->SetFillKind(FILL_TRANSPARENT);
    // On the 40 pixel wide canvas the edges 5 and 15 mirror to 40 - 15 = 25 and 40 - 5 = 35, while
    // the rows stay the same.
    ASSERT_TRUE(Run(kFlipLayerLeftRight));
    EXPECT_EQ(doc->GetCurrentLayer()->GetRect(), CRect(25, 5, 35, 15)) << "mirrored within the canvas";
    Undo();
    EXPECT_EQ(doc->GetCurrentLayer()->GetRect(), CRect(5, 5, 15, 15));
    ASSERT_TRUE(Run(kRotateCanvas90));
    EXPECT_EQ(doc->GetWidth(), 30);
    EXPECT_EQ(doc->GetHeight(), 40);
    Undo();
    EXPECT_EQ(doc->GetWidth(), 40);

}

// 361 is refused and the dialog stays open; 90 counter-clockwise turns the
// canvas as 270 clockwise would; Cancel changes nothing.
TEST_F(ImageCommands, TheAngleDialogChecksItsRangeAndTurnsEitherWay)
{
    int round = 0;
    ModalDialogHook answers([&round](QDialog* dialog) {
        auto* angle = GetDlgItem<QLineEdit>(dialog, CRotateDlg::IDC_ANGLE);
        if (round == 0) {
            EXPECT_EQ(angle->text(), QStringLiteral("90")) << "it opens at 90";
        }
        // The increment makes the first pass enter 361 and the next one 90. It comes after the
        // check of the opening text, which therefore runs on the first pass alone.
        angle->setText(QString::fromLatin1(round++ == 0 ? "361" : "90"));
        GetDlgItem<QAbstractButton>(dialog, CRotateDlg::IDC_COUNTER_CLOCKWISE)->click();
        return IDOK;
    });
    ASSERT_TRUE(Run(kRotateCanvasByAngle));
    EXPECT_EQ(round, 2);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("0 と 360 の間の値で指定して下さい。"));
    EXPECT_EQ(CSize(doc->GetWidth(), doc->GetHeight()), CSize(30, 40));
    // Counter-clockwise, the old x range 5 to 15 becomes the y range 40 - 15 = 25 to 40 - 5 = 35,
    // and the old y becomes x. A clockwise turn would put the corner at (15, 5), so the position
    // tells the directions apart where the canvas size can't.
    EXPECT_EQ(doc->GetCurrentLayer()->GetRect().TopLeft(), CPoint(5, 25)) << "the square turned counter-clockwise";

    view->GetUndoManager()->WaitForSave();
    const int steps = view->GetUndoManager()->GetUndoCount();
    // This hook has to take over from answers, which still exists; another 90 degree turn from
    // that one would bring the canvas back to 40 x 30 and fail the size check.
    ModalDialogHook cancel([](QDialog*) { return IDCANCEL; });
    ASSERT_TRUE(Run(kRotateCanvasByAngle));
    EXPECT_EQ(CSize(doc->GetWidth(), doc->GetHeight()), CSize(30, 40));
    EXPECT_EQ(view->GetUndoManager()->GetUndoCount(), steps);
}

// 0 is refused; 60 x 50 with the bottom-right cell puts the old canvas in
// that corner; undo brings the document back byte for byte.
TEST_F(ImageCommands, TheCanvasGrowsAroundTheChosenCell)
{
    const QByteArray before = doctest::SaveToBytes(*doc);
    int round = 0;
    ModalDialogHook answers([&round](QDialog* dialog) {
        // round goes up here, so in the rest of the handler 1 means the first pass. That pass
        // enters the refused width 0, the second one 60.
        GetDlgItem<QLineEdit>(dialog, CCanvasSizeDlg::IDC_NEW_WIDTH)->setText(QString::number(round++ == 0 ? 0 : 60));
        GetDlgItem<QLineEdit>(dialog, CCanvasSizeDlg::IDC_NEW_HEIGHT)->setText(QStringLiteral("50"));
        auto* anchor = GetDlgItem<CAnchorButton>(dialog, CAnchorButton::IDC_ANCHOR);
        if (round == 1) {
            EXPECT_EQ(anchor->GetAnchor(), 4) << "the centre to begin with";
        }
        // Cells count from 0 row by row, so 4 is the centre and 8 the bottom right. The click
        // lands two pixels inside the cell's corner, whatever size the button has.
        const CRect cell = CAnchorButton::GetCellRect(8, CSize(anchor->width(), anchor->height()));
        QTest::mouseClick(anchor, Qt::LeftButton, {}, QPoint(cell.left + 2, cell.top + 2));
        return IDOK;
    });
    ASSERT_TRUE(Run(kCanvasSize));
    EXPECT_EQ(round, 2);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("1 と 30000 の間の値で指定して下さい。"));
    EXPECT_EQ(CSize(doc->GetWidth(), doc->GetHeight()), CSize(60, 50));
    // The offset is 60 - 40 = 20 across and 50 - 30 = 20 down, which moves the corner (5, 5) to
    // (25, 25). Green tells the colours apart, 0 in red and 255 in white; Pixel reads the current
    // layer, so that layer now reaches beyond the square.
    EXPECT_EQ(Pixel(25, 25)[1], 0) << "the square's corner, 20 right and down";
    EXPECT_EQ(Pixel(24, 24)[1], 255) << "the new canvas in the background colour";
    EXPECT_TRUE(doc->IsModified());
    Undo();
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
}

// With the ratio kept, a typed width gives the height from the current
// proportions; the flags go to the profile after OK only.
TEST_F(ImageCommands, TheImageSizeKeepsTheRatioAndUndoes)
{
    const QByteArray before = doctest::SaveToBytes(*doc);
    ModalDialogHook answers([](QDialog* dialog) {
        auto* width = GetDlgItem<QLineEdit>(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH);
        width->setText(QStringLiteral("20"));
        // QLineEdit::setText doesn't emit textEdited, so the signal is sent by hand to make the
        // dialog react as it does to typing: 20 * 30 / 40 = 15.
        Q_EMIT width->textEdited(width->text());
        EXPECT_EQ(GetDlgItem<QLineEdit>(dialog, CImageSizeDlg::IDC_PIXEL_HEIGHT)->text(), QStringLiteral("15"));
        GetDlgItem<QCheckBox>(dialog, CImageSizeDlg::IDC_RESAMPLE)->setChecked(false);
        return IDOK;
    });
    ASSERT_TRUE(Run(kImageSize));
    EXPECT_EQ(CSize(doc->GetWidth(), doc->GetHeight()), CSize(20, 15));
    // The default passed here is 1, so a 0 can only come from an entry that OK has written.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Etc Section\\Image Size Section"), QStringLiteral("Resample Image"), 1), 0);
    Undo();
    EXPECT_EQ(doctest::SaveToBytes(*doc), before);
}

TEST_F(ImageCommands, CancellingTheImageSizeLeavesAFloatingSelectionFloating)
{
    ASSERT_TRUE(DocumentEdit(*doc).Region().CreateRect(5, 5, 10, 10, 0, 0));
    doc->FloatSelectionForMove(0);
    ModalDialogHook cancel([](QDialog* dialog) {
        GetDlgItem<QCheckBox>(dialog, CImageSizeDlg::IDC_KEEP_RATIO)->setChecked(false);
        return IDCANCEL;
    });
    ASSERT_TRUE(Run(kImageSize));
    EXPECT_TRUE(doc->IsFloating());
    // An unwritten entry reads as the default 1, whereas the cleared check box, had it been
    // stored, would read as 0.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Etc Section\\Image Size Section"), QStringLiteral("Constrain Proportions"), 1),
              1);
}

} // namespace
