// The brush dialogs driven through their controls: the standard brush
// dialog's edits, sliders and tip shape control, the options dialog's
// spacing, and the image brush dialog's picture, preview and profile.

#include "panels/CBrushOptionDlg.h"
#include "panels/CBrushShapeButton.h"
#include "panels/CImageBrushDlg.h"
#include "panels/CStandardBrushDlg.h"

#include "model/dialogs/DialogItems.h"
#include "platform/MessageBoxHook.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "platform/UserMessages.h"
#include "platform/widgets/ModalDialog.h"
#include "tools/CBrushInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <numbers>

namespace {

QLineEdit* Edit(QWidget* dialog, int id)
{
    return GetDlgItem<QLineEdit>(dialog, id);
}

// Replaces the edit's text as a user does: all of it selected and typed
// over one key at a time, or deleted for an empty text.
void Type(QLineEdit* edit, const char* text)
{
    // The keys go in one by one because the dialogs check the text after each change: "301" passes
    // through 3 and 30, and the refusal at the third key falls back to 30.
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string would send no key and leave the old text selected but in place, hence
    // the Delete key.
    if (*text)
        QTest::keyClicks(edit, QString::fromUtf8(text));
    else
        QTest::keyClick(edit, Qt::Key_Delete);
}

// Reports a slider position to the dialog as the slider's own message would, without moving the
// slider itself. A failed ASSERT leaves this helper but not the test that called it.
void Slide(QDialog* dialog, int id, int position)
{
    auto* slider = GetDlgItem<CCustomSlider>(dialog, id);
    ASSERT_NE(slider, nullptr) << id;
    // The message carries the sender as a plain integer, so the pointer is converted to CPanelWnd*
    // first; a base class pointer can hold another address than the CCustomSlider pointer. The
    // dynamic_cast goes sideways from QDialog to the dialog's message interface.
    SendUserMessage(dynamic_cast<CMessageTarget*>(dialog), UM_SLIDER_CHANGED, WPARAM(position),
                    LPARAM(static_cast<CPanelWnd*>(slider)));
}

// Reads one byte per pixel, which suits the grey preview of the standard dialog. The image
// dialog's preview has three bytes per pixel and needs 3 * x instead.
int PreviewAt(const CStandardBrushDlg& dialog, int x, int y)
{
    return dialog.GetPreview()->Row(y)[x];
}

// Shows the dialog without a modal loop, so the tests can type, call accept() and look at the
// result while it stays open.
class StandardBrushDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.show();
        QApplication::processEvents();
    }
    QLineEdit* At(int id) { return Edit(&dialog, id); }

    // Declared before the dialog, so the hook is in place before the dialog is constructed and
    // outlives it.
    MessageBoxHook boxes;
    CStandardBrushDlg dialog;
};

