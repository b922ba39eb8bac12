/*
 * Decodes PNG bytes held in memory into a program bitmap and a description of the picture. Decode
 * first walks the chunk lengths, then checks the size, and only then lets Qt produce a QImage,
 * from which depth, palette and resolution are derived. Fill copies that image into a newly
 * allocated bitmap at the stored depth or at 24 or 32 bits; other depths are filled as stored and
 * then reduced. Both entry points go through Decode, and info is filled there before Fill uses its
 * resolution.
 */
#include "kit/KitPngReader.h"

#include "kit/KitColorResolution.h"
#include "kit/KitLimits.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kitpng {
namespace {

// The largest decoded picture, 32 bits a pixel, in the unit the reader takes.
constexpr int kAllocationLimitMb = int(KIT_MAX_IMAGE_PIXELS * 4 / (1024 * 1024)) + 1;

// Rounds up to a depth the bitmaps support: 5 colours need 4 bits, 17 need 8.
int IndexBitsFor(qsizetype colours)
{
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

bool IsIndexed(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

bool IsGrey(QImage::Format format)
{
    return format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16;
}

// Index and grey formats are tested before alpha, so a palette image with transparent entries
// still counts as indexed. Sixteen-bit grey is kept as 8.
int StoredBits(QImage::Format format, bool alpha, qsizetype colours)
{
    if (IsIndexed(format))
        return IndexBitsFor(colours);
    if (IsGrey(format))
        return 8;
    return alpha ? 32 : 24;
}

// What the walk over a file's chunks found: whether each fits in the file,
// and whether a resolution precedes the pixels (Qt gives a file without one
// the screen's; the program's is 72).
struct Chunks {
    bool sound = true;
    bool resolution = false;
};

// Qt's decoder allocates a chunk's stated length, up to the limit that lets
// the largest picture decode, before it finds the file shorter.
Chunks WalkChunks(const QByteArray& bytes)
{
    // Each chunk has 12 bytes around its data: length, type and checksum. The header chunk at
    // offset 8 holds 13 bytes, so the next starts at 8 + 12 + 13 = 33.
    constexpr qsizetype kSignature = 8, kFrame = 12;
    Chunks chunks;
    bool beforeData = true;
    for (qsizetype at = kSignature; at + 8 <= bytes.size();) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
        const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        // Compared by subtraction from what is left: in a 100-byte file a chunk at 33 may state at
        // most 100 - 33 - 12 = 55 bytes. With only 8 to 11 bytes left the right side is negative,
        // so even a length of 0 fails.
        if (qsizetype(length) > bytes.size() - at - kFrame) {
            chunks.sound = false;
            return chunks;
        }
        const QByteArray type = bytes.mid(at + 4, 4);
        chunks.resolution = chunks.resolution || (beforeData && type == "pHYs");
        beforeData = beforeData && type != "IDAT";
        // Bytes after the end chunk are not examined.
        if (type == "IEND")
            break;
        at += kFrame + qsizetype(length);
    }
    return chunks;
}

int Dpi(int dotsPerMeter, bool given)
{
    // PNG stores dots per metre: 11811 * 0.0254 = 299.9994, which rounds to 300. Values outside
    // the accepted range fall back to 72.
    const double dpi = dotsPerMeter * 0.0254;
    return given && dpi >= 1.0 && dpi < 100000.0 ? int(std::lround(dpi)) : 72;
}

void GreyRamp(KitFileInfo* info)
{
    info->PaletteSize = 256;
    for (int i = 0; i < 256; ++i)
        info->Palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
}

void TakePalette(const QList<QRgb>& table, KitFileInfo* info)
{
    info->PaletteSize = int(std::min<qsizetype>(table.size(), 256));
    for (int i = 0; i < info->PaletteSize; ++i)
        info->Palette[i] = RGBQUAD{BYTE(qBlue(table[i])), BYTE(qGreen(table[i])), BYTE(qRed(table[i])), 0};
}

void Describe(int width, int height, int bits, KitFileInfo* info)
{
    info->Width = width;
    info->Height = height;
    info->BitsPerPixel = bits;
    info->Order = 1;
    info->ViewPerspective = 0;
    info->Orientation = 0;
    info->PageCount = 1;
    info->PaletteSize = 0;
}

// Keeps the other pixels of the byte. At 2 bits, x = 1 gives shift 8 - 2 * 2 = 4. The index is not
// masked, so it must fit in bits.
void PutIndex(BYTE* row, int x, int bits, int index)
{
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    row[x / perByte] = BYTE((row[x / perByte] & ~(((1 << bits) - 1) << shift)) | (index << shift));
}

void CopyIndexes(const QImage& indexed, int bits, KitBitmapHandle* bitmap)
{
    // The clamp keeps indices inside the colour table, so that none spills into a neighbouring
    // pixel in PutIndex.
    const int last = std::max(0, int(indexed.colorCount()) - 1);
    for (int y = 0; y < bitmap->Height; ++y) {
        const uchar* src = indexed.constScanLine(y);
        for (int x = 0; x < bitmap->Width; ++x)
            PutIndex(bitmap->Row(y), x, bits, std::min<int>(src[x], last));
    }
}

// Converted a band of rows at a time, so no second whole picture is made.
void CopyRows(const QImage& image, QImage::Format format, int bytesPerPixel, KitBitmapHandle* bitmap)
{
    constexpr int kBandRows = 64;
    // Only pixel bytes are copied, row by row, because QImage pads its rows to 4 bytes: three BGR
    // pixels fill 9 bytes of a 12-byte row.
    const std::size_t length = std::size_t(bitmap->Width) * std::size_t(bytesPerPixel);
    for (int top = 0; top < bitmap->Height; top += kBandRows) {
        const int rows = std::min(kBandRows, bitmap->Height - top);
        const QImage band = image.copy(0, top, image.width(), rows).convertToFormat(format);
        for (int y = 0; y < rows; ++y)
            std::memcpy(bitmap->Row(top + y), band.constScanLine(y), length);
    }
}

// Expects bits to be 24, 32 or the image's stored depth; the lower branches do not reduce colours.
// The depth is tested before the format, so a grey or indexed image asked for at 24 bits is
// widened to colour.
int Fill(const QImage& image, int bits, KitBitmapHandle* bitmap, KitFileInfo* info)
{
    if (!KitAllocateBitmap(bitmap, image.width(), image.height(), bits))
        return KIT_ERROR_TOO_LARGE;
    // Decode may have set a palette, which a 24- or 32-bit result does not have.
    info->PaletteSize = 0;
    if (bits == 32) {
        CopyRows(image, QImage::Format_ARGB32, 4, bitmap);  // B, G, R, A in memory
    } else if (bits == 24) {
        CopyRows(image, QImage::Format_BGR888, 3, bitmap);
    } else if (IsGrey(image.format())) {
        CopyRows(image, QImage::Format_Grayscale8, 1, bitmap);
        GreyRamp(info);
    } else {
        const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
        CopyIndexes(indexed, bits, bitmap);
        TakePalette(indexed.colorTable(), info);
    }
    bitmap->PaletteCount = bits < 24 ? info->PaletteSize : 0;
    std::copy_n(info->Palette, 256, bitmap->Palette);
    bitmap->XResolution = info->XResolution;
    bitmap->YResolution = info->YResolution;
    return KIT_SUCCESS;
}

// The size is checked from the header before a pixel is decoded.
int Decode(const QByteArray& bytes, QImage* image, KitFileInfo* info)
{
    // This is a static setting, shared by every QImageReader in the process.
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    const Chunks chunks = WalkChunks(bytes);
    if (!chunks.sound)
        return KIT_ERROR_FILE_FORMAT;
    // QBuffer wants a pointer to a non-const array; the copy shares its data implicitly.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return KIT_ERROR_FILE_FORMAT;
    if (!KitSizeWithinLimit(size.width(), size.height()))
        return KIT_ERROR_TOO_LARGE;
    // The decoded size must equal the header's, since that is the one the limit was checked
    // against.
    if (!reader.read(image) || image->size() != size)
        return KIT_ERROR_FILE_FORMAT;
    Describe(image->width(), image->height(),
             StoredBits(image->format(), image->hasAlphaChannel(), image->colorCount()), info);
    info->XResolution = Dpi(image->dotsPerMeterX(), chunks.resolution);
    info->YResolution = Dpi(image->dotsPerMeterY(), chunks.resolution);
    if (IsIndexed(image->format()))
        TakePalette(image->colorTable(), info);
    else if (IsGrey(image->format()))
        GreyRamp(info);
    return KIT_SUCCESS;
}

} // namespace

// Decodes the whole picture and discards it, because the depth and palette are read from the
// decoded image.
int ReadPngInfo(const QByteArray& bytes, KitFileInfo* info)
{
    QImage image;
    return Decode(bytes, &image, info);
}

int ReadPng(const QByteArray& bytes, int bits, KitBitmapHandle* bitmap, KitFileInfo* info)
{
    QImage image;
    int result = Decode(bytes, &image, info);
    if (result != KIT_SUCCESS)
        return result;
    const int stored = info->BitsPerPixel;
    const int target = bits == 0 ? stored : bits;
    // Qt's conversion handles these directly, including 32 bits down to 24, which drops alpha.
    if (target == stored || target >= 24)
        return Fill(image, target, bitmap, info);
    // Fewer colours than the file has: reduced here, like any other depth change.
    result = Fill(image, stored, bitmap, info);
    // Works in place, with bitmap as both source and destination. Widening 4 bits to 8 also comes
    // this way.
    if (result == KIT_SUCCESS)
        result = KitChangeColorResolution(bitmap, bitmap, target, KIT_CRF_OPTIMIZED_PALETTE, nullptr, 0);
    if (result != KIT_SUCCESS) {
        KitFreeBitmap(bitmap);
        return KIT_ERROR_FILE_FORMAT;
    }
    // The conversion may have chosen a new palette, so info takes it back from the bitmap;
    // info->BitsPerPixel still gives the file's depth, not target.
    info->PaletteSize = bitmap->PaletteCount;
    std::copy_n(bitmap->Palette, 256, info->Palette);
    return KIT_SUCCESS;
}

} // namespace kitpng
