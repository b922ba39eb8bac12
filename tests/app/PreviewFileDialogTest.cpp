/*
 * Plays the user of a file dialog that previews the chosen picture. Each test installs a
 * ModalDialogHook before DoModal; its callback works the controls while the dialog is up and
 * returns the button to answer with. The pictures are written at run time into a temporary folder.
 * Previews arrive after the call that asks for them, so a test waits for the pending count to
 * reach zero before it reads the preview label.
 */
#include "app/CPreviewFileDialog.h"

#include "app/OpenFileFilter.h"
#include "model/dialogs/DialogItems.h"
#include "platform/widgets/ModalDialog.h"

#include <Magick++.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

class PreviewFileDialogTest : public testing::Test {
protected:
    // A picture of one colour, written by Qt's own PNG writer.
    QString WritePng(const char* name, QColor colour)
    {
        QImage image(8, 6, QImage::Format_RGB888);
        image.fill(colour);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Three frames: red, green, blue.
    QString WriteGif()
    {
        std::list<Magick::Image> frames;
        for (const QRgb colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
            // Splits the packed colour into the byte order the "RGB" map below reads: 0x00FF00
            // becomes {0, 255, 0}. The buffer then needs 8 * 6 * 3 = 144 bytes, which is what the
            // loop fills.
            const unsigned char rgb[3] = {uchar(qRed(colour)), uchar(qGreen(colour)), uchar(qBlue(colour))};
            std::vector<unsigned char> pixels;
            for (int i = 0; i < 8 * 6; ++i)
                pixels.insert(pixels.end(), rgb, rgb + 3);
            frames.emplace_back(8, 6, "RGB", Magick::CharPixel, pixels.data());
            frames.back().magick("GIF");
        }
        const QString path = dir.filePath(QStringLiteral("anim.gif"));
        Magick::writeImages(frames.begin(), frames.end(), path.toStdString());
        return path;
    }
    // qWaitFor keeps the event loop running while it polls, so finished previews can be delivered.
    // It gives up after ten seconds and returns false.
    bool WaitForPreviews() { return QTest::qWaitFor([this] { return dlg.PendingPreviews() == 0; }, 10000); }
    QRgb PreviewCentre() const
    {
        const QImage shown = GetDlgItem<QLabel>(&dlg, CPreviewFileDialog::IDC_PREVIEW)->pixmap().toImage();
        // The mask drops the alpha byte, so opaque red, 0xFFFF0000, compares equal to 0xFF0000. An
        // empty label also reads as 0, the same as black, so the tests use no black picture.
        return shown.isNull() ? 0 : shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF;
    }
    template <class T>
    T* Item(int id) const
    {
        return GetDlgItem<T>(&dlg, id);
    }

    // Declared before the dialog, so the folder is removed only after the dialog is destroyed.
    QTemporaryDir dir;
    CPreviewFileDialog dlg{TRUE, QStringLiteral("kpt"), QString(), OpenFileDialogFilters()};
};

TEST_F(PreviewFileDialogTest, ShowsTheThumbnailSizeAndDepthOfTheChosenFile)
{
    const QString path = WritePng("red.png", Qt::red);
    dlg.m_bPreview = TRUE;
    ModalDialogHook user([&](QDialog*) {
        dlg.OnFileNameChange(path);
        EXPECT_TRUE(WaitForPreviews());
        EXPECT_EQ(PreviewCentre(), 0xFF0000u);
        EXPECT_EQ(Item<QLabel>(CPreviewFileDialog::IDC_INFO)->text(), QStringLiteral("8 x 6  24 bit"));
        EXPECT_TRUE(Item<QSlider>(CPreviewFileDialog::IDC_FRAME_SLIDER)->isHidden()) << "no frames but for a GIF";
        // Switched off, the preview goes and nothing more is read.
        Item<QCheckBox>(CPreviewFileDialog::IDC_PREVIEW_CHECK)->setChecked(false);
        dlg.OnFileNameChange(WritePng("blue.png", Qt::blue));
        // Checked without a wait: with the switch off the change of file must not queue a read at
        // all. The centre reads 0 because the label is empty; the blue picture would give
        // 0x0000FF.
        EXPECT_EQ(dlg.PendingPreviews(), 0);
        EXPECT_EQ(PreviewCentre(), 0u);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.m_bPreview) << "the caller reads the switch back";
}

TEST_F(PreviewFileDialogTest, AGifShowsItsFramesAndTheChosenFrameGoesBack)
{
    const QString gif = WriteGif();
    const QString png = WritePng("plain.png", Qt::white);
    dlg.m_bPreview = TRUE;
    ModalDialogHook user([&](QDialog*) {
        dlg.selectFile(gif);
        dlg.OnFileNameChange(gif);
        EXPECT_TRUE(WaitForPreviews());
        auto* slider = Item<QSlider>(CPreviewFileDialog::IDC_FRAME_SLIDER);
        EXPECT_FALSE(slider->isHidden());
        EXPECT_EQ(Item<QLabel>(CPreviewFileDialog::IDC_FRAME_LAST)->text(), QStringLiteral("3"));
        EXPECT_EQ(slider->maximum(), 3);
        EXPECT_EQ(PreviewCentre(), 0xFF0000u);
        // Frames count from 1, so 2 is the green one. The text field follows at once, the picture
        // only after another wait.
        slider->setValue(2);
        EXPECT_EQ(Item<QLineEdit>(CPreviewFileDialog::IDC_FRAME_TEXT)->text(), QStringLiteral("2"));
        EXPECT_TRUE(WaitForPreviews());
        EXPECT_EQ(PreviewCentre(), 0x00FF00u);
        dlg.OnFileNameChange(png);
        EXPECT_TRUE(slider->isHidden());
        dlg.OnFileNameChange(gif);
        // There is no wait after the return to the GIF, so the slider's range must already reach 3
        // here; QSlider would clamp the value to a smaller maximum.
        slider->setValue(3);
        EXPECT_TRUE(WaitForPreviews());
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strFrame, QStringLiteral("3"));
    EXPECT_EQ(dlg.selectedFiles().value(0), gif);
}

TEST_F(PreviewFileDialogTest, AMissingFileKeepsTheDialogOpenWithoutAWord)
{
    int rounds = 0;
    ModalDialogHook user([&](QDialog*) {
        // The first round answers OK for a file that does not exist. The dialog refuses it and
        // runs again, so the hook is called a second time and cancels. Had the first OK been
        // accepted, DoModal would return IDOK and rounds would stay at 1.
        if (++rounds > 1)
            return IDCANCEL;
        dlg.selectFile(dir.filePath(QStringLiteral("gone.png")));
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(rounds, 2);
}

} // namespace
