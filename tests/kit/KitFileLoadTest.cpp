/*
 * Tests loading pictures from files and from memory, mostly by writing a fixture into a temporary
 * directory, loading it back and comparing pixels or reported header facts. Damaged and foreign
 * contents go through one parameterised test that expects an error code and an untouched bitmap.
 * Formats that are only read get fixtures written by Magick++ and run through a second one. Loads
 * by rows share a small log that the callback fills and that can also stop the load. The remaining
 * tests cover depth conversion, grey files, resolution, masks in memory and GIF frames with an
 * offset.
 */
#include "kit/KitFile.h"
#include "kit/KitLimits.h"

#include "KitFileTestSupport.h"
#include "support/LargestAllocation.h"

#include <Magick++.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kittest::Bitmap;
using merphoto::test::LargestAllocation;

namespace {

// GoogleTest builds a new fixture for each test, so each has its own directory, which
// QTemporaryDir removes at the end; file names cannot clash between tests.
class KitFileLoad : public testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// The bytes are a PNG under a BMP name, so the reader has to go by the content. PNG is lossless,
// which allows a demanded difference of 0.
TEST_F(KitFileLoad, ContentOfAnotherRasterFormatLoadsWhateverTheName)
{
    Bitmap source;
    kittest::FillPattern(source.get(), 9, 5, 24);
    QByteArray png;
    ASSERT_EQ(KitSaveBitmapToMemory(source.get(), &png), KIT_SUCCESS);
    ASSERT_TRUE(kittest::WriteBytes(Path("photo.BMP"), png));
    Bitmap loaded;
    KitFileInfo info;
    ASSERT_EQ(KitLoadFile(Path("photo.BMP"), loaded.get(), 0, &info), KIT_SUCCESS);
    EXPECT_EQ(info.TypeIndex, 3);
    EXPECT_EQ(kittest::MaxDifference(source.get(), nullptr, loaded.get(), nullptr), 0);
}

// One refusal case. The file name matters as much as the content, since its extension tells the
// loader what the bytes claim to be.
struct BadFile {
    const char* name;
    const char* file;
    QByteArray content;
    int result;       // 0: any failure
    bool infoFails;   // a damaged body may still have a readable header
};

std::string BadFileName(const testing::TestParamInfo<BadFile>& info)
{
    return info.param.name;
}

class KitFileRefuses : public testing::TestWithParam<BadFile> {
protected:
    QTemporaryDir m_dir;
};

// Hostile and damaged files fail with a code, never a crash, a partial picture
// or a script or vector coder run on the content.
TEST_P(KitFileRefuses, FailsCleanly)
{
    const BadFile& bad = GetParam();
    const QString path = m_dir.filePath(bad.file);
    ASSERT_TRUE(kittest::WriteBytes(path, bad.content));
    Bitmap bitmap;
    // Constructed right before the load and read after it, so that the measurement takes in what
    // the decoder asks for.
    const LargestAllocation largest;
    const int result = KitLoadFile(path, bitmap.get(), 0);
    if (bad.result != 0) {
        EXPECT_EQ(result, bad.result);
    } else {
        EXPECT_NE(result, KIT_SUCCESS);
    }
    // A failed load must leave the handle empty, so a caller that ignores the code finds no
    // half-filled rows.
    EXPECT_FALSE(bitmap->Allocated);
    EXPECT_EQ(bitmap->Bits(), nullptr);
    if (bad.infoFails) {
        KitFileInfo info;
        EXPECT_NE(KitGetFileInfo(path, &info), KIT_SUCCESS);
    }
    // None of these small files may make the decoder reserve what they claim.
    if (LargestAllocation::Available()) {
        // The bound is 64 MiB, far below the sizes that the forged headers in the table state.
        EXPECT_LT(largest.Bytes(), std::size_t(64) << 20);
    }
}

// The first half still holds the signature and the size, so the header stays readable while the
// pixel data breaks off. That is why the table sets infoFails to false for it.
QByteArray TruncatedPng()
{
    Bitmap source;
    kittest::FillPattern(source.get(), 64, 64, 24);
    QByteArray png;
    KitSaveBitmapToMemory(source.get(), &png);
    return png.left(png.size() / 2);
}

// The first bytes of a file of the pattern; keep 0 keeps half. A JPEG decoder
// that meets the end early only warns and fills the rest grey.
QByteArray TruncatedFile(const char* name, int code, qsizetype keep)
{
    Bitmap source;
    kittest::FillPattern(source.get(), 64, 64, 24);
    // The helper runs while the table is being initialised, outside a fixture, so it needs a
    // directory of its own. The bytes are read into memory before that directory goes away.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    KitSaveFile(path, source.get(), code, 0, 2);
    const QByteArray whole = kittest::ReadBytes(path);
    return whole.left(keep > 0 ? keep : whole.size() / 2);
}

// A picture whose last text chunk states nearly two gigabytes and stops.
QByteArray PngWithChunkPastTheEnd()
{
    const QByteArray png = kittest::PngFile(5, 3, true);
    // The closing IEND chunk takes 12 bytes: length, type and checksum of 4 each and no data. It
    // is cut off so that the forged chunk comes last.
    constexpr qsizetype kEnd = 12;
    // The stated length 0x6d000025 is 1828716581 bytes, but only 11 follow the type. The size 19
    // has to be given because the literal contains zero bytes, at which the plain constructor
    // would stop.
    return png.left(png.size() - kEnd) + QByteArray("\x6d\x00\x00\x25tEXtComment\0cut", 19);
}

// An X window dump of 5 x 3 pixels whose rows state some 720 megabytes each.
QByteArray XwdWithRowsPastTheEnd()
{
    // The 25 big-endian fields take 100 bytes, and the name's single byte makes up the stated
    // header size of 101. Five pixels of 24 bits need 16 bytes a row with padding, but the stride
    // field says 0x2b000010, or 721420304. Three such rows come to 2164260912 bytes, more than an
    // int holds. No pixel data follows.
    const quint32 header[25] = {101, 7, 2, 24, 5, 3, 0, 1, 32, 1, 32, 24, 0x2b000010,
                                5, 0xff0000, 0xff00, 0xff, 8, 256, 0, 5, 3, 0, 0, 0};
    QByteArray xwd;
    for (const quint32 field : header)
        kittest::PutBig32(&xwd, field);
    return xwd + QByteArray(1, '\0');  // the window's name
}

// Initialised before main, so the helpers called here run outside a test and cannot use
// assertions. The three truncated pictures are the rows with infoFails false, since their headers
// survive the cut. The huge PNG accepts any failure code, while the two just one pixel over the
// side limit must be reported as too large.
const BadFile kBadFiles[] = {
    {"TextNamedPng", "notes.png", QByteArray("just some words, not a picture\n"), KIT_ERROR_FILE_FORMAT, true},
    {"Empty", "empty.png", QByteArray(), KIT_ERROR_FILE_FORMAT, true},
    {"SvgNamedPng", "vector.png",
     QByteArray("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>"),
     KIT_ERROR_FILE_FORMAT, true},
    {"MvgNamedPng", "draw.png", QByteArray("push graphic-context\nviewbox 0 0 8 8\nfill red\nrectangle 0,0 8,8\n"
                                           "pop graphic-context\n"), KIT_ERROR_FILE_FORMAT, true},
    {"MslNamedBmp", "script.bmp",
     QByteArray("<?xml version=\"1.0\"?><image><read filename=\"/etc/passwd\"/><write filename=\"x.png\"/></image>"),
     KIT_ERROR_FILE_FORMAT, true},
    {"TruncatedPng", "cut.png", TruncatedPng(), KIT_ERROR_FILE_FORMAT, false},
    {"PngChunkPastTheEnd", "text.png", PngWithChunkPastTheEnd(), KIT_ERROR_FILE_FORMAT, true},
    {"XwdRowsPastTheEnd", "dump.xwd", XwdWithRowsPastTheEnd(), KIT_ERROR_FILE_FORMAT, true},
    {"TruncatedBmp", "cut.bmp", TruncatedFile("t.bmp", KIT_FORMAT_BMP, 200), KIT_ERROR_FILE_FORMAT, false},
    {"HugePngHeader", "huge.png", kittest::PngFile(100000, 100000, false), 0, true},
    {"TooWidePng", "wide.png", kittest::PngFile(KIT_MAX_IMAGE_SIDE + 1, 2, true), KIT_ERROR_TOO_LARGE, true},
    {"TooTallPng", "tall.png", kittest::PngFile(1, KIT_MAX_IMAGE_SIDE + 1, true), KIT_ERROR_TOO_LARGE, true},
    {"TruncatedJpeg", "cut.jpg", TruncatedFile("t.jpg", KIT_FORMAT_JPEG, 0), KIT_ERROR_FILE_FORMAT, false},
    {"UnsupportedEmf", "drawing.emf", QByteArray(64, '\1'), KIT_ERROR_FILE_FORMAT, true},
    {"UnsupportedEps", "page.eps", QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 8 8\n"),
     KIT_ERROR_FILE_FORMAT, true},
    {"UnsupportedNativeName", "doc.kpt", QByteArray(64, '\0'), KIT_ERROR_FILE_FORMAT, true},
    {"NoTableExtension", "photo.jpeg", QByteArray("\xff\xd8\xff\xe0", 4), KIT_ERROR_FILE_FORMAT, true},
};

INSTANTIATE_TEST_SUITE_P(Files, KitFileRefuses, testing::ValuesIn(kBadFiles), BadFileName);

// Formats the toolkit only reads, from files the codec library writes itself.
struct ReadOnlyFormat {
    // Also the suffix of the test's name, so it must be unique and free of punctuation.
    const char* name;
    const char* file;
    const char* coder;
    int width;
    int height;
    int typeIndex;
};

std::string ReadOnlyName(const testing::TestParamInfo<ReadOnlyFormat>& info)
{
    return info.param.name;
}

class KitFileReadOnly : public testing::TestWithParam<ReadOnlyFormat> {
protected:
    QTemporaryDir m_dir;
};

// The header query and the full load read the same file separately and must agree on its size. The
// load asks for 24 bits, so the depth is fixed whatever the file stores.
TEST_P(KitFileReadOnly, Loads)
{
    const ReadOnlyFormat& format = GetParam();
    const QString path = m_dir.filePath(format.file);
    ASSERT_TRUE(kittest::WriteWithLibrary(path, format.coder, format.width, format.height));
    KitFileInfo info;
    ASSERT_EQ(KitGetFileInfo(path, &info), KIT_SUCCESS);
    EXPECT_EQ(info.TypeIndex, format.typeIndex);
    Bitmap bitmap;
    KitFileInfo loadedInfo;
    ASSERT_EQ(KitLoadFile(path, bitmap.get(), 24, &loadedInfo), KIT_SUCCESS);
    EXPECT_EQ(bitmap->Width, info.Width);
    EXPECT_EQ(bitmap->Height, info.Height);
    EXPECT_EQ(bitmap->BitsPerPixel, 24);
}

const ReadOnlyFormat kReadOnly[] = {
    {"Pcd", "photo.pcd", "PCD", 768, 512, 4},
};

INSTANTIATE_TEST_SUITE_P(Formats, KitFileReadOnly, testing::ValuesIn(kReadOnly), ReadOnlyName);

// Filled by LogRows through the callback's data pointer. A negative stopAfter never stops the
// load; otherwise it is the number of calls to let through before one answers 0.
struct RowLog {
    std::vector<int> firstRows;
    int rows = 0;
    int firstFlags = 0;
    int stopAfter = -1;
};

int LogRows(const KitFileInfo*, KitBitmapHandle*, BYTE* rows, int flags, int firstRow, int rowCount, void* data)
{
    auto* log = static_cast<RowLog*>(data);
    // Has to come before the push below, because an empty list is what marks the first call.
    if (log->firstRows.empty())
        log->firstFlags = flags;
    log->firstRows.push_back(firstRow);
    log->rows += rowCount;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns int.
    EXPECT_NE(rows, nullptr);
    // The current call is already in the list. With stopAfter 1 the first call compares 1 > 1 and
    // goes on, the second compares 2 > 1 and returns 0, so a stopped load leaves two entries.
    return log->stopAfter >= 0 && int(log->firstRows.size()) > log->stopAfter ? 0 : 1;
}

TEST_F(KitFileLoad, GifPageThroughRowCallback)
{
    ASSERT_TRUE(kittest::WriteAnimation(Path("anim.gif"), 3));
    KitFileInfo info;
    ASSERT_EQ(KitGetFileInfo(Path("anim.gif"), &info, 3), KIT_SUCCESS);
    EXPECT_EQ(info.PageCount, 3);
    EXPECT_EQ(info.Width, 70);

    Bitmap bitmap;
    RowLog log;
    ASSERT_EQ(KitLoadFileRows(Path("anim.gif"), bitmap.get(), 24, LogRows, &log, 3, &info), KIT_SUCCESS);
    EXPECT_EQ(bitmap->Width, 70);
    EXPECT_EQ(bitmap->Height, 70);
    // The row counts of the bands must add up to the height, so no row is skipped or delivered
    // twice over.
    EXPECT_EQ(log.rows, 70);
    EXPECT_EQ(log.firstRows.front(), 0);
    EXPECT_EQ(log.firstFlags, KIT_ROWS_FIRST_PASS | KIT_ROWS_FIRST_ROW);
    // Page 3 shows its own colour in its corner and frame 1 around it.
    const RGBQUAD corner = kittest::PixelColour(bitmap.get(), nullptr, 0, 0);
    const RGBQUAD outside = kittest::PixelColour(bitmap.get(), nullptr, 60, 60);
    EXPECT_GT(corner.rgbRed, 180);
    EXPECT_LT(outside.rgbRed, 40);

    // Pages count from 1, so in a file of three both 4 and 0 are out of range.
    EXPECT_EQ(KitLoadFileRows(Path("anim.gif"), bitmap.get(), 24, LogRows, &log, 4), KIT_ERROR_INVALID);
    EXPECT_EQ(KitLoadFileRows(Path("anim.gif"), bitmap.get(), 24, LogRows, &log, 0), KIT_ERROR_INVALID);
}

TEST_F(KitFileLoad, CallbackCanStopTheLoad)
{
    Bitmap source;
    // The picture is 100 rows tall so that it arrives in more than one band; a single band would
    // leave no second call to stop at.
    kittest::FillPattern(source.get(), 8, 100, 24);
    ASSERT_EQ(KitSaveFile(Path("tall.png"), source.get(), KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    Bitmap bitmap;
    RowLog log;
    log.stopAfter = 1;
    EXPECT_EQ(KitLoadFileRows(Path("tall.png"), bitmap.get(), 0, LogRows, &log, 1), KIT_ERROR_ABORTED);
    EXPECT_EQ(log.firstRows.size(), 2u);
    EXPECT_FALSE(bitmap->Allocated);
}

// Colour JPEG files are decoded by rows into the bitmap: the bands reach the
// callback in order, the pixels are the library's own decode, and a stop
// ends the load. A CMYK file is not one of them and still comes out in RGB.
TEST_F(KitFileLoad, ColourJpegComesByRowsAsTheLibraryDecodesIt)
{
    Bitmap source;
    kittest::FillPattern(source.get(), 90, 100, 24);
    ASSERT_EQ(KitSaveFile(Path("photo.jpg"), source.get(), KIT_FORMAT_JPEG, 0, 20), KIT_SUCCESS);
    Bitmap bitmap;
    RowLog log;
    KitFileInfo info;
    ASSERT_EQ(KitLoadFileRows(Path("photo.jpg"), bitmap.get(), 0, LogRows, &log, 1, &info), KIT_SUCCESS);
    // Bands hold 32 rows, and the last one, starting at 96, has the remaining 4.
    EXPECT_EQ(log.firstRows, (std::vector<int>{0, 32, 64, 96}));
    EXPECT_EQ(log.rows, 100);
    EXPECT_EQ(log.firstFlags, KIT_ROWS_FIRST_PASS | KIT_ROWS_FIRST_ROW);
    EXPECT_EQ(info.BitsPerPixel, 24);
    ASSERT_EQ(bitmap->BitsPerPixel, 24);
    Magick::Image reference;
    // The prefix names the coder outright, so the library does not choose one itself. The pixel
    // pointer fetched next belongs to this image and is good only while it lives.
    reference.read("JPEG:" + Path("photo.jpg").toStdString());
    const Magick::PixelPacket* pixels = reference.getConstPixels(0, 0, 90, 100);
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 90; ++x) {
            const Magick::PixelPacket& p = pixels[y * 90 + x];
            const BYTE* ours = bitmap->Row(y) + x * 3;
            // Each pixel adds at most 1, however many channels differ. One final check on the sum
            // replaces up to 9000 separate failure messages. ScaleQuantumToChar brings the
            // library's own sample depth down to a byte.
            wrong += ours[0] != MagickCore::ScaleQuantumToChar(p.blue) ||
                     ours[1] != MagickCore::ScaleQuantumToChar(p.green) ||
                     ours[2] != MagickCore::ScaleQuantumToChar(p.red);
        }
    EXPECT_EQ(wrong, 0);

    RowLog stopping;
    stopping.stopAfter = 1;
    Bitmap stopped;
    EXPECT_EQ(KitLoadFileRows(Path("photo.jpg"), stopped.get(), 0, LogRows, &stopping, 1), KIT_ERROR_ABORTED);
    EXPECT_EQ(stopping.firstRows.size(), 2u);
    EXPECT_FALSE(stopped->Allocated);

    // Pure red, converted to CMYK before it is written. Taken as raw ink values it would not come
    // back red.
    std::vector<BYTE> red(8 * 8 * 3, 0);
    for (std::size_t i = 0; i < red.size(); i += 3)
        red[i] = 255;
    Magick::Image cmyk(8, 8, "RGB", Magick::CharPixel, red.data());
    cmyk.colorSpace(MagickCore::CMYKColorspace);
    cmyk.write("JPEG:" + Path("cmyk.jpg").toStdString());
    Bitmap converted;
    ASSERT_EQ(KitLoadFile(Path("cmyk.jpg"), converted.get(), 0), KIT_SUCCESS);
    ASSERT_EQ(converted->BitsPerPixel, 24);
    // Rows store blue, green, red, so in pixel (4, 4) offset + 2 is red and offset 0 is blue. The
    // limits are loose because both JPEG and the colour conversion shift values a little.
    EXPECT_GT(converted->Row(4)[4 * 3 + 2], 200);
    EXPECT_LT(converted->Row(4)[4 * 3], 60);
}

// The native document keeps masks as PNG blocks: they must come back byte for
// byte, including masks with only two levels, which a coder would like to shrink.
TEST_F(KitFileLoad, MemoryPngOfMaskGivesTheSameBytes)
{
    for (const bool twoLevels : {false, true}) {
        Bitmap mask;
        KitAllocateBitmap(mask.get(), 31, 7, 0);
        // The two-level mask holds only 0 and 255. The other runs through many levels and wraps at
        // the end: x = 30, y = 6 gives 258, stored as 2.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 31; ++x)
                mask->Row(y)[x] = BYTE(twoLevels ? ((x + y) % 3 ? 255 : 0) : (x * 8 + y * 3) & 0xff);
        QByteArray block;
        ASSERT_EQ(KitSaveBitmapToMemory(mask.get(), &block, KIT_FORMAT_PNG), KIT_SUCCESS);
        Bitmap back;
        ASSERT_EQ(KitLoadBitmapFromMemory(block.constData(), std::size_t(block.size()), back.get(), 0), KIT_SUCCESS);
        // Two levels would fit in 1 bit, but the rows below are compared byte by byte and need one
        // byte per pixel.
        ASSERT_EQ(back->BitsPerPixel, 8) << "two levels: " << twoLevels;
        ASSERT_EQ(back->Width, 31);
        // Compares just the 31 bytes that hold pixels, so any padding at the end of a row does not
        // count.
        for (int y = 0; y < 7; ++y)
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back->Row(y)), 31),
                      QByteArray(reinterpret_cast<const char*>(mask->Row(y)), 31)) << "row " << y;
    }
}

