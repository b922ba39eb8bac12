// Saving by format code. The whole file is encoded in memory first (a 24-bit
// PNG file is streamed instead) and written through a temporary file beside
// the target, so a failed save leaves the previous file as it was.

#include "kit/KitFile.h"

#include "kit/KitBmpRleWriter.h"
#include "kit/KitEpsWriter.h"
#include "kit/KitJpegWriter.h"
#include "kit/KitMagick.h"
#include "kit/KitMagickPixels.h"
#include "kit/KitPngWriter.h"

#include <Magick++.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace MagickCore;

// The factor runs from 2 (best) to 255 (smallest file); the coder's quality from 100 down to 1.
size_t JpegQuality(int factor)
{
    const int f = std::clamp(factor <= 0 ? 2 : factor, 2, 255);
    return size_t(std::lround(100.0 - (f - 2) * 99.0 / 253.0));
}

// Writers like to pick the smallest depth that holds the colours; a true-colour
// picture stays true colour, so it reopens in the colour mode it was saved in.
void ApplyTrueColour(const std::string& coder, int depth, ImageInfo* info)
{
    if (depth < 24)
        return;
    info->type = depth == 32 ? TrueColorMatteType : TrueColorType;
    if (coder == "PNG") {
        SetImageOption(info, "png:bit-depth", "8");
        SetImageOption(info, "png:color-type", depth == 32 ? "6" : "2");
    }
}

void ApplyFormat(const kitformats::WriteFormat& format, int quality, const KitSaveOptions* options, int depth,
                 ImageInfo* info, Image* image)
{
    const std::string coder = format.Coder;
    CopyMagickString(info->magick, format.Coder, MaxTextExtent);
    CopyMagickString(image->magick, format.Coder, MaxTextExtent);
    FormatLocaleString(info->filename, MaxTextExtent, "%s:kit", format.Coder);
    FormatLocaleString(image->filename, MaxTextExtent, "%s:kit", format.Coder);
    const char* compression = format.Compression;
    image->compression = !compression ? NoCompression
        : std::string(compression) == "RLE" ? RLECompression : LZWCompression;
    // The BMP coder compresses only 8-bit rows (4-bit ones are compressed by our own
    // writer); other depths are written uncompressed rather than grown to 8 bits,
    // so the file keeps its depth.
    if (coder.rfind("BMP", 0) == 0 && depth != 8)
        image->compression = NoCompression;
    info->compression = image->compression;
    if (coder == "JPEG") {
        image->compression = JPEGCompression;
        info->compression = JPEGCompression;
        info->quality = image->quality = JpegQuality(quality);
        info->interlace = image->interlace = format.Code == KIT_FORMAT_JPEG_PROGRESSIVE ? PlaneInterlace : NoInterlace;
    } else if (coder == "PNG" || coder == "GIF") {
        image->compression = info->compression = UndefinedCompression;
        const bool interlace = options && (options->Flags & KIT_SAVE_INTERLACE);
        info->interlace = image->interlace = interlace ? LineInterlace : NoInterlace;
    }
    ApplyTrueColour(coder, depth, info);
}

void ApplyTransparency(const KitSaveOptions* options, Image* image)
{
    if (!options || options->TransparentColor == KIT_NO_TRANSPARENT_COLOR)
        return;
    MagickPixelPacket target;
    GetMagickPixelPacket(image, &target);
    target.red = MagickRealType(GetRValue(options->TransparentColor)) * QuantumRange / 255.0;
    target.green = MagickRealType(GetGValue(options->TransparentColor)) * QuantumRange / 255.0;
    target.blue = MagickRealType(GetBValue(options->TransparentColor)) * QuantumRange / 255.0;
    TransparentPaintImage(image, &target, TransparentOpacity, MagickFalse);
}

