/*
 * Converts a bitmap to another depth by building the result in a fresh bitmap and replacing the
 * target only once that is complete. Depths of 24 and 32 bits copy colours row by row; lower ones
 * first choose a palette, then let kitdither::Quantise map the pixels to its entries. Two small
 * tables also translate list positions into the flags that steer those choices.
 */
#include "kit/KitColorResolution.h"

#include "kit/KitDither.h"
#include "kit/KitPalette.h"
#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Builds the palette the flags choose; answers its size, 0 for a bad request.
int ChoosePalette(const KitBitmapHandle& src, int flags, const RGBQUAD* user, int count, RGBQUAD* out, bool* grey)
{
    *grey = false;
    if (flags & KIT_CRF_USER_PALETTE) {
        if (!user)
            return 0;
        // The caller's array must hold count entries, which is the full 2^bits when colors was 0.
        std::copy_n(user, count, out);
        return count;
    }
    if (flags & KIT_CRF_OPTIMIZED_PALETTE) {
        const int n = kitpal::OptimizedPalette(src, count, out);
        if (n > 0)
            return n;
        out[0] = RGBQUAD{};  // an empty image still needs one entry
        return 1;
    }
    if (flags & KIT_CRF_WINDOWS_PALETTE)
        return kitpal::WindowsPalette(count, out);
    if (flags & KIT_CRF_FIXED_PALETTE)
        return kitpal::FixedPalette(count, out);
    *grey = true;
    return kitpal::GreyPalette(count, out);
}

// The masked bits hold one number, not independent switches: Floyd Steinberg (0x10000) combined
// with Stucki (0x20000) would select Burkes (0x30000).
kitdither::Method MethodFor(int flags)
{
    using kitdither::Method;
    switch (flags & KIT_CRF_DITHER_MASK) {
    case KIT_CRF_FLOYD_STEINBERG_DITHERING: return Method::FloydSteinberg;
    case KIT_CRF_STUCKI_DITHERING: return Method::Stucki;
    case KIT_CRF_BURKES_DITHERING: return Method::Burkes;
    case KIT_CRF_SIERRA_DITHERING: return Method::Sierra;
    case KIT_CRF_STEVENSON_ARCE_DITHERING: return Method::StevensonArce;
    case KIT_CRF_JARVIS_DITHERING: return Method::Jarvis;
    case KIT_CRF_ORDERED_DITHERING: return Method::Ordered;
    case KIT_CRF_CLUSTERED_DITHERING: return Method::Clustered;
    default: return Method::None;
    }
}

void Widen(const KitBitmapHandle& src, KitBitmapHandle& dst)
{
    // The extra byte keeps the buffer non-empty even at width 0.
    std::vector<BYTE> row(std::size_t(src.Width) * 3 + 1);
    const int step = dst.BitsPerPixel / 8;
    for (int y = 0; y < src.Height; ++y) {
        kitpx::ReadRowBgr(src, y, row.data());
        BYTE* to = dst.Row(y);
        const BYTE* alpha = src.BitsPerPixel == 32 ? src.Row(y) + 3 : nullptr;
        for (int x = 0; x < src.Width; ++x, to += step) {
            std::copy_n(row.data() + 3 * x, 3, to);
            // A 32-bit source keeps its fourth byte, other depths get 255; with a 24-bit target
            // the step is 3 and the byte is dropped.
            if (step == 4)
                to[3] = alpha ? alpha[4 * x] : 255;
        }
    }
}

// Indexed by list position, which does not follow the flag values: item 1 is Ordered, 0x70000.
constexpr std::array<int, 9> kDitherFlags{
    KIT_CRF_NO_DITHERING,          KIT_CRF_ORDERED_DITHERING, KIT_CRF_FLOYD_STEINBERG_DITHERING,
    KIT_CRF_STUCKI_DITHERING,      KIT_CRF_BURKES_DITHERING,  KIT_CRF_SIERRA_DITHERING,
    KIT_CRF_STEVENSON_ARCE_DITHERING, KIT_CRF_JARVIS_DITHERING, KIT_CRF_CLUSTERED_DITHERING,
};
constexpr std::array<int, 3> kPaletteFlags{KIT_CRF_FIXED_PALETTE, KIT_CRF_OPTIMIZED_PALETTE, KIT_CRF_WINDOWS_PALETTE};

template <std::size_t N>
int FlagOfItem(const std::array<int, N>& flags, int item)
{
    // An item of -1, as for no selection, falls back to the first entry.
    return item >= 0 && std::size_t(item) < N ? flags[std::size_t(item)] : flags[0];
}

} // namespace

int KitDitherFlagOfItem(int item)
{
    return FlagOfItem(kDitherFlags, item);
}

int KitPaletteFlagOfItem(int item)
{
    return FlagOfItem(kPaletteFlags, item);
}

int KitChangeColorResolution(const KitBitmapHandle* src, KitBitmapHandle* dst, int bits, int flags,
                             const RGBQUAD* palette, int colors)
{
    if (!kitpx::IsUsable(src) || !dst)
        return KIT_ERROR_BAD_BITMAP;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return KIT_ERROR_BAD_ARGUMENT;
    // Larger values within the mask name no method, and MethodFor would silently turn them into no
    // dithering.
    if ((flags & KIT_CRF_DITHER_MASK) > KIT_CRF_CLUSTERED_DITHERING)
        return KIT_ERROR_BAD_ARGUMENT;
    KitBitmapHandle fresh;
    InitBitmapHandle(&fresh);
    if (!KitAllocateBitmap(&fresh, src->Width, src->Height, bits))
        return KIT_ERROR_NO_MEMORY;
    if (bits >= 24) {
        Widen(*src, fresh);
    } else {
        const int limit = 1 << bits;
        // At 4 bits, colors 0 gives 16 entries, 10 gives 10 and 300 is cut to 16. The limit is 256
        // at 8 bits, which is what chosen has room for.
        const int count = colors > 0 ? std::min(colors, limit) : limit;
        bool grey = false;
        RGBQUAD chosen[256] = {};
        const int n = ChoosePalette(*src, flags, palette, count, chosen, &grey);
        // Reached, for example, when a user palette is requested with a null pointer; the new
        // bitmap is released and dst stays untouched.
        if (n <= 0) {
            KitFreeBitmap(&fresh);
            return KIT_ERROR_BAD_ARGUMENT;
        }
        kitdither::Quantise(*src, fresh, chosen, n, MethodFor(flags), grey);
        std::copy_n(chosen, n, fresh.Palette);
        fresh.PaletteCount = n;
    }
    // These fields are copied before dst is freed, since src may be the same bitmap. PaintPalette
    // alone stays with the target instead of coming from the source.
    fresh.ViewPerspective = src->ViewPerspective;
    fresh.XResolution = src->XResolution;
    fresh.YResolution = src->YResolution;
    fresh.PaintPalette = dst->PaintPalette;
    KitFreeBitmap(dst);  // src may be dst: it has been read in full
    *dst = fresh;
    return 1;
}
