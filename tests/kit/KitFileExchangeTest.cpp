// Files as other programs write and read them: fixtures made by hand or by the
// codec library's own writers, each compared with the pixels it was made from,
// and the header fields other readers go by.

#include "kit/KitFile.h"
#include "kit/KitLimits.h"

#include "KitFileTestSupport.h"

#include <Magick++.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using kittest::Bitmap;

namespace {

class KitFileExchange : public testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Blue, green, red, alpha of pixel (x, y) of the hand-made pictures.
RGBQUAD Expected(int x, int y)
{
    return RGBQUAD{BYTE(10 + x * 40), BYTE(20 + y * 60), BYTE(200 - x * 10 - y), BYTE(60 + x * 30 + y * 50)};
}

void ExpectPixels(const KitBitmapHandle* bitmap, int width, int height, bool alpha, int tolerance = 0)
{
    ASSERT_EQ(bitmap->Width, width);
    ASSERT_EQ(bitmap->Height, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGBQUAD want = Expected(x, y);
            const RGBQUAD got = kittest::PixelColour(bitmap, bitmap->Palette, x, y);
            EXPECT_NEAR(got.rgbBlue, want.rgbBlue, tolerance) << x << "," << y;
            EXPECT_NEAR(got.rgbGreen, want.rgbGreen, tolerance) << x << "," << y;
            EXPECT_NEAR(got.rgbRed, want.rgbRed, tolerance) << x << "," << y;
            if (alpha) {
                EXPECT_EQ(got.rgbReserved, want.rgbReserved) << x << "," << y;
            }
        }
}

// The usual Targa: 18 header bytes, origin bit clear, rows bottom first.
QByteArray BottomUpTarga(int width, int height)
{
    QByteArray tga(18, '\0');
    tga[2] = 2;  // uncompressed true colour
    tga[12] = char(width);
    tga[14] = char(height);
    tga[16] = 32;
    tga[17] = 8;  // eight alpha bits, bottom-left origin
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const RGBQUAD c = Expected(x, y);
            tga.append(char(c.rgbBlue)).append(char(c.rgbGreen)).append(char(c.rgbRed)).append(char(c.rgbReserved));
        }
    return tga;
}

TEST_F(KitFileExchange, BottomUpTargaOpensTopRowFirst)
{
    ASSERT_TRUE(kittest::WriteBytes(Path("up.tga"), BottomUpTarga(3, 4)));
    Bitmap loaded;
    ASSERT_EQ(KitLoadFile(Path("up.tga"), loaded.get(), 0), KIT_SUCCESS);
    ASSERT_EQ(loaded->BitsPerPixel, 32);
    ExpectPixels(loaded.get(), 3, 4, true);
}

Bitmap* HandMade(Bitmap* bitmap, int width, int height, int bits)
{
    KitAllocateBitmap(bitmap->get(), width, height, bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGBQUAD c = Expected(x, y);
            BYTE* p = (*bitmap)->Row(y) + x * bits / 8;
            p[0] = c.rgbBlue;
            p[1] = c.rgbGreen;
            p[2] = c.rgbRed;
            if (bits == 32)
                p[3] = c.rgbReserved;
        }
    return bitmap;
}

// A written Targa's origin bit and its row order agree: here the top row comes first.
TEST_F(KitFileExchange, WrittenTargaHeaderMatchesItsRows)
{
    Bitmap source;
    HandMade(&source, 3, 4, 24);
    ASSERT_EQ(KitSaveFile(Path("out.tga"), source.get(), KIT_FORMAT_TGA, 0, 0), KIT_SUCCESS);
    const QByteArray file = kittest::ReadBytes(Path("out.tga"));
    ASSERT_GT(file.size(), 21);
    EXPECT_EQ(quint8(file[17]) & 0x30, 0x20) << "top-left origin";
    const RGBQUAD top = Expected(0, 0);
    EXPECT_EQ(quint8(file[18 + quint8(file[0])]), top.rgbBlue);
    EXPECT_EQ(quint8(file[19 + quint8(file[0])]), top.rgbGreen);
    Bitmap loaded;
    ASSERT_EQ(KitLoadFile(Path("out.tga"), loaded.get(), 0), KIT_SUCCESS);
    ExpectPixels(loaded.get(), 3, 4, false);
}

