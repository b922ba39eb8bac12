/*
 * Turns a 24-bit picture into the form a flat format takes for the document's colour mode and
 * passes it to a writer callback. A constexpr table per format holds six conversions; the
 * functions of the table-driven formats just pick a table and enter Write, which checks its input,
 * has Convert change the bitmap in place and then calls the callback. JPEG goes to the callback
 * directly. Since conversion overwrites the caller's pixels, a bitmap that is needed again has to
 * be copied first.
 */
#include "model/formats/ExportWriters.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"
#include "kit/KitFormats.h"

#include <array>

namespace {

enum class Conv {
    AsIs,     // written at its own depth
    Depth24,  // written as 24 bits, named explicitly
    Palette,  // reduced to the document palette
    Grey,     // 8-bit grey levels, no palette
    Reduce,   // reduced to colours chosen for the picture
    Alpha,    // 32 bits, alpha from the mask channel
};

// Only Palette and Reduce pass these numbers to the toolkit. Grey and Alpha work with fixed
// depths, so editing the numbers in their entries changes nothing.
struct ModeConv {
    Conv conv;
    int bits = 0;
    int colors = 0;
};

// One writer: its format code and what each colour mode (0 RGB, 1 256
// colours, 2 grey, 3 16 colours, 4 four, 5 two) becomes before writing.
struct WriterSpec {
    int code;
    bool explicitBits;  // name the converted depth to the toolkit rather than 0
    std::array<ModeConv, 6> modes;
};

constexpr ModeConv kPal8{Conv::Palette, 8, 256};
constexpr ModeConv kGrey{Conv::Grey, 8, 256};

// The position is the colour mode, so the entries must stay in mode order. Mode 4 (four colours)
// shares the 4-bit, 16-colour conversion of mode 3, while mode 5 goes down to 1 bit.
constexpr std::array<ModeConv, 6> kBmpModes{{{Conv::AsIs}, kPal8, kGrey, {Conv::Palette, 4, 16},
                                             {Conv::Palette, 4, 16}, {Conv::Palette, 1, 2}}};

constexpr WriterSpec kBmp{KIT_FORMAT_BMP, false, kBmpModes};
constexpr WriterSpec kPng{KIT_FORMAT_PNG, false, kBmpModes};
constexpr WriterSpec kPcx{KIT_FORMAT_PCX, true,
                          {{{Conv::Depth24, 24}, kPal8, kGrey, {Conv::Palette, 4, 16}, {Conv::Palette, 4, 16},
                            {Conv::Palette, 1, 2}}}};
constexpr WriterSpec kPsd{KIT_FORMAT_PSD, false, {{{Conv::AsIs}, kPal8, kGrey, kPal8, kPal8, {Conv::Palette, 1, 2}}}};
constexpr WriterSpec kMetafile{KIT_FORMAT_WMF, true, {{{Conv::Depth24, 24}, kPal8, kGrey, kPal8, kPal8, kPal8}}};
// An RGB picture gets colours of its own: the document palette of an RGB
// document is not one the user chose.
constexpr WriterSpec kGif{KIT_FORMAT_GIF, false,
                          {{{Conv::Reduce, 8, 256}, kPal8, kGrey, {Conv::Palette, 4, 16}, {Conv::Palette, 2, 4},
                            {Conv::Palette, 1, 2}}}};
// Only mode 0 carries the mask channel as alpha. For the other five modes Convert does not look at
// the coverage, so an indexed or grey TGA or TIFF is written without it.
constexpr std::array<ModeConv, 6> kAlphaModes{{{Conv::Alpha, 32}, kPal8, kGrey, kPal8, kPal8, kPal8}};
constexpr WriterSpec kTga{KIT_FORMAT_TGA, false, kAlphaModes};
constexpr WriterSpec kTiff{KIT_FORMAT_TIF, false, kAlphaModes};

int Convert(KitBitmapHandle* image, const ModeConv& mode, const KitBitmapHandle* coverage, const RGBQUAD* palette)
{
    switch (mode.conv) {
    case Conv::AsIs:
    case Conv::Depth24:
        return 1;
    case Conv::Palette:
        return KitChangeColorResolution(image, image, mode.bits, KIT_CRF_USER_PALETTE, palette, mode.colors);
    case Conv::Grey:
        return KitChangeColorResolution(image, image, 8, KIT_CRF_NO_DITHERING, nullptr, 256);
    case Conv::Reduce:
        return KitChangeColorResolution(image, image, mode.bits, KIT_CRF_OPTIMIZED_PALETTE, nullptr, mode.colors);
    case Conv::Alpha:
        return AddChannelAlpha(image, coverage);
    }
    return KIT_ERROR_INVALID;
}

int Write(const WriterSpec& spec, KitBitmapHandle* image, const KitBitmapHandle* coverage, const QString& path,
          int colourMode, const RGBQUAD* palette, const SaveWriter& write)
{
    // The colour mode indexes a six-entry table, so 0 to 5 pass and any other value is refused
    // before the bitmap is touched.
    if (!image || colourMode < 0 || colourMode >= int(spec.modes.size()))
        return KIT_ERROR_INVALID;
    const ModeConv& mode = spec.modes[size_t(colourMode)];
    const int converted = Convert(image, mode, coverage, palette);
    if (converted != 1)
        return converted;
    // The depth is read after Convert has changed the bitmap. The whole "or" is the condition of
    // the choice: an RGB TGA passes 32, a two-colour PCX passes 1 and a two-colour BMP passes 0.
    const int bits = spec.explicitBits || mode.conv == Conv::Alpha ? image->BitsPerPixel : 0;
    return write(path, image, spec.code, bits, 0, nullptr);
}

} // namespace

