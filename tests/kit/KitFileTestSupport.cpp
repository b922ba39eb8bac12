/*
 * Builds the bitmaps and files that the codec tests start from, and measures how far two bitmaps
 * differ. FillPattern makes true-colour pictures, while FillIndexes and DistinctPalette together
 * make indexed ones. MaxDifference reads both sides through PixelColour, so bitmaps of different
 * depths can be compared. The file writers encode in memory, with the codec library or by hand for
 * PNG, and leave writing to disk to WriteBytes or the caller.
 */
#include "KitFileTestSupport.h"

#include <Magick++.h>

#include <QFile>

#include <algorithm>
#include <list>
#include <cstdlib>

namespace kittest {

// Works for 24 and 32 bits only, as it writes whole bytes for each channel.
void FillPattern(KitBitmapHandle* bitmap, int width, int height, int bits)
{
    KitAllocateBitmap(bitmap, width, height, bits);
    const int bytes = bits / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = bitmap->Row(y) + x * bytes;
            // The ramp reaches 255 in the last column: for width 23, x = 11 gives 127 and x = 22
            // gives 255. The max avoids a division by zero when the picture is one pixel wide.
            p[0] = BYTE(x * 255 / std::max(1, width - 1));
            p[1] = BYTE(y * 255 / std::max(1, height - 1));
            p[2] = BYTE((x * 7 + y * 13) & 0xff);
            // Alpha runs from 56 to 255, so no pixel is fully transparent.
            if (bytes == 4)
                p[3] = BYTE(255 - (x * 5 + y) % 200);
        }
}

// Packed pixels are ORed into the row, so the bitmap must come zeroed from KitAllocateBitmap. A
// depth other than 8 or 4 is handled as 1 bit. All entries are used only if the picture has at
// least count pixels.
void FillIndexes(KitBitmapHandle* bitmap, int width, int height, int bits, int count)
{
    KitAllocateBitmap(bitmap, width, height, bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The count runs on across rows: with width 23 and 16 colours, row 1 starts at index
            // 7, so neighbouring rows differ.
            const int index = (y * width + x) % count;
            BYTE* row = bitmap->Row(y);
            if (bits == 8)
                row[x] = BYTE(index);
            else if (bits == 4)
                row[x / 2] = BYTE(row[x / 2] | (x & 1 ? index : index << 4));
            else
                row[x / 8] = BYTE(row[x / 8] | (index << (7 - (x & 7))));
        }
}

