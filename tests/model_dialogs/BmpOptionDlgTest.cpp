/*
 * Runs the BMP option dialog over a small 24-bit picture and checks what it offers for each colour
 * mode and what it then writes. A test builds the dialog from a path, the bitmap, a mode and a
 * palette, usually gives it the recording writer, and runs it modally with a callback that sets
 * the controls. The recorded request then shows what reached the writer, and the file read back
 * shows what reached the disk. The fixture's members are new for every test, so no request or
 * message box carries over.
 */
#include "SaveDialogTestSupport.h"

#include "kit/KitFile.h"
#include "kit/KitPixelAccess.h"
#include "model/dialogs/CBmpOptionDlg.h"
#include "platform/MessageBoxHook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>

using namespace savedlgtest;

namespace {

class BmpOptionDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        FillColours(bitmap.get(), 12, 9);
        // Kept as a member so that the pointer from palette.data() stays valid for the whole test
        // body; 256 entries cover the largest indexed depth, 8 bits.
        palette = DistinctPalette(256);
    }
    QString Path() const { return dir.filePath("out.bmp"); }

    // Declared first and so destroyed last: the directory is still there while the writer and the
    // bitmap go away.
    QTemporaryDir dir;
    Bitmap bitmap;
    std::vector<RGBQUAD> palette;
    RecordingWriter writer;
    MessageBoxHook boxes;
};

// The position in this array is ModeCase::depthIndex: 0 is 1 bit, 1 is 4, 2 is 8 and 3 is 24.
// Reordering it changes the meaning of the Modes table.
const int kDepthIds[] = {CBmpOptionDlg::IDC_DEPTH_1, CBmpOptionDlg::IDC_DEPTH_4, CBmpOptionDlg::IDC_DEPTH_8,
                         CBmpOptionDlg::IDC_DEPTH_24};

struct ModeCase {
    int mode;
    int depthIndex;  // the only radio offered
    bool rle;        // RLE box enabled
    int writtenBits;
    bool grey;       // written without a palette
};

class BmpByModeTest : public BmpOptionDlgTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(BmpByModeTest, OffersTheModesDepthAndWritesIt)
{
    const ModeCase c = GetParam();
    CBmpOptionDlg dlg(Path(), bitmap.get(), c.mode, palette.data());
    dlg.SetWriter(writer.Writer());
    // One radio must be both enabled and checked, and the other three neither. For mode 4 that is
    // i == 1, the 4-bit radio.
    for (int i = 0; i < 4; ++i) {
        auto* radio = Item<QAbstractButton>(&dlg, kDepthIds[i]);
        EXPECT_EQ(radio->isEnabled(), i == c.depthIndex) << i;
        EXPECT_EQ(radio->isChecked(), i == c.depthIndex) << i;
    }
    EXPECT_EQ(Item<QCheckBox>(&dlg, CBmpOptionDlg::IDC_RLE)->isEnabled(), c.rle);

