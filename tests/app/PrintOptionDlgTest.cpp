/*
 * Checks the arithmetic and the saved settings of the print options dialog against a PDF printer
 * with a fixed page, so no real printer is needed. Run shows the dialog with a callback that reads
 * and changes its controls, then the tests look at the dialog object and at the profile. Settings
 * go to the profile on OK and on Print, not on Cancel. Lengths are worked out in hundredths of a
 * millimetre and shown in millimetres.
 */
#include "app/CPrintOptionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("PrintOption Section");

class PrintOptionDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fixes each value the expected numbers rest on: A4 is 210 x 297 mm, and 5 mm margins
        // leave 200 x 287 mm to print on.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    }
    // Some values are shown in edit fields and others in labels, so the edit is tried first. The
    // id must belong to one of the two, since the label is used without a check.
    static QString Text(QDialog* dialog, int id)
    {
        if (auto* edit = GetDlgItem<QLineEdit>(dialog, id))
            return edit->text();
        return GetDlgItem<QLabel>(dialog, id)->text();
    }
    // The hook lives just as long as this call, so a test can run several dialogs with different
    // callbacks.
    int Run(CPrintOptionDlg& dlg, const std::function<int(QDialog*)>& user)
    {
        ModalDialogHook hook(user);
        return dlg.DoModal();
    }

    ProfileSandbox sandbox;
    QTemporaryDir dir;
    QPrinter printer;
    // 400 x 100 pixels at 72 per inch: wider in proportion than A4.
    QImage wide{400, 100, QImage::Format_RGB32};
};

TEST_F(PrintOptionDlgTest, ShowsThePaperAndFitsAWideImageToItsWidth)
{
    // A QImage made from a size alone has undefined pixels, and the colour check on the preview
    // below needs a known one.
    wide.fill(Qt::red);
    PrintSettings settings;  // centred and fitted
    CPrintOptionDlg dlg(settings, wide, 72, &printer);
    Run(dlg, [&](QDialog* shown) {
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("印刷 ｵﾌﾟｼｮﾝ"));
        EXPECT_EQ(Text(shown, CPrintOptionDlg::IDC_ORIENTATION), QStringLiteral("方向 : 縦"));
        EXPECT_EQ(Text(shown, CPrintOptionDlg::IDC_PAGE_WIDTH), QStringLiteral("幅 : 210.0(200.0) mm"));
        EXPECT_EQ(Text(shown, CPrintOptionDlg::IDC_PAGE_HEIGHT), QStringLiteral("高さ : 297.0(287.0) mm"));
        // Scale and position are computed while the image is fitted and centred, so neither can be
        // typed.
        EXPECT_FALSE(GetDlgItem<QLineEdit>(shown, CPrintOptionDlg::IDC_SCALE)->isEnabled());
        EXPECT_FALSE(GetDlgItem<QLineEdit>(shown, CPrintOptionDlg::IDC_LEFT)->isEnabled());
        return IDCANCEL;
    });
    // 400 pixels are 14111 hundredths of a millimetre; the printable width
    // of 200 mm takes them at 141.73 %, centred down the page.
    EXPECT_EQ(dlg.StartX(), 0.0);
    // 400 / 72 inch * 2540 is 14111.1, cut to 14111. The expected value uses the cut number, as
    // the tolerance of 1e-9 would not forgive the fraction.
    EXPECT_NEAR(dlg.Zoom(), 20000.0 * 100 / 14111, 1e-9);
    // The height is 100 / 72 * 2540 = 3527 after cutting, and 4998 once scaled. That leaves 28700
    // - 4998 = 23702; times 0.005, which halves it and turns hundredths into millimetres, the top
    // margin is 118.51 mm.
    EXPECT_NEAR(dlg.StartY(), (28700 - int(20000.0 / 14111 * 3527)) * 0.005, 1e-9);
    const QImage preview = dlg.PreviewImage();
    EXPECT_EQ(preview.pixel(preview.width() / 2, preview.height() / 2) & 0xFFFFFF, 0xFF0000u) << "the image shows";
    EXPECT_TRUE(GetProfileString(kSection, QStringLiteral("Zoom Factor")).isEmpty()) << "Cancel saves nothing";
}

TEST_F(PrintOptionDlgTest, TurningFitOffBringsTheTypedZoomBackAndOkSavesIt)
{
    // Stored before the dialog is built, as the zoom typed in an earlier session would be.
    WriteProfileString(kSection, QStringLiteral("User Zoom Factor"), QStringLiteral("50.00"));
    PrintSettings settings;
    CPrintOptionDlg dlg(settings, wide, 72, &printer);
    const int answer = Run(dlg, [](QDialog* shown) {
        // The default settings are fitted and centred, so one click on either box switches it off.
        GetDlgItem<QCheckBox>(shown, CPrintOptionDlg::IDC_FIT)->click();
        EXPECT_EQ(Text(shown, CPrintOptionDlg::IDC_SCALE), QStringLiteral("50.00"));
        // 14111 hundredths of a millimetre at 50 % are 7055.5, which the field shows as 70.55.
        EXPECT_EQ(Text(shown, CPrintOptionDlg::IDC_WIDTH), QStringLiteral("70.55"));
        GetDlgItem<QCheckBox>(shown, CPrintOptionDlg::IDC_CENTER)->click();
        auto* left = GetDlgItem<QLineEdit>(shown, CPrintOptionDlg::IDC_LEFT);
        EXPECT_TRUE(left->isEnabled());
        left->setText(QStringLiteral("12.5"));
        // setText does not emit textEdited, which Qt keeps for changes made by the user, so the
        // signal is sent by hand to make this count as typing.
        Q_EMIT left->textEdited(left->text());
        return IDOK;
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(dlg.m_settings.fitToPaper);
    EXPECT_FALSE(dlg.m_settings.center);
    EXPECT_EQ(dlg.m_settings.startX, 12.5);
    EXPECT_EQ(dlg.m_settings.zoom, 50.0);
    EXPECT_EQ(GetProfileString(kSection, QStringLiteral("StartX")), QStringLiteral("12.50"));
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Fit To Paper"), -1), 0);
    EXPECT_FALSE(dlg.PrintChosen());
}

TEST_F(PrintOptionDlgTest, PrintSavesFirstAndNoPrinterOrResolutionDividesByZero)
{
    CPrintOptionDlg dlg(PrintSettings{}, wide, 72, &printer);
    // The answer of Run is dropped here; PrintChosen tells how the dialog ended.
    Run(dlg, [](QDialog* shown) {
        GetDlgItem<QPushButton>(shown, CPrintOptionDlg::IDC_PRINT)->click();
        return 0;
    });
    EXPECT_TRUE(dlg.PrintChosen());
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Center Position"), -1), 1);

    // Both bad inputs at once: a resolution of 0 and no printer. The dialog must still open, with
    // dashes for the paper size and Print disabled.
    CPrintOptionDlg none(PrintSettings{}, wide, 0, nullptr);
    Run(none, [](QDialog* shown) {
        EXPECT_FALSE(GetDlgItem<QPushButton>(shown, CPrintOptionDlg::IDC_PRINT)->isEnabled());
        EXPECT_EQ(Text(shown, CPrintOptionDlg::IDC_PAGE_WIDTH), QStringLiteral("幅 : ---"));
        return IDCANCEL;
    });
}

} // namespace
