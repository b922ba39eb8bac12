#include <gtest/gtest.h>

#include "kit/KitFile.h"
#include "kit/KitPngWriter.h"
#include "KitTestBitmaps.h"

// Magick++ pulls <assert.h> in inside its own namespace; include it first so assert stays global.
#include <cassert>
#include <Magick++.h>

#include <QByteArray>

#include <atomic>
#include <cstdint>

namespace {

using kittest::Bitmap;

QByteArray WriteToMemory(const KitPngWriter& writer, const KitPngWriter::Rows& rows, int* result)
{
    QByteArray png;
    *result = writer.Write(rows, [&](const char* data, std::size_t size) {
        png.append(data, qsizetype(size));
        return true;
    });
    return png;
}

// Noise, so that the bands do not compress to nothing and every byte counts.
void PaintNoise(KitBitmapHandle& bitmap)
{
    std::uint32_t seed = 99;
    kittest::Paint(bitmap, [&](int x, int y, int k) {
        seed = seed * 1664525u + 1013904223u;
        return (x + 2 * y + 50 * k + int(seed >> 30)) & 255;
    });
}

struct Shape {
    const char* name;
    int width, height, bits, threads;
};

class KitPngWriterShapes : public testing::TestWithParam<Shape> {};

// Pictures of one band, of many bands (the last one short) on several
// workers and on one, in colour and grey: each comes back byte for byte
// from the program's reader and from the codec library's own.
TEST_P(KitPngWriterShapes, DecodeToTheSamePixels)
{
    const Shape shape = GetParam();
    Bitmap picture(shape.width, shape.height, shape.bits);
    PaintNoise(picture.h);
    KitPngWriter writer(shape.width, shape.height, shape.bits / 8);
    writer.SetThreads(shape.threads);
    writer.SetResolution(300);
    int rows = 0;
    writer.SetProgress([&](int count) { rows += count; });
    int result = 0;
    const QByteArray png = WriteToMemory(writer, KitPngWriter::BitmapRows(picture.get()), &result);
    ASSERT_EQ(result, KIT_SUCCESS);
    EXPECT_EQ(rows, shape.height);

    Bitmap decoded;
    KitFileInfo info;
    ASSERT_EQ(KitLoadBitmapFromMemory(png.constData(), std::size_t(png.size()), decoded.get(), 0, &info), KIT_SUCCESS);
    EXPECT_TRUE(kittest::SamePixels(picture.h, decoded.h));
    EXPECT_EQ(info.XResolution, 300);

    Magick::Blob blob(png.constData(), std::size_t(png.size()));
    Magick::Image image;
    image.read(blob, "PNG");
    ASSERT_EQ(int(image.columns()), shape.width);
    ASSERT_EQ(int(image.rows()), shape.height);
    const Magick::PixelPacket* pixels = image.getConstPixels(0, 0, image.columns(), image.rows());
    int wrong = 0;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            const Magick::PixelPacket& p = pixels[std::size_t(y) * std::size_t(shape.width) + std::size_t(x)];
            const BYTE* ours = kittest::At(picture.h, x, y);
            const int blue = ours[0];
            const int red = shape.bits == 8 ? ours[0] : ours[2];
            wrong += int(MagickCore::ScaleQuantumToChar(p.red)) != red ||
                     int(MagickCore::ScaleQuantumToChar(p.blue)) != blue;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Kit, KitPngWriterShapes,
                         testing::Values(Shape{"tiny", 3, 2, 24, 0}, Shape{"manyBands", 700, 900, 24, 3},
                                         Shape{"oneWorker", 700, 900, 24, 1}, Shape{"greyBands", 1500, 1100, 8, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sink or a row source that gives up ends the write with an error, however
// many bands the workers have in hand, and nothing is written after it.
TEST(KitPngWriter, StopsWhenTheSinkOrTheRowsFail)
{
    Bitmap picture(800, 2000, 24);
    PaintNoise(picture.h);
    KitPngWriter writer(800, 2000, 3);
    writer.SetThreads(4);
    std::size_t taken = 0;
    int calls = 0;
    EXPECT_EQ(writer.Write(KitPngWriter::BitmapRows(picture.get()),
                           [&](const char*, std::size_t size) {
                               taken += size;
                               return ++calls < 12;
                           }),
              KIT_ERROR_FILE_WRITE);
    EXPECT_EQ(calls, 12);

    std::atomic<int> bands{0};
    const KitPngWriter::Rows failing = [&](int first, int count, BYTE* out) {
        return ++bands < 3 && KitPngWriter::BitmapRows(picture.get())(first, count, out);
    };
    int result = 0;
    WriteToMemory(writer, failing, &result);
    EXPECT_EQ(result, KIT_ERROR_FILE_WRITE);

    EXPECT_EQ(KitPngWriter(0, 5, 3).Write(KitPngWriter::BitmapRows(picture.get()),
                                          [](const char*, std::size_t) { return true; }),
              KIT_ERROR_INVALID);
}

} // namespace