int AddChannelAlpha(KitBitmapHandle* image, const KitBitmapHandle* coverage)
{
    // A second call on the same bitmap fails here, because the first one left it at 32 bits.
    if (!image || image->BitsPerPixel != 24)
        return KIT_ERROR_BAD_BITMAP;
    KitBitmapHandle alpha;
    InitBitmapHandle(&alpha);
    // Coverage that is absent, has no pixels or is not 8-bit counts as no channel, while 8-bit
    // coverage of another size is an error. Returning at that point leaks nothing, as alpha is
    // still empty.
    const bool hasCoverage = coverage && coverage->Bits() && coverage->BitsPerPixel == 8;
    if (hasCoverage && (coverage->Width != image->Width || coverage->Height != image->Height))
        return KIT_ERROR_BAD_ARGUMENT;
    // Without a channel nothing is masked: coverage 0 everywhere.
    int result = hasCoverage ? KitCopyBitmap(&alpha, coverage) : KitAllocateBitmap(&alpha, image->Width, image->Height, 8);
    // The bytes are the coverage; a palette would make the inversion act on it instead.
    alpha.PaletteCount = 0;
    // Inversion acts on the private copy. Coverage 0 gives alpha 255, 64 gives 191 and 255 gives
    // 0.
    if (result == 1)
        result = KitInvertBitmap(&alpha);
    if (result == 1)
        result = KitSetBitmapAlpha(image, &alpha);
    KitFreeBitmap(&alpha);
    return result;
}

int SaveBmpFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write)
{
    return Write(kBmp, image, nullptr, path, colourMode, palette, write);
}

int SavePcxFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write)
{
    return Write(kPcx, image, nullptr, path, colourMode, palette, write);
}

int SavePngFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write)
{
    return Write(kPng, image, nullptr, path, colourMode, palette, write);
}

int SavePsdFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write)
{
    return Write(kPsd, image, nullptr, path, colourMode, palette, write);
}

int SaveMetafile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                 const SaveWriter& write)
{
    return Write(kMetafile, image, nullptr, path, colourMode, palette, write);
}

int SaveGifFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write)
{
    return Write(kGif, image, nullptr, path, colourMode, palette, write);
}

// No colour mode comes in, so a grey or indexed document is also written as 24 bits. Write is
// bypassed, which is why the null check is repeated here.
int SaveJpegFile(KitBitmapHandle* image, const QString& path, const SaveWriter& write)
{
    if (!image)
        return KIT_ERROR_INVALID;
    return write(path, image, KIT_FORMAT_JPEG, 24, 2, nullptr);
}

int SaveTgaFile(KitBitmapHandle* image, const KitBitmapHandle* coverage, const QString& path, int colourMode,
                const RGBQUAD* palette, const SaveWriter& write)
{
    return Write(kTga, image, coverage, path, colourMode, palette, write);
}

int SaveTiffFile(KitBitmapHandle* image, const KitBitmapHandle* coverage, const QString& path, int colourMode,
                 const RGBQUAD* palette, const SaveWriter& write)
{
    return Write(kTiff, image, coverage, path, colourMode, palette, write);
}
