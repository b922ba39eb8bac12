/*
 * Tests how image files and new-image requests become a document. A typical test writes a file
 * into a temporary folder, through the kit, Magick++, Qt or as raw bytes, opens it with
 * OnOpenDocument, and compares size, layers, mask channel, palette and resolution with what went
 * in. Message boxes are caught by a hook and progress by a log, so refusals and cancels can be
 * checked as well. The request object carries the page choice and the new-image values, so a test
 * fills it before the call that reads it. The parameterised suites derive from the same fixture
 * and differ in their tables of cases.
 */
#include "model/edits/DocumentImport.h"

#include "model/document/DocumentTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"
#include "kit/KitFile.h"
#include "kit/KitFormats.h"
#include "kit/KitLimits.h"
#include "model/formats/FileHelpers.h"
#include "platform/MessageBoxHook.h"

#include <Magick++.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

const QString kFormatError = QStringLiteral("ﾌｧｲﾙ形式に誤りがあります。");
const QString kUnsupported = QStringLiteral("MeroVelがｻﾎﾟｰﾄしないﾌｧｲﾙ形式です。");

// Owns one bitmap handle and frees it when the test or helper ends, even after a failed assertion
// returns early. The pointer from get() points into this struct, so it must not outlive it.
struct Bitmap {
    KitBitmapHandle handle{};
    ~Bitmap() { KitFreeBitmap(&handle); }
    KitBitmapHandle* get() { return &handle; }
};

// Colours vary across and down, so a swapped channel or turned rows show.
void FillPattern(KitBitmapHandle* bitmap, int width, int height)
{
    // An ASSERT inside a helper returns from the helper alone; the calling test runs on with
    // whatever the bitmap then holds.
    ASSERT_EQ(KitAllocateBitmap(bitmap, width, height, 24), KIT_SUCCESS);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are addressed through Row(y), so padding at the row end does not matter; within
            // a row a pixel takes 3 bytes.
            BYTE* p = bitmap->Row(y) + 3 * x;
            p[0] = BYTE(x * 20);
            p[1] = BYTE(y * 30);
            // The casts wrap in tall pictures. At x = 4, y = 6 the value is 200 - 40 - 30 = 130,
            // but at y = 69 it is -185, stored as 71. That is harmless, since tests compare
            // against these same stored bytes.
            p[2] = BYTE(200 - x * 10 - y * 5);
        }
}

// The pattern reduced to bits with a palette of colors entries (0: grey levels).
void IndexedPattern(KitBitmapHandle* bitmap, int width, int height, int bits, int flags)
{
    // The 24-bit original is a scratch copy, freed on return; the reduced picture goes to the
    // caller's handle.
    Bitmap rgb;
    FillPattern(rgb.get(), width, height);
    ASSERT_EQ(KitChangeColorResolution(rgb.get(), bitmap, bits, flags, nullptr, 0), KIT_SUCCESS);
}

// GoogleTest builds a new fixture for each test, so documents, logs and requests do not carry
// over. The document is given pointers to colors and progress, so these are declared before it:
// members are destroyed in reverse order, and the document goes first.
struct Import : testing::Test {
    QTemporaryDir dir;
    MessageBoxHook boxes;
    doctest::FakeColors colors;
    doctest::ProgressLog progress;
    CPhotoDoc doc;
    DocumentRequest request;

    // Only this member document gets the panels. Documents that a test declares locally have none
    // set, so their progress does not show up in the log.
    void SetUp() override { doc.SetPanels(DocumentPanels{&colors, &progress, nullptr}); }
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    void Save(const char* name, KitBitmapHandle* bitmap, int format)
    {
        ASSERT_EQ(KitSaveFile(Path(name), bitmap, format, 0, 2), KIT_SUCCESS) << name;
    }
    // Uses the fixture's request, so a page number set there beforehand applies to this open.
    BOOL Open(const char* name) { return OnOpenDocument(doc, Path(name), request); }