TEST_F(StandardBrushDialog, OpensWithTheNewBrushDefaultsAndASoftRoundPreview)
{
    EXPECT_EQ(At(CStandardBrushDlg::IDC_NAME)->text(), QStringLiteral("New Brush"));
    EXPECT_EQ(At(CStandardBrushDlg::IDC_SIZE)->text(), QStringLiteral("30"));
    EXPECT_EQ(At(CStandardBrushDlg::IDC_HARDNESS)->text(), QStringLiteral("50"));
    EXPECT_EQ(At(CStandardBrushDlg::IDC_SPACING)->text(), QStringLiteral("25"));
    EXPECT_EQ(At(CStandardBrushDlg::IDC_ANGLE)->text(), QStringLiteral("0"));
    EXPECT_EQ(At(CStandardBrushDlg::IDC_ROUNDNESS)->text(), QStringLiteral("100"));
    EXPECT_TRUE(GetDlgItem<QCheckBox>(&dialog, CStandardBrushDlg::IDC_SPACING_CHECK)->isChecked());
    // An odd width gives the preview a true middle pixel, 125, with 125 pixels on either side.
    EXPECT_EQ(dialog.GetPreview()->Width, 251);
    // The thumbnail of a 49-pixel soft tip, centred: dark in the middle,
    // fading out, white at the frame's inside.
    EXPECT_LT(PreviewAt(dialog, 125, 125), 40);
    // A 49-pixel tip reaches about 24 pixels from the middle, so 20 pixels out is still inside the
    // tip but in its faded part.
    EXPECT_GT(PreviewAt(dialog, 125 + 20, 125), PreviewAt(dialog, 125, 125));
    EXPECT_EQ(PreviewAt(dialog, 10, 10), 255);
    EXPECT_EQ(PreviewAt(dialog, 0, 0), 0);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(StandardBrushDialog, RefusedTextsShowTheirRangeAndTheLastValue)
{
    struct Case {
        int id;
        const char* typed;
        const char* shown;
        const char* message;  // nullptr: accepted
    };
    // The cases run in order on one dialog, and each starts from what the one before left. Size 0
    // is refused twice with different results: first the last good value 30 comes back, but after
    // the edit was emptied the stored size is 0, so the minimum 1 is shown. "000" falls back to
    // the value written as a number, "0", not to the accepted text "00".
    const Case cases[] = {
        {CStandardBrushDlg::IDC_SIZE, "301", "30", "ﾌﾞﾗｼの大きさは1～300ピクセルの間で指定してください。"},
        {CStandardBrushDlg::IDC_SIZE, "0", "30", "ﾌﾞﾗｼの大きさは1～300ピクセルの間で指定してください。"},
        {CStandardBrushDlg::IDC_SIZE, "", "", nullptr},
        {CStandardBrushDlg::IDC_SIZE, "0", "1", "ﾌﾞﾗｼの大きさは1～300ピクセルの間で指定してください。"},
        {CStandardBrushDlg::IDC_HARDNESS, "00", "00", nullptr},
        {CStandardBrushDlg::IDC_HARDNESS, "000", "0", "ﾌﾞﾗｼの透明度は0～100%の間で指定してください。"},
        {CStandardBrushDlg::IDC_HARDNESS, "101", "10", "ﾌﾞﾗｼの透明度は0～100%の間で指定してください。"},
        {CStandardBrushDlg::IDC_SPACING, "0", "25", "ﾌﾞﾗｼの間隔は1～500%の間で指定してください"},
        {CStandardBrushDlg::IDC_SPACING, "", "", nullptr},
        {CStandardBrushDlg::IDC_SPACING, "0", "1", "ﾌﾞﾗｼの間隔は1～500%の間で指定してください"},
        {CStandardBrushDlg::IDC_ANGLE, "361", "36", "ﾌﾞﾗｼの角度は0～360度の間で指定してください"},
        {CStandardBrushDlg::IDC_ROUNDNESS, "0", "0", nullptr},
    };
    for (const Case& c : cases) {
        // Without this, a message from an earlier case would count against a text that is accepted
        // silently.
        boxes.Clear();
        Type(At(c.id), c.typed);
        EXPECT_EQ(At(c.id)->text(), QString::fromUtf8(c.shown)) << c.typed;
        if (c.message) {
            EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.message)) << c.typed;
            EXPECT_EQ(boxes.Last().caption, QStringLiteral("MerPhoto"));
        } else {
            EXPECT_EQ(boxes.Count(), 0u) << c.typed;
        }
    }
    // These are the values the last case for each field left behind. The spacing is held as a
    // fraction, so 1% is 0.01.
    EXPECT_EQ(dialog.m_nSize, 1);
    EXPECT_EQ(dialog.m_nHardness, 10);
    EXPECT_FLOAT_EQ(dialog.m_fSpacing, 0.01f);
    EXPECT_EQ(dialog.m_nAngle, 36);
    EXPECT_EQ(dialog.m_nRoundness, 0);
}

