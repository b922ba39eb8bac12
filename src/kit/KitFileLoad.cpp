// Loading and file information: the bytes are read here with a size limit and
// handed to the coder the file-type table names, never to one the library
// would guess.

#include "kit/KitFile.h"

#include "kit/KitHeaderCheck.h"
#include "kit/KitLimits.h"
#include "kit/KitMagick.h"
#include "kit/KitMagickPixels.h"
#include "kit/KitPngReader.h"

#include <Magick++.h>

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

using namespace MagickCore;

constexpr qint64 kMaxFileBytes = qint64(1) << 30;
constexpr int kBandRows = 32;

int ReadBytes(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return KIT_ERROR_FILE_OPEN;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? KIT_SUCCESS : KIT_ERROR_FILE_OPEN;
}

// A decoded (or pinged) list of pages, freed with the object.
class DecodedList {
public:
    ~DecodedList()
    {
        if (m_list)
            DestroyImageList(m_list);
    }
    Image* m_list = nullptr;
    const kitformats::ReadFormat* m_format = nullptr;
};

// Warnings of damaged data mean a partial picture; the user gets a clear failure instead.
bool IsFailure(const ExceptionInfo* exception)
{
    return exception->severity >= ErrorException || exception->severity == CorruptImageWarning;
}

// Some coders leave their warnings (data that ended early) on the images rather than the call.
bool AnyPageFailed(const Image* list)
{
    for (const Image* page = list; page; page = GetNextImageInList(page))
        if (IsFailure(&page->exception))
            return true;
    return false;
}

// The rows of a decode by rows and where they go; one decode at a time on a
// thread, found by the library's row handler, which takes no data of ours.
struct RowStream {
    KitBitmapHandle* bitmap = nullptr;
    KitRowCallback callback = nullptr;
    void* data = nullptr;
    const KitFileInfo* info = nullptr;
    int next = 0;
    bool aborted = false;
};
thread_local RowStream* t_rowStream = nullptr;

int DeliverBand(RowStream& stream, int first, int count)
{
    const int flags = KIT_ROWS_FIRST_PASS | (first == 0 ? KIT_ROWS_FIRST_ROW : 0);
    return stream.callback ? stream.callback(stream.info, stream.bitmap, stream.bitmap->Row(first), flags, first,
                                             count, stream.data)
                           : 1;
}

// The library's coder hands over one row at a time, top first; 0 stops it.
size_t TakeRow(const Image*, const void* pixels, const size_t columns)
{
    RowStream& stream = *t_rowStream;
    KitBitmapHandle* bitmap = stream.bitmap;
    if (stream.next >= bitmap->Height || columns != size_t(bitmap->Width))
        return 0;
    const auto* p = static_cast<const PixelPacket*>(pixels);
    BYTE* row = bitmap->Row(stream.next);
    for (size_t x = 0; x < columns; ++x, row += 3) {
        row[0] = BYTE(ScaleQuantumToChar(p[x].blue));
        row[1] = BYTE(ScaleQuantumToChar(p[x].green));
        row[2] = BYTE(ScaleQuantumToChar(p[x].red));
    }
    const int done = ++stream.next;
    if (done % kBandRows == 0 || done == bitmap->Height) {
        const int first = (done - 1) / kBandRows * kBandRows;
        if (DeliverBand(stream, first, done - first) != 1) {
            stream.aborted = true;
            return 0;
        }
    }
    return columns;
}

// Ping reads the header only; Rows decodes without the library's pixel
// cache, each row handed to TakeRow.
enum class DecodeMode { Ping, Whole, Rows };

Image* ReadWith(ImageInfo* info, const QByteArray& bytes, DecodeMode mode, ExceptionInfo* exception)
{
    switch (mode) {
    case DecodeMode::Ping:
        return PingBlob(info, bytes.constData(), size_t(bytes.size()), exception);
    case DecodeMode::Whole:
        return BlobToImage(info, bytes.constData(), size_t(bytes.size()), exception);
    case DecodeMode::Rows:
        SetImageInfoBlob(info, bytes.constData(), size_t(bytes.size()));
        return ReadStream(info, &TakeRow, exception);
    }
    return nullptr;
}

