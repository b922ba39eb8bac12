#include "kit/KitBmpRleWriter.h"

#include "kit/KitFile.h"
#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <vector>

namespace kitbmp {
namespace {

constexpr int kBits = 4;
constexpr int kColours = 1 << kBits;
constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
constexpr int kPixelsOffset = kFileHeader + kInfoHeader + kColours * 4;
constexpr int kCompressionRle4 = 2;
constexpr int kMaxCount = 255;
// After a zero byte the counts 0, 1 and 2 are the escapes (end of line, of
// bitmap, a jump), so an absolute run holds at least three pixels.
constexpr int kMinAbsolute = 3;
// An encoded run costs two bytes whatever its length, an absolute run half a
// byte a pixel: from five pixels on the encoded one is smaller.
constexpr int kMinEncoded = 5;

void Put16(QByteArray* out, int value)
{
    out->append(char(value & 0xFF));
    out->append(char((value >> 8) & 0xFF));
}

void Put32(QByteArray* out, quint32 value)
{
    Put16(out, int(value & 0xFFFF));
    Put16(out, int(value >> 16));
}

// As the codec library writes its BMP files: dots per inch to whole dots per metre, cut off.
quint32 DotsPerMetre(int dpi)
{
    return dpi > 0 ? quint32(dpi * 100.0 / 2.54) : 0;
}

std::vector<int> RowIndices(const KitBitmapHandle& bitmap, int y)
{
    const int last = bitmap.PaletteCount > 0 ? std::min(bitmap.PaletteCount, kColours) - 1 : kColours - 1;
    std::vector<int> indices(std::size_t(bitmap.Width));
    for (int x = 0; x < bitmap.Width; ++x)
        indices[std::size_t(x)] = std::min(kitpx::GetIndex(bitmap.Row(y), x, kBits), last);
    return indices;
}

// An encoded run repeats a pair of pixels, so it holds one colour or two in turn.
int RunLength(const std::vector<int>& row, int x)
{
    const int end = std::min(int(row.size()), x + kMaxCount);
    int n = 1;
    while (x + n < end && row[std::size_t(x + n)] == row[std::size_t(x + (n & 1))])
        ++n;
    return n;
}

void PutEncoded(QByteArray* out, const std::vector<int>& row, int x, int count)
{
    const int second = count > 1 ? row[std::size_t(x + 1)] : 0;
    out->append(char(count));
    out->append(char((row[std::size_t(x)] << 4) | second));
}

// Pixels that no run suits: an absolute run, padded to a whole 16-bit word.
void PutLiteral(QByteArray* out, const std::vector<int>& row, int x, int count)
{
    if (count == 0)
        return;
    if (count < kMinAbsolute) {
        PutEncoded(out, row, x, count);
        return;
    }
    out->append(char(0));
    out->append(char(count));
    const int bytes = (count + 1) / 2;
    for (int i = 0; i < bytes; ++i) {
        const int high = row[std::size_t(x + 2 * i)];
        const int low = 2 * i + 1 < count ? row[std::size_t(x + 2 * i + 1)] : 0;
        out->append(char((high << 4) | low));
    }
    if (bytes & 1)
        out->append(char(0));
}

void PutRow(QByteArray* out, const std::vector<int>& row)
{
    const int width = int(row.size());
    int literal = 0;
    int x = 0;
    while (x < width) {
        const int run = RunLength(row, x);
        if (run >= kMinEncoded) {
            PutLiteral(out, row, x - literal, literal);
            literal = 0;
            PutEncoded(out, row, x, run);
            x += run;
            continue;
        }
        ++literal;
        ++x;
        if (literal == kMaxCount) {
            PutLiteral(out, row, x - literal, literal);
            literal = 0;
        }
    }
    PutLiteral(out, row, x - literal, literal);
    // End of line.
    Put16(out, 0);
}

void PutHeaders(const KitBitmapHandle& bitmap, quint32 pixelBytes, QByteArray* out)
{
    out->append("BM", 2);
    Put32(out, quint32(kPixelsOffset) + pixelBytes);
    Put32(out, 0);
    Put32(out, kPixelsOffset);
    Put32(out, kInfoHeader);
    Put32(out, quint32(bitmap.Width));
    Put32(out, quint32(bitmap.Height));
    Put16(out, 1);
    Put16(out, kBits);
    Put32(out, kCompressionRle4);
    Put32(out, pixelBytes);
    Put32(out, DotsPerMetre(bitmap.XResolution));
    Put32(out, DotsPerMetre(bitmap.YResolution));
    Put32(out, kColours);
    Put32(out, kColours);
    for (int i = 0; i < kColours; ++i) {
        const RGBQUAD c = kitpx::IndexColor(bitmap, i);
        out->append(char(c.rgbBlue));
        out->append(char(c.rgbGreen));
        out->append(char(c.rgbRed));
        out->append(char(0));
    }
}

} // namespace

int EncodeRle4(const KitBitmapHandle& bitmap, QByteArray* out)
{
    if (!out || !bitmap.Bits() || bitmap.BitsPerPixel != kBits || bitmap.Width <= 0 || bitmap.Height <= 0)
        return KIT_ERROR_INVALID;
    QByteArray pixels;
    // The file keeps its rows bottom first.
    for (int y = bitmap.Height - 1; y >= 0; --y)
        PutRow(&pixels, RowIndices(bitmap, y));
    // End of bitmap.
    Put16(&pixels, 0x0100);
    out->clear();
    PutHeaders(bitmap, quint32(pixels.size()), out);
    out->append(pixels);
    return KIT_SUCCESS;
}

} // namespace kitbmp