TEST_F(StandardBrushDialog, AnEmptyEditKeepsTheDialogOpenAtOk)
{
    Type(At(CStandardBrushDlg::IDC_SIZE), "");
    // Emptying the edit is accepted while typing and stores 0, which is outside the range; the
    // check is left to accept().
    EXPECT_EQ(dialog.m_nSize, 0);
    boxes.Clear();
    dialog.accept();
    // The result alone would not prove the refusal, since 0 is also the value of a rejected
    // dialog. The dialog must still be visible too.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼの大きさは1～300ピクセルの間で指定してください。"));
    EXPECT_TRUE(At(CStandardBrushDlg::IDC_SIZE)->hasFocus());
    Type(At(CStandardBrushDlg::IDC_SIZE), "12");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nSize, 12);
}

TEST_F(StandardBrushDialog, LeavingAnEmptyEditShowsItsMessageAndTakesTheFocusBack)
{
    Type(At(CStandardBrushDlg::IDC_ANGLE), "");
    // Moving the focus away is what triggers the check here; accept() is not involved.
    At(CStandardBrushDlg::IDC_NAME)->setFocus();
    // Events are run before the checks, so that a focus change the dialog may have queued is done
    // by then.
    QApplication::processEvents();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼの角度は0～360度の間で指定してください"));
    EXPECT_TRUE(At(CStandardBrushDlg::IDC_ANGLE)->hasFocus());
}

TEST_F(StandardBrushDialog, SlidersSetTheirValuesAndTexts)
{
    Slide(&dialog, CStandardBrushDlg::IDC_SIZE_SLIDER, 120);
    Slide(&dialog, CStandardBrushDlg::IDC_HARDNESS_SLIDER, 100);
    Slide(&dialog, CStandardBrushDlg::IDC_SPACING_SLIDER, 333);
    EXPECT_EQ(At(CStandardBrushDlg::IDC_SIZE)->text(), QStringLiteral("120"));
    EXPECT_EQ(At(CStandardBrushDlg::IDC_HARDNESS)->text(), QStringLiteral("100"));
    EXPECT_EQ(At(CStandardBrushDlg::IDC_SPACING)->text(), QStringLiteral("333"));
    EXPECT_EQ(dialog.m_nSize, 120);
    // The slider position is a percentage: 333 / 100 gives 3.33.
    EXPECT_FLOAT_EQ(dialog.m_fSpacing, 3.33f);
    // A tip wider than the preview is shown reduced, with the size below it.
    EXPECT_EQ(PreviewAt(dialog, 125, 125), 0);
    EXPECT_EQ(PreviewAt(dialog, 3, 125), 255);
}