    // What every opened or new document has.
    void ExpectSetUp(int width, int height) const
    {
        EXPECT_EQ(doc.GetWidth(), width);
        EXPECT_EQ(doc.GetHeight(), height);
        // ASSERT where a later line needs the object: without a channel or a display bitmap the
        // following lines would read through something that is not there.
        ASSERT_TRUE(doc.GetMaskChannel().HasChannel());
        EXPECT_EQ(doc.GetMaskChannel().GetWidth(), width);
        const KitBitmapHandle* display = doc.GetDisplayCache().GetDisplayBitmap();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->Width, width);
        // Compares addresses, not contents: the display must refer to the document's own channel,
        // so that later changes to the channel reach it.
        EXPECT_EQ(doc.GetDisplayCache().m_pMaskChannel, &doc.GetMaskChannel());
        ASSERT_GE(doc.GetLayerCount(), 1);
        // User layers are indexed from the bottom, so count - 1 is the topmost one. It must be
        // both the current layer and the editing target.
        EXPECT_EQ(doc.GetCurrentLayer(), doc.GetUserLayerAt(doc.GetLayerCount() - 1));
        EXPECT_EQ(doc.GetTargetLayer(), doc.GetCurrentLayer());
    }
    // A failed open must leave neither layers nor a display bitmap behind.
    void ExpectNotOpened() const
    {
        EXPECT_EQ(doc.GetLayerCount(), 0);
        EXPECT_EQ(doc.GetDisplayCache().GetDisplayBitmap(), nullptr);
    }
};

// The name serves as file extension and as the suffix of the test's name, so it has to stay within
// letters, digits and underscores.
struct FormatCase {
    const char* name;
    int format;
    int colorMode;
};

class ImportFormat : public Import, public testing::WithParamInterface<FormatCase> {};

