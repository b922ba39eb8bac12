/*
 * Drives the colour page and the palette page with simulated keys and mouse events and checks the
 * result in the shared tool colours, the palette and the message boxes. The colour page sits in a
 * main frame, whose status bar it writes to. The palette page works on files in a temporary
 * folder, and one run of the program is imitated by destroying the page and opening it again on
 * the same current file.
 */
#include "app/CCustomStatusBar.h"
#include "app/CMainFrame.h"
#include "panels/CColorBarDlg.h"
#include "panels/CColorSlider.h"
#include "panels/CGlyphButton.h"
#include "panels/CPaletteBarDlg.h"
#include "panels/CPaletteGrid.h"
#include "panels/PaletteGridLayout.h"
#include "panels/ToolColors.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "platform/ResStrings.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ColorBarPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>(nullptr);
        page = new CColorBarDlg(frame.get(), colors, frame.get());
        page->setGeometry(0, 0, 204, 108);
        frame->resize(400, 300);
        frame->show();
        // The page is shown only once its frame is on screen, so that the mouse and key events of
        // the tests find a live window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        page->show();
    }
    // Replaces the whole text, one key at a time, so the page sees each value on the way: "300"
    // passes through 3 and 30 before it is clamped to 255.
    void Type(int channel, const char* text)
    {
        QLineEdit* edit = page->Edit(channel);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    // Declared before frame so that it outlives the page, which works on it until the frame is
    // gone.
    ToolColors colors;
    std::unique_ptr<CMainFrame> frame;
    CColorBarDlg* page = nullptr;
};

TEST_F(ColorBarPageTest, EditsAreClampedAndReachTheSelectedColour)
{
    Type(0, "300");
    EXPECT_EQ(colors.GetForegroundColor(), RGB(255, 0, 0));
    EXPECT_EQ(page->Edit(0)->text(), "255");
    Type(0, "-1");
    EXPECT_EQ(colors.GetForegroundColor(), RGB(0, 0, 0));
    // The background once its swatch is selected; the overlap is the foreground's.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(33, 32));
    EXPECT_EQ(page->GetSelected(), 1);
    Type(1, "40");
    // The background starts white, so the edit of green alone leaves 255 in the other two
    // channels.
    EXPECT_EQ(colors.GetBackgroundColor(), RGB(255, 40, 255));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(page->GetSelected(), 0);
    EXPECT_EQ(page->Edit(1)->text(), "0");
    // Set behind the page's back: the edits have to follow a change they did not make.
    colors.SetForegroundColor(RGB(7, 8, 9));
    EXPECT_EQ(page->Edit(2)->text(), "9");
}

TEST_F(ColorBarPageTest, GreyscaleShowsTheBlackAmountOnly)
{
    page->OnDocumentChanged(2);
    EXPECT_TRUE(page->Edit(3)->isVisible());
    EXPECT_FALSE(page->Edit(0)->isVisible());
    CColorSlider* k = page->Slider(3);
    // The slider gives the amount of black, so its last pixel yields black and its first one
    // white.
    QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(k->width() - 1, 7));
    EXPECT_EQ(colors.GetForegroundColor(), RGB(0, 0, 0));
    QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(0, 7));
    EXPECT_EQ(colors.GetForegroundColor(), RGB(255, 255, 255));
    page->OnDocumentChanged(0);
    EXPECT_TRUE(page->Edit(0)->isVisible());
    EXPECT_FALSE(page->Edit(3)->isVisible());
}

TEST_F(ColorBarPageTest, TheSpectrumPicksOffItsFrameAndShowsWhatIsUnderThePointer)
{
    const CRect spectrum = page->GetSpectrumRect();
    const QPoint inside(spectrum.left + 20, spectrum.top + 9);
    QTest::mouseMove(page, inside);
    // Moving without a button fills the status pane and picks nothing.
    EXPECT_NE(frame->GetStatusBar()->GetPaneText(4), QString());
    QTest::mousePress(page, Qt::LeftButton, {}, inside);
    const COLORREF picked = page->SpectrumColor({inside.x(), inside.y()});
    EXPECT_EQ(colors.GetForegroundColor(), picked);
    // The button is still down, so the colour follows the pointer along the spectrum.
    QTest::mouseMove(page, inside + QPoint(100, 0));
    EXPECT_EQ(colors.GetForegroundColor(), page->SpectrumColor({inside.x() + 100, inside.y()}));
    QTest::mouseRelease(page, Qt::LeftButton, {}, inside + QPoint(100, 0));
    // A colour set by hand first, so that a pick from the frame pixel at the left edge would show.
    colors.SetForegroundColor(RGB(1, 1, 1));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(spectrum.left, spectrum.top + 9));
    EXPECT_EQ(colors.GetForegroundColor(), RGB(1, 1, 1));
}

