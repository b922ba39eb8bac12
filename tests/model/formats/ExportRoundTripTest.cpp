// Every format the export writes, in every colour mode, read back and
// compared pixel by pixel with the document's picture.

#include "model/document/DocumentEdit.h"
#include "model/edits/SaveTestSupport.h"

#include "kit/KitBitmapOps.h"
#include "platform/MessageBoxHook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The two sides suit the patterns below. The picture splits into 8 by 6 blocks of 2 by 2 pixels,
// and the coverage value x * 16 + y peaks at 15 * 16 + 11 = 251, so it still fits a byte.
constexpr int kWidth = 16;
constexpr int kHeight = 12;

struct FormatRow {
    const char* ext;
    // Decides how the pixels are judged: a lossy format gets a bound on the mean error, the others
    // must match exactly.
    bool lossy;
    // By colour mode; 0: left to the codec (an RGB GIF stores as few bits
    // as its colours need, PCX keeps small palettes at 8 bits).
    std::array<int, 6> storedBits;
};

// An empty brace list leaves all six depths at 0, so for those formats the pixels are compared but
// the stored depth is not.
const FormatRow kFormats[] = {
    {"bmp", false, {24, 8, 8, 4, 4, 1}}, {"jpg", true, {}},
    {"pcx", false, {24, 8, 8, 0, 0, 0}}, {"tga", false, {32, 8, 8, 8, 8, 8}},
    {"tif", false, {32, 8, 8, 8, 8, 8}}, {"png", false, {24, 8, 8, 4, 4, 1}},
    {"psd", false, {}},                  {"gif", false, {0, 8, 8, 4, 2, 1}},
    {"ico", false, {}},                  {"cur", false, {}},
    {"pct", false, {}},                  {"sgi", false, {}},
    {"ras", false, {}},                  {"xwd", false, {}},
};

// Holds its own copy of the table row, so a parameter stays valid on its own.
struct RoundTrip {
    FormatRow format;
    int mode;
};

// googletest finds this by the argument's namespace, so it has to stay beside RoundTrip. Without
// it a failure would print the parameter as raw bytes.
void PrintTo(const RoundTrip& rt, std::ostream* os)
{
    *os << rt.format.ext << " in colour mode " << rt.mode;
}

// The colours a document of the mode holds: its palette's for the indexed
// modes, grey levels for mode 2, a few unrelated colours for RGB.
std::vector<COLORREF> ModeColours(int mode)
{
    // Indexed by mode, so mode must be 0 to 5. The largest count, 40, stays below the 48 blocks of
    // the picture, so each colour gets painted at least once.
    static constexpr int kCounts[] = {12, 40, 9, 16, 4, 2};
    std::vector<COLORREF> colours;
    for (int i = 0; i < kCounts[mode]; ++i) {
        if (mode == 2) {
            // Nine levels from 0 to 8 * 31 = 248, which stay inside a byte without wrapping.
            const int v = i * 31;
            colours.push_back(RGB(v, v, v));
        } else {
            // The odd factors keep the colours distinct under the & 255 wrap. Colour 1, for
            // example, is 97, 161, 243.
            colours.push_back(RGB((i * 67 + 30) & 255, (i * 151 + 10) & 255, (i * 43 + 200) & 255));
        }
    }
    return colours;
}

void MakeModeDocument(CPhotoDoc& doc, int mode)
{
    // The empty path means the document gets no path name; the layer covers the whole canvas and
    // is then painted over below.
    savetest::MakeOpenedDocument(doc, QString(), kWidth, kHeight);
    DocumentEdit(doc).SetColorMode(mode);
    const std::vector<COLORREF> colours = ModeColours(mode);
    if (mode != 0 && mode != 2) {
        // Indexed documents: the palette holds the colours, the rest of a
        // 256-entry palette other colours nobody paints with.
        for (int i = 0; i < 256; ++i) {
            const COLORREF c = i < int(colours.size()) ? colours[size_t(i)] : RGB(i, 255 - i, (i * 7) & 255);
            // RGBQUAD starts with blue, the reverse of the order RGB() takes, hence the swapped
            // arguments.
            DocumentEdit(doc).Palette()[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
        }
    }
    KitBitmapHandle* image = DocumentEdit(doc).Layer(doc.GetUserLayerAt(0))->Image();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Numbers the 2 by 2 blocks row by row, eight to a row, and cycles through the
            // colours. Pixel (5, 2) lies in block 2 + 8 = 10, which with 4 colours takes colour 2.
            const COLORREF c = colours[size_t((x / 2 + (y / 2) * 8) % int(colours.size()))];
            BYTE* p = image->Row(y) + x * 3;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
}

class ExportRoundTripTest : public testing::TestWithParam<RoundTrip> {};

// The expected picture is the layer still in memory. Its pixels use palette colours in the indexed
// modes and greys in mode 2, so a lossless export has nothing to round.
TEST_P(ExportRoundTripTest, ReadsBackThePicture)
{
    const RoundTrip& rt = GetParam();
    QTemporaryDir dir;
    MessageBoxHook boxes;
    savetest::ScriptedSaveHost host;
    CPhotoDoc doc;
    MakeModeDocument(doc, rt.mode);
    DocumentSaver saver(doc, host);
    const QString path = dir.filePath(QStringLiteral("out.") + QString::fromLatin1(rt.format.ext));

    // The text after << is evaluated only when the assertion fails, so Last() is not asked for a
    // box on a successful export.
    ASSERT_TRUE(saver.Export(path, FALSE, FALSE, FALSE)) << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Count(), 0u);

    const int expectedBits = rt.format.storedBits[size_t(rt.mode)];
    if (expectedBits) {
        KitFileInfo info;
        ASSERT_EQ(KitGetFileInfo(path, &info), 1);
        EXPECT_EQ(info.BitsPerPixel, expectedBits);
    }
    // Asking for 24 bits turns indexed files back into blue, green, red triples, which can be
    // compared with the layer byte by byte.
    savetest::Loaded back(path);
    ASSERT_EQ(back.result, 1);
    // The sizes must be settled first, because the loop below indexes the rows of both bitmaps
    // with the constants.
    ASSERT_EQ(back.h.Width, kWidth);
    ASSERT_EQ(back.h.Height, kHeight);
    const KitBitmapHandle* source = doc.GetUserLayerAt(0)->GetImage();
    long total = 0;
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth * 3; ++x) {
            const int d = std::abs(int(source->Row(y)[x]) - int(back.h.Row(y)[x]));
            total += d;
            worst = std::max(worst, d);
        }
    if (rt.format.lossy) {
        // The mean runs over 16 * 12 * 3 = 576 samples, so a total below 6912 passes even where
        // single samples are further off.
        EXPECT_LT(double(total) / (kWidth * kHeight * 3), 12.0);
    }
    else
        EXPECT_EQ(worst, 0);
}