int Decode(const QByteArray& bytes, const kitformats::ReadFormat* named, DecodeMode mode, DecodedList* out)
{
    kitmagick::EnsureInitialised();
    const kitformats::ReadFormat* format = kitformats::ChooseReader(named, bytes.left(4096));
    if (!format || !kitmagick::IsUsableCoder(format->Coder) || bytes.isEmpty() ||
        kitheader::StatesMoreThanFile(format->Coder, bytes))
        return KIT_ERROR_FILE_FORMAT;
    ImageInfo* info = AcquireImageInfo();
    // Naming the coder in both places makes the library take it as given.
    CopyMagickString(info->magick, format->Coder, MaxTextExtent);
    FormatLocaleString(info->filename, MaxTextExtent, "%s:kit", format->Coder);
    info->affirm = MagickTrue;
    // A layered file's colours are read as stored; un-matting them against white wraps around.
    SetImageOption(info, "psd:alpha-unblend", "off");
    kitmagick::SetDecodeDeadline(info, kitmagick::kDecodeSeconds);
    ExceptionInfo* exception = AcquireExceptionInfo();
    out->m_list = ReadWith(info, bytes, mode, exception);
    out->m_format = format;
    const bool failed =
        !out->m_list || IsFailure(exception) || AnyPageFailed(out->m_list) || kitmagick::DeadlinePassed(info);
    const bool tooLarge = exception->severity == ResourceLimitError;
    DestroyExceptionInfo(exception);
    DestroyImageInfo(info);
    if (failed)
        return tooLarge ? KIT_ERROR_TOO_LARGE : KIT_ERROR_FILE_FORMAT;
    return KIT_SUCCESS;
}

bool IsCoder(const DecodedList& decoded, const char* coder)
{
    return std::strcmp(decoded.m_format->Coder, coder) == 0;
}

// An animation's later frames, and a first frame with an offset (even the
// only one), cover only part of the canvas; a page is what the viewer sees.
// A first frame that is the whole canvas keeps the file's own palette.
bool NeedsCoalescing(const DecodedList& decoded, int page)
{
    const Image* first = decoded.m_list;
    if (!IsCoder(decoded, "GIF"))
        return false;
    const bool wholeCanvas = first->page.x == 0 && first->page.y == 0
        && (first->page.width == 0 || first->page.width == first->columns)
        && (first->page.height == 0 || first->page.height == first->rows);
    return page > 1 || !wholeCanvas;
}

int Coalesce(DecodedList* decoded, int page)
{
    if (!NeedsCoalescing(*decoded, page))
        return KIT_SUCCESS;
    ExceptionInfo* exception = AcquireExceptionInfo();
    Image* whole = CoalesceImages(decoded->m_list, exception);
    DestroyExceptionInfo(exception);
    if (!whole)
        return KIT_ERROR_FILE_FORMAT;
    DestroyImageList(decoded->m_list);
    decoded->m_list = whole;
    return KIT_SUCCESS;
}

// Colours other than RGB and grey (CMYK, Photo CD's YCC, Lab...) would be
// taken channel by channel as red, green and blue.
bool NeedsSrgb(ColorspaceType colorspace)
{
    return colorspace != sRGBColorspace && colorspace != RGBColorspace && colorspace != GRAYColorspace
        && colorspace != LinearGRAYColorspace && colorspace != UndefinedColorspace;
}

// The coders keep the stored row order and report it; the program holds rows
// top first. A JPEG's orientation is a camera's note on how to show it, not
// its row order, and is left alone.
bool NeedsTurning(const DecodedList& decoded, OrientationType orientation)
{
    return orientation != UndefinedOrientation && orientation != TopLeftOrientation && !IsCoder(decoded, "JPEG");
}

// The frames an animation is coalesced into lose the palette; a page of at
// most 256 colours gets one again, so it opens in an indexed mode.
bool ComposesIndexed(const DecodedList& decoded, const Image* page)
{
    return page->storage_class == DirectClass && IsCoder(decoded, "GIF");
}

bool RestorePalette(Image* page)
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    const size_t colours = GetNumberColors(page, nullptr, exception);
    DestroyExceptionInfo(exception);
    if (colours == 0 || colours > 256)
        return true;
    return SetImageType(page, page->matte ? PaletteMatteType : PaletteType) != MagickFalse;
}

// The page as the program holds it: sRGB, rows top first, a palette where the file had one.
int Normalise(DecodedList* decoded, Image** frame)
{
    Image* page = *frame;
    if (NeedsSrgb(page->colorspace) && TransformImageColorspace(page, sRGBColorspace) == MagickFalse)
        return KIT_ERROR_FILE_FORMAT;
    if (NeedsTurning(*decoded, page->orientation)) {
        ExceptionInfo* exception = AcquireExceptionInfo();
        Image* upright = AutoOrientImage(page, page->orientation, exception);
        DestroyExceptionInfo(exception);
        if (!upright)
            return KIT_ERROR_FILE_FORMAT;
        upright->orientation = TopLeftOrientation;
        ReplaceImageInList(&page, upright);
        decoded->m_list = GetFirstImageInList(page);
    }
    if (ComposesIndexed(*decoded, page) && !RestorePalette(page))
        return KIT_ERROR_FILE_FORMAT;
    *frame = page;
    return KIT_SUCCESS;
}

