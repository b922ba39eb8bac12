/*
 * Saves small generated bitmaps through KitSaveFile, reads them back with KitGetFileInfo and
 * KitLoadFile, and compares size, depth, palette and pixel colours. The first suite runs one
 * shared test body over a table of formats, so covering another format means adding a row. The
 * tests after it check which library coders may be used, what a refused save leaves on disk, and
 * how the save options, the explicit depth and the JPEG factor change the result. Files go into a
 * temporary directory owned by the fixture, so no test sees the files of another.
 */
#include "kit/KitFile.h"

#include "kit/KitMagick.h"

#include "KitFileTestSupport.h"

#include <Magick++.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>

using kittest::Bitmap;

namespace {

// At 24 bits a row is 69 bytes, which is not a multiple of four, and at 4 bits the last byte holds
// one pixel and a spare half. The 23 x 17 = 391 pixels also exceed 256, so an 8-bit source really
// uses its whole palette.
constexpr int kWidth = 23;   // odd, so row padding and 4-bit packing are exercised
constexpr int kHeight = 17;

// One row of the table. The first fields say what to save, the later ones what must be reported
// when the file is read. pages comes last with a default, so only rows for files with more than
// one page need to give it.
struct RoundTrip {
    const char* name;
    int code;
    const char* extension;
    int bits;         // depth of the saved bitmap; 1, 4 and 8 carry a palette of distinct colours
    int tolerance;    // largest channel difference allowed after the trip
    int loadedBits;   // depth the file loads back at (bits 0)
    int typeIndex;    // the file-type table entry that reads it
    int readFormat;   // the save code reported for the file read
    int pages = 1;
};

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
std::string RoundTripName(const testing::TestParamInfo<RoundTrip>& info)
{
    return info.param.name;
}

class KitFileRoundTrip : public testing::TestWithParam<RoundTrip> {
protected:
    QTemporaryDir m_dir;
};

// Fills the source for one row. At 24 and 32 bits the palette is left empty, which the caller
// turns into a null pointer in the save options; below that, the palette has exactly as many
// entries as the depth can address.
void MakeSource(const RoundTrip& trip, Bitmap* source, std::vector<RGBQUAD>* palette)
{
    if (trip.bits >= 24) {
        kittest::FillPattern(source->get(), kWidth, kHeight, trip.bits);
        return;
    }
    // 1, 4 and 8 bits give 2, 16 and 256 colours.
    const int count = 1 << trip.bits;
    *palette = kittest::DistinctPalette(count);
    kittest::FillIndexes(source->get(), kWidth, kHeight, trip.bits, count);
}

// The trip has three stages: save, read only the file information, then load the pixels. The
// information is checked before the load, so a wrong header report shows up separately from a
// wrong picture.
TEST_P(KitFileRoundTrip, SavesAndLoadsBack)
{
    const RoundTrip& trip = GetParam();
    Bitmap source;
    std::vector<RGBQUAD> palette;
    MakeSource(trip, &source, &palette);
    KitSaveOptions options;
    // The options only point into the vector, so palette has to stay alive and unchanged until the
    // save is done; it is needed again for the comparison below.
    options.Palette = palette.empty() ? nullptr : palette.data();
    options.PaletteSize = int(palette.size());
    const QString path = m_dir.filePath(QString("picture.") + trip.extension);
    // Depth 0 requests no conversion, so the file is written from the bitmap's own depth. The 2 is
    // the best JPEG factor, which keeps the JPEG rows within their tolerance of 24. A failure
    // stops the test here, because everything below reads this file.
    ASSERT_EQ(KitSaveFile(path, source.get(), trip.code, 0, 2, &options), KIT_SUCCESS);

    KitFileInfo info;
    ASSERT_EQ(KitGetFileInfo(path, &info), KIT_SUCCESS);
    EXPECT_EQ(info.Width, kWidth);
    EXPECT_EQ(info.Height, kHeight);
    EXPECT_EQ(info.BitsPerPixel, trip.loadedBits);
    EXPECT_EQ(info.TypeIndex, trip.typeIndex);
    EXPECT_EQ(info.Format, trip.readFormat);
    EXPECT_EQ(info.PageCount, trip.pages);

    Bitmap loaded;
    KitFileInfo loadedInfo;
    ASSERT_EQ(KitLoadFile(path, loaded.get(), 0, &loadedInfo), KIT_SUCCESS);
    EXPECT_EQ(loaded->BitsPerPixel, trip.loadedBits);
    // Each side is looked up through its own palette, so a coder may reorder the entries as long
    // as every pixel keeps its colour. Alpha counts only if both bitmaps have 32 bits, which lets
    // a 24-bit source be compared with an icon that loads at 32.
    EXPECT_LE(kittest::MaxDifference(source.get(), palette.data(), loaded.get(), loadedInfo.Palette),
              trip.tolerance);
    // Rows such as Psd8AsTrueColour start with a palette but load at 24 or 32 bits, so there is no
    // palette size to check for them.
    if (trip.loadedBits < 24) {
        EXPECT_EQ(loadedInfo.PaletteSize, 1 << trip.bits);
        EXPECT_EQ(loaded->PaletteCount, 1 << trip.bits);
    }
}

// Every format the toolkit writes. Lossless ones must come back exactly; indexed
// ones keep their palette (the pixel colours are compared through each palette).
const RoundTrip kRoundTrips[] = {
    {"Bmp24", KIT_FORMAT_BMP, "bmp", 24, 0, 24, 2, KIT_FORMAT_BMP},
    {"Bmp8", KIT_FORMAT_BMP, "bmp", 8, 0, 8, 2, KIT_FORMAT_BMP},
    {"Bmp4", KIT_FORMAT_BMP, "BMP", 4, 0, 4, 2, KIT_FORMAT_BMP},
    {"Bmp1", KIT_FORMAT_BMP, "bmp", 1, 0, 1, 2, KIT_FORMAT_BMP},
    {"BmpRle8", KIT_FORMAT_BMP_RLE, "bmp", 8, 0, 8, 2, KIT_FORMAT_BMP},
    {"BmpRle4", KIT_FORMAT_BMP_RLE, "bmp", 4, 0, 4, 2, KIT_FORMAT_BMP},
    {"Os2Bmp1", KIT_FORMAT_OS2_BMP1, "bmp", 24, 0, 24, 2, KIT_FORMAT_BMP},
    {"Os2Bmp1Palette", KIT_FORMAT_OS2_BMP1, "bmp", 8, 0, 8, 2, KIT_FORMAT_BMP},
    {"Os2Bmp2", KIT_FORMAT_OS2_BMP2, "bmp", 24, 0, 24, 2, KIT_FORMAT_BMP},
    {"Jpeg", KIT_FORMAT_JPEG, "jpg", 24, 24, 24, 7, KIT_FORMAT_JPEG},
    {"JpegProgressive", KIT_FORMAT_JPEG_PROGRESSIVE, "jpg", 24, 24, 24, 7, KIT_FORMAT_JPEG},
    {"Gif8", KIT_FORMAT_GIF, "gif", 8, 0, 8, 30, KIT_FORMAT_GIF},
    {"Gif4", KIT_FORMAT_GIF, "gif", 4, 0, 4, 30, KIT_FORMAT_GIF},
    {"Tga24", KIT_FORMAT_TGA, "tga", 24, 0, 24, 6, KIT_FORMAT_TGA},
    {"Tga32", KIT_FORMAT_TGA, "tga", 32, 0, 32, 6, KIT_FORMAT_TGA},
    {"Tga8", KIT_FORMAT_TGA, "tga", 8, 0, 8, 6, KIT_FORMAT_TGA},
    {"TgaRle", KIT_FORMAT_TGA_RLE, "tga", 24, 0, 24, 6, KIT_FORMAT_TGA},
    {"Tif24", KIT_FORMAT_TIF, "tif", 24, 0, 24, 9, KIT_FORMAT_TIF},
    {"Tif32", KIT_FORMAT_TIF, "tif", 32, 0, 32, 9, KIT_FORMAT_TIF},
    {"Tif8", KIT_FORMAT_TIF, "tif", 8, 0, 8, 9, KIT_FORMAT_TIF},
    {"TifLzw", KIT_FORMAT_TIF_LZW, "tif", 24, 0, 24, 9, KIT_FORMAT_TIF},
    {"Png24", KIT_FORMAT_PNG, "png", 24, 0, 24, 3, KIT_FORMAT_PNG},
    {"Png32", KIT_FORMAT_PNG, "png", 32, 0, 32, 3, KIT_FORMAT_PNG},
    {"Png8", KIT_FORMAT_PNG, "png", 8, 0, 8, 3, KIT_FORMAT_PNG},
    {"Png4", KIT_FORMAT_PNG, "png", 4, 0, 4, 3, KIT_FORMAT_PNG},
    {"Png1", KIT_FORMAT_PNG, "png", 1, 0, 1, 3, KIT_FORMAT_PNG},
    {"Pcx24", KIT_FORMAT_PCX, "pcx", 24, 0, 24, 5, KIT_FORMAT_PCX},
    {"Pcx8", KIT_FORMAT_PCX, "pcx", 8, 0, 8, 5, KIT_FORMAT_PCX},
    {"Dcx", KIT_FORMAT_DCX, "dcx", 24, 0, 24, 13, KIT_FORMAT_DCX},
    // A layered file: the flat picture first, then its one layer.
    {"Psd24", KIT_FORMAT_PSD, "psd", 24, 0, 24, 8, KIT_FORMAT_PSD, 2},
    {"Psd8AsTrueColour", KIT_FORMAT_PSD, "psd", 8, 0, 24, 8, KIT_FORMAT_PSD, 2},
    {"Ico8AsTrueColour", KIT_FORMAT_ICO, "ico", 8, 0, 32, 11, KIT_FORMAT_ICO},
    {"Sgi8AsTrueColour", KIT_FORMAT_SGI, "sgi", 8, 0, 24, 29, KIT_FORMAT_SGI},
    {"Ico", KIT_FORMAT_ICO, "ico", 24, 0, 32, 11, KIT_FORMAT_ICO},
    {"Ico32", KIT_FORMAT_ICO, "ico", 32, 0, 32, 11, KIT_FORMAT_ICO},
    {"Cur", KIT_FORMAT_CUR, "cur", 24, 0, 32, 12, KIT_FORMAT_CUR},
    {"Sgi", KIT_FORMAT_SGI, "sgi", 24, 0, 24, 29, KIT_FORMAT_SGI},
    {"Xwd", KIT_FORMAT_XWD, "xwd", 24, 0, 24, 19, KIT_FORMAT_XWD},
    {"Ras24", KIT_FORMAT_RAS, "ras", 24, 0, 24, 26, KIT_FORMAT_RAS},
    {"Ras8", KIT_FORMAT_RAS, "ras", 8, 0, 8, 26, KIT_FORMAT_RAS},
    {"Pct", KIT_FORMAT_PCT, "pct", 24, 0, 24, 28, KIT_FORMAT_PCT},
};

INSTANTIATE_TEST_SUITE_P(Formats, KitFileRoundTrip, testing::ValuesIn(kRoundTrips), RoundTripName);

// Only the coders the file-type table names are usable, and none of them runs an
// outside program; script and vector coders are closed even to direct use.
TEST(KitFilePolicy, OnlyTableCodersAreOpen)
{
    // The result is used without a null check, so each index from 1 to 31 must have a table entry.
    // An entry may lack a coder, and is then skipped.
    for (int index = 1; index <= 31; ++index) {
        const kitformats::ReadFormat* format = kitformats::FindReadFormat(index);
        if (format->Coder) {
            EXPECT_TRUE(kitmagick::IsUsableCoder(format->Coder)) << format->Extension;
        }
    }
    for (const char* coder : {"SVG", "MVG", "MSL", "TXT", "TEXT", "LABEL", "URL", "EPHEMERAL", "PS", "EPS", "PDF",
                              "INFO", "WMF", "XC"})
        EXPECT_FALSE(kitmagick::IsUsableCoder(coder)) << coder;
    // The drawing goes straight to the library with its coder named, past the toolkit's own load
    // function. The exception therefore shows that the library itself refuses it, and not just
    // IsUsableCoder.
    const std::string mvg = "viewbox 0 0 4 4 fill red rectangle 0,0 4,4";
    Magick::Image image;
    EXPECT_THROW(image.read(Magick::Blob(mvg.data(), mvg.size()), Magick::Geometry(4, 4), "MVG"), Magick::Exception);
}

class KitFileSave : public testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Formats nothing here can write fail with the format code, so the caller can say so.
TEST_F(KitFileSave, UnwritableFormatsFail)
{
    // The bitmap is valid, so the format code is the only reason left for the refusal.
    Bitmap source;
    kittest::FillPattern(source.get(), 8, 8, 24);
    for (const int code : {int(KIT_FORMAT_WMF), int(KIT_FORMAT_FPX), 0, 999}) {
        EXPECT_EQ(KitSaveFile(Path("x.out"), source.get(), code, 0, 0), KIT_ERROR_FILE_FORMAT) << code;
    }
    // A refused format must not leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(Path("x.out")));
}

// Two saves fail on their arguments and one on its path, then a good save goes to the same name.
// The old bytes have to survive the failures and be replaced only by the success.
TEST_F(KitFileSave, FailedSaveKeepsThePreviousFile)
{
    const QByteArray previous("the previous picture");
    ASSERT_TRUE(kittest::WriteBytes(Path("keep.png"), previous));
    // It is never allocated, so there is no picture to save.
    Bitmap empty;
    EXPECT_EQ(KitSaveFile(Path("keep.png"), empty.get(), KIT_FORMAT_PNG, 0, 0), KIT_ERROR_INVALID);
    Bitmap source;
    kittest::FillPattern(source.get(), 8, 8, 24);
    // The bitmap is good this time, but 12 is not a depth the save accepts.
    EXPECT_EQ(KitSaveFile(Path("keep.png"), source.get(), KIT_FORMAT_PNG, 12, 0), KIT_ERROR_INVALID);
    EXPECT_EQ(kittest::ReadBytes(Path("keep.png")), previous);
    // The parent folder does not exist. The save reports a write error instead of creating it.
    EXPECT_EQ(KitSaveFile(Path("missing/keep.png"), source.get(), KIT_FORMAT_PNG, 0, 0), KIT_ERROR_FILE_WRITE);

    ASSERT_EQ(KitSaveFile(Path("keep.png"), source.get(), KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    EXPECT_NE(kittest::ReadBytes(Path("keep.png")), previous);
    // The exact list also catches a leftover working file, whether from the failed saves or from
    // the good one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"keep.png"});
}

TEST_F(KitFileSave, GifOptionsReachTheFile)
{
    Bitmap source;
    std::vector<RGBQUAD> palette = kittest::DistinctPalette(16);
    kittest::FillIndexes(source.get(), 40, 40, 8, 16);
    KitSaveOptions options;
    options.Palette = palette.data();
    options.PaletteSize = 16;
    options.Flags = KIT_SAVE_INTERLACE;
    // The transparent colour is given by value and not by palette index. Entry 3 is blue 111,
    // green 252, red 47, and since no other entry equals it, the match is unambiguous.
    options.TransparentColor = RGB(palette[3].rgbRed, palette[3].rgbGreen, palette[3].rgbBlue);
    ASSERT_EQ(KitSaveFile(Path("opts.gif"), source.get(), KIT_FORMAT_GIF, 0, 0, &options), KIT_SUCCESS);
    const QByteArray gif = kittest::ReadBytes(Path("opts.gif"));
    // The image descriptor's interlace bit and a graphic control block with the transparency flag.
    const qsizetype descriptor = gif.indexOf(',');
    // The first comma can be taken as the start of the descriptor because neither the size, 40 or
    // 0x28, nor a channel of the 16 colours equals 0x2C. A width of 44 would break this search.
    ASSERT_GT(descriptor, 0);
    // The separator takes one byte and left, top, width and height two each, so the flags sit at
    // offset 9.
    EXPECT_TRUE(quint8(gif[descriptor + 9]) & 0x40);
    const qsizetype control = gif.indexOf(QByteArray("\x21\xf9\x04", 3));
    ASSERT_GT(control, 0);
    // The three bytes searched for are the introducer, the label and the block size; the flags
    // follow directly.
    EXPECT_TRUE(quint8(gif[control + 3]) & 0x01);
}

// An explicit depth converts before writing: fewer colours through a palette,
// more bits with an opaque alpha.
TEST_F(KitFileSave, ExplicitDepthConverts)
{
    Bitmap source;
    kittest::FillPattern(source.get(), 12, 10, 24);
    // No palette is passed, so the save has to build one. The 12 x 10 pattern has 120 different
    // colours, which would fit in 256 entries, yet the check below allows a difference of 16 a
    // channel.
    ASSERT_EQ(KitSaveFile(Path("few.bmp"), source.get(), KIT_FORMAT_BMP, 8, 0), KIT_SUCCESS);
    ASSERT_EQ(KitSaveFile(Path("alpha.tga"), source.get(), KIT_FORMAT_TGA, 32, 0), KIT_SUCCESS);
    ASSERT_EQ(KitSaveFile(Path("pcx.pcx"), source.get(), KIT_FORMAT_PCX, 4, 0), KIT_SUCCESS);
    Bitmap few, alpha, pcx;
    KitFileInfo info;
    ASSERT_EQ(KitLoadFile(Path("few.bmp"), few.get(), 0, &info), KIT_SUCCESS);
    EXPECT_EQ(few->BitsPerPixel, 8);
    EXPECT_LE(kittest::MaxDifference(source.get(), nullptr, few.get(), few->Palette), 16);
    ASSERT_EQ(KitLoadFile(Path("alpha.tga"), alpha.get(), 0), KIT_SUCCESS);
    EXPECT_EQ(alpha->BitsPerPixel, 32);
    // Alpha needs its own check, because the comparison on the next line ignores it when the
    // source has only 24 bits.
    EXPECT_EQ(kittest::PixelColour(alpha.get(), nullptr, 5, 5).rgbReserved, 255);
    EXPECT_EQ(kittest::MaxDifference(source.get(), nullptr, alpha.get(), nullptr), 0);
    // The PCX coder stores 16 colours in 8-bit planes; what counts is that only 16 remain.
    ASSERT_EQ(KitLoadFile(Path("pcx.pcx"), pcx.get(), 24), KIT_SUCCESS);
    // The file was loaded at 24 bits, so colours can be counted from the pixels without a palette.
    std::set<COLORREF> colours;
    for (int y = 0; y < pcx->Height; ++y)
        for (int x = 0; x < pcx->Width; ++x) {
            const RGBQUAD p = kittest::PixelColour(pcx.get(), nullptr, x, y);
            colours.insert(RGB(p.rgbRed, p.rgbGreen, p.rgbBlue));
        }
    EXPECT_LE(colours.size(), 16u);
    // The lower bound catches a conversion that meets the limit of 16 by throwing most colours
    // away.
    EXPECT_GT(colours.size(), 8u);
}

// The JPEG factor runs from best (2) to smallest (255).
TEST_F(KitFileSave, JpegFactorTradesQualityForSize)
{
    Bitmap source;
    kittest::FillPattern(source.get(), 64, 64, 24);
    ASSERT_EQ(KitSaveFile(Path("best.jpg"), source.get(), KIT_FORMAT_JPEG, 24, 2), KIT_SUCCESS);
    ASSERT_EQ(KitSaveFile(Path("small.jpg"), source.get(), KIT_FORMAT_JPEG, 24, 255), KIT_SUCCESS);
    // Asking for less than half the size, and not merely a smaller file, shows that the factor has
    // a real effect over its range.
    EXPECT_LT(kittest::ReadBytes(Path("small.jpg")).size(), kittest::ReadBytes(Path("best.jpg")).size() / 2);
}

} // namespace