// Crosses 14 formats with 6 modes, which gives 84 cases.
std::vector<RoundTrip> AllRoundTrips()
{
    std::vector<RoundTrip> all;
    for (const FormatRow& format : kFormats)
        for (int mode = 0; mode < 6; ++mode)
            all.push_back({format, mode});
    return all;
}

INSTANTIATE_TEST_SUITE_P(ByFormatAndMode, ExportRoundTripTest, testing::ValuesIn(AllRoundTrips()),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                             // Test names must be unique and free of punctuation. Extension and
                             // mode give names such as bmp_mode0.
                             return std::string(info.param.format.ext) + "_mode" + std::to_string(info.param.mode);
                         });

// Indexed documents are written in the document palette: an off-palette
// pixel snaps to the nearest entry.
TEST(ExportPaletteTest, IndexedModesSnapToTheDocumentPalette)
{
    QTemporaryDir dir;
    for (const char* ext : {"bmp", "gif", "png"}) {
        SCOPED_TRACE(ext);
        savetest::ScriptedSaveHost host;
        CPhotoDoc doc;
        MakeModeDocument(doc, 4);
        // Palette entry 1, the colour 97, 161, 243.
        const COLORREF near = ModeColours(4)[1];
        {
            const DocumentEdit edit(doc);
            BYTE* p = edit.Layer(doc.GetUserLayerAt(0))->Image()->Row(0);
            // The small shifts give 95, 164, 239. No channel wraps, and the squared distance to
            // entry 1 is just 4 + 9 + 16 = 29.
            p[0] = BYTE(GetBValue(near) - 4);
            p[1] = BYTE(GetGValue(near) + 3);
            p[2] = BYTE(GetRValue(near) - 2);
        }
        DocumentSaver saver(doc, host);
        const QString path = dir.filePath(QStringLiteral("snap.") + QString::fromLatin1(ext));
        ASSERT_TRUE(saver.Export(path, FALSE, FALSE, FALSE));
        savetest::Loaded back(path);
        ASSERT_EQ(back.result, 1);
        EXPECT_EQ(KitGetPixel(&back.h, 0, 0), near);
    }
}

// TGA and TIFF of an RGB document carry alpha = 255 - the mask channel,
// whether or not the channel is in use.
TEST(ExportAlphaTest, TgaAndTiffAlphaIsTheInvertedChannel)
{
    QTemporaryDir dir;
    for (const char* ext : {"tga", "tif"})
        for (BOOL inUse : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(ext) + (inUse ? " in use" : " unused"));
            savetest::ScriptedSaveHost host;
            CPhotoDoc doc;
            // Mode 0 is the one for which the table above expects 32 stored bits in these two
            // formats.
            MakeModeDocument(doc, 0);
            DocumentEdit(doc).MaskChannel().SetInUse(inUse);
            KitBitmapHandle* coverage = DocumentEdit(doc).MaskChannel().Mask();
            ASSERT_TRUE(coverage && coverage->Bits());
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    coverage->Row(y)[x] = BYTE(x * 16 + y);
            DocumentSaver saver(doc, host);
            const QString path = dir.filePath(QStringLiteral("alpha.") + QString::fromLatin1(ext));
            ASSERT_TRUE(saver.Export(path, FALSE, FALSE, FALSE));
            // The file is loaded at 32 bits because a 24-bit load has no room for the alpha
            // samples.
            savetest::Loaded back(path, 32);
            ASSERT_EQ(back.result, 1);
            KitBitmapHandle alpha;
            InitBitmapHandle(&alpha);
            ASSERT_EQ(KitGetBitmapAlpha(&back.h, &alpha), 1);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    // Since y stays below 16, each pixel has its own value and a swapped row or
                    // column shows up. At (2, 3) the coverage is 35, so the alpha must be 220.
                    ASSERT_EQ(alpha.Row(y)[x], 255 - BYTE(x * 16 + y)) << x << "," << y;
                }
            KitFreeBitmap(&alpha);
            // The document's channel itself is left as it was.
            EXPECT_EQ(coverage->Row(3)[2], BYTE(2 * 16 + 3));
        }
}

} // namespace
