/*
 * Runs the TGA and TIFF save option dialogs through one shared set of tests and adds one for
 * TIFF's LZW choice. A Kind table holds what differs between the two, and a fixture supplies the
 * picture, the channel, the palette and a temporary folder. Tests build a dialog, operate its
 * controls and let RunDialog finish it. The writer set on the dialog records the format, bit count
 * and bitmap of a request and still produces the file, so both the request and the result on disk
 * can be checked.
 */
#include "SaveDialogTestSupport.h"

#include "kit/KitBitmapOps.h"
#include "model/dialogs/CTgaOptionDlg.h"
#include "model/dialogs/CTiffOptionDlg.h"

#include <QAbstractButton>
#include <QCheckBox>

#include <memory>

using namespace savedlgtest;

namespace {

// A constructor has no address to put in a table, so each dialog class gets an instance of this
// function, whose pointer fits Kind::make. It returns the common base, which lets the tests ignore
// the concrete class.
template <class Dialog>
std::unique_ptr<CAlphaOptionDlg> MakeDialog(const QString& path, KitBitmapHandle* bitmap,
                                            const KitBitmapHandle* coverage, BOOL inUse, int mode,
                                            const RGBQUAD* palette)
{
    return std::make_unique<Dialog>(path, bitmap, coverage, inUse, mode, palette);
}

// The TGA and TIFF dialogs behave alike apart from their ids and codes.
struct Kind {
    const char* name;
    const char* extension;
    // Ordered 8, 16, 24, 32 bits, so an index into this array is also the value GetDepthChoice
    // returns: 3 stands for 32 bits.
    std::array<int, 4> depthIds;
    int saveAlphaId;
    int code;
    std::unique_ptr<CAlphaOptionDlg> (*make)(const QString&, KitBitmapHandle*, const KitBitmapHandle*, BOOL, int,
                                             const RGBQUAD*);
};

const Kind kTga{"Tga",
                "tga",
                {CTgaOptionDlg::IDC_DEPTH_8, CTgaOptionDlg::IDC_DEPTH_16, CTgaOptionDlg::IDC_DEPTH_24,
                 CTgaOptionDlg::IDC_DEPTH_32},
                CTgaOptionDlg::IDC_SAVE_ALPHA,
                KIT_FORMAT_TGA,
                MakeDialog<CTgaOptionDlg>};
const Kind kTiff{"Tiff",
                 "tif",
                 {CTiffOptionDlg::IDC_DEPTH_8, CTiffOptionDlg::IDC_DEPTH_16, CTiffOptionDlg::IDC_DEPTH_24,
                  CTiffOptionDlg::IDC_DEPTH_32},
                 CTiffOptionDlg::IDC_SAVE_ALPHA,
                 KIT_FORMAT_TIF,
                 MakeDialog<CTiffOptionDlg>};

class AlphaDialogFixture {
protected:
    AlphaDialogFixture()
    {
        FillColours(bitmap.get(), 16, 12);
        FillCoverage(coverage.get(), 16, 12);
        palette = DistinctPalette(256);
    }
    // The dialog is handed pointers into the fixture's bitmap and palette, so it must not outlive
    // the fixture; the tests hold it in a local variable. Pass a null channel for a document
    // without one.
    std::unique_ptr<CAlphaOptionDlg> Make(const Kind& kind, int mode, bool inUse, const KitBitmapHandle* channel)
    {
        path = dir.filePath(QStringLiteral("out.") + kind.extension);
        auto dlg = kind.make(path, bitmap.get(), channel, inUse ? TRUE : FALSE, mode, palette.data());
        dlg->SetWriter(writer.Writer());
        return dlg;
    }
    // Every written pixel's alpha is 255 - coverage.
    void ExpectInvertedCoverageAlpha(const KitBitmapHandle* written)
    {
        Bitmap alpha;
        // An ASSERT in a helper leaves only the helper, so the calling test goes on after a
        // failure here. As an example, coverage 33 must give alpha 222.
        ASSERT_EQ(KitGetBitmapAlpha(written, alpha.get()), 1);
        for (int y = 0; y < coverage->Height; ++y)
            for (int x = 0; x < coverage->Width; ++x) {
                ASSERT_EQ(alpha->Row(y)[x], 255 - coverage->Row(y)[x]) << x << "," << y;
            }
    }