// The header bytes other readers check: PCX run-length encoding 1, a cursor's type 2.
TEST_F(KitFileExchange, HeaderFieldsOfOtherReaders)
{
    struct Case {
        const char* file;
        int code;
        int offset;
        int value;
    };
    Bitmap source;
    HandMade(&source, 5, 3, 24);
    for (const Case c : {Case{"a.pcx", KIT_FORMAT_PCX, 2, 1}, Case{"a.dcx", KIT_FORMAT_DCX, -1, 0},
                         Case{"a.cur", KIT_FORMAT_CUR, 2, 2}, Case{"a.ico", KIT_FORMAT_ICO, 2, 1}}) {
        ASSERT_EQ(KitSaveFile(Path(c.file), source.get(), c.code, 0, 0), KIT_SUCCESS) << c.file;
        QByteArray file = kittest::ReadBytes(Path(c.file));
        if (c.offset >= 0) {
            EXPECT_EQ(quint8(file[c.offset]), c.value) << c.file;
        }
        Bitmap loaded;
        ASSERT_EQ(KitLoadFile(Path(c.file), loaded.get(), 24), KIT_SUCCESS) << c.file;
        ExpectPixels(loaded.get(), 5, 3, false);
    }
    // The cursor's hot spot stands where an icon keeps planes and bit count.
    const QByteArray cursor = kittest::ReadBytes(Path("a.cur"));
    EXPECT_EQ(cursor.mid(10, 4), QByteArray(4, '\0'));
}

// The rows of the PostScript the toolkit writes, read back from its hex data.
std::vector<BYTE> EpsSamples(const QByteArray& eps)
{
    const qsizetype start = eps.indexOf("colorimage\n") + 11;
    const qsizetype end = eps.indexOf("grestore");
    std::vector<BYTE> samples;
    const QByteArray hex = eps.mid(start, end - start).simplified().replace(' ', "");
    const QByteArray bytes = QByteArray::fromHex(hex);
    samples.assign(bytes.begin(), bytes.end());
    return samples;
}

TEST_F(KitFileExchange, PostScriptIsWrittenWithoutAnOutsideProgram)
{
    Bitmap source;
    HandMade(&source, 3, 2, 24);
    source->XResolution = source->YResolution = 144;
    ASSERT_EQ(KitSaveFile(Path("page.eps"), source.get(), KIT_FORMAT_EPS, 0, 0), KIT_SUCCESS);
    const QByteArray eps = kittest::ReadBytes(Path("page.eps"));
    EXPECT_TRUE(eps.startsWith("%!PS-Adobe-3.0 EPSF-3.0\n"));
    EXPECT_TRUE(eps.contains("%%BoundingBox: 0 0 2 1\n"));  // 3 x 2 pixels at 144 dpi, in points
    EXPECT_TRUE(eps.endsWith("%%EOF\n"));
    const std::vector<BYTE> samples = EpsSamples(eps);
    ASSERT_EQ(samples.size(), 18u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const RGBQUAD c = Expected(x, y);
            const BYTE* rgb = &samples[std::size_t((y * 3 + x) * 3)];
            EXPECT_EQ(rgb[0], c.rgbRed);
            EXPECT_EQ(rgb[1], c.rgbGreen);
            EXPECT_EQ(rgb[2], c.rgbBlue);
        }
}

TEST_F(KitFileExchange, WriterSizeLimitIsReportedAsTooLarge)
{
    Bitmap wide;
    ASSERT_EQ(KitAllocateBitmap(wide.get(), 10000, 1, 24), 1);
    EXPECT_EQ(KitSaveFile(Path("wide.pct"), wide.get(), KIT_FORMAT_PCT, 0, 0), KIT_ERROR_TOO_LARGE);
    EXPECT_FALSE(QFile::exists(Path("wide.pct")));
}

// A picture the codec library writes itself from the hand-made pixels, in its colour space.
bool WriteConverted(const QString& path, const char* coder, Magick::ColorspaceType colorspace, int width, int height,
                    bool alpha)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGBQUAD c = Expected(x, y);
            pixels.insert(pixels.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed});
            if (alpha)
                pixels.push_back(c.rgbReserved);
        }
    Magick::Image image(size_t(width), size_t(height), alpha ? "BGRA" : "BGR", Magick::CharPixel, pixels.data());
    if (colorspace != Magick::sRGBColorspace)
        image.colorSpace(colorspace);
    image.magick(coder);
    image.quality(100);
    Magick::Blob blob;
    image.write(&blob);
    return kittest::WriteBytes(path, QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length())));
}

// CMYK and Photo CD's YCC come out as the RGB they were made from.
TEST_F(KitFileExchange, OtherColourSpacesOpenAsRgb)
{
    struct Case {
        const char* file;
        const char* coder;
        Magick::ColorspaceType colorspace;
        int tolerance;
    };
    for (const Case c : {Case{"cmyk.jpg", "JPEG", Magick::CMYKColorspace, 8},
                         Case{"cmyk.tif", "TIFF", Magick::CMYKColorspace, 1}}) {
        ASSERT_TRUE(WriteConverted(Path(c.file), c.coder, c.colorspace, 4, 3, false)) << c.file;
        Bitmap loaded;
        ASSERT_EQ(KitLoadFile(Path(c.file), loaded.get(), 24), KIT_SUCCESS) << c.file;
        ExpectPixels(loaded.get(), 4, 3, false, c.tolerance);
    }
}