// Memory has no file name to go by, so content without a known signature is a format error, while
// a null pointer is an invalid argument.
TEST_F(KitFileLoad, MemoryLoadNeedsAKnownSignature)
{
    const QByteArray text("hello");
    Bitmap bitmap;
    EXPECT_EQ(KitLoadBitmapFromMemory(text.constData(), std::size_t(text.size()), bitmap.get(), 0),
              KIT_ERROR_FILE_FORMAT);
    EXPECT_EQ(KitLoadBitmapFromMemory(nullptr, 10, bitmap.get(), 0), KIT_ERROR_INVALID);
}

TEST_F(KitFileLoad, AskedDepthsConvert)
{
    Bitmap source;
    kittest::FillPattern(source.get(), 16, 16, 24);
    ASSERT_EQ(KitSaveFile(Path("colour.png"), source.get(), KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    for (const int bits : {1, 4, 8, 32}) {
        Bitmap loaded;
        KitFileInfo info;
        ASSERT_EQ(KitLoadFile(Path("colour.png"), loaded.get(), bits, &info), KIT_SUCCESS) << bits;
        EXPECT_EQ(loaded->BitsPerPixel, bits);
        // Below 24 bits the palette may hold fewer colours than the depth allows, up to 2, 16 or
        // 256. At 32 bits the colours must be unchanged and the added alpha opaque.
        if (bits < 24) {
            EXPECT_GE(info.PaletteSize, 1);
            EXPECT_LE(info.PaletteSize, 1 << bits);
        } else {
            EXPECT_EQ(kittest::MaxDifference(source.get(), nullptr, loaded.get(), nullptr), 0);
            EXPECT_EQ(kittest::PixelColour(loaded.get(), nullptr, 3, 3).rgbReserved, 255);
        }
    }
    Bitmap loaded;
    // A depth of 16 is refused as an invalid argument, although the file itself is fine.
    EXPECT_EQ(KitLoadFile(Path("colour.png"), loaded.get(), 16), KIT_ERROR_INVALID);
}

TEST_F(KitFileLoad, GreyFilesLoadAsEightBitsWithGreyPalette)
{
    Bitmap grey;
    KitAllocateBitmap(grey.get(), 20, 3, 8);
    // The ramp goes into the middle row and ends at 19 * 12 = 228, the value looked up after
    // loading.
    for (int x = 0; x < 20; ++x)
        grey->Row(1)[x] = BYTE(x * 12);
    ASSERT_EQ(KitSaveFile(Path("grey.png"), grey.get(), KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    ASSERT_EQ(KitSaveFile(Path("grey.jpg"), grey.get(), KIT_FORMAT_JPEG, 0, 2), KIT_SUCCESS);
    for (const char* name : {"grey.png", "grey.jpg"}) {
        KitFileInfo info;
        Bitmap loaded;
        ASSERT_EQ(KitLoadFile(Path(name), loaded.get(), 0, &info), KIT_SUCCESS) << name;
        EXPECT_EQ(info.BitsPerPixel, 8) << name;
        EXPECT_EQ(loaded->BitsPerPixel, 8) << name;
        ASSERT_EQ(info.PaletteSize, 256) << name;
        // Entry 200 being grey 200 stands for a palette in which index and level are the same, so
        // the row bytes can be read as greys.
        EXPECT_EQ(info.Palette[200].rgbRed, 200) << name;
        // The tolerance of 3 is there for the JPEG, which is lossy; the PNG shares the check.
        EXPECT_NEAR(loaded->Row(1)[19], 19 * 12, 3) << name;
    }
}

TEST_F(KitFileLoad, ResolutionIsReportedAndDefaultsTo72)
{
    Bitmap source;
    kittest::FillPattern(source.get(), 4, 4, 24);
    KitSaveOptions options;
    // The two directions differ so that swapping or copying one into the other would show.
    options.XResolution = 300;
    options.YResolution = 150;
    ASSERT_EQ(KitSaveFile(Path("dense.tif"), source.get(), KIT_FORMAT_TIF, 0, 0, &options), KIT_SUCCESS);
    ASSERT_EQ(KitSaveFile(Path("plain.ras"), source.get(), KIT_FORMAT_RAS, 0, 0), KIT_SUCCESS);
    KitFileInfo info;
    ASSERT_EQ(KitGetFileInfo(Path("dense.tif"), &info), KIT_SUCCESS);
    EXPECT_EQ(info.XResolution, 300);
    EXPECT_EQ(info.YResolution, 150);
    // The same info still holds 300 from the TIFF, so the 72 expected next must really have been
    // written by this call.
    ASSERT_EQ(KitGetFileInfo(Path("plain.ras"), &info), KIT_SUCCESS);
    EXPECT_EQ(info.XResolution, 72);
}

} // namespace

// A lone frame placed inside a larger logical screen is shown there, as an
// animation's frames are: the bitmap is the screen, the frame at its offset.
TEST_F(KitFileLoad, ALoneGifFrameWithAnOffsetStandsAtItsPlace)
{
    std::vector<unsigned char> red(20 * 20 * 3, 0);
    for (std::size_t i = 0; i < red.size(); i += 3)
        red[i] = 255;
    Magick::Image frame(20, 20, "RGB", Magick::CharPixel, red.data());
    frame.magick("GIF");
    // A screen of 60 x 40 with the frame at (30, 10). The 20 x 20 frame therefore covers x 30 to
    // 49 and y 10 to 29.
    frame.page(Magick::Geometry(60, 40, 30, 10));
    Magick::Blob blob;
    frame.write(&blob);
    ASSERT_TRUE(kittest::WriteBytes(Path("offset.gif"), QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()))));

    Bitmap bitmap;
    KitFileInfo info;
    // Asks for 32 bits because the area outside the frame can only be told apart by its alpha of
    // 0.
    ASSERT_EQ(KitLoadFile(Path("offset.gif"), bitmap.get(), 32, &info), KIT_SUCCESS);
    EXPECT_EQ(CSize(info.Width, info.Height), CSize(60, 40));
    ASSERT_EQ(CSize(bitmap->Width, bitmap->Height), CSize(60, 40));
    EXPECT_EQ(kittest::PixelColour(bitmap.get(), nullptr, 35, 15).rgbReserved, 255);
    // (49, 29) is the frame's last pixel and (50, 30), checked below, the first one diagonally
    // past it, so a placement off by one in either direction fails.
    EXPECT_EQ(kittest::PixelColour(bitmap.get(), nullptr, 49, 29).rgbRed, 255);
    EXPECT_EQ(kittest::PixelColour(bitmap.get(), nullptr, 5, 5).rgbReserved, 0);
    EXPECT_EQ(kittest::PixelColour(bitmap.get(), nullptr, 50, 30).rgbReserved, 0);
}