// Green falls by one an entry, so up to 256 entries cannot repeat. Entry 1 is blue 37, green 254,
// red 101.
std::vector<RGBQUAD> DistinctPalette(int count)
{
    std::vector<RGBQUAD> palette(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        palette[std::size_t(i)] = RGBQUAD{BYTE(i * 37 % 256), BYTE(255 - i), BYTE(i * 101 % 256), 0};
    return palette;
}

// Does no bounds check, and needs a palette below 24 bits. The fourth channel is the alpha at 32
// bits and 0 at 24.
RGBQUAD PixelColour(const KitBitmapHandle* bitmap, const RGBQUAD* palette, int x, int y)
{
    const BYTE* row = bitmap->Row(y);
    switch (bitmap->BitsPerPixel) {
    case 24:
    case 32: {
        const BYTE* p = row + x * bitmap->BitsPerPixel / 8;
        return RGBQUAD{p[0], p[1], p[2], BYTE(bitmap->BitsPerPixel == 32 ? p[3] : 0)};
    }
    case 8:
        return palette[row[x]];
    default: {
        // 1, 2 or 4 bits: the leftmost pixel in the high bits.
        const int bits = bitmap->BitsPerPixel;
        const int perByte = 8 / bits;
        // For 4 bits and x = 3 this reads byte 1 with a shift of 8 - 4 * 2 = 0, the low half.
        return palette[(row[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1 << bits) - 1)];
    }
    }
}

int MaxDifference(const KitBitmapHandle* a, const RGBQUAD* paletteA, const KitBitmapHandle* b,
                  const RGBQUAD* paletteB)
{
    const auto unreadable = [](const KitBitmapHandle* bitmap, const RGBQUAD* palette) {
        return bitmap->BitsPerPixel < 24 && !palette;
    };
    // 1000 is more than two channels can differ, so bitmaps that cannot be compared fail whatever
    // the tolerance.
    if (a->Width != b->Width || a->Height != b->Height || unreadable(a, paletteA) || unreadable(b, paletteB))
        return 1000;
    // A 24-bit pixel reports alpha 0, which would count as a difference of 255 against an opaque
    // one.
    const bool alpha = a->BitsPerPixel == 32 && b->BitsPerPixel == 32;
    int worst = 0;
    for (int y = 0; y < a->Height; ++y)
        for (int x = 0; x < a->Width; ++x) {
            const RGBQUAD p = PixelColour(a, paletteA, x, y);
            const RGBQUAD q = PixelColour(b, paletteB, x, y);
            worst = std::max({worst, std::abs(p.rgbBlue - q.rgbBlue), std::abs(p.rgbGreen - q.rgbGreen),
                              std::abs(p.rgbRed - q.rgbRed), alpha ? std::abs(p.rgbReserved - q.rgbReserved) : 0});
        }
    return worst;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Needs at least one frame, because the first is accessed after the loop. Library exceptions pass
// to the caller here.
bool WriteAnimation(const QString& path, int frames)
{
    std::list<Magick::Image> list;
    for (int n = 0; n < frames; ++n) {
        const size_t side = n == 0 ? 70 : 30;
        std::vector<unsigned char> rgb(side * side * 3);
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = static_cast<unsigned char>(n * 100);
            rgb[i + 1] = static_cast<unsigned char>(255 - n * 100);
            rgb[i + 2] = 50;
        }
        Magick::Image frame(side, side, "RGB", Magick::CharPixel, rgb.data());
        frame.magick("GIF");
        frame.page(Magick::Geometry(side, side, 0, 0));
        list.push_back(frame);
    }
    list.front().page(Magick::Geometry(70, 70, 0, 0));
    Magick::Blob blob;
    Magick::writeImages(list.begin(), list.end(), &blob);
    return WriteBytes(path, QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length())));
}


bool WriteWithLibrary(const QString& path, const char* coder, int width, int height)
{
    try {
        std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 3);
        // The bytes repeat every 251 positions, which is not a multiple of three, so the channels
        // drift against each other.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 7 % 251);
        Magick::Image image(size_t(width), size_t(height), "RGB", Magick::CharPixel, pixels.data());
        image.magick(coder);
        Magick::Blob blob;
        image.write(&blob);
        return WriteBytes(path, QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length())));
    } catch (const Magick::Exception&) {
        return false;
    }
}

namespace {

// The CRC that PNG requires, computed bit by bit: all ones to start, inverted at the end.
quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // The bracket is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// chunk is the four-letter type followed by its data. The length leaves the type out, while the
// checksum covers both.
void PutChunk(QByteArray* png, const QByteArray& chunk)
{
    PutBig32(png, quint32(chunk.size() - 4));
    png->append(chunk);
    PutBig32(png, Crc32(chunk));
}

} // namespace

void PutBig32(QByteArray* out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->append(char((v >> shift) & 0xff));
}

QByteArray PngFile(int width, int height, bool withPixels)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray chunk("IHDR");
    PutBig32(&chunk, quint32(width));
    PutBig32(&chunk, quint32(height));
    // The explicit length is needed because the string contains zero bytes.
    chunk.append("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    PutChunk(&png, chunk);
    // Without pixels one zero byte is compressed, so the stream is valid but ends within the first
    // row, and a huge declared size costs no memory.
    QByteArray idat("IDAT");
    // Each row is a filter byte and three zero bytes a pixel; qCompress puts a length before the zlib stream.
    const QByteArray rows = withPixels ? QByteArray(qsizetype(height) * (1 + 3 * qsizetype(width)), '\0') : QByteArray(1, '\0');
    idat.append(qCompress(rows).mid(4));
    PutChunk(&png, idat);
    PutChunk(&png, QByteArray("IEND"));
    return png;
}

} // namespace kittest