    EXPECT_EQ(RunDialog(&dlg, nullptr), 1);
    const WriteRequest& w = writer.Only();
    EXPECT_EQ(w.format, KIT_FORMAT_BMP);
    // The depth travels in the converted bitmap itself, so the separate bits argument stays 0.
    EXPECT_EQ(w.bits, 0);
    EXPECT_EQ(w.bitmap->h.BitsPerPixel, c.writtenBits);
    // A 24-bit bitmap has no palette either, so mode 0 expects true here although its grey column
    // is false.
    EXPECT_EQ(IsGreyPalette(w.bitmap->h), c.grey || c.writtenBits == 24);
    KitFileInfo info;
    ASSERT_EQ(KitGetFileInfo(Path(), &info), 1);
    EXPECT_EQ(info.BitsPerPixel, c.writtenBits);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Modes 1, 2 and 3 all write 8 bits; the grey column sets mode 2 apart. RLE is offered at 8 and 4
// bits, not at 24 or 1.
INSTANTIATE_TEST_SUITE_P(Modes, BmpByModeTest,
                         testing::Values(ModeCase{0, 3, false, 24, false}, ModeCase{1, 2, true, 8, false},
                                         ModeCase{2, 2, true, 8, true}, ModeCase{3, 2, true, 8, false},
                                         ModeCase{4, 1, true, 4, false}, ModeCase{5, 0, false, 1, false}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

struct CodeCase {
    const char* name;
    int mode;
    // Index in the format combo; in the Codes table 0 leads to code 6 or 84, 1 to 14 and 2 to 74.
    int formatItem;
    bool rle;
    int code;
    bool message;
};

class BmpFormatCodeTest : public BmpOptionDlgTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(BmpFormatCodeTest, FormatAndCompressionGiveTheCode)
{
    const CodeCase c = GetParam();
    CBmpOptionDlg dlg(Path(), bitmap.get(), c.mode, palette.data());
    dlg.SetWriter(writer.Writer());
    // A refused compression does not stop the save: the dialog still returns 1 after its message,
    // and the file goes out with code 6.
    EXPECT_EQ(RunDialog(&dlg,
                        [&](QDialog* d) {
                            // The format goes first because changing it can enable or disable the
                            // RLE box; the check is then the last thing set before OK.
                            Item<QComboBox>(d, CBmpOptionDlg::IDC_FORMAT)->setCurrentIndex(c.formatItem);
                            // setChecked reaches a disabled box too, as a stale check would.
                            Item<QCheckBox>(d, CBmpOptionDlg::IDC_RLE)->setChecked(c.rle);
                        }),
              1);
    EXPECT_EQ(writer.Only().format, c.code);
    // Asserted, not expected, so that a missing box ends the test before Last() is read.
    ASSERT_EQ(boxes.Count(), c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(boxes.Last().text, QString::fromUtf8("圧縮はｻﾎﾟｰﾄしていません。"));
    }
}

// With format item 0, RLE turns 6 into 84 at 4 or 8 bits, while at 24 bits (mode 0) or 1 bit (mode
// 5) it gives the message and 6. With items 1 and 2 a checked box raises no message.
INSTANTIATE_TEST_SUITE_P(Codes, BmpFormatCodeTest,
                         testing::Values(CodeCase{"Windows", 0, 0, false, 6, false},
                                         CodeCase{"FourColoursRle", 4, 0, true, 84, false},
                                         CodeCase{"PaletteRle", 1, 0, true, 84, false},
                                         CodeCase{"Os2Ver1", 1, 1, true, 14, false},
                                         CodeCase{"Os2Ver2", 4, 2, true, 74, false},
                                         CodeCase{"RgbRleRefused", 0, 0, true, 6, true},
                                         CodeCase{"TwoColoursRleRefused", 5, 0, true, 6, true}),
                         [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

struct RleCase {
    const char* name;
    int mode;
    int bits;
    int compression;  // the information header's field: 1 for 8-bit rows, 2 for 4-bit ones
};

class BmpRleFileTest : public BmpOptionDlgTest, public testing::WithParamInterface<RleCase> {};

TEST_P(BmpRleFileTest, RleIsCompressedInTheFileAndReadsBackWhole)
{
    const RleCase c = GetParam();
    CBmpOptionDlg dlg(Path(), bitmap.get(), c.mode, palette.data());
    dlg.SetWriter(writer.Writer());
    ASSERT_EQ(RunDialog(&dlg, [](QDialog* d) { Item<QCheckBox>(d, CBmpOptionDlg::IDC_RLE)->setChecked(true); }), 1);
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A BMP starts with a 14-byte file header. In the information header after it, the bit count
    // lies at 14 + 14 = 28 and the compression at 14 + 16 = 30, so 34 bytes reach the end of the
    // compression field.
    const QByteArray head = file.read(34);
    ASSERT_EQ(head.size(), 34);
    // Both fields are little-endian and the expected values are below 256, so the low byte is
    // enough.
    EXPECT_EQ(BYTE(head[28]), c.bits);
    EXPECT_EQ(BYTE(head[30]), c.compression);

    const KitBitmapHandle& written = writer.Only().bitmap->h;
    savedlgtest::Bitmap loaded;
    ASSERT_EQ(KitLoadFile(Path(), loaded.get(), 0), 1);
    // GetIndex below unpacks the rows of both bitmaps with c.bits, so another depth has to stop
    // the test here.
    ASSERT_EQ(loaded->BitsPerPixel, c.bits);
    for (int y = 0; y < written.Height; ++y)
        for (int x = 0; x < written.Width; ++x) {
            // Colours are compared, not indexes, so a loader that renumbers the palette would
            // still pass. RGB() leaves out the reserved byte.
            const RGBQUAD want = kitpx::IndexColor(written, kitpx::GetIndex(written.Row(y), x, c.bits));
            const RGBQUAD got = kitpx::IndexColor(loaded.h, kitpx::GetIndex(loaded->Row(y), x, c.bits));
            ASSERT_EQ(RGB(got.rgbRed, got.rgbGreen, got.rgbBlue), RGB(want.rgbRed, want.rgbGreen, want.rgbBlue))
                << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpRleFileTest,
                         testing::Values(RleCase{"Palette", 1, 8, 1}, RleCase{"FourColours", 4, 4, 2}),
                         [](const testing::TestParamInfo<RleCase>& info) { return std::string(info.param.name); });

TEST_F(BmpOptionDlgTest, FormatComboTurnsRleOffForOs2AndBackOnForWindows)
{
    CBmpOptionDlg dlg(Path(), bitmap.get(), 4, palette.data());
    auto* format = Item<QComboBox>(&dlg, CBmpOptionDlg::IDC_FORMAT);
    auto* rle = Item<QCheckBox>(&dlg, CBmpOptionDlg::IDC_RLE);
    format->setCurrentIndex(2);
    EXPECT_FALSE(rle->isEnabled());
    format->setCurrentIndex(1);
    EXPECT_FALSE(rle->isEnabled());
    format->setCurrentIndex(0);
    EXPECT_TRUE(rle->isEnabled());

    // At 24 bits the mode itself rules RLE out, so going back to the Windows format must not
    // enable the box.
    CBmpOptionDlg rgb(Path(), bitmap.get(), 0, palette.data());
    Item<QComboBox>(&rgb, CBmpOptionDlg::IDC_FORMAT)->setCurrentIndex(2);
    Item<QComboBox>(&rgb, CBmpOptionDlg::IDC_FORMAT)->setCurrentIndex(0);
    EXPECT_FALSE(Item<QCheckBox>(&rgb, CBmpOptionDlg::IDC_RLE)->isEnabled());
}

TEST_F(BmpOptionDlgTest, CancelWritesNothingAndLeavesTheBitmap)
{
    CBmpOptionDlg dlg(Path(), bitmap.get(), 5, palette.data());
    dlg.SetWriter(writer.Writer());
    EXPECT_EQ(RunDialog(&dlg, nullptr, IDCANCEL), IDCANCEL);
    EXPECT_TRUE(writer.Requests().empty());
    // Mode 5 is written at 1 bit, so a conversion made in place would show up here as a changed
    // depth.
    EXPECT_EQ(bitmap->BitsPerPixel, 24);
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(BmpOptionDlgTest, FailedWriteEndsWithTheToolkitsCode)
{
    // The folder does not exist, so the write fails; without SetWriter the dialog uses its own
    // writer, and the toolkit's code must come back as the dialog's result.
    CBmpOptionDlg dlg(dir.filePath("missing/out.bmp"), bitmap.get(), 0, palette.data());
    const int result = RunDialog(&dlg, nullptr);
    EXPECT_EQ(result, KIT_ERROR_FILE_WRITE);

    CBmpOptionDlg refused(Path(), bitmap.get(), 0, palette.data());
    writer.FailWith(QDialog::Rejected);
    refused.SetWriter(writer.Writer());
    // A writer answering 0 must not read as the user's cancel.
    EXPECT_NE(RunDialog(&refused, nullptr), IDCANCEL);
}

} // namespace