class PaletteBarPageTest : public testing::Test {
protected:
    void SetUp() override { Open(); }
    // Starts the page on the current file in the temporary folder. The path is set before the page
    // is initialised, and calling this again after a reset plays the next run.
    void Open()
    {
        page = std::make_unique<CPaletteBarDlg>(&colors);
        page->SetCurrentFile(Current());
        page->resize(204, 120);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->OnInitDialog();
    }
    QString Current() const { return dir.filePath(QStringLiteral("Current.ppl")); }
    // Writes the bytes and returns the full path. The file is closed as the local object goes, so
    // its content is on disk before the caller opens it.
    QString File(const char* name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    int Count() const { return page->Grid()->Palette().Count(); }

    ProfileSandbox sandbox;
    QTemporaryDir dir;
    MessageBoxHook boxes;
    ToolColors colors;
    // Declared last and so destroyed first, while the temporary folder and the tool colours still
    // exist.
    std::unique_ptr<CPaletteBarDlg> page;
};

TEST_F(PaletteBarPageTest, ASwatchDroppedOnDeleteGoesAndElsewhereStays)
{
    CPaletteGrid* grid = page->Grid();
    const QPoint swatch(palettegrid::CellRect(3, 0).CenterPoint().x, palettegrid::CellRect(3, 0).CenterPoint().y);
    // Mouse events during a drag go to the grid where the press happened, so the point on the
    // button is translated into the grid's coordinates.
    const QPoint onDelete = grid->mapFromGlobal(page->DeleteButton()->mapToGlobal(QPoint(30, 10)));
    QTest::mousePress(grid, Qt::LeftButton, {}, swatch);
    QTest::mouseMove(grid, onDelete);
    EXPECT_TRUE(page->DeleteButton()->IsPressed());
    QTest::mouseRelease(grid, Qt::LeftButton, {}, onDelete);
    EXPECT_EQ(Count(), 63);
    // The colours behind the deleted one move up, so the former fifth is now at index 3.
    EXPECT_EQ(grid->Palette().Colors()[3], RGB(0, 0, 255));
    QTest::mousePress(grid, Qt::LeftButton, {}, swatch);
    QTest::mouseMove(grid, swatch + QPoint(20, 0));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, swatch + QPoint(20, 0));
    EXPECT_EQ(Count(), 63);
}

TEST_F(PaletteBarPageTest, ADamagedFileKeepsThePaletteAndSaysSo)
{
    // The header announces five colours but two bytes follow, less than one four-byte entry.
    const QString damaged = File("bad.ppl", QByteArrayLiteral("\x18MerovelPhoto Palette 1.0\x05\x00\x01\x02"));
    page->OpenFile(damaged, false);
    EXPECT_EQ(boxes.Last().text, LoadResString(59419));
    EXPECT_EQ(Count(), 64);
    page->OpenFile(dir.filePath(QStringLiteral("none.ppl")), true);
    EXPECT_EQ(boxes.Last().text, LoadResString(59418));
    EXPECT_EQ(boxes.Last().type, MB_OK | MB_ICONSTOP);
    // The folder does not exist and opening a file does not create it, so the save fails.
    page->SaveFile(dir.filePath(QStringLiteral("missing/x.ppl")));
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("ﾊﾟﾚｯﾄﾌｧｲﾙの保存に失敗しました。"));
}

TEST_F(PaletteBarPageTest, AppendReplaceInitialiseAndTheCurrentFileAcrossRuns)
{
    page->SaveFile(dir.filePath(QStringLiteral("all.ppl")));
    page->OpenFile(dir.filePath(QStringLiteral("all.ppl")), true);
    // Appending the saved palette to itself doubles it: 64 + 64.
    EXPECT_EQ(Count(), 128);
    const QString one = File("one.ppl", QByteArrayLiteral("\x18MerovelPhoto Palette 1.0\x01\x00\x0A\x0B\x0C\x00"));
    page->OpenFile(one, false);
    EXPECT_EQ(page->Grid()->Palette().Colors(), std::vector<COLORREF>{RGB(10, 11, 12)});
    page.reset();
    Open();
    // The single colour came back from the current file, so the replaced palette had been written
    // there by the time the page was gone.
    EXPECT_EQ(Count(), 1);
    boxes.Answer(IDNO);
    page->OnCommand(CPaletteBarDlg::ID_PALETTE_INIT);
    EXPECT_EQ(Count(), 1);
    boxes.Answer(IDYES);
    page->OnCommand(CPaletteBarDlg::ID_PALETTE_INIT);
    EXPECT_EQ(Count(), 64);
    // Closed before the file is overwritten, so that the old page cannot save over the damaged
    // content.
    page.reset();
    File("Current.ppl", QByteArrayLiteral("\x18MerovelPhoto Palette 9.9"));
    Open();
    EXPECT_EQ(boxes.Last().text, LoadResString(59419));
    // A current file that cannot be read is reported, and the page starts with the 64 default
    // colours.
    EXPECT_EQ(Count(), 64);
}

} // namespace
