/*
 * Checks the arithmetic of the image size units on its own and then the image size dialog as the
 * menu command opens it. In the dialog tests a hook plays the user: Type and Choose fill the
 * fields and send the signals that make the dialog recalculate the others, and the hook's return
 * value presses OK or Cancel. After Run the tests look at the document's size and resolution and
 * at the units and flags left in the profile.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "ImageCommandsFixture.h"
#include "imageops/CImageSizeDlg.h"
#include "imageops/ImageSizeUnits.h"
#include "model/dialogs/DialogItems.h"
#include "platform/Profile.h"
#include "platform/widgets/ModalDialog.h"

namespace {

using namespace imageops::imagesize;

constexpr UINT kImageSize = 32950;

TEST(ImageSizeUnits, ConvertBetweenPixelsPercentAndDocumentSizes)
{
    EXPECT_EQ(PercentToPixels(40, 50), 20);
    EXPECT_EQ(PercentToPixels(33, 50), 17) << "16.5 rounds up";
    // 20 of 30 is 66.67 percent, rounded to the nearest whole number as in the line above, not cut
    // off.
    EXPECT_EQ(PixelsToPercent(20, 30), 67);
    EXPECT_DOUBLE_EQ(PixelsToDocument(72, 72, kInches), 1.0);
    EXPECT_NEAR(PixelsToDocument(72, 72, kCentimetres), 2.54, 1e-12);
    // Both directions of the centimetre conversion are covered: 72 pixels at 72 per inch are one
    // inch, or 2.54 cm, and 2.54 cm give the 72 pixels back.
    EXPECT_EQ(DocumentToPixels(2.54, 72, kCentimetres), 72);
    EXPECT_EQ(DocumentToPixels(1.5, 72, kInches), 108);
    EXPECT_EQ(ShownResolution(72, kPerCentimetre), 28) << "28.35";
    EXPECT_EQ(ShownResolution(72, kPerInch), 72);
    EXPECT_EQ(RatioPartner(20, 40, 30), 15);
    // 10 * 40 / 30 is 13.33; a ratio first cut to the whole number 40 / 30 = 1 would give 10.
    EXPECT_EQ(RatioPartner(10, 30, 40), 13) << "worked in floating point: 13.33";
}

// The image commands' document: 40 x 30 at 72 pixels per inch.
class ImageSize : public ImageCommands {
protected:
    static void Type(QDialog* dialog, int id, const char* text)
    {
        auto* edit = GetDlgItem<QLineEdit>(dialog, id);
        edit->setText(QString::fromUtf8(text));
        // setText alone doesn't emit textEdited. The text is read back from the field, so the
        // signal carries what the field really holds.
        Q_EMIT edit->textEdited(edit->text());
    }
    static QString Text(QDialog* dialog, int id) { return GetDlgItem<QLineEdit>(dialog, id)->text(); }
    static void Choose(QDialog* dialog, int id, int index)
    {
        auto* combo = GetDlgItem<QComboBox>(dialog, id);
        combo->setCurrentIndex(index);
        // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so
        // it is sent by hand.
        Q_EMIT combo->activated(index);
    }
    int Profile(const char* key) const
    {
        // The default -1 marks an entry that was never written, which a stored flag of 0 or 1
        // can't be mistaken for.
        return GetProfileInt(QStringLiteral("Etc Section\\Image Size Section"), QString::fromLatin1(key), -1);
    }
};

// A new resolution keeps the document size and changes the pixel size.
TEST_F(ImageSize, TheResolutionScalesThePixelsOfTheDocumentSize)
{
    ModalDialogHook answer([](QDialog* dialog) {
        GetDlgItem<QRadioButton>(dialog, CImageSizeDlg::IDC_MODE_DOCUMENT)->click();
        EXPECT_FALSE(GetDlgItem<QLineEdit>(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH)->isEnabled());
        EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_DOC_WIDTH), QStringLiteral("1.41")) << "40 / 28.35 cm";
        EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_RESOLUTION), QStringLiteral("28")) << "per centimetre";
        Choose(dialog, CImageSizeDlg::IDC_RESOLUTION_UNIT, kPerInch);
        // Turning the shown 28 back into inches would give 28 * 2.54 = 71.12, so 72 proves that
        // the dialog doesn't convert from the rounded text.
        EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_RESOLUTION), QStringLiteral("72"));
        // The document size stays and the pixels follow: 1.41 / 2.54 * 144 = 79.9 gives 80, and
        // 1.06 / 2.54 * 144 = 60.1 gives 60.
        Type(dialog, CImageSizeDlg::IDC_RESOLUTION, "144");
        EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH), QStringLiteral("80")) << "1.41 cm at 144 per inch";
        EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_PIXEL_HEIGHT), QStringLiteral("60")) << "1.06 cm";
        EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_DOC_WIDTH), QStringLiteral("1.41"));
        return IDOK;
    });
    ASSERT_TRUE(Run(kImageSize));
    EXPECT_EQ(CSize(doc->GetWidth(), doc->GetHeight()), CSize(80, 60));
    EXPECT_EQ(doc->GetResolution(), 144);
    EXPECT_EQ(Profile("Resolution Unit"), kPerInch);
    EXPECT_EQ(Profile("Doc Width Unit"), kCentimetres);
}

// A decimal point is taken back; with the ratio off and the height in
// percent, a typed width leaves the height; 30001 pixels is refused at OK
// and 5001 asks first.
TEST_F(ImageSize, TypedSizesAreCheckedAsTheyComeAndAtOk)
{
    int round = 0;
    ModalDialogHook answer([this, &round](QDialog* dialog) {
        // The handler runs again whenever OK is refused and the dialog stays open, so round is the
        // number of the current pass, starting at 1.
        ++round;
        if (round == 1) {
            Type(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH, "2.");
            EXPECT_EQ(boxes.Last().text, QStringLiteral("少数は入力できません。"));
            EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH), QStringLiteral("2"));
            // The ratio has to be off before the widths below are typed, or they would change the
            // height along with them.
            GetDlgItem<QCheckBox>(dialog, CImageSizeDlg::IDC_KEEP_RATIO)->setChecked(false);
            Choose(dialog, CImageSizeDlg::IDC_PIXEL_HEIGHT_UNIT, kPercent);
            EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_PIXEL_HEIGHT), QStringLiteral("100"));
            Type(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH, "30001");
            EXPECT_EQ(Text(dialog, CImageSizeDlg::IDC_PIXEL_HEIGHT), QStringLiteral("100"));
            return IDOK;
        }
        if (round == 2) {
            EXPECT_EQ(boxes.Last().text, QStringLiteral("ｻｲｽﾞが範囲を超えています。 30000 pixel."));
            Type(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH, "5001");
            // The answer is set before OK is pressed, because the question about the large size
            // comes up after the handler returns. Cancelling it keeps the dialog open and leads to
            // the third pass.
            boxes.Answer(IDCANCEL);
            return IDOK;
        }
        if (round == 3) {
            EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("設定したｻｲｽﾞが大きすぎます"))) << "asked, then kept open";
            Type(dialog, CImageSizeDlg::IDC_PIXEL_WIDTH, "50");
            // The height field is still in percent from the first pass, so the same 50 means 50
            // pixels across but 0.5 * 30 = 15 pixels down.
            Type(dialog, CImageSizeDlg::IDC_PIXEL_HEIGHT, "50");
        }
        return IDOK;
    });
    ASSERT_TRUE(Run(kImageSize));
    EXPECT_EQ(round, 3);
    EXPECT_EQ(CSize(doc->GetWidth(), doc->GetHeight()), CSize(50, 15)) << "the height as 50 % of 30";
    EXPECT_EQ(Profile("Pixel Height Unit"), kPercent);
    EXPECT_EQ(Profile("Constrain Proportions"), 0);
}

TEST_F(ImageSize, CancelLeavesTheProfileAsItWas)
{
    ModalDialogHook cancel([](QDialog* dialog) {
        Choose(dialog, CImageSizeDlg::IDC_DOC_WIDTH_UNIT, kInches);
        return IDCANCEL;
    });
    ASSERT_TRUE(Run(kImageSize));
    // The unit was changed in the dialog, yet the entry still reads as the missing value -1:
    // Cancel writes nothing, not even a default.
    EXPECT_EQ(Profile("Doc Width Unit"), -1);
    EXPECT_EQ(CSize(doc->GetWidth(), doc->GetHeight()), CSize(40, 30));
}

} // namespace
