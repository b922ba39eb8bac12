/*
 * Checks the about box from its parts to the whole: the scroller's timing and line styles, the
 * dialog with and without its picture, and the hyperlink's success and failure. Dialogs and
 * message boxes are answered by hooks and web links by a catcher, so the tests run without a user
 * or a browser. The hooks must exist before the call that they are to answer.
 */
#include "UrlCatcher.h"
#include "app/AboutScroller.h"
#include "app/CAboutDlg.h"
#include "app/CHyperLink.h"

#include "platform/MessageBoxHook.h"
#include "platform/widgets/ModalDialog.h"

#include <QDesktopServices>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

TEST(AboutScroller, MovesOnePixelATickAndEachLineWaitsForTheOneBefore)
{
    AboutScroller scroller;
    for (int tick = 1; tick < 12; ++tick) {
        scroller.Tick();
        EXPECT_EQ(scroller.CurrentLine(), -1) << "the first line enters after 12 ticks";
    }
    scroller.Tick();
    EXPECT_EQ(scroller.CurrentLine(), 0);
    EXPECT_TRUE(scroller.NewLine());
    EXPECT_EQ(scroller.Offset(), 1);
    const int height = AboutScroller::LineStyle(0).pixelHeight;
    for (int tick = 1; tick < height; ++tick)
        scroller.Tick();
    EXPECT_EQ(scroller.CurrentLine(), 0);
    EXPECT_EQ(scroller.Offset(), height);
    EXPECT_FALSE(scroller.NewLine());
    scroller.Tick();
    EXPECT_EQ(scroller.CurrentLine(), 1);

    // Round the whole table: after the last line comes the first again.
    int ticks = 0;
    // The bound of 5000 ticks keeps the loop from running forever if the last line is not reached.
    while (scroller.CurrentLine() != AboutScroller::kLineCount - 1 && ++ticks < 5000)
        scroller.Tick();
    while (scroller.CurrentLine() == AboutScroller::kLineCount - 1)
        scroller.Tick();
    EXPECT_EQ(scroller.CurrentLine(), 0);
}

TEST(AboutScroller, TheLastCharacterChoosesTheStyleAndIsNotShown)
{
    EXPECT_EQ(AboutScroller::LineText(0), QStringLiteral("MerPhoto"));
    EXPECT_EQ(AboutScroller::LineStyle(0).pixelHeight, 21);
    EXPECT_EQ(AboutScroller::LineStyle(0).colour, QColor(2, 102, 186));
    EXPECT_EQ(AboutScroller::LineStyle(4).colour, QColor(255, 0, 0));
    EXPECT_EQ(AboutScroller::LineStyle(1).pixelHeight, 12);
}

TEST(AboutDlg, WithoutItsPictureItSaysSoAndCloses)
{
    MessageBoxHook boxes;
    QTemporaryDir folder;
    // The folder is empty, so there is no About.png to load. The dialog takes the folder with its
    // trailing slash.
    CAboutDlg about(folder.path() + u'/');
    // Would answer IDOK if a dialog were shown, so IDCANCEL together with a count of 0 proves that
    // DoModal gave up before showing one.
    ModalDialogHook never([](QDialog*) { return int(IDOK); });
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_EQ(never.Count(), 0);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("「About.png」ﾌｧｲﾙを読むことができません。"));
    EXPECT_EQ(boxes.Last().caption, QStringLiteral("Photo"));
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONSTOP);
}

TEST(AboutDlg, IsSizedToItsPictureScrollsAndClosesOnAClick)
{
    QTemporaryDir folder;
    QImage picture(520, 420, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("About.png"))));
    CAboutDlg about(folder.path() + u'/');
    ModalDialogHook user([&about](QDialog* shown) {
        // The 520 by 420 picture plus 2 pixels in each direction.
        EXPECT_EQ(shown->size(), QSize(522, 422));
        EXPECT_EQ(about.MailLink()->pos(), QPoint(360, 80));
        EXPECT_EQ(about.WebLink()->pos(), QPoint(343, 100));
        EXPECT_EQ(about.WebLink()->text(), about.WebLink()->GetTarget());
        // Thirty ticks are well past the twelve that the first line needs to enter.
        for (int tick = 0; tick < 30; ++tick)
            about.OnTimer();
        const QImage strip = about.ScrollerImage();
        bool drawn = false;
        // Stops at the first pixel that is not white; the mask leaves the alpha byte out of the
        // comparison.
        for (int y = 0; y < strip.height() && !drawn; ++y)
            for (int x = 0; x < strip.width() && !drawn; ++x)
                drawn = (strip.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_TRUE(drawn) << "the first line has come in";
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(10, 10));
        return 0;
    });
    EXPECT_EQ(about.DoModal(), IDOK);
}


TEST(HyperLink, ShowsItsTargetOpensItThroughTheDesktopAndTurnsVisited)
{
    CHyperLink link;
    link.SetTarget(QStringLiteral("https://www.example.com/"));
    EXPECT_EQ(link.text(), QStringLiteral("https://www.example.com/"));
    EXPECT_EQ(link.toolTip(), link.GetTarget());
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    UrlCatcher desktop;
    // Sends https links to the catcher instead of a browser. The handler is removed again below,
    // while the catcher still exists, because the registration is global.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &desktop, "Open");
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/"))});
    EXPECT_TRUE(link.GetVisitedState());
}

TEST(HyperLink, ATargetNobodyOpensIsReported)
{
    MessageBoxHook boxes;
    CHyperLink link;
    link.setText(QStringLiteral("label"));
    // The label is set before the target, since the test is about a text that is already there.
    link.SetTarget(QStringLiteral("nosuchscheme:whatever"));
    EXPECT_EQ(link.text(), QStringLiteral("label")) << "a text of its own stays";
    link.OnClick();
    EXPECT_FALSE(link.GetVisitedState());
    // An assertion that stops the test, because Last below needs a recorded box.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Unable to open hyperlink:\n\n")));
}

} // namespace
