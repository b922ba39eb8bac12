/*
 * Checks the two GIF dialogs on a 40 by 30 24-bit picture: one reduces the colours by chosen bits,
 * palette and dither with a zoomable preview, the other reduces by the document's colour mode and
 * asks for the row order. Zoom and preview are tested by working the controls of a dialog that is
 * never run modally. The saving tests run it to OK and compare the recorded request with the
 * choices made. Interlacing is checked both in the request's options and in the finished file, so
 * a flag lost on the way to the encoder is noticed.
 */
#include "SaveDialogTestSupport.h"

#include "kit/KitBitmapOps.h"
#include "model/dialogs/CGifInterlaceDlg.h"
#include "model/dialogs/CGifOptionDlg.h"
#include "model/dialogs/CPreviewWnd.h"
#include "model/dialogs/SaveConversions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace savedlgtest;

namespace {

class GifDialogTest : public testing::Test {
protected:
    void SetUp() override { FillColours(bitmap.get(), 40, 30); }
    QString Path() const { return dir.filePath("out.gif"); }

    QTemporaryDir dir;
    Bitmap bitmap;
    RecordingWriter writer;
};

struct ZoomCase {
    const char* name;
    int button;
    std::vector<const char*> texts;  // after each press
};

class GifZoomTest : public GifDialogTest, public testing::WithParamInterface<ZoomCase> {};

// A press at the limit changes nothing and does not repaint the preview,
// but the text is written again.
TEST_P(GifZoomTest, ButtonsStepTheZoomWithinItsLimits)
{
    const ZoomCase c = GetParam();
    CGifOptionDlg dlg(Path(), bitmap.get());
    // Qt drops update requests for a hidden widget, so the window must be on screen before the
    // preview's pending repaints can mean anything.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CPreviewWnd* preview = dlg.GetPreview();
    auto* text = Item<QLabel>(&dlg, CGifOptionDlg::IDC_ZOOM_TEXT);
    EXPECT_EQ(text->text(), "100%");
    float zoom = dlg.GetZoom();
    for (const char* expected : c.texts) {
        // Paints whatever is still pending, so that a region found after the click can only come
        // from that click.
        preview->UpdateWindow();
        ASSERT_TRUE(preview->GetUpdateRegion().isEmpty());
        Item<QPushButton>(&dlg, c.button)->click();
        EXPECT_EQ(text->text(), QString::fromLatin1(expected));
        // Compared with the zoom before this press. On the second "12%" the two are equal, so the
        // update region must stay empty.
        const bool changed = dlg.GetZoom() != zoom;
        EXPECT_EQ(!preview->GetUpdateRegion().isEmpty(), changed) << expected;
        // Widening a float to double is exact, so the two can be compared with ==.
        EXPECT_EQ(preview->GetZoom(), double(dlg.GetZoom()));
        zoom = dlg.GetZoom();
    }
}

// Each press halves or doubles: 100, 50, 25, then 12.5 shown as 12%, and upwards four doublings to
// 1600%. The repeated last text is the press at the limit.
INSTANTIATE_TEST_SUITE_P(Buttons, GifZoomTest,
                         testing::Values(ZoomCase{"Out", CGifOptionDlg::IDC_ZOOM_OUT, {"50%", "25%", "12%", "12%"}},
                                         ZoomCase{"In",
                                                  CGifOptionDlg::IDC_ZOOM_IN,
                                                  {"200%", "400%", "800%", "1600%", "1600%"}}),
                         [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST_F(GifDialogTest, PreviewShowsTheReductionInTrueColour)
{
    CGifOptionDlg dlg(Path(), bitmap.get());
    EXPECT_EQ(Item<QComboBox>(&dlg, CGifOptionDlg::IDC_BITS)->currentText(), "8 bit");
    // The reduced picture is converted back to 24 bits for display, so its depth says nothing
    // about the reduction; the number of colours does.
    EXPECT_EQ(dlg.GetPreviewBitmap().BitsPerPixel, 24);
    EXPECT_LE(KitColorCount(&dlg.GetPreviewBitmap()), 256);
    Item<QComboBox>(&dlg, CGifOptionDlg::IDC_PALETTE)->setCurrentIndex(1);
    // Item 0 is 1 bit, hence at most 2 colours below. The preview must follow the combos at once,
    // as no OK is pressed here.
    Item<QComboBox>(&dlg, CGifOptionDlg::IDC_BITS)->setCurrentIndex(0);
    EXPECT_EQ(dlg.GetPreviewBitmap().BitsPerPixel, 24);
    EXPECT_EQ(dlg.GetPreviewBitmap().Width, 40);
    EXPECT_LE(KitColorCount(&dlg.GetPreviewBitmap()), 2);
    // The export bitmap itself is not touched by the preview.
    EXPECT_EQ(bitmap->BitsPerPixel, 24);
}

struct GifOkCase {
    const char* name;
    // Index in the combo, one less than the number of bits: item 2 is 3 bits and so at most 8
    // colours.
    int bitsItem;
    int paletteItem;
    int ditherItem;
    bool interlace;
};

class GifOkTest : public GifDialogTest, public testing::WithParamInterface<GifOkCase> {};

TEST_P(GifOkTest, WritesTheReducedPictureWithItsRowOrder)
{
    const GifOkCase c = GetParam();
    CGifOptionDlg dlg(Path(), bitmap.get());
    dlg.SetWriter(writer.Writer());
    ASSERT_EQ(RunDialog(&dlg,
                        [&](QDialog* d) {
                            Item<QComboBox>(d, CGifOptionDlg::IDC_BITS)->setCurrentIndex(c.bitsItem);
                            Item<QComboBox>(d, CGifOptionDlg::IDC_PALETTE)->setCurrentIndex(c.paletteItem);
                            Item<QComboBox>(d, CGifOptionDlg::IDC_DITHER)->setCurrentIndex(c.ditherItem);
                            Item<QCheckBox>(d, CGifOptionDlg::IDC_INTERLACE)->setChecked(c.interlace);
                        }),
              1);
    const WriteRequest& w = writer.Only();
    const int bits = c.bitsItem + 1;
    EXPECT_EQ(w.format, KIT_FORMAT_GIF);
    EXPECT_EQ(w.bits, 0);
    // Choices such as 3 or 6 bits are not bitmap depths, so StorageBits gives the depth to expect
    // and the colour count below shows that the reduction kept to the chosen bits.
    EXPECT_EQ(w.bitmap->h.BitsPerPixel, savedlg::StorageBits(bits));
    EXPECT_LE(KitColorCount(w.bitmap->get()), 1 << bits);
    // Straight rows are written with no options at all. Asserted because the flags are read
    // through the optional below.
    ASSERT_EQ(w.options.has_value(), c.interlace);
    if (c.interlace) {
        // Masked, so other save flags may be set without failing the test.
        EXPECT_EQ(w.options->Flags & KIT_SAVE_INTERLACE, KIT_SAVE_INTERLACE);
    }
    EXPECT_EQ(IsInterlacedFile(Path()), c.interlace);
}

INSTANTIATE_TEST_SUITE_P(Choices, GifOkTest,
                         testing::Values(GifOkCase{"OneBitFixed", 0, 0, 0, false},
                                         GifOkCase{"ThreeBitsOptimizedFloydInterlaced", 2, 1, 2, true},
                                         GifOkCase{"EightBitsWindowsOrdered", 7, 2, 1, false},
                                         GifOkCase{"SixBitsClusteredInterlaced", 5, 1, 8, true}),
                         [](const testing::TestParamInfo<GifOkCase>& info) { return std::string(info.param.name); });

TEST_F(GifDialogTest, FailedWriteIsNotReportedAsACancel)
{
    CGifOptionDlg dlg(dir.filePath("missing/out.gif"), bitmap.get());
    EXPECT_EQ(RunDialog(&dlg, nullptr), KIT_ERROR_FILE_WRITE);
    // Mode 2 is written in grey levels, so no document palette is given.
    CGifInterlaceDlg rows(dir.filePath("missing/out.gif"), bitmap.get(), 2, nullptr);
    EXPECT_EQ(RunDialog(&rows, nullptr), KIT_ERROR_FILE_WRITE);
}

struct RowOrderCase {
    int mode;
    int bits;
    // An upper limit, not an exact count: the written palette may be shorter.
    int colors;  // 0: grey levels
};

class GifRowOrderTest : public GifDialogTest, public testing::WithParamInterface<std::tuple<RowOrderCase, bool>> {};

TEST_P(GifRowOrderTest, ReducesByColourModeAndWritesTheRowOrder)
{
    // Named apart: a lambda may not capture a structured binding before clang 16.
    const RowOrderCase& c = std::get<0>(GetParam());
    const bool interlace = std::get<1>(GetParam());
    // The entries are all different, so a shifted or reordered palette cannot pass the comparison
    // below.
    const std::vector<RGBQUAD> palette = DistinctPalette(256);
    CGifInterlaceDlg dlg(Path(), bitmap.get(), c.mode, palette.data());
    dlg.SetWriter(writer.Writer());
    // The straight cases click nothing and rely on this default.
    EXPECT_TRUE(Item<QAbstractButton>(&dlg, CGifInterlaceDlg::IDC_ROW_NONE)->isChecked());
    ASSERT_EQ(RunDialog(&dlg,
                        [&](QDialog* d) {
                            if (interlace)
                                Item<QAbstractButton>(d, CGifInterlaceDlg::IDC_ROW_INTERLACE)->click();
                        }),
              1);
    const WriteRequest& w = writer.Only();
    EXPECT_EQ(w.format, KIT_FORMAT_GIF);
    const KitBitmapHandle& written = w.bitmap->h;
    EXPECT_EQ(written.BitsPerPixel, c.bits);
    if (c.colors == 0) {
        EXPECT_TRUE(IsGreyPalette(written));
    } else {
        ASSERT_GE(written.PaletteCount, 1);
        ASSERT_LE(written.PaletteCount, c.colors);
        for (int i = 0; i < written.PaletteCount; ++i) {
            // The written entries must be the first ones of the document's palette, in the same
            // order. Three bytes cover blue, green and red and leave out the reserved one.
            EXPECT_EQ(std::memcmp(&written.Palette[i], &palette[size_t(i)], 3), 0) << i;
        }
    }
    EXPECT_EQ(w.options.has_value(), interlace);
    EXPECT_EQ(IsInterlacedFile(Path()), interlace);
}

// Five modes, each straight and interlaced, make ten tests. Mode 4 is stored here at 2 bits, with
// at most 4 colours.
INSTANTIATE_TEST_SUITE_P(Modes, GifRowOrderTest,
                         testing::Combine(testing::Values(RowOrderCase{1, 8, 256}, RowOrderCase{2, 8, 0},
                                                          RowOrderCase{3, 4, 16}, RowOrderCase{4, 2, 4},
                                                          RowOrderCase{5, 1, 2}),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<RowOrderCase, bool>>& info) {
                             // Test names must be unique within the suite, so both halves of the
                             // tuple go into them, as in Mode3Interlaced.
                             return "Mode" + std::to_string(std::get<0>(info.param).mode)
                                 + (std::get<1>(info.param) ? "Interlaced" : "Straight");
                         });

} // namespace