TEST_F(StandardBrushDialog, TheShapeControlTurnsAndSqueezesTheTip)
{
    CBrushShapeButton* shape = dialog.GetShapeControl();
    const CPoint c = shape->GetCentre();
    struct Click {
        QPoint at;
        int angle;
    };
    // Window y grows downwards while angles grow counter-clockwise, so a click 20 pixels above the
    // centre, at c.y - 20, means 90 degrees. Up and right by the same distance gives 45.
    for (const Click& k : {Click{QPoint(c.x, c.y - 20), 90}, Click{QPoint(c.x - 20, c.y), 180},
                           Click{QPoint(c.x, c.y + 20), 270}, Click{QPoint(c.x + 20, c.y), 0},
                           Click{QPoint(c.x + 20, c.y - 20), 45}}) {
        QTest::mouseClick(shape, Qt::LeftButton, Qt::NoModifier, k.at);
        EXPECT_EQ(dialog.m_nAngle, k.angle) << k.at.x() << "," << k.at.y();
        EXPECT_EQ(At(CStandardBrushDlg::IDC_ANGLE)->text(), QString::number(k.angle));
    }
    // Pointing right again: the upper handle sits on the short axis above the centre.
    QTest::mouseClick(shape, Qt::LeftButton, Qt::NoModifier, QPoint(c.x + 25, c.y));
    shape->UpdateWindow();
    const CRect handle = shape->GetHandle(0);
    // The handle is 7 pixels square around a point 30 pixels above the centre; the right and
    // bottom edges are exclusive, hence the + 4. Those 30 pixels stand for a roundness of 100.
    EXPECT_EQ(handle, CRect(c.x - 3, c.y - 30 - 3, c.x + 4, c.y - 30 + 4));
    const QPoint grip((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
    QTest::mousePress(shape, Qt::LeftButton, Qt::NoModifier, grip);
    // The distance along the short axis sets the roundness: 15 of 30 pixels is 50%, and the centre
    // itself is 0.
    QTest::mouseMove(shape, QPoint(c.x, c.y - 15));
    EXPECT_EQ(dialog.m_nRoundness, 50);
    QTest::mouseMove(shape, QPoint(c.x, c.y));
    EXPECT_EQ(dialog.m_nRoundness, 0);
    // 45 pixels is beyond the full length of 30, so the roundness is held at 100.
    QTest::mouseMove(shape, QPoint(c.x + 2, c.y - 45));
    QTest::mouseRelease(shape, Qt::LeftButton, Qt::NoModifier, QPoint(c.x + 2, c.y - 45));
    EXPECT_EQ(dialog.m_nRoundness, 100);
    EXPECT_EQ(At(CStandardBrushDlg::IDC_ROUNDNESS)->text(), QStringLiteral("100"));
}

TEST(BrushShapeAngle, FollowsTheDirectionCounterClockwiseFromTheRight)
{
    const double pi = std::numbers::pi;
    struct Case {
        CPoint point;
        double angle;
    };
    const CPoint c(50, 50);
    // The first case is the centre itself, which has no direction and is defined as straight up.
    // Results run from 0 up to 2 pi, so points below the centre give positive angles: (40, 60) is
    // 10 left and 10 down, which is 5 pi / 4 and not -3 pi / 4.
    for (const Case& k : {Case{{50, 50}, pi / 2}, Case{{50, 10}, pi / 2}, Case{{50, 90}, 3 * pi / 2},
                          Case{{10, 50}, pi}, Case{{90, 50}, 0.0}, Case{{60, 40}, pi / 4}, Case{{40, 40}, 3 * pi / 4},
                          Case{{40, 60}, 5 * pi / 4}, Case{{60, 60}, 7 * pi / 4}})
        EXPECT_NEAR(CBrushShapeButton::AngleOf(c, k.point), k.angle, 1e-12) << k.point.x << "," << k.point.y;
}

TEST(StandardBrushDialogTemplate, TakesEveryFieldOfThePresetAndLeavesItAlone)
{
    MessageBoxHook boxes;
    // The fields set here differ from the new brush defaults, so a field the dialog failed to take
    // over would be noticed.
    CBrushInfo preset;
    preset.m_strName = QStringLiteral("ﾌﾞﾗｼ");
    preset.m_nSize = 77;
    preset.m_nHardness = 20;
    preset.m_nRoundness = 40;
    preset.m_nAngle = 135;
    preset.m_fSpacing = 1.5f;
    preset.m_bSpacing = FALSE;
    CStandardBrushDlg dialog(&preset, nullptr);
    ModalDialogHook hook([](QDialog* shown) {
        EXPECT_EQ(Edit(shown, CStandardBrushDlg::IDC_SPACING)->text(), QStringLiteral("150"));
        EXPECT_FALSE(GetDlgItem<QCheckBox>(shown, CStandardBrushDlg::IDC_SPACING_CHECK)->isChecked());
        Edit(shown, CStandardBrushDlg::IDC_NAME)->setText(QStringLiteral("細い"));
        Type(Edit(shown, CStandardBrushDlg::IDC_SIZE), "8");
        return IDOK;
    });
    // The hook runs inside this call, so its edits are already in the dialog's members when
    // DoModal() returns.
    ASSERT_EQ(DoModal(&dialog), IDOK);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("細い"));
    EXPECT_EQ(dialog.m_nSize, 8);
    // Fields the hook did not touch must come back with the preset's values, not the defaults.
    EXPECT_EQ(dialog.m_nHardness, 20);
    EXPECT_EQ(dialog.m_nRoundness, 40);
    EXPECT_EQ(dialog.m_nAngle, 135);
    EXPECT_FALSE(dialog.m_bSpacing);
    // The dialog edits its own copy. A caller that wants the changes has to take them from the
    // dialog's members.
    EXPECT_EQ(preset.m_nSize, 77);
    EXPECT_EQ(preset.m_strName, QStringLiteral("ﾌﾞﾗｼ"));
}

TEST(BrushOptionDialog, EditsTheSpacingWithinItsRange)
{
    MessageBoxHook boxes;
    CBrushOptionDlg dialog;
    // The members are set before DoModal() because the dialog fills its controls from them; 0.07
    // appears as 7.
    dialog.m_strName = QStringLiteral("画像");
    dialog.m_fSpacing = 0.07f;
    dialog.m_bSpacing = FALSE;
    ModalDialogHook hook([&](QDialog* shown) {
        QLineEdit* spacing = Edit(shown, CBrushOptionDlg::IDC_SPACING);
        EXPECT_EQ(spacing->text(), QStringLiteral("7"));
        EXPECT_EQ(Edit(shown, CBrushOptionDlg::IDC_NAME)->text(), QStringLiteral("画像"));
        Type(spacing, "0");
        EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼの間隔は1～500%の間で指定してください"));
        EXPECT_EQ(spacing->text(), QStringLiteral("7"));
        // 500 is the upper end of the range and is accepted; it comes back as the fraction 5.0.
        Type(spacing, "500");
        return IDOK;
    });
    ASSERT_EQ(DoModal(&dialog), IDOK);
    EXPECT_FLOAT_EQ(dialog.m_fSpacing, 5.0f);
    EXPECT_FALSE(dialog.m_bSpacing);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("画像"));
}