TEST_F(KitFileExchange, PhotoCdOpensAsRgb)
{
    // The format has fixed sizes; a flat grey keeps the chroma subsampling out of the
    // comparison, and taken as raw YCC it would be far from grey.
    std::vector<unsigned char> pixels(768 * 512 * 3, 128);
    Magick::Image image(768, 512, "RGB", Magick::CharPixel, pixels.data());
    image.magick("PCD");
    Magick::Blob blob;
    image.write(&blob);
    ASSERT_TRUE(kittest::WriteBytes(Path("photo.pcd"),
                                    QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()))));
    Bitmap loaded;
    ASSERT_EQ(KitLoadFile(Path("photo.pcd"), loaded.get(), 24), KIT_SUCCESS);
    const RGBQUAD centre = kittest::PixelColour(loaded.get(), nullptr, loaded->Width / 2, loaded->Height / 2);
    // The format's own tone curve moves the level a little; the hue stays neutral.
    EXPECT_NEAR(centre.rgbRed, 128, 16);
    EXPECT_NEAR(centre.rgbGreen, centre.rgbRed, 3);
    EXPECT_NEAR(centre.rgbBlue, centre.rgbRed, 3);
}

// Partly transparent pixels keep the colour the file stores.
TEST_F(KitFileExchange, PhotoshopAlphaKeepsTheStoredColour)
{
    ASSERT_TRUE(WriteConverted(Path("alpha.psd"), "PSD", Magick::sRGBColorspace, 4, 3, true));
    Bitmap loaded;
    ASSERT_EQ(KitLoadFile(Path("alpha.psd"), loaded.get(), 0), KIT_SUCCESS);
    ASSERT_EQ(loaded->BitsPerPixel, 32);
    ExpectPixels(loaded.get(), 4, 3, true, 1);
}

TEST_F(KitFileExchange, AnimationFramesOpenIndexed)
{
    ASSERT_TRUE(kittest::WriteAnimation(Path("anim.gif"), 2));
    for (const int page : {1, 2}) {
        Bitmap loaded;
        KitFileInfo info;
        ASSERT_EQ(KitLoadFileRows(Path("anim.gif"), loaded.get(), 0, nullptr, nullptr, page, &info), KIT_SUCCESS);
        EXPECT_LT(loaded->BitsPerPixel, 24) << page;
        EXPECT_EQ(loaded->PaletteCount, info.PaletteSize);
        EXPECT_EQ(loaded->Width, 70);
        // The second frame lies over the first at the top left.
        const RGBQUAD corner = kittest::PixelColour(loaded.get(), loaded->Palette, 0, 0);
        EXPECT_EQ(corner.rgbRed, page == 1 ? 0 : 100) << page;
        EXPECT_EQ(corner.rgbGreen, page == 1 ? 255 : 155) << page;
        const RGBQUAD outside = kittest::PixelColour(loaded.get(), loaded->Palette, 69, 69);
        EXPECT_EQ(outside.rgbRed, 0) << page;
    }
}

// One limit for every reader and writer: 30000 a side opens and saves, 30001 does not.
TEST_F(KitFileExchange, SizeLimitAtTheProgramsBound)
{
    Bitmap widest;
    ASSERT_EQ(KitAllocateBitmap(widest.get(), KIT_MAX_IMAGE_SIDE, 1, 24), 1);
    widest->Row(0)[3 * (KIT_MAX_IMAGE_SIDE - 1)] = 77;
    ASSERT_EQ(KitSaveFile(Path("widest.png"), widest.get(), KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    Bitmap loaded;
    ASSERT_EQ(KitLoadFile(Path("widest.png"), loaded.get(), 0), KIT_SUCCESS);
    EXPECT_EQ(loaded->Width, KIT_MAX_IMAGE_SIDE);
    EXPECT_EQ(loaded->Row(0)[3 * (KIT_MAX_IMAGE_SIDE - 1)], 77);

    Bitmap over;
    EXPECT_EQ(KitAllocateBitmap(over.get(), KIT_MAX_IMAGE_SIDE + 1, 1, 24), 0);
    EXPECT_EQ(KitAllocateBitmap(over.get(), 1, KIT_MAX_IMAGE_SIDE + 1, 8), 0);
    // A row whose byte count leaves int must not pass as a small one.
    EXPECT_EQ(KitAllocateBitmap(over.get(), 715827883, 1, 24), 0);
    EXPECT_FALSE(over->Allocated);
    EXPECT_EQ(over->Bits(), nullptr);
}

} // namespace
