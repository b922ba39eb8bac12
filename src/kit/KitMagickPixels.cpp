/*
 * Converts pixels both ways between the codec library's images and toolkit bitmaps. On reading,
 * the image's storage class and colour count decide whether its indexes are copied as they are,
 * its grey levels exported, its channels exported as bytes, or a clone reduced first.
 * ImageToBitmap takes the resolution from the info record and never sets it there, so
 * DescribeImage, or the caller, must fill that in beforehand. On saving, BitmapToImage works from
 * the view SavedView makes, builds a true-colour or palette image from it, and only then changes
 * the depth.
 */
#include "kit/KitMagickPixels.h"

#include <Magick++.h>

#include <algorithm>
#include <vector>

namespace kitpixels {
namespace {

using namespace MagickCore;

BYTE ToByte(Quantum q)
{
    return BYTE(ScaleQuantumToChar(q));
}

// Scales by QuantumRange / 255 and rounds to nearest; with 16-bit quanta the factor is 257, so 255
// becomes exactly 65535.
Quantum FromByte(BYTE b)
{
    return Quantum(double(b) * (double(QuantumRange) / 255.0) + 0.5);
}

// Grey with an alpha channel does not count, because an 8-bit grey bitmap has no room for the
// alpha; StoredBits then gives 32 unless a palette decides.
bool IsGrey(const Image* image)
{
    return image->colorspace == GRAYColorspace && !image->matte;
}

// The smallest index depth that holds the colours: 5 colours need 4 bits, 17 need 8.
int IndexBitsFor(size_t colours)
{
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

void GreyRamp(RGBQUAD* palette, int count)
{
    // Spreads the levels evenly from 0 to 255: four entries give 0, 85, 170 and 255. A single
    // entry is black, which also avoids dividing by zero.
    for (int i = 0; i < count; ++i) {
        const BYTE v = BYTE(count > 1 ? i * 255 / (count - 1) : 0);
        palette[i] = RGBQUAD{v, v, v, 0};
    }
}

// Indexed rows pack 8 / bits pixels a byte, the leftmost pixel in the high bits.
void PutIndex(BYTE* row, int x, int bits, int index)
{
    if (bits == 8) {
        row[x] = BYTE(index);
        return;
    }
    const int perByte = 8 / bits;
    // For 2 bits and x = 5, the pixel is the second in byte 1, so shift is 8 - 2 * 2 = 4 and the
    // mask covers bits 4 and 5.
    const int shift = 8 - bits * (x % perByte + 1);
    const int mask = ((1 << bits) - 1) << shift;
    BYTE& b = row[x / perByte];
    // Only the masked bits change, so the neighbours sharing the byte survive in whatever order
    // pixels are written.
    b = BYTE((b & ~mask) | ((index << shift) & mask));
}

int GetIndex(const BYTE* row, int x, int bits)
{
    if (bits == 8)
        return row[x];
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    // Undoes PutIndex with the same shift; the two must agree on the bit order.
    return (row[x / perByte] >> shift) & ((1 << bits) - 1);
}

int CopyTrueColour(Image* image, int bits, KitBitmapHandle* bitmap)
{
    const char* map = bits == 32 ? "BGRA" : "BGR";
    ExceptionInfo* exception = AcquireExceptionInfo();
    bool ok = true;
    for (int y = 0; ok && y < bitmap->Height; ++y)
        ok = ExportImagePixels(image, 0, y, size_t(bitmap->Width), 1, map, CharPixel, bitmap->Row(y), exception)
            != MagickFalse;
    DestroyExceptionInfo(exception);
    return ok ? KIT_SUCCESS : KIT_ERROR_FILE_FORMAT;
}

// Index rows from a palette image whose colours fit the depth.
int CopyIndexes(const Image* image, int bits, KitBitmapHandle* bitmap, KitFileInfo* info)
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    // Indexes are clamped to the colormap, so a damaged one cannot point past the palette. The
    // image needs 1 to 256 colours: clamping needs a non-empty range, and the palette is filled
    // without a further check.
    const int maxIndex = int(image->colors) - 1;
    bool ok = true;
    for (int y = 0; ok && y < bitmap->Height; ++y) {
        const PixelPacket* pixels = GetVirtualPixels(image, 0, y, size_t(bitmap->Width), 1, exception);
        // The index queue belongs to the row fetched just before, so it has to be asked for again
        // after each GetVirtualPixels.
        const IndexPacket* indexes = GetVirtualIndexQueue(image);
        ok = pixels && indexes;
        for (int x = 0; ok && x < bitmap->Width; ++x)
            PutIndex(bitmap->Row(y), x, bits, std::clamp(int(indexes[x]), 0, maxIndex));
    }
    DestroyExceptionInfo(exception);
    info->PaletteSize = int(image->colors);
    for (size_t i = 0; i < image->colors; ++i) {
        const PixelPacket& c = image->colormap[i];
        info->Palette[i] = RGBQUAD{ToByte(c.blue), ToByte(c.green), ToByte(c.red), 0};
    }
    return ok ? KIT_SUCCESS : KIT_ERROR_FILE_FORMAT;
}

// Writes one intensity byte per pixel, so the bitmap must be 8 bits deep. With the 256-step ramp
// as palette, each index equals its grey level.
int CopyGrey(Image* image, KitBitmapHandle* bitmap, KitFileInfo* info)
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    bool ok = true;
    for (int y = 0; ok && y < bitmap->Height; ++y)
        ok = ExportImagePixels(image, 0, y, size_t(bitmap->Width), 1, "I", CharPixel, bitmap->Row(y), exception)
            != MagickFalse;
    DestroyExceptionInfo(exception);
    info->PaletteSize = 256;
    GreyRamp(info->Palette, 256);
    return ok ? KIT_SUCCESS : KIT_ERROR_FILE_FORMAT;
}

// Reduces to 2^bits colours without dithering, so the same picture always gives the same indexes.
bool ReduceColours(Image* image, int bits)
{
    QuantizeInfo quantize;
    GetQuantizeInfo(&quantize);
    quantize.number_colors = size_t(1) << bits;
    quantize.dither = MagickFalse;
    quantize.dither_method = NoDitherMethod;
    return QuantizeImage(&quantize, image) != MagickFalse;
}

int CopyQuantised(Image* image, int bits, KitBitmapHandle* bitmap, KitFileInfo* info)
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    // Quantising rewrites the image in place, so it is done on a clone and the caller's image
    // keeps its colours.
    Image* copy = CloneImage(image, 0, 0, MagickTrue, exception);
    DestroyExceptionInfo(exception);
    if (!copy)
        return KIT_ERROR_FILE_FORMAT;
    int result = KIT_ERROR_FILE_FORMAT;
    // CopyIndexes needs a colormap and indexes, so a result that is not a palette image counts as
    // a failure.
    if (ReduceColours(copy, bits) && copy->storage_class == PseudoClass)
        result = CopyIndexes(copy, bits, bitmap, info);
    DestroyImage(copy);
    return result;
}