void Describe(const DecodedList& decoded, const Image* page, KitFileInfo* info)
{
    kitpixels::DescribeImage(page, info);
    info->PageCount = int(GetImageListLength(decoded.m_list));
    info->Format = decoded.m_format->Format;
    info->TypeIndex = decoded.m_format->TypeIndex;
    // A pinged animation frame may be smaller than the canvas it is shown on.
    if (std::strcmp(decoded.m_format->Coder, "GIF") == 0 && page->page.width > 0 && page->page.height > 0) {
        info->Width = int(page->page.width);
        info->Height = int(page->page.height);
    }
}

bool WithinLimits(const KitFileInfo& info)
{
    return info.Width > 0 && info.Height > 0 && KitSizeWithinLimit(info.Width, info.Height);
}

int InfoFromBytes(const QByteArray& bytes, const kitformats::ReadFormat* named, int page, KitFileInfo* info)
{
    DecodedList pinged;
    int result = Decode(bytes, named, DecodeMode::Ping, &pinged);
    if (result != KIT_SUCCESS)
        return result;
    const Image* frame = GetImageFromList(pinged.m_list, page - 1);
    if (page < 1 || !frame)
        return KIT_ERROR_INVALID;
    Describe(pinged, frame, info);
    return WithinLimits(*info) ? KIT_SUCCESS : KIT_ERROR_TOO_LARGE;
}

// The rows of a bitmap decoded whole, band by band.
int DeliverRows(KitBitmapHandle* bitmap, KitRowCallback callback, void* data, const KitFileInfo& info)
{
    RowStream stream{bitmap, callback, data, &info};
    for (int first = 0; first < bitmap->Height; first += kBandRows)
        if (DeliverBand(stream, first, std::min(kBandRows, bitmap->Height - first)) != 1)
            return KIT_ERROR_ABORTED;
    return KIT_SUCCESS;
}

// Decodes one page, after the declared size was checked without decoding a
// pixel. Some coders leave the colours or the alpha out of a header-only read,
// so the description comes from the decoded page.
int DecodePage(const QByteArray& bytes, const kitformats::ReadFormat* named, int page, DecodedList* decoded,
               Image** frame, KitFileInfo* info)
{
    int result = InfoFromBytes(bytes, named, page, info);
    if (result == KIT_SUCCESS)
        result = Decode(bytes, named, DecodeMode::Whole, decoded);
    if (result == KIT_SUCCESS)
        result = Coalesce(decoded, page);
    *frame = result == KIT_SUCCESS ? GetImageFromList(decoded->m_list, page - 1) : nullptr;
    if (result == KIT_SUCCESS && !*frame)
        result = KIT_ERROR_INVALID;
    const int orientation = *frame ? int((*frame)->orientation) : 0;
    if (result == KIT_SUCCESS)
        result = Normalise(decoded, frame);
    if (result == KIT_SUCCESS) {
        Describe(*decoded, *frame, info);
        info->Orientation = orientation;
    }
    return result;
}

const kitformats::ReadFormat* PngReader(const QByteArray& bytes, const kitformats::ReadFormat* named)
{
    const kitformats::ReadFormat* format = kitformats::ChooseReader(named, bytes.left(4096));
    return format && std::strcmp(format->Coder, "PNG") == 0 ? format : nullptr;
}

void Stamp(const kitformats::ReadFormat* format, KitFileInfo* info)
{
    info->Format = format->Format;
    info->TypeIndex = format->TypeIndex;
}

int DescribeFile(const QByteArray& bytes, const kitformats::ReadFormat* named, int page, KitFileInfo* info)
{
    if (const kitformats::ReadFormat* png = PngReader(bytes, named)) {
        const int result = page == 1 ? kitpng::ReadPngInfo(bytes, info) : KIT_ERROR_INVALID;
        Stamp(png, info);
        return result;
    }
    DecodedList decoded;
    Image* frame = nullptr;
    return DecodePage(bytes, named, page, &decoded, &frame, info);
}

int DecodeToBitmap(const QByteArray& bytes, const kitformats::ReadFormat* named, int bits, int page,
                   KitBitmapHandle* bitmap, KitFileInfo* info)
{
    if (const kitformats::ReadFormat* png = PngReader(bytes, named)) {
        const int result = page == 1 ? kitpng::ReadPng(bytes, bits, bitmap, info) : KIT_ERROR_INVALID;
        Stamp(png, info);
        return result;
    }
    DecodedList decoded;
    Image* frame = nullptr;
    const int result = DecodePage(bytes, named, page, &decoded, &frame, info);
    return result == KIT_SUCCESS ? kitpixels::ImageToBitmap(frame, bits, bitmap, info) : result;
}

