/*
 * Saves 4-bit pictures as run-length encoded BMP and checks the result three ways: the header
 * fields in the raw bytes, the kit's own loader, and Qt's image reader. Index supplies the
 * expected palette index of any pixel, both to paint the source and to check what Qt reads, so the
 * two must use the same coordinates.
 */
#include "kit/KitFile.h"

#include "KitFileTestSupport.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using kittest::Bitmap;

namespace {

// Rows of every kind the encoder meets: one colour past the longest run, a
// two-colour dither, runs growing from one pixel, a lone odd pixel at the
// end, and noise that only absolute runs carry.
int Index(int x, int y)
{
    switch (y % 6) {
    case 0:
        return 5;
    case 1:
        return x % 2 ? 9 : 3;
    case 2: {
        // Finds the run that holds x: run 1 covers pixel 0, run 2 pixels 1 to 2, run 3 pixels 3 to
        // 5. The run's length, modulo 16, is also its colour.
        int run = 1, start = 0;
        while (start + run <= x)
            start += run++;
        return run % 16;
    }
    case 3:
        return x == 0 ? 2 : 11;
    case 4:
        return x % 7 < 4 ? 1 : 14;
    default:
        return (x * 7 + y * 3 + (x * x) % 5) % 16;
    }
}

int Word(const QByteArray& file, int at, int bytes)
{
    // Little-endian: starting at the last byte puts the first one lowest.
    int value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | quint8(file[at + i]);
    return value;
}

struct RleCase {
    const char* name;
    int width;
    int height;
    int bits;  // of the bitmap handed over; other than 4 the save reduces it
    // False means that the size is not compared, not that the file is larger.
    bool smaller;  // than the uncompressed file
};

class BmpRle4 : public testing::TestWithParam<RleCase> {
protected:
    QTemporaryDir m_dir;
};

TEST_P(BmpRle4, RoundTripsExactlyThroughEveryReader)
{
    const RleCase c = GetParam();
    const std::vector<RGBQUAD> palette = kittest::DistinctPalette(16);
    Bitmap source;
    ASSERT_EQ(KitAllocateBitmap(source.get(), c.width, c.height, c.bits), 1);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int i = Index(x, y);
            if (c.bits == 4) {
                BYTE& b = source->Row(y)[x / 2];
                // Even pixels take the high half of the byte and odd ones the low half; the mask
                // keeps the neighbour's half.
                b = BYTE(x % 2 ? (b & 0xF0) | i : (b & 0x0F) | (i << 4));
            } else {
                BYTE* p = source->Row(y) + x * 3;
                p[0] = palette[std::size_t(i)].rgbBlue;
                p[1] = palette[std::size_t(i)].rgbGreen;
                p[2] = palette[std::size_t(i)].rgbRed;
            }
        }
    KitSaveOptions options;
    // From 24 bits no palette is handed over, so the Qt check compares colours and not indices.
    if (c.bits == 4) {
        options.Palette = palette.data();
        options.PaletteSize = 16;
    }
    const QString path = m_dir.filePath("rle.bmp");
    ASSERT_EQ(KitSaveFile(path, source.get(), KIT_FORMAT_BMP_RLE, 4, 0, &options), KIT_SUCCESS);

    const QByteArray file = kittest::ReadBytes(path);
    ASSERT_GT(file.size(), 54);
    EXPECT_EQ(file.left(2), "BM");
    EXPECT_EQ(Word(file, 2, 4), file.size());
    EXPECT_EQ(Word(file, 28, 2), 4);
    EXPECT_EQ(Word(file, 30, 4), 2) << "BI_RLE4";
    // The stored data size must be what follows the pixel offset held at byte 10.
    EXPECT_EQ(Word(file, 34, 4), file.size() - Word(file, 10, 4));

    Bitmap loaded;
    KitFileInfo info;
    ASSERT_EQ(KitLoadFile(path, loaded.get(), 0, &info), KIT_SUCCESS);
    EXPECT_EQ(loaded->BitsPerPixel, 4);
    EXPECT_EQ(kittest::MaxDifference(source.get(), palette.data(), loaded.get(), info.Palette), 0);

    // A second, independent decoder catches a mistake that the kit's encoder and loader might
    // share.
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const RGBQUAD& want = palette[std::size_t(Index(x, y))];
            // Qt's pixel value carries alpha in its top byte, so only the colour bits are
            // compared.
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, qRgb(want.rgbRed, want.rgbGreen, want.rgbBlue) & 0xFFFFFF)
                << x << ", " << y;
        }

    if (c.smaller) {
        ASSERT_EQ(KitSaveFile(m_dir.filePath("plain.bmp"), source.get(), KIT_FORMAT_BMP, 4, 0, &options), KIT_SUCCESS);
        EXPECT_LT(file.size(), kittest::ReadBytes(m_dir.filePath("plain.bmp")).size() * 2 / 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, BmpRle4,
                         testing::Values(RleCase{"LongAndShortRuns", 301, 12, 4, true},
                                         RleCase{"OddWidth", 23, 6, 4, false},
                                         RleCase{"OnePixelWide", 1, 6, 4, false},
                                         RleCase{"TwoPixelsWide", 2, 6, 4, false},
                                         RleCase{"ReducedFromTrueColour", 61, 6, 24, false}),
                         [](const testing::TestParamInfo<RleCase>& info) { return std::string(info.param.name); });

} // namespace