    QTemporaryDir dir;
    QString path;
    Bitmap bitmap;
    Bitmap coverage;
    std::vector<RGBQUAD> palette;
    RecordingWriter writer;
};

// mode is 0 for RGB, 1 for palette and 2 for grey, and choice is an index into depthIds. RGB
// starts at 32 bits with alpha even when the channel is unused and does not offer 8 bits. A
// palette document starts at 32 bits only when the channel is in use, otherwise at 24 without
// alpha.
struct StartCase {
    const char* name;
    int mode;
    bool inUse;
    int choice;
    bool alphaChecked;
    bool eightOffered;
};

class AlphaStartTest : public AlphaDialogFixture,
                       public testing::TestWithParam<std::tuple<const Kind*, StartCase>> {};

TEST_P(AlphaStartTest, StartsWithTheChoiceTheModeAndChannelGive)
{
    const auto [kind, c] = GetParam();
    auto dlg = Make(*kind, c.mode, c.inUse, coverage.get());
    EXPECT_EQ(dlg->GetDepthChoice(), c.choice);
    for (int i = 0; i < 4; ++i) {
        // Checks all four buttons, so a second one left checked fails as well as a wrong one.
        EXPECT_EQ(Item<QAbstractButton>(dlg.get(), kind->depthIds[size_t(i)])->isChecked(), i == c.choice) << i;
    }
    EXPECT_EQ(Item<QAbstractButton>(dlg.get(), kind->depthIds[0])->isEnabled(), c.eightOffered);
    EXPECT_EQ(Item<QCheckBox>(dlg.get(), kind->saveAlphaId)->isChecked(), c.alphaChecked);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, AlphaStartTest,
    testing::Combine(testing::Values(&kTga, &kTiff),
                     testing::Values(StartCase{"RgbChannelUnused", 0, false, 3, true, false},
                                     StartCase{"RgbChannelInUse", 0, true, 3, true, false},
                                     StartCase{"PaletteChannelInUse", 1, true, 3, true, true},
                                     StartCase{"PaletteChannelUnused", 1, false, 2, false, true},
                                     StartCase{"GreyChannelUnused", 2, false, 2, false, true})),
    [](const testing::TestParamInfo<std::tuple<const Kind*, StartCase>>& info) {
        // Test names must be unique within the suite; the kind in front keeps the five starts
        // apart for the two dialogs, as in TgaRgbChannelUnused.
        return std::string(std::get<0>(info.param)->name) + std::get<1>(info.param).name;
    });

class AlphaKindTest : public AlphaDialogFixture, public testing::TestWithParam<const Kind*> {};

TEST_P(AlphaKindTest, DepthRadiosSwitchSaveAlpha)
{
    const Kind& kind = *GetParam();
    // Mode 1 is needed because RGB disables the 8 bit button, and click() on a disabled button
    // does nothing. The dialog starts at 24 bits without alpha, and the steps alternate between on
    // and off, so every click has to change the check box.
    auto dlg = Make(kind, 1, false, coverage.get());
    auto* alpha = Item<QCheckBox>(dlg.get(), kind.saveAlphaId);
    const struct {
        int radio;
        bool on;
    } steps[] = {{1, true}, {2, false}, {3, true}, {0, false}};
    for (const auto& step : steps) {
        Item<QAbstractButton>(dlg.get(), kind.depthIds[size_t(step.radio)])->click();
        EXPECT_EQ(alpha->isEnabled(), step.on) << step.radio;
        EXPECT_EQ(alpha->isChecked(), step.on) << step.radio;
    }
}

TEST_P(AlphaKindTest, RgbWritesThirtyTwoBitsWithAlphaFromTheChannel)
{
    const Kind& kind = *GetParam();
    Bitmap original;
    // Keeps the colours as they were before the dialog ran, so the check of the file does not rely
    // on the dialog leaving its source bitmap unchanged.
    ASSERT_EQ(KitCopyBitmap(original.get(), bitmap.get()), 1);
    auto dlg = Make(kind, 0, false, coverage.get());
    ASSERT_EQ(RunDialog(dlg.get(), nullptr), 1);
    const WriteRequest& w = writer.Only();
    EXPECT_EQ(w.format, kind.code);
    EXPECT_EQ(w.bits, 32);
    ExpectInvertedCoverageAlpha(w.bitmap->get());
    // The channel is read, never left inverted.
    EXPECT_EQ(coverage->Row(1)[2], (2 * 16 + 1) & 255);

    Bitmap read;
    // Reads the file back, which shows that the alpha also survives the format and was not just
    // right in memory.
    ASSERT_EQ(KitLoadFile(path, read.get(), 0), 1);
    ASSERT_EQ(read->BitsPerPixel, 32);
    ExpectInvertedCoverageAlpha(read.get());
    for (int x = 0; x < 16; ++x) {
        // A pixel takes four bytes in the file read and three in the original; the three colour
        // bytes come first and the fourth is the alpha checked above.
        EXPECT_EQ(std::memcmp(read->Row(5) + 4 * x, original->Row(5) + 3 * x, 3), 0) << x;
    }
}

TEST_P(AlphaKindTest, PaletteDocumentWithAlphaIsReducedThenWidened)
{
    const Kind& kind = *GetParam();
    auto dlg = Make(kind, 1, true, coverage.get());
    ASSERT_EQ(RunDialog(dlg.get(), nullptr), 1);
    const WriteRequest& w = writer.Only();
    EXPECT_EQ(w.bits, 32);
    ASSERT_EQ(w.bitmap->h.BitsPerPixel, 32);
    ExpectInvertedCoverageAlpha(w.bitmap->get());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const BYTE* p = w.bitmap->h.Row(y) + 4 * x;
            // A colour outside the palette would mean the picture was widened without being
            // reduced first. Three bytes are compared because the fourth is alpha in the pixel and
            // not part of the colour in RGBQUAD.
            const bool inPalette = std::any_of(palette.begin(), palette.end(),
                                               [&](const RGBQUAD& q) { return std::memcmp(&q, p, 3) == 0; });
            ASSERT_TRUE(inPalette) << x << "," << y;
        }
}