int ResolutionDpi(double value, ResolutionType units)
{
    // 118.11 pixels per centimetre is 299.9994 dpi and rounds to 300. Any unit other than
    // centimetres is taken as inches.
    const double dpi = units == PixelsPerCentimeterResolution ? value * 2.54 : value;
    // A file without a density would later divide by zero in unit conversions.
    return dpi >= 1.0 && dpi < 100000.0 ? int(dpi + 0.5) : 72;
}

} // namespace

int StoredBits(const Image* image)
{
    // The palette is tested first, so a 16-colour grey palette image reports 4 bits, not 8.
    if (image->storage_class == PseudoClass && image->colors > 0 && image->colors <= 256)
        return IndexBitsFor(image->colors);
    if (IsGrey(image))
        return 8;
    return image->matte ? 32 : 24;
}

void DescribeImage(const Image* image, KitFileInfo* info)
{
    info->Width = int(image->columns);
    info->Height = int(image->rows);
    info->BitsPerPixel = StoredBits(image);
    info->Order = 1;
    info->ViewPerspective = 0;
    info->Orientation = int(image->orientation);
    info->XResolution = ResolutionDpi(image->x_resolution, image->units);
    info->YResolution = ResolutionDpi(image->y_resolution, image->units);
    info->PaletteSize = 0;
    // A pinged image may carry the count of its colours without the colours.
    if (image->storage_class == PseudoClass && image->colors <= 256 && image->colormap) {
        // Copied only when the colormap is present; otherwise a grey image gets the ramp and any
        // other keeps a palette size of 0.
        info->PaletteSize = int(image->colors);
        for (size_t i = 0; i < image->colors; ++i) {
            const PixelPacket& c = image->colormap[i];
            info->Palette[i] = RGBQUAD{ToByte(c.blue), ToByte(c.green), ToByte(c.red), 0};
        }
    } else if (IsGrey(image)) {
        info->PaletteSize = 256;
        GreyRamp(info->Palette, 256);
    }
}