TEST(BrushOptionDialog, NoSpacingOfZeroLeavesIt)
{
    MessageBoxHook boxes;
    CBrushOptionDlg dialog;
    // Counts how often the hook is asked. The first OK is refused because the edit is empty, the
    // dialog stays open, and the hook is asked again.
    int rounds = 0;
    ModalDialogHook hook([&](QDialog* shown) {
        if (++rounds == 1) {
            Type(Edit(shown, CBrushOptionDlg::IDC_SPACING), "");
            return IDOK;
        }
        // The message belongs to the OK of the first round, so it can be checked only now.
        EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼの間隔は1～500%の間で指定してください"));
        Type(Edit(shown, CBrushOptionDlg::IDC_SPACING), "40");
        return IDOK;
    });
    ASSERT_EQ(DoModal(&dialog), IDOK);
    EXPECT_EQ(rounds, 2);
    EXPECT_FLOAT_EQ(dialog.m_fSpacing, 0.4f);
}

// The profile sandbox is part of the fixture because choosing a picture writes the filter and the
// folder to the profile.
class ImageBrushDialog : public ::testing::Test {
protected:
    QString Picture(int width, int height)
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("wide.png"));
        QImage image(width, height, QImage::Format_RGB888);
        // A strong red, so that equal channels in the preview can come only from the conversion to
        // grey.
        image.fill(QColor(200, 40, 40));
        // EXPECT and not ASSERT: a fatal check returns without a value, which a function returning
        // QString does not allow.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Runs "..." with the file dialog answered by choosing path in the filter.
    void Choose(CImageBrushDlg& dialog, const QString& path, int filter)
    {
        ModalDialogHook hook([&](QDialog* shown) {
            auto* files = qobject_cast<QFileDialog*>(shown);
            EXPECT_NE(files, nullptr);
            if (!files)
                return IDCANCEL;
            // Taken before the filter is changed below, so it tells which filter the dialog itself
            // opened with. It is -1 if the selected filter is not in the list.
            chosenFilter = int(files->nameFilters().indexOf(files->selectedNameFilter()));
            // value() gives an empty string for an index outside the list, where at() would
            // assert.
            files->selectNameFilter(files->nameFilters().value(filter));
            files->selectFile(path);
            return IDOK;
        });
        dialog.OnBrowse();
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir dir;
    int chosenFilter = -1;
};