// Each format the toolkit writes opens as one layer of the file's size,
// named after the file; lossless formats keep every pixel in place.
TEST_P(ImportFormat, OpensAsOneLayer)
{
    const FormatCase& c = GetParam();
    // Looked up for its Lossless flag, which decides below whether the pixels can be compared.
    const kitformats::WriteFormat* writer = kitformats::FindWriteFormat(c.format);
    ASSERT_NE(writer, nullptr);
    Bitmap source;
    FillPattern(source.get(), 9, 7);
    const std::string file = std::string("picture.") + c.name;
    Save(file.c_str(), source.get(), c.format);
    ASSERT_TRUE(Open(file.c_str()));
    ExpectSetUp(9, 7);
    EXPECT_EQ(doc.GetColorMode(), c.colorMode);
    EXPECT_FALSE(doc.NeedsNative());
    // Formats differ in whether and how they store a resolution, so any positive value passes
    // here; exact values have their own test.
    EXPECT_GT(doc.GetResolution(), 0);
    ASSERT_EQ(doc.GetLayerCount(), 1);
    const CLayer* layer = doc.GetUserLayerAt(0);
    EXPECT_EQ(layer->GetName(), QStringLiteral("picture"));
    ASSERT_TRUE(layer->HasPixels());
    EXPECT_EQ(layer->GetImage()->BitsPerPixel, 24);
    // The first two conditions do not change in the loop: for a lossy format or a palette result
    // the body never runs. The 27 bytes are 9 pixels of 3 bytes, which leaves row padding out of
    // the comparison.
    for (int y = 0; writer->Lossless && c.colorMode == 0 && y < 7; ++y) {
        ASSERT_EQ(0, std::memcmp(layer->GetImage()->Row(y), source.handle.Row(y), 27)) << "row " << y;
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Writable, ImportFormat,
    testing::Values(FormatCase{"bmp", KIT_FORMAT_BMP, 0}, FormatCase{"png", KIT_FORMAT_PNG, 0},
                    FormatCase{"pcx", KIT_FORMAT_PCX, 0}, FormatCase{"tga", KIT_FORMAT_TGA, 0},
                    FormatCase{"jpg", KIT_FORMAT_JPEG, 0}, FormatCase{"psd", KIT_FORMAT_PSD, 0},
                    FormatCase{"tif", KIT_FORMAT_TIF, 0}, FormatCase{"ico", KIT_FORMAT_ICO, 0},
                    FormatCase{"cur", KIT_FORMAT_CUR, 0}, FormatCase{"dcx", KIT_FORMAT_DCX, 0},
                    FormatCase{"xwd", KIT_FORMAT_XWD, 0}, FormatCase{"ras", KIT_FORMAT_RAS, 0},
                    FormatCase{"pct", KIT_FORMAT_PCT, 0}, FormatCase{"sgi", KIT_FORMAT_SGI, 0},
                    FormatCase{"gif", KIT_FORMAT_GIF, 1}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// One stored depth and what it must turn into. Bits and flags drive the reduction; the last two
// fields are the expected mode and the number of palette entries to compare.
struct DepthCase {
    const char* name;
    int bits;
    int flags;  // of the reduction; 0 gives grey levels
    int format;
    int colorMode;
    int paletteEntries;
};

class ImportDepth : public Import, public testing::WithParamInterface<DepthCase> {};

// The colour mode and palette come from the stored depth.
TEST_P(ImportDepth, SetsModeAndPalette)
{
    const DepthCase& c = GetParam();
    Bitmap indexed;
    IndexedPattern(indexed.get(), 8, 4, c.bits, c.flags);
    // Anything that is not PNG gets the .bmp extension, so a case with a third format needs its
    // own extension here.
    const std::string file = std::string(c.name) + (c.format == KIT_FORMAT_PNG ? ".png" : ".bmp");
    Save(file.c_str(), indexed.get(), c.format);
    ASSERT_TRUE(Open(file.c_str()));
    EXPECT_EQ(doc.GetColorMode(), c.colorMode);
    // The document remembers the depth of the file, here 1, 4 or 8.
    EXPECT_EQ(doc.GetFileDepth(), c.bits);
    // The expected palette is read from the reduced bitmap itself, so the test does not depend on
    // which colours the reduction picks.
    std::vector<RGBQUAD> palette(size_t(c.paletteEntries));
    ASSERT_EQ(KitGetBitmapColors(indexed.get(), 0, c.paletteEntries, palette.data()), KIT_SUCCESS);
    for (int i = 0; i < c.paletteEntries; ++i) {
        const RGBQUAD& got = doc.GetPalette()[i];
        const RGBQUAD& want = palette[size_t(i)];
        // RGB() packs the three colour bytes and leaves rgbReserved out of the comparison.
        EXPECT_EQ(RGB(got.rgbRed, got.rgbGreen, got.rgbBlue), RGB(want.rgbRed, want.rgbGreen, want.rgbBlue)) << i;
    }
    // Every pixel is the palette colour of its index.
    const CLayer* layer = doc.GetUserLayerAt(0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // The source rows hold c.bits per pixel, so the comparison goes by pixel colour and
            // not by raw bytes.
            ASSERT_EQ(KitGetPixel(layer->GetImage(), x, y), KitGetPixel(indexed.get(), x, y)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Stored, ImportDepth,
    testing::Values(DepthCase{"two_colours", 1, KIT_CRF_OPTIMIZED_PALETTE, KIT_FORMAT_BMP, 5, 2},
                    DepthCase{"sixteen_colours", 4, KIT_CRF_OPTIMIZED_PALETTE, KIT_FORMAT_BMP, 3, 16},
                    DepthCase{"grey", 8, 0, KIT_FORMAT_PNG, 2, 256},
                    DepthCase{"colour_palette", 8, KIT_CRF_OPTIMIZED_PALETTE, KIT_FORMAT_BMP, 1, 256}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

// Fixtures the library writes itself, from pixels (it constructs no named colours here).
Magick::Image SolidImage(int width, int height, int r, int g, int b)
{
    std::vector<unsigned char> rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b)});
    // Magick++ takes the pixels in during construction, so the local buffer may go away on return.
    return Magick::Image(size_t(width), size_t(height), "RGB", Magick::CharPixel, rgb.data());
}

void WriteBytes(const QString& path, const Magick::Blob& blob)
{
    // The QFile closes when it leaves scope, which flushes the bytes before a test opens the path
    // again.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(static_cast<const char*>(blob.data()), qint64(blob.length()));
}

void WriteBlob(const QString& path, Magick::Image* image)
{
    Magick::Blob blob;
    // Encodes in the format the image carries, so the caller sets magick() first.
    image->write(&blob);
    WriteBytes(path, blob);
}

// Depths no writer here produces still map by the table; unknown ones keep the mode.
TEST(ColorModeForDepth, FollowsTheDepthTable)
{
    Bitmap grey, colour;
    IndexedPattern(grey.get(), 4, 2, 8, 0);
    IndexedPattern(colour.get(), 4, 2, 8, KIT_CRF_OPTIMIZED_PALETTE);
    // The depth is passed apart from the bitmap, so two 8-bit bitmaps can stand in for the other
    // depths. The palette matters for the 5 to 8 bit rows: at 8 bits the grey one gives 2 and the
    // coloured one 1. The -1 rows are depths without a mode.
    const struct {
        int bits;
        const KitBitmapHandle* bitmap;
        int mode;
    } cases[] = {{1, colour.get(), 5}, {2, colour.get(), 4}, {3, colour.get(), 3}, {4, colour.get(), 3},
                 {5, grey.get(), 2},   {7, colour.get(), 1}, {8, grey.get(), 2},   {8, colour.get(), 1},
                 {16, colour.get(), 0}, {24, colour.get(), 0}, {32, colour.get(), 0}, {0, colour.get(), -1},
                 {12, colour.get(), -1}, {48, colour.get(), -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColorModeForDepth(c.bits, *c.bitmap), c.mode) << c.bits;
    }
}

// Writes a PNG one row high with one pixel per alpha value, so the list sets both width and
// content. The alpha has to be attached before the save.
void SaveWithAlpha(const QString& path, const std::vector<BYTE>& alphas)
{
    Bitmap image, alpha;
    FillPattern(image.get(), int(alphas.size()), 1);
    ASSERT_EQ(KitAllocateBitmap(alpha.get(), int(alphas.size()), 1, 8), KIT_SUCCESS);
    std::copy(alphas.begin(), alphas.end(), alpha.handle.Row(0));
    ASSERT_EQ(KitSetBitmapAlpha(image.get(), alpha.get()), KIT_SUCCESS);
    ASSERT_EQ(KitSaveFile(path, image.get(), KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
}

TEST_F(Import, AlphaGoesIntoTheMaskChannel)
{
    const std::vector<BYTE> alphas{0, 64, 200, 255};
    SaveWithAlpha(Path("a.png"), alphas);
    ASSERT_TRUE(Open("a.png"));
    ExpectSetUp(4, 1);
    EXPECT_EQ(doc.GetColorMode(), 0);
    EXPECT_EQ(doc.GetFileDepth(), 32);
    EXPECT_EQ(doc.GetUserLayerAt(0)->GetName(), QStringLiteral("a"));
    // The display shows a stroke on the channel over a copy of it.
    const KitBitmapHandle* overlay = doc.GetDisplayCache().m_OverlayCopy.GetMask();
    for (int x = 0; x < 4; ++x) {
        // The channel holds the inverse of the alpha: 0, 64, 200 and 255 become 255, 191, 55 and
        // 0, so a fully opaque pixel is unmasked.
        EXPECT_EQ(doc.GetMaskChannel().GetMask()->Row(0)[x], 255 - alphas[size_t(x)]) << x;
        EXPECT_EQ(overlay->Row(0)[x], 255 - alphas[size_t(x)]) << x;
    }
}

// Alpha without any variation is not taken as a mask. Plain inversion of 90 would give 165, but
// the channel must stay at 0.
TEST_F(Import, ConstantAlphaGivesAnEmptyChannel)
{
    SaveWithAlpha(Path("flat.png"), {90, 90, 90});
    ASSERT_TRUE(Open("flat.png"));
    ExpectSetUp(3, 1);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(doc.GetMaskChannel().GetMask()->Row(0)[x], 0) << x;
    }
}

// Later unit conversions divide by the resolution.
TEST_F(Import, ResolutionFromTheFileOr72)
{
    struct Case {
        const char* name;
        double density;  // 0: the file has none
        int expected;
    };
    for (const Case c : {Case{"none.png", 0.0, 72}, Case{"fine.png", 150.0, 150}}) {
        Magick::Image image = SolidImage(2, 2, 255, 0, 0);
        image.magick("PNG");
        if (c.density > 0) {
            image.resolutionUnits(Magick::PixelsPerInchResolution);
            image.density(Magick::Geometry(size_t(c.density), size_t(c.density)));
        }
        WriteBlob(Path(c.name), &image);
        QFile written(Path(c.name));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Checks the fixture itself: the pHYs chunk holds a PNG's resolution, so the 72 case
        // proves something only if the chunk is absent.
        EXPECT_EQ(written.readAll().contains("pHYs"), c.density > 0) << c.name;
        CPhotoDoc opened;
        ASSERT_TRUE(OnOpenDocument(opened, Path(c.name), request)) << c.name;
        // pHYs stores whole pixels per metre, and 150 per inch is about 5905.5 of them. The stored
        // figure therefore does not convert back to exactly 150, and the import has to bring it to
        // the whole number.
        EXPECT_EQ(opened.GetResolution(), c.expected) << c.name;
    }
}

TEST_F(Import, ProgressStepsOncePerRow)
{
    Bitmap source;
    FillPattern(source.get(), 5, 70);  // more rows than one band
    Save("tall.bmp", source.get(), KIT_FORMAT_BMP);
    ASSERT_TRUE(Open("tall.bmp"));
    EXPECT_EQ(progress.text, QStringLiteral("進行状況"));
    EXPECT_EQ(progress.maximum, 70);
    // With 70 rows, a step per band would give a smaller count than a step per row.
    EXPECT_EQ(progress.steps, 70);
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
}

// Cancelling is the user's choice and not an error, so no message appears, while the progress
// display must still be closed and the document left empty.
TEST_F(Import, CancelStopsWithoutMessageOrLayers)
{
    Bitmap source;
    FillPattern(source.get(), 5, 70);
    Save("tall.bmp", source.get(), KIT_FORMAT_BMP);
    progress.cancelAfterSteps = 1;
    EXPECT_FALSE(Open("tall.bmp"));
    // Leaves open at which row the import stops, as long as it is before the last one.
    EXPECT_LT(progress.steps, 70);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(boxes.Count(), 0u);
    ExpectNotOpened();
}

// Frame n has the colour (n * 100, 50, 255 - n * 100).
void WriteAnimation(const QString& path, int frames)
{
    std::list<Magick::Image> list;
    // Works for up to three frames: n = 2 gives (200, 50, 55), while n = 3 would leave the byte
    // range and wrap.
    for (int n = 0; n < frames; ++n) {
        Magick::Image frame = SolidImage(6, 4, n * 100, 50, 255 - n * 100);
        frame.magick("GIF");
        list.push_back(frame);
    }
    Magick::Blob blob;
    // The frames go into one blob, which makes them pages of a single GIF.
    Magick::writeImages(list.begin(), list.end(), &blob);
    WriteBytes(path, blob);
}

TEST_F(Import, GifOpensTheChosenPage)
{
    WriteAnimation(Path("anim.gif"), 3);
    for (int page : {1, 3}) {
        CPhotoDoc opened;
        request.m_nOpenFrame = page;
        ASSERT_TRUE(OnOpenDocument(opened, Path("anim.gif"), request)) << page;
        // Pages count from 1 and frames from 0, so page 3 must show frame 2, colour (200, 50, 55).
        const int n = page - 1;
        EXPECT_EQ(KitGetPixel(opened.GetUserLayerAt(0)->GetImage(), 2, 2), RGB(n * 100, 50, 255 - n * 100)) << page;
    }
}

// A PNG with a single picture has no page 3. That it still opens shows the page number is ignored
// for this type.
TEST_F(Import, PageChoiceIsOnlyForGif)
{
    Bitmap source;
    FillPattern(source.get(), 3, 3);
    Save("one.png", source.get(), KIT_FORMAT_PNG);
    request.m_nOpenFrame = 3;
    EXPECT_TRUE(Open("one.png"));
}

// The extension in file takes part in the outcome as much as the bytes do. The message is a
// pointer, so a case can say that no box may appear.
struct BadCase {
    const char* name;
    const char* file;
    QByteArray bytes;
    const QString* message;  // nullptr: none from the document
};

class ImportBad : public Import, public testing::WithParamInterface<BadCase> {};

TEST_P(ImportBad, DoesNotOpen)
{
    QFile file(Path(GetParam().file));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    // Closed explicitly so that the bytes are on disk before the document opens the same path.
    file.close();
    EXPECT_FALSE(Open(GetParam().file));
    ExpectNotOpened();
    ASSERT_EQ(boxes.Count(), GetParam().message ? 1u : 0u);
    if (GetParam().message) {
        EXPECT_EQ(boxes.Last().text, *GetParam().message);
    }
    // Holds both when the failure comes before the progress starts (0 and 0) and when it comes
    // later: what was begun must be ended.
    EXPECT_EQ(progress.begins, progress.ends);
}

// Eight signature bytes, four of chunk length and four of chunk type make 16, and the file stops
// where the header's content would begin. The length is given explicitly because the literal
// contains zero bytes, at which a plain conversion would stop.
const QByteArray kPngHead("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

INSTANTIATE_TEST_SUITE_P(
    Files, ImportBad,
    testing::Values(BadCase{"garbage_png", "garbage.png", QByteArray("not an image at all"), &kFormatError},
                    BadCase{"cut_png", "cut.png", kPngHead, &kFormatError},
                    BadCase{"empty_bmp", "empty.bmp", QByteArray(), &kFormatError},
                    BadCase{"text_named_jpg", "text.jpg", QByteArray("hello\n"), &kFormatError},
                    // ".jpeg" is not a type of the table: the open command refuses it unseen.
                    BadCase{"long_ext_jpeg", "img.jpeg", QByteArray("x"), nullptr},
                    BadCase{"three_d_k3d", "text.k3d", QByteArray(600, 'x'), &kUnsupported}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The rename puts PNG bytes behind a .bmp name, so the open succeeds only if the content counts
// and not just the extension.
TEST_F(Import, MisnamedButKnownSignatureStillOpens)
{
    Bitmap source;
    FillPattern(source.get(), 4, 3);
    ASSERT_EQ(KitSaveFile(Path("real.png"), source.get(), KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    ASSERT_TRUE(QFile::rename(Path("real.png"), Path("named.bmp")));
    ASSERT_TRUE(Open("named.bmp"));
    ExpectSetUp(4, 3);
}

// Calls the loader directly, past the check in the open command, and here the refusal does show a
// message. The file is never created, so the name alone must be enough to refuse it.
TEST_F(Import, UnsupportedTypeThroughLoadBitmapFile)
{
    Bitmap image, alpha;
    EXPECT_FALSE(LoadBitmapFile(doc, Path("photo.jpeg"), image.get(), alpha.get()));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, kUnsupported);
}

// Saves a document with two layers and reads it back. Unlike the imported pictures, it still needs
// the native format afterwards, and the upper layer is current again.
TEST_F(Import, NativeFileOpensThroughItsReader)
{
    CPhotoDoc original;
    doctest::MakeNewDocument(original, 5, 4);
    doctest::AddPlainLayer(original, QStringLiteral("上"), CRect(1, 1, 3, 3), RGB(9, 8, 7));
    ASSERT_TRUE(original.SaveNativeFile(Path("doc.kpt")));
    ASSERT_TRUE(Open("doc.kpt"));
    ExpectSetUp(5, 4);
    EXPECT_TRUE(doc.NeedsNative());
    EXPECT_EQ(doc.GetLayerCount(), 2);
    EXPECT_EQ(doc.GetCurrentLayer()->GetName(), QStringLiteral("上"));
}

// The background number selects white (0), the colour from the colour panel (1) or transparent
// (2). A layer width of 0 stands for a layer that has no pixels yet.
struct NewCase {
    const char* name;
    int background;
    int layerWidth;
    const char* layerName;
    COLORREF pixel;  // at (0, 0) of the layer, when it has one
    BOOL needsNative;
};

class NewDocument : public Import, public testing::WithParamInterface<NewCase> {};

TEST_P(NewDocument, FromValues)
{
    const NewCase& c = GetParam();
    // The document reads this through the panel pointer given in SetUp; case 1 must pick it up.
    colors.background = RGB(10, 20, 30);
    request.m_nNewWidth = 6;
    request.m_nNewHeight = 5;
    request.m_nNewResolution = 96;
    request.m_nNewBackground = c.background;
    request.m_strNewTitle = QStringLiteral("新規");
    ASSERT_TRUE(OnNewDocument(doc, request));
    ExpectSetUp(6, 5);
    EXPECT_EQ(doc.GetResolution(), 96);
    EXPECT_EQ(doc.NeedsNative(), c.needsNative);
    EXPECT_EQ(doc.GetCleanTitle(), QStringLiteral("新規"));
    ASSERT_EQ(doc.GetLayerCount(), 1);
    const CLayer* layer = doc.GetUserLayerAt(0);
    EXPECT_EQ(layer->GetName(), QString::fromUtf8(c.layerName));
    EXPECT_EQ(layer->GetWidth(), c.layerWidth);
    // The transparent case has no pixel at (0, 0) to read.
    if (c.layerWidth > 0) {
        EXPECT_EQ(KitGetPixel(layer->GetImage(), 0, 0), c.pixel);
    }
    EXPECT_TRUE(request.m_bNewFromValues);
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, NewDocument,
    testing::Values(NewCase{"White", 0, 6, "背景", RGB(255, 255, 255), FALSE},
                    NewCase{"BackgroundColour", 1, 6, "背景", RGB(10, 20, 30), FALSE},
                    NewCase{"Transparent", 2, 0, "ﾚｲﾔー 1", 0, TRUE}),
    [](const testing::TestParamInfo<NewCase>& info) { return std::string(info.param.name); });

TEST_F(Import, NewDocumentFromBitmapThenBackToValues)
{
    Bitmap source;
    FillPattern(source.get(), 4, 3);
    // Set on the bitmap by hand, to show that the new document takes its resolution from there and
    // not from the request's values.
    source.handle.XResolution = 300;
    request.m_bNewFromValues = FALSE;
    request.m_pNewBitmap = source.get();
    request.m_strNewTitle = QStringLiteral("取り込み");
    ASSERT_TRUE(OnNewDocument(doc, request));
    ExpectSetUp(4, 3);
    EXPECT_EQ(doc.GetResolution(), 300);
    EXPECT_FALSE(doc.NeedsNative());
    EXPECT_EQ(doc.GetCleanTitle(), QStringLiteral("取り込み"));
    const CLayer* layer = doc.GetUserLayerAt(0);
    EXPECT_EQ(layer->GetName(), QStringLiteral("背景"));
    for (int y = 0; y < 3; ++y) {
        // 12 bytes are 4 pixels of 3 bytes each.
        EXPECT_EQ(0, std::memcmp(layer->GetImage()->Row(y), source.handle.Row(y), 12)) << y;
    }
    // A bitmap request is good for one document: afterwards the request is back to creating from
    // values, and the title is used up.
    EXPECT_TRUE(request.m_bNewFromValues);
    EXPECT_TRUE(request.m_strNewTitle.isEmpty());
}

} // namespace

namespace {

// One limit for the whole program: 30000 a side opens and is created, 30001
// is refused with a message that says the image is too large.
TEST_F(Import, SizeLimitForOpenAndNewImage)
{
    for (const int side : {KIT_MAX_IMAGE_SIDE, KIT_MAX_IMAGE_SIDE + 1}) {
        const bool fits = side == KIT_MAX_IMAGE_SIDE;
        // One row high, so that even the longest side needs only about 90 KB of pixels.
        QImage wide(side, 1, QImage::Format_RGB888);
        wide.fill(Qt::red);
        ASSERT_TRUE(wide.save(Path("wide.png"))) << side;
        // The counts below are per step, so the boxes of the step before have to be dropped.
        boxes.Clear();
        CPhotoDoc opened;
        EXPECT_EQ(OnOpenDocument(opened, Path("wide.png"), request), fits) << side;
        EXPECT_EQ(opened.GetWidth(), fits ? side : 0);
        EXPECT_EQ(boxes.Count(), fits ? 0u : 1u) << side;
        if (!fits) {
            EXPECT_EQ(boxes.Last().text, ImageTooLargeText());
        }

        boxes.Clear();
        CPhotoDoc created;
        // The long side is the width in the opened file and the second measure here, so both
        // directions meet the limit.
        EXPECT_EQ(CreateNewImage(created, 1, side, 72, FILL_WHITE), fits) << side;
        EXPECT_EQ(created.GetLayerCount(), fits ? 1 : 0);
        EXPECT_EQ(boxes.Count(), fits ? 0u : 1u) << side;
        if (!fits) {
            // Checks for the limit in the text, not the whole wording.
            EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("30000"))) << boxes.Last().text.toStdString();
        }
    }
}

} // namespace