// Colour JPEG files, the large ones cameras make, are decoded by rows
// straight into the bitmap: the library's pixel cache (eight bytes a pixel,
// written to disk beyond the system policy's memory cap) is never made, and
// the rows reach the callback while the file is being decoded.
bool DecodesByRows(const QByteArray& bytes, const kitformats::ReadFormat* named, int page, int bits)
{
    const kitformats::ReadFormat* format = kitformats::ChooseReader(named, bytes.left(4096));
    if (page != 1 || (bits != 0 && bits != 24) || !format || std::strcmp(format->Coder, "JPEG") != 0)
        return false;
    DecodedList pinged;
    if (Decode(bytes, named, DecodeMode::Ping, &pinged) != KIT_SUCCESS)
        return false;
    const Image* image = pinged.m_list;
    return (image->colorspace == sRGBColorspace || image->colorspace == RGBColorspace) && !image->matte &&
           image->storage_class == DirectClass;
}

int DecodeRowsToBitmap(const QByteArray& bytes, const kitformats::ReadFormat* named, KitBitmapHandle* bitmap,
                       KitRowCallback callback, void* data, KitFileInfo* info)
{
    int result = InfoFromBytes(bytes, named, 1, info);
    if (result != KIT_SUCCESS)
        return result;
    if (!KitAllocateBitmap(bitmap, info->Width, info->Height, 24))
        return KIT_ERROR_TOO_LARGE;
    RowStream stream{bitmap, callback, data, info};
    t_rowStream = &stream;
    DecodedList decoded;
    result = Decode(bytes, named, DecodeMode::Rows, &decoded);
    t_rowStream = nullptr;
    if (stream.aborted)
        result = KIT_ERROR_ABORTED;
    else if (result == KIT_SUCCESS && stream.next != bitmap->Height)
        result = KIT_ERROR_FILE_FORMAT;
    if (result != KIT_SUCCESS) {
        KitFreeBitmap(bitmap);
        return result;
    }
    Describe(decoded, decoded.m_list, info);
    info->Orientation = int(decoded.m_list->orientation);
    bitmap->XResolution = info->XResolution;
    bitmap->YResolution = info->YResolution;
    return KIT_SUCCESS;
}

bool IsLoadableDepth(int bits)
{
    return bits == 0 || bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

int LoadFromBytes(const QByteArray& bytes, const kitformats::ReadFormat* named, KitBitmapHandle* bitmap, int bits,
                  KitRowCallback callback, void* data, int page, KitFileInfo* out)
{
    if (!bitmap || page < 1 || !IsLoadableDepth(bits))
        return KIT_ERROR_INVALID;
    KitFileInfo info;
    int result = KIT_SUCCESS;
    if (DecodesByRows(bytes, named, page, bits)) {
        result = DecodeRowsToBitmap(bytes, named, bitmap, callback, data, &info);
    } else {
        result = DecodeToBitmap(bytes, named, bits, page, bitmap, &info);
        if (result == KIT_SUCCESS)
            result = DeliverRows(bitmap, callback, data, info);
        if (result != KIT_SUCCESS)
            KitFreeBitmap(bitmap);
    }
    if (result == KIT_SUCCESS && out)
        *out = info;
    return result;
}

} // namespace

int KitGetFileInfo(const QString& path, KitFileInfo* info, int page)
{
    if (!info)
        return KIT_ERROR_INVALID;
    const kitformats::ReadFormat* named = kitformats::FindReadFormatForPath(path);
    if (!named || !named->Coder)
        return KIT_ERROR_FILE_FORMAT;
    QByteArray bytes;
    int result = ReadBytes(path, &bytes);
    if (result != KIT_SUCCESS)
        return result;
    KitFileInfo found;
    result = DescribeFile(bytes, named, page, &found);
    if (result == KIT_SUCCESS)
        *info = found;
    return result;
}

int KitLoadFile(const QString& path, KitBitmapHandle* bitmap, int bits, KitFileInfo* info)
{
    return KitLoadFileRows(path, bitmap, bits, nullptr, nullptr, 1, info);
}

int KitLoadFileRows(const QString& path, KitBitmapHandle* bitmap, int bits, KitRowCallback callback,
                    void* callbackData, int page, KitFileInfo* info)
{
    const kitformats::ReadFormat* named = kitformats::FindReadFormatForPath(path);
    if (!named || !named->Coder)
        return KIT_ERROR_FILE_FORMAT;
    QByteArray bytes;
    const int result = ReadBytes(path, &bytes);
    return result == KIT_SUCCESS ? LoadFromBytes(bytes, named, bitmap, bits, callback, callbackData, page, info)
                                 : result;
}

int KitLoadBitmapFromMemory(const void* data, std::size_t size, KitBitmapHandle* bitmap, int bits,
                            KitFileInfo* info)
{
    if (!data || size == 0 || size > std::size_t(kMaxFileBytes))
        return KIT_ERROR_INVALID;
    // A block in memory has no name: only a signature of the table can choose its coder.
    const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(size));
    return LoadFromBytes(bytes, nullptr, bitmap, bits, nullptr, nullptr, 1, info);
}