TEST_F(ImageBrushDialog, OpensWithItsDefaultsAndNoPreview)
{
    CImageBrushDlg dialog;
    EXPECT_EQ(Edit(&dialog, CImageBrushDlg::IDC_SPACING)->text(), QStringLiteral("50"));
    EXPECT_EQ(Edit(&dialog, CImageBrushDlg::IDC_SIZE)->text(), QStringLiteral("50"));
    EXPECT_TRUE(GetDlgItem<QCheckBox>(&dialog, CImageBrushDlg::IDC_SPACING_CHECK)->isChecked());
    EXPECT_EQ(dialog.GetPreview()->Bits(), nullptr);
    EXPECT_EQ(GetDlgItem<CCustomSlider>(&dialog, CImageBrushDlg::IDC_SIZE_SLIDER)->GetRangeMin(), 20);
}

TEST_F(ImageBrushDialog, APictureGivesAGreyPreviewAtTheBrushSize)
{
    CImageBrushDlg dialog;
    const QString path = Picture(400, 100);
    Choose(dialog, path, 7);
    EXPECT_EQ(dialog.m_strImagePath, path);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("wide.png"));
    EXPECT_EQ(Edit(&dialog, CImageBrushDlg::IDC_NAME)->text(), QStringLiteral("wide.png"));
    // The pointer is kept over the size change below: the dialog redraws into the same handle, so
    // the new width and height are read through it.
    const KitBitmapHandle* preview = dialog.GetPreview();
    ASSERT_NE(preview->Bits(), nullptr);
    EXPECT_EQ(preview->Width, 50);
    // The longer side takes the brush size and the other follows: 50 * 100 / 400 is 12.5, rounded
    // up to 13. At size 300 it is exactly 75.
    EXPECT_EQ(preview->Height, 13);
    // Row 6 of 13 and column 25 of 50, the middle of the preview, at three bytes per pixel.
    const BYTE* p = preview->Row(6) + 3 * 25;
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);

    Slide(&dialog, CImageBrushDlg::IDC_SIZE_SLIDER, 300);
    EXPECT_EQ(Edit(&dialog, CImageBrushDlg::IDC_SIZE)->text(), QStringLiteral("300"));
    EXPECT_EQ(preview->Width, 300);
    EXPECT_EQ(preview->Height, 75);
    Slide(&dialog, CImageBrushDlg::IDC_SPACING_SLIDER, 120);
    EXPECT_FLOAT_EQ(dialog.m_fSpacing, 1.2f);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(ImageBrushDialog, RemembersTheFilterAndTheFolderForTheNextRun)
{
    const QString path = Picture(30, 60);
    {
        CImageBrushDlg dialog;
        Choose(dialog, path, 7);
        EXPECT_EQ(chosenFilter, 0);
    }
    // Kept as the framework's 1-based index.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Tool Section\\Brush Tool\\"), QStringLiteral("Brush Image Filter"), -1), 8);
    // The folder is stored without the file name.
    EXPECT_EQ(GetProfileString(QStringLiteral("Tool Section\\Brush Tool\\"), QStringLiteral("Brush Image Path")),
              QDir(dir.path()).absolutePath());
    // A second dialog stands for the next run. chosenFilter still holds 0 from the first one, so
    // the 7 below can come only from the filter this dialog opened with.
    CImageBrushDlg next;
    Choose(next, path, 7);
    EXPECT_EQ(chosenFilter, 7);
}

TEST_F(ImageBrushDialog, APictureThatCannotBeReadIsReported)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("broken.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closed before the dialog reads the path, so that the text has left the write buffer and is
    // on disk.
    file.close();
    CImageBrushDlg dialog;
    Choose(dialog, path, 7);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼﾌｧｲﾙの読み込みに失敗しました。"));
    // A failed read leaves the dialog as it opened, without a preview bitmap.
    EXPECT_EQ(dialog.GetPreview()->Bits(), nullptr);
}

} // namespace