// On failure the bitmap is freed again, so the caller owns pixels only after KIT_SUCCESS. The info
// record keeps its BitsPerPixel even when another depth is asked for; the depth delivered is the
// bitmap's.
int ImageToBitmap(Image* image, int bits, KitBitmapHandle* bitmap, KitFileInfo* info)
{
    const int stored = StoredBits(image);
    if (bits == 0)
        bits = stored;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return KIT_ERROR_INVALID;
    if (!KitAllocateBitmap(bitmap, int(image->columns), int(image->rows), bits))
        return KIT_ERROR_TOO_LARGE;
    info->PaletteSize = 0;
    int result;
    // Indexes are copied directly only if all colours fit: 200 colours asked for at 4 bits exceed
    // 16 and go through CopyQuantised instead.
    if (bits >= 24)
        result = CopyTrueColour(image, bits, bitmap);
    else if (image->storage_class == PseudoClass && image->colormap && image->colors > 0
             && int(image->colors) <= (1 << bits))
        result = CopyIndexes(image, bits, bitmap, info);
    else if (bits == 8 && IsGrey(image))
        result = CopyGrey(image, bitmap, info);
    else
        result = CopyQuantised(image, bits, bitmap, info);
    if (result != KIT_SUCCESS) {
        KitFreeBitmap(bitmap);
        return result;
    }
    // Has to follow the copy, which is what fills the palette and its size in info.
    bitmap->PaletteCount = bits < 24 ? info->PaletteSize : 0;
    std::copy_n(info->Palette, 256, bitmap->Palette);
    bitmap->XResolution = info->XResolution;
    bitmap->YResolution = info->YResolution;
    return result;
}

namespace {

Image* TrueColourImage(const KitBitmapHandle* bitmap, ExceptionInfo* exception)
{
    const int bytes = bitmap->BitsPerPixel / 8;
    // ConstituteImage expects rows without padding, so they are packed first. The size is computed
    // in size_t because 30000 x 30000 pixels of 4 bytes overflow an int.
    std::vector<BYTE> packed(std::size_t(bitmap->Width) * std::size_t(bytes) * std::size_t(bitmap->Height));
    const std::size_t rowBytes = std::size_t(bitmap->Width) * std::size_t(bytes);
    for (int y = 0; y < bitmap->Height; ++y)
        std::copy_n(bitmap->Row(y), rowBytes, packed.data() + rowBytes * std::size_t(y));
    return ConstituteImage(size_t(bitmap->Width), size_t(bitmap->Height), bytes == 4 ? "BGRA" : "BGR", CharPixel,
                           packed.data(), exception);
}

Image* IndexedImage(const KitBitmapHandle* bitmap, ExceptionInfo* exception)
{
    const int bits = bitmap->BitsPerPixel;
    RGBQUAD grey[256];
    const RGBQUAD* palette = bitmap->Palette;
    int count = bitmap->PaletteCount;
    // Without a palette the indexes stand for grey levels over the full depth: at 1 bit, black and
    // white.
    if (count <= 0) {
        count = 1 << bits;
        GreyRamp(grey, count);
        palette = grey;
    }
    ImageInfo* info = AcquireImageInfo();
    Image* image = AcquireImage(info);
    DestroyImageInfo(info);
    if (SetImageExtent(image, size_t(bitmap->Width), size_t(bitmap->Height)) == MagickFalse
        || AcquireImageColormap(image, size_t(count)) == MagickFalse) {
        // The error is recorded in the image, so it must be handed to the caller's exception
        // before the image is destroyed.
        InheritException(exception, &image->exception);
        DestroyImage(image);
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        image->colormap[i].blue = FromByte(palette[i].rgbBlue);
        image->colormap[i].green = FromByte(palette[i].rgbGreen);
        image->colormap[i].red = FromByte(palette[i].rgbRed);
        image->colormap[i].opacity = OpaqueOpacity;
    }
    for (int y = 0; y < bitmap->Height; ++y) {
        PixelPacket* pixels = QueueAuthenticPixels(image, 0, y, size_t(bitmap->Width), 1, exception);
        IndexPacket* indexes = GetAuthenticIndexQueue(image);
        if (!pixels || !indexes) {
            DestroyImage(image);
            return nullptr;
        }
        for (int x = 0; x < bitmap->Width; ++x) {
            // An index past a short palette takes its last entry: with 10 colours at 4 bits, 13
            // becomes 9.
            const int index = std::min(GetIndex(bitmap->Row(y), x, bits), count - 1);
            indexes[x] = IndexPacket(index);
            // A palette image here holds both an index and a colour per pixel, and the two must
            // match, since library calls may read either.
            pixels[x] = image->colormap[index];
        }
        // Writes the queued row back to the pixel cache; without it the changes could be lost when
        // the next row is queued.
        if (SyncAuthenticPixels(image, exception) == MagickFalse) {
            DestroyImage(image);
            return nullptr;
        }
    }
    return image;
}

// Brings the image to the asked depth: more colours keep every pixel; fewer are
// reduced without dithering.
bool ConvertDepth(Image* image, int from, int bits)
{
    if (bits == 0 || bits == from)
        return true;
    if (bits >= 24) {
        SetImageStorageClass(image, DirectClass);
        // Opaque alpha is added only where there is none, so existing transparency is not
        // overwritten.
        if (bits == 32 && !image->matte)
            SetImageAlphaChannel(image, OpaqueAlphaChannel);
        if (bits == 24 && image->matte)
            SetImageAlphaChannel(image, DeactivateAlphaChannel);
        return true;
    }
    // Going from 4 to 8 bits leaves the image alone, as its 16 colours already fit; from 24 to 8
    // it is reduced to 256.
    return from < bits || ReduceColours(image, bits);
}

} // namespace