// bits is the number passed to the writer, writtenDepth the depth of the bitmap passed with it,
// and the two can differ: 16 bits with alpha hands over a 32 bit bitmap. In the cases with bits 0
// the bitmap's own depth stands, 24 for RGB and 8 for grey. A palette document sent at 24 bits is
// still written with 8.
struct OkCase {
    const char* name;
    int mode;
    int radio;
    bool alpha;  // Save Alpha as left by the user
    int bits;
    int writtenDepth;
};

class AlphaOkTest : public AlphaDialogFixture, public testing::TestWithParam<std::tuple<const Kind*, OkCase>> {};

TEST_P(AlphaOkTest, ChoiceAndSaveAlphaGiveTheWrittenDepth)
{
    // Named apart: a lambda may not capture a structured binding before clang 16.
    const Kind* kind = std::get<0>(GetParam());
    const OkCase& c = std::get<1>(GetParam());
    auto dlg = Make(*kind, c.mode, false, coverage.get());
    ASSERT_EQ(RunDialog(dlg.get(),
                        [&](QDialog* d) {
                            // The click comes first because choosing a depth sets Save Alpha by
                            // itself; done the other way round, it could overwrite the value the
                            // case asks for.
                            Item<QAbstractButton>(d, kind->depthIds[size_t(c.radio)])->click();
                            Item<QCheckBox>(d, kind->saveAlphaId)->setChecked(c.alpha);
                        }),
              1);
    const WriteRequest& w = writer.Only();
    EXPECT_EQ(w.bits, c.bits);
    EXPECT_EQ(w.bitmap->h.BitsPerPixel, c.writtenDepth);
    // The document palette for the palette mode, grey levels or none otherwise.
    EXPECT_EQ(IsGreyPalette(w.bitmap->h), c.mode != 1);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, AlphaOkTest,
    testing::Combine(testing::Values(&kTga, &kTiff),
                     testing::Values(OkCase{"RgbSixteenWithAlpha", 0, 1, true, 16, 32},
                                     OkCase{"RgbThirtyTwoWithoutAlpha", 0, 3, false, 0, 24},
                                     OkCase{"RgbTwentyFour", 0, 2, false, 0, 24},
                                     OkCase{"PaletteEight", 1, 0, false, 8, 8},
                                     OkCase{"PaletteTwentyFour", 1, 2, false, 8, 8},
                                     OkCase{"GreyTwentyFour", 2, 2, false, 0, 8})),
    [](const testing::TestParamInfo<std::tuple<const Kind*, OkCase>>& info) {
        return std::string(std::get<0>(info.param)->name) + std::get<1>(info.param).name;
    });

TEST_P(AlphaKindTest, AlphaWithoutAChannelFailsWithoutWriting)
{
    // RGB starts with Save Alpha checked, so accepting the dialog untouched asks for an alpha that
    // no channel can supply. The error must come back as the dialog's result before the writer is
    // called.
    auto dlg = Make(*GetParam(), 0, false, nullptr);
    EXPECT_EQ(RunDialog(dlg.get(), nullptr), KIT_ERROR_BAD_BITMAP);
    EXPECT_TRUE(writer.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AlphaKindTest, testing::Values(&kTga, &kTiff),
                         [](const testing::TestParamInfo<const Kind*>& info) { return std::string(info.param->name); });

TEST(TiffOptionDlgTest, LzwAtTwentyFourBitsWritesCode17AtTheBitmapsDepth)
{
    QTemporaryDir dir;
    Bitmap bitmap;
    FillColours(bitmap.get(), 16, 12);
    RecordingWriter writer;
    const QString path = dir.filePath("out.tif");
    CTiffOptionDlg dlg(path, bitmap.get(), nullptr, FALSE, 0, nullptr);
    dlg.SetWriter(writer.Writer());
    EXPECT_EQ(Item<QAbstractButton>(&dlg, CTiffOptionDlg::IDC_DEPTH_32)->text(), "&32 big/pixel");
    ASSERT_EQ(RunDialog(&dlg,
                        [](QDialog* d) {
                            Item<QCheckBox>(d, CTiffOptionDlg::IDC_LZW)->setChecked(true);
                            // Besides the depth, this switches off Save Alpha, which RGB starts
                            // with. There is no channel here, so with alpha left on the dialog
                            // would end in an error.
                            Item<QAbstractButton>(d, CTiffOptionDlg::IDC_DEPTH_24)->click();
                        }),
              1);
    EXPECT_EQ(writer.Only().format, KIT_FORMAT_TIF_LZW);
    EXPECT_EQ(writer.Only().bits, 0);
    // Looks into the finished file, since the format code in the request alone would not prove
    // that the data was compressed.
    EXPECT_EQ(CompressionOf(path), "LZW");
}

} // namespace
