/*
 * Turns a bitmap into a one-page PostScript document held in a byte array. The entry point checks
 * its arguments, then passes 24-bit pixels and palette-free 8-bit pixels straight on, while other
 * layouts go through a temporary 24-bit copy. The document step writes the header and the image
 * operator, then the pixels as hex text.
 */
#include "kit/KitEpsWriter.h"

#include "kit/KitColorResolution.h"
#include "kit/KitFile.h"

#include <cmath>

namespace kiteps {
namespace {

constexpr int kHexBytesPerLine = 36;

// Reads only Width pixels of each row, so padding at the row's end stays out of the data. The line
// count carries over from row to row, which is harmless because readhexstring skips newlines.
void AppendHexRows(const KitBitmapHandle& bitmap, int channels, QByteArray* out)
{
    static const char digits[] = "0123456789abcdef";
    int onLine = 0;
    for (int y = 0; y < bitmap.Height; ++y) {
        const BYTE* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width; ++x) {
            // PostScript takes red, green, blue; the rows hold blue, green, red.
            for (int c = channels - 1; c >= 0; --c) {
                const BYTE v = row[x * channels + c];
                out->append(digits[v >> 4]);
                out->append(digits[v & 15]);
                if (++onLine == kHexBytesPerLine) {
                    out->append('\n');
                    onLine = 0;
                }
            }
        }
    }
    if (onLine)
        out->append('\n');
}

QByteArray Number(double value)
{
    return QByteArray::number(value, 'f', 2);
}

void AppendDocument(const KitBitmapHandle& bitmap, int channels, QByteArray* out)
{
    const int dpi = bitmap.XResolution > 0 ? bitmap.XResolution : 72;
    // Sizes are in points: 101 pixels at 300 dpi give 24.24, which the integer bounding box rounds
    // up to 25.
    const double width = bitmap.Width * 72.0 / dpi;
    const double height = bitmap.Height * 72.0 / dpi;
    const QByteArray w = QByteArray::number(bitmap.Width);
    const QByteArray h = QByteArray::number(bitmap.Height);
    *out += "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: MerPhoto\n";
    *out += "%%BoundingBox: 0 0 " + QByteArray::number(int(std::ceil(width))) + ' '
        + QByteArray::number(int(std::ceil(height))) + '\n';
    *out += "%%HiResBoundingBox: 0 0 " + Number(width) + ' ' + Number(height) + '\n';
    *out += "%%LanguageLevel: 1\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n";
    *out += "gsave\n/line " + QByteArray::number(bitmap.Width * channels) + " string def\n";
    *out += Number(width) + ' ' + Number(height) + " scale\n";
    *out += w + ' ' + h + " 8 [" + w + " 0 0 -" + h + " 0 " + h + "]\n";
    *out += channels == 3 ? "{currentfile line readhexstring pop} false 3 colorimage\n"
                          : "{currentfile line readhexstring pop} image\n";
    // The hex must directly follow the image operator, which reads it from currentfile one
    // row-sized string at a time.
    AppendHexRows(bitmap, channels, out);
    *out += "grestore\nshowpage\n%%Trailer\n%%EOF\n";
}

} // namespace

int EncodeEps(const KitBitmapHandle* bitmap, QByteArray* out)
{
    if (!bitmap || !bitmap->Bits() || bitmap->Width <= 0 || bitmap->Height <= 0 || !out)
        return KIT_ERROR_INVALID;
    // Past this point a failed conversion leaves the output empty; rejected arguments leave it
    // untouched.
    out->clear();
    if (bitmap->BitsPerPixel == 24 || (bitmap->BitsPerPixel == 8 && bitmap->PaletteCount == 0)) {
        AppendDocument(*bitmap, bitmap->BitsPerPixel / 8, out);
        return KIT_SUCCESS;
    }
    KitBitmapHandle colour;
    InitBitmapHandle(&colour);
    const int result = KitChangeColorResolution(bitmap, &colour, 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0);
    if (result == KIT_SUCCESS)
        AppendDocument(colour, 3, out);
    // Freed whether or not the conversion succeeded.
    KitFreeBitmap(&colour);
    return result == KIT_SUCCESS ? KIT_SUCCESS : KIT_ERROR_INVALID;
}

} // namespace kiteps