// Coordinates are not checked; x and y must lie inside the bitmap.
int IndexAt(const KitBitmapHandle* bitmap, int x, int y)
{
    return GetIndex(bitmap->Row(y), x, bitmap->BitsPerPixel);
}

const KitBitmapHandle SavedView(const KitBitmapHandle* bitmap, const KitSaveOptions* options)
{
    KitBitmapHandle view = KitBitmapShape(*bitmap);
    // Handed out const only: the view reads the rows it shares.
    KitWrapBitmapBits(&view, const_cast<BYTE*>(bitmap->Bits()));
    view.Allocated = FALSE;
    view.PaintPalette = 0;
    if (options && options->Palette && options->PaletteSize > 0) {
        std::copy_n(options->Palette, std::min(options->PaletteSize, 256), view.Palette);
        // A palette of 300 entries gets count 0, so IndexedImage uses grey levels instead.
        view.PaletteCount = options->PaletteSize > 256 ? 0 : options->PaletteSize;
    }
    // A palette larger than the depth holds belongs to another picture; grey levels stand in.
    if (view.BitsPerPixel <= 8 && view.PaletteCount > (1 << view.BitsPerPixel))
        view.PaletteCount = 0;
    if (options && options->XResolution > 0)
        view.XResolution = options->XResolution;
    if (options && options->YResolution > 0)
        view.YResolution = options->YResolution;
    // BitmapToImage tests only the horizontal resolution before storing both, so the vertical one
    // is made to follow it here.
    if (view.YResolution <= 0)
        view.YResolution = view.XResolution;
    return view;
}

// The caller owns the returned image. A bitmap depth other than 1, 2, 4, 8, 24 or 32 gives
// nullptr, as does a failed colour reduction.
Image* BitmapToImage(const KitBitmapHandle* bitmap, int bits, const KitSaveOptions* options, ExceptionInfo* exception)
{
    if (!bitmap || !bitmap->Bits() || bitmap->Width <= 0 || bitmap->Height <= 0)
        return nullptr;
    const KitBitmapHandle view = SavedView(bitmap, options);
    const int from = view.BitsPerPixel;
    Image* image = nullptr;
    if (from == 24 || from == 32)
        image = TrueColourImage(&view, exception);
    else if (from == 1 || from == 2 || from == 4 || from == 8)
        image = IndexedImage(&view, exception);
    // A request for 16 bits is carried out as 32, since ConvertDepth works with 24 and 32 as its
    // only true-colour depths.
    if (image && !ConvertDepth(image, from, bits == 16 ? 32 : bits)) {
        DestroyImage(image);
        image = nullptr;
    }
    if (image && view.XResolution > 0) {
        image->units = PixelsPerInchResolution;
        image->x_resolution = view.XResolution;
        image->y_resolution = view.YResolution;
    }
    return image;
}

} // namespace kitpixels