// Indexed and grey PNG files are written through Qt: the codec library's PNG
// writer reorders or grows a full palette (it adds a background colour), while
// these files must keep their palette and masks must come back byte for byte.
// Documents keep every layer as PNG blocks in memory; zlib's fastest level makes
// saving a large document several times quicker for files a little larger.
constexpr int kFastPngQuality = 80;
// zlib's own default, for files that stay on disk.
constexpr int kFilePngLevel = 6;

void SetPngResolution(const KitBitmapHandle* bitmap, const KitSaveOptions* options, QImage* image)
{
    const int dpi = options && options->XResolution > 0 ? options->XResolution : bitmap->XResolution;
    if (dpi > 0) {
        image->setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image->setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    }
}

int WriteQtPng(const QImage& image, int pngQuality, QByteArray* out)
{
    QBuffer buffer(out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(pngQuality);
    return writer.write(image) ? KIT_SUCCESS : KIT_ERROR_FILE_FORMAT;
}

int EncodeIndexedPng(const KitBitmapHandle* bitmap, const KitSaveOptions* options, int pngQuality, QByteArray* out)
{
    const bool given = options && options->Palette && options->PaletteSize > 0;
    const RGBQUAD* palette = given ? options->Palette : bitmap->Palette;
    const int count = std::min(given ? options->PaletteSize : bitmap->PaletteCount, 1 << bitmap->BitsPerPixel);
    const bool grey = count <= 0;
    QImage image(bitmap->Width, bitmap->Height,
                 grey && bitmap->BitsPerPixel == 8 ? QImage::Format_Grayscale8 : QImage::Format_Indexed8);
    if (image.isNull())
        return KIT_ERROR_INVALID;
    const int levels = grey ? 1 << bitmap->BitsPerPixel : count;
    if (image.format() == QImage::Format_Indexed8) {
        QList<QRgb> table;
        for (int i = 0; i < levels; ++i) {
            const int v = levels > 1 ? i * 255 / (levels - 1) : 0;
            table.append(grey ? qRgb(v, v, v) : qRgb(palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue));
        }
        image.setColorTable(table);
    }
    for (int y = 0; y < bitmap->Height; ++y)
        for (int x = 0; x < bitmap->Width; ++x)
            image.scanLine(y)[x] = BYTE(std::min(kitpixels::IndexAt(bitmap, x, y), levels - 1));
    SetPngResolution(bitmap, options, &image);
    return WriteQtPng(image, pngQuality, out);
}

// True-colour rows are wrapped, not copied; 32-bit rows hold blue, green, red, alpha.
int EncodeTrueColourPng(const KitBitmapHandle* bitmap, const KitSaveOptions* options, int pngQuality, QByteArray* out)
{
    QImage image(bitmap->Bits(), bitmap->Width, bitmap->Height, bitmap->BytesPerLine,
                 bitmap->BitsPerPixel == 32 ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    SetPngResolution(bitmap, options, &image);
    return WriteQtPng(image, pngQuality, out);
}

// The icon coder writes a cursor as an icon; a cursor file has type 2 and,
// where an icon keeps planes and bit count, the hot spot (the top-left pixel).
void MakeCursor(QByteArray* file)
{
    constexpr int kHeader = 6;
    constexpr int kEntry = 16;
    if (file->size() < kHeader)
        return;
    (*file)[2] = 2;
    const int count = quint8(file->at(4)) | (quint8(file->at(5)) << 8);
    for (int i = 0; i < count && kHeader + (i + 1) * kEntry <= file->size(); ++i)
        for (int b = 4; b < 8; ++b)
            (*file)[kHeader + i * kEntry + b] = 0;
}

// A writer that cannot take a picture of that size says so; the user is told the
// picture is too large for the format rather than that writing failed.
bool IsSizeRefusal(const ExceptionInfo* exception)
{
    return exception->severity == ResourceLimitError
        || (exception->severity == ImageError && exception->reason
            && std::strstr(exception->reason, "exceeds limit") != nullptr);
}

int EncodeWithLibrary(const kitformats::WriteFormat& format, const KitBitmapHandle* bitmap, int depth, int quality,
                      const KitSaveOptions* options, QByteArray* out)
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    Image* image = kitpixels::BitmapToImage(bitmap, depth == bitmap->BitsPerPixel ? 0 : depth, options, exception);
    int result = image ? KIT_SUCCESS : IsSizeRefusal(exception) ? KIT_ERROR_TOO_LARGE : KIT_ERROR_INVALID;
    if (image) {
        ImageInfo* info = AcquireImageInfo();
        // The rows are top first; a writer that records an origin (TGA, TIFF) must say so.
        image->orientation = TopLeftOrientation;
        ApplyTransparency(options, image);
        ApplyFormat(format, quality, options, depth, info, image);
        size_t length = 0;
        void* blob = ImageToBlob(info, image, &length, exception);
        if (blob && length > 0 && exception->severity < ErrorException)
            *out = QByteArray(static_cast<const char*>(blob), qsizetype(length));
        else
            result = IsSizeRefusal(exception) ? KIT_ERROR_TOO_LARGE : KIT_ERROR_FILE_FORMAT;
        if (blob)
            RelinquishMagickMemory(blob);
        DestroyImageInfo(info);
        DestroyImage(image);
    }
    DestroyExceptionInfo(exception);
    if (result == KIT_SUCCESS && format.Code == KIT_FORMAT_CUR)
        MakeCursor(out);
    return result;
}

// A chosen number of passes is written by our own encoder.
int EncodeJpegPasses(const KitBitmapHandle* bitmap, int depth, int quality, const KitSaveOptions& options,
                     QByteArray* out)
{
    kitjpeg::ProgressiveJpeg settings;
    settings.Quality = int(JpegQuality(quality));
    settings.Passes = options.Passes;
    settings.Grey = depth == 8;
    return kitjpeg::EncodeProgressive(kitpixels::SavedView(bitmap, &options), settings, out);
}

// Other depths are brought to sixteen colours first, as the codec library brings them for its own files.
int EncodeRle4Bmp(const KitBitmapHandle* bitmap, const KitSaveOptions* options, QByteArray* out)
{
    const KitBitmapHandle view = kitpixels::SavedView(bitmap, options);
    if (view.BitsPerPixel == 4)
        return kitbmp::EncodeRle4(view, out);
    ExceptionInfo* exception = AcquireExceptionInfo();
    Image* image = kitpixels::BitmapToImage(bitmap, 4, options, exception);
    int result = image ? KIT_SUCCESS : IsSizeRefusal(exception) ? KIT_ERROR_TOO_LARGE : KIT_ERROR_INVALID;
    DestroyExceptionInfo(exception);
    if (!image)
        return result;
    KitBitmapHandle reduced;
    InitBitmapHandle(&reduced);
    KitFileInfo info;
    result = kitpixels::ImageToBitmap(image, 4, &reduced, &info);
    DestroyImage(image);
    if (result == KIT_SUCCESS) {
        reduced.XResolution = view.XResolution;
        reduced.YResolution = view.YResolution;
        result = kitbmp::EncodeRle4(reduced, out);
    }
    KitFreeBitmap(&reduced);
    return result;
}

bool IsPlainPng(const kitformats::WriteFormat& format, int depth, const KitBitmapHandle* bitmap,
                const KitSaveOptions* options)
{
    return std::strcmp(format.Coder, "PNG") == 0 && depth == bitmap->BitsPerPixel &&
           (!options ||
            (options->TransparentColor == KIT_NO_TRANSPARENT_COLOR && !(options->Flags & KIT_SAVE_INTERLACE)));
}

// A 24-bit PNG file is encoded on workers and its bands written as they are
// done, so neither a copy of the picture nor the whole file is held.
bool StreamsToFile(const KitBitmapHandle* bitmap, int code, int bits, const KitSaveOptions* options)
{
    const kitformats::WriteFormat* format = kitformats::FindWriteFormat(code);
    return kitformats::HasWriter(format) && format->Coder && bitmap && bitmap->Bits() && bitmap->BitsPerPixel == 24 &&
           (bits == 0 || bits == 24) && IsPlainPng(*format, 24, bitmap, options);
}

int StreamPngFile(const QString& path, const KitBitmapHandle* bitmap, const KitSaveOptions* options)
{
    KitPngWriter writer(bitmap->Width, bitmap->Height, 3);
    writer.SetResolution(options && options->XResolution > 0 ? options->XResolution : bitmap->XResolution);
    writer.SetCompression(kFilePngLevel);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return KIT_ERROR_FILE_WRITE;
    const int result = writer.Write(KitPngWriter::BitmapRows(bitmap), [&file](const char* data, std::size_t size) {
        return file.write(data, qint64(size)) == qint64(size);
    });
    if (result != KIT_SUCCESS) {
        file.cancelWriting();
        return result;
    }
    return file.commit() ? KIT_SUCCESS : KIT_ERROR_FILE_WRITE;
}

int Encode(const KitBitmapHandle* bitmap, int code, int bits, int quality, const KitSaveOptions* options,
           QByteArray* out, bool fastPng = false)
{
    const kitformats::WriteFormat* format = kitformats::FindWriteFormat(code);
    if (!kitformats::HasWriter(format) || (format->Coder && !kitmagick::IsUsableCoder(format->Coder)))
        return KIT_ERROR_FILE_FORMAT;
    if (!bitmap || !bitmap->Bits() || bitmap->Width <= 0 || bitmap->Height <= 0)
        return KIT_ERROR_INVALID;
    if (code == KIT_FORMAT_EPS)
        return kiteps::EncodeEps(bitmap, out);
    if (bits != 0 && bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return KIT_ERROR_INVALID;
    int depth = bits == 0 ? bitmap->BitsPerPixel : bits == 16 ? 32 : bits;
    // Formats whose indexed files do not come back whole are written in true colour.
    const bool hasPalette = (options && options->Palette && options->PaletteSize > 0) || bitmap->PaletteCount > 0;
    const bool grey = depth == 8 && !hasPalette;
    if (depth < 24 && !format->Palette && !(grey && format->Grey))
        depth = 24;
    if (std::strcmp(format->Coder, "PNG") == 0 && depth == bitmap->BitsPerPixel && depth < 24)
        return EncodeIndexedPng(bitmap, options, fastPng ? kFastPngQuality : -1, out);
    // True-colour PNG goes through Qt too, so its size limit is the program's, not the system policy's.
    if (IsPlainPng(*format, depth, bitmap, options))
        return EncodeTrueColourPng(bitmap, options, fastPng ? kFastPngQuality : -1, out);
    if (code == KIT_FORMAT_BMP_RLE && depth == 4)
        return EncodeRle4Bmp(bitmap, options, out);
    if (std::strcmp(format->Coder, "JPEG") == 0 && options && options->Passes > 0)
        return EncodeJpegPasses(bitmap, depth, quality, *options, out);
    return EncodeWithLibrary(*format, bitmap, depth, quality, options, out);
}

} // namespace

int KitSaveFile(const QString& path, const KitBitmapHandle* bitmap, int format, int bits, int quality,
                const KitSaveOptions* options)
{
    kitmagick::EnsureInitialised();
    if (StreamsToFile(bitmap, format, bits, options))
        return StreamPngFile(path, bitmap, options);
    QByteArray bytes;
    const int result = Encode(bitmap, format, bits, quality, options, &bytes);
    if (result != KIT_SUCCESS)
        return result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return KIT_ERROR_FILE_WRITE;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return KIT_ERROR_FILE_WRITE;
    }
    return file.commit() ? KIT_SUCCESS : KIT_ERROR_FILE_WRITE;
}

int KitSaveBitmapToMemory(const KitBitmapHandle* bitmap, QByteArray* out, int format, int bits, int quality,
                          const KitSaveOptions* options)
{
    if (!out)
        return KIT_ERROR_INVALID;
    kitmagick::EnsureInitialised();
    return Encode(bitmap, format, bits, quality, options, out, true);
}
