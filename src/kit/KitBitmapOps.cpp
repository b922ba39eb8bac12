/*
 * Copies, recolours, reorders and measures whole bitmaps of 1 to 32 bits per pixel. Each entry
 * point tests its handles and answers a KitBitmapResult before it writes anything. Operations that
 * need new storage build it in a separate handle and hand it over only once it is complete; the
 * others work directly in the target's rows or palette. Below 8 bits several pixels share a byte,
 * so they are moved one index at a time or treated as whole-byte patterns.
 */
#include "kit/KitBitmapOps.h"

#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>
#include <utility>

using kitpx::CopyAttributes;
using kitpx::IsUsable;

namespace {

// Allocates into a fresh handle first, so that dst is untouched on failure.
int AllocateLike(KitBitmapHandle* dst, const KitBitmapHandle& src, int width, int height, KitBitmapHandle* fresh)
{
    InitBitmapHandle(fresh);
    if (!KitAllocateBitmap(fresh, width, height, src.BitsPerPixel))
        return KIT_ERROR_NO_MEMORY;
    CopyAttributes(fresh, src);
    // Adopt overwrites the whole of dst, so dst's own palette word has to travel in the fresh
    // handle to survive.
    fresh->PaintPalette = dst->PaintPalette;
    return 1;
}

// Passes ownership of fresh's rows to dst. The old rows are freed first because the assignment
// overwrites the only pointer dst has to them; fresh must not be freed afterwards, as both handles
// then point at the same rows.
void Adopt(KitBitmapHandle* dst, KitBitmapHandle* fresh)
{
    KitFreeBitmap(dst);
    *dst = *fresh;
}

// Bytes of a row that hold pixels, without the padding: 10 pixels of 1 bit give (10 + 7) / 8 = 2,
// while the stored row takes 4.
int RowBytes(const KitBitmapHandle& b) { return int((std::int64_t(b.Width) * b.BitsPerPixel + 7) / 8); }

// Swaps whole stored rows from both ends inward, so no second buffer is needed. The middle row of
// an odd height stays put, and a height of 0 starts with bottom at -1 and does nothing.
void ReverseRows(KitBitmapHandle* bitmap)
{
    const auto n = std::size_t(bitmap->BytesPerLine);
    for (int top = 0, bottom = bitmap->Height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bitmap->Row(top), bitmap->Row(top) + n, bitmap->Row(bottom));
}

// Entries first .. first + count - 1 exist for an indexed bitmap's depth.
int CheckPaletteRange(const KitBitmapHandle* bitmap, int first, int count, const RGBQUAD* colors)
{
    if (!IsUsable(bitmap) || bitmap->BitsPerPixel > 8)
        return KIT_ERROR_BAD_BITMAP;
    // Subtracting count instead of adding it to first keeps the test from overflowing. With 4 bits
    // there are 16 entries: first 10 and count 6 pass (10 > 10 is false), count 7 fails (10 > 9).
    if (!colors || first < 0 || count < 0 || first > (1 << bitmap->BitsPerPixel) - count)
        return KIT_ERROR_BAD_ARGUMENT;
    return 1;
}

// Whole pixels of N bytes swapped end for end.
template <int N>
void MirrorRow(BYTE* row, int width)
{
    // One pixel has nothing to swap with, and a width of 0 would put r before the start of the
    // row.
    if (width < 2)
        return;
    for (BYTE *l = row, *r = row + std::ptrdiff_t(width - 1) * N; l < r; l += N, r -= N)
        for (int k = 0; k < N; ++k)
            std::swap(l[k], r[k]);
}

} // namespace

int KitCopyBitmap(KitBitmapHandle* dst, const KitBitmapHandle* src)
{
    if (!dst || !IsUsable(src) || dst == src)
        return KIT_ERROR_BAD_BITMAP;
    KitBitmapHandle fresh;
    if (const int r = AllocateLike(dst, *src, src->Width, src->Height, &fresh); r != 1)
        return r;
    // A 0 x 0 bitmap has null bits, which memcpy must not be given.
    if (src->Bits())
        std::memcpy(fresh.Bits(), src->Bits(), std::size_t(src->BytesPerLine) * std::size_t(src->Height));
    Adopt(dst, &fresh);
    return 1;
}

int KitCopyBitmapRect(KitBitmapHandle* dst, const KitBitmapHandle* src, int left, int top, int width, int height)
{
    if (!dst || !IsUsable(src) || dst == src)
        return KIT_ERROR_BAD_BITMAP;
    if (width <= 0 || height <= 0)
        return KIT_ERROR_BAD_ARGUMENT;
    // Clipping runs in 64 bits because left + width can exceed an int. For a source 12 pixels
    // wide, left -5 and width 20 give x0 = 0 and x1 = min(15, 12) = 12, so 12 columns are copied.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0), y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(left) + width, src->Width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(top) + height, src->Height);
    if (x0 >= x1 || y0 >= y1)
        return KIT_ERROR_BAD_ARGUMENT;
    KitBitmapHandle fresh;
    if (const int r = AllocateLike(dst, *src, int(x1 - x0), int(y1 - y0), &fresh); r != 1)
        return r;
    const int bits = src->BitsPerPixel;
    for (int y = 0; y < fresh.Height; ++y) {
        const BYTE* from = src->Row(int(y0) + y);
        BYTE* to = fresh.Row(y);
        // From 8 bits up a pixel starts on a byte and the row part can be copied as a block. Below
        // that x0 may fall inside a byte, so each index is read and repacked from position 0.
        if (bits >= 8)
            std::memcpy(to, from + x0 * (bits / 8), std::size_t(fresh.Width) * (bits / 8));
        else
            for (int x = 0; x < fresh.Width; ++x)
                kitpx::PutIndex(to, x, bits, kitpx::GetIndex(from, int(x0) + x, bits));
    }
    Adopt(dst, &fresh);
    return 1;
}

int KitCopyBitmapData(KitBitmapHandle* dst, const KitBitmapHandle* src)
{
    if (!IsUsable(dst) || !IsUsable(src))
        return KIT_ERROR_BAD_BITMAP;
    if (dst->Width != src->Width || dst->Height != src->Height || dst->BitsPerPixel != src->BitsPerPixel)
        return KIT_ERROR_BAD_ARGUMENT;
    // memmove allows for two handles that wrap overlapping rows.
    if (dst != src && src->Bits())
        std::memmove(dst->Bits(), src->Bits(), std::size_t(src->BytesPerLine) * std::size_t(src->Height));
    // The palette goes along because the copied indices take their colours from it; dst keeps its
    // own resolution, ViewPerspective and PaintPalette.
    if (dst != src) {
        dst->PaletteCount = src->PaletteCount;
        std::copy(std::begin(src->Palette), std::end(src->Palette), dst->Palette);
    }
    return 1;
}

int KitFillBitmap(KitBitmapHandle* bitmap, COLORREF color)
{
    if (!IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    const int bits = bitmap->BitsPerPixel;
    if (bits < 24) {
        // Repeat the low byte's index across a byte, then set whole rows.
        const int index = GetRValue(color) & ((1 << bits) - 1);
        // With 2 bits and index 2 the pattern grows 2, 10, 42, 170, which is the index four times
        // over in one byte. With 8 bits the loop does not run and the index is the byte.
        BYTE pattern = BYTE(index);
        for (int filled = bits; filled < 8; filled += bits)
            pattern = BYTE(pattern << bits | index);
        if (bitmap->Bits())
            std::memset(bitmap->Bits(), pattern, std::size_t(bitmap->BytesPerLine) * std::size_t(bitmap->Height));
        return 1;
    }
    // In stored order: a 24-bit step copies the first three bytes, a 32-bit step also the opaque
    // alpha.
    const BYTE px[4] = {GetBValue(color), GetGValue(color), GetRValue(color), 255};
    const int step = bits / 8;
    for (int y = 0; y < bitmap->Height; ++y) {
        BYTE* row = bitmap->Row(y);
        for (int x = 0; x < bitmap->Width; ++x)
            std::memcpy(row + x * step, px, std::size_t(step));
    }
    return 1;
}

int KitFlipBitmap(KitBitmapHandle* bitmap)
{
    if (!IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    // ViewPerspective stays as it is, so the picture itself turns over; KitFixViewPerspective
    // reverses the rows too but clears the field, which keeps the picture the same way up.
    ReverseRows(bitmap);
    return 1;
}

int KitMirrorBitmap(KitBitmapHandle* bitmap)
{
    if (!IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    const int bits = bitmap->BitsPerPixel;
    const int w = bitmap->Width;
    for (int y = 0; y < bitmap->Height; ++y) {
        BYTE* row = bitmap->Row(y);
        if (bits >= 8) {
            switch (bits) {
            case 8: MirrorRow<1>(row, w); break;
            case 24: MirrorRow<3>(row, w); break;
            default: MirrorRow<4>(row, w); break;
            }
            continue;
        }
        // These pixels share bytes and cannot be swapped by address; a keeps the left index, which
        // the first PutIndex overwrites.
        for (int l = 0, r = w - 1; l < r; ++l, --r) {
            const int a = kitpx::GetIndex(row, l, bits);
            kitpx::PutIndex(row, l, bits, kitpx::GetIndex(row, r, bits));
            kitpx::PutIndex(row, r, bits, a);
        }
    }
    return 1;
}

COLORREF KitGetPixel(const KitBitmapHandle* bitmap, int x, int y)
{
    // RGB leaves the top byte 0, so no real colour can equal KIT_NO_PIXEL. Here y counts rows as
    // they are stored.
    if (!IsUsable(bitmap) || x < 0 || y < 0 || x >= bitmap->Width || y >= bitmap->Height)
        return KIT_NO_PIXEL;
    const int bits = bitmap->BitsPerPixel;
    const BYTE* row = bitmap->Row(y);
    if (bits >= 24) {
        const BYTE* p = row + x * (bits / 8);
        return RGB(p[2], p[1], p[0]);
    }
    const RGBQUAD c = kitpx::IndexColor(*bitmap, kitpx::GetIndex(row, x, bits));
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

int KitGetBitmapColors(const KitBitmapHandle* bitmap, int first, int count, RGBQUAD* colors)
{
    if (const int r = CheckPaletteRange(bitmap, first, count, colors); r != 1)
        return r;
    for (int i = 0; i < count; ++i)
        colors[i] = kitpx::IndexColor(*bitmap, first + i);
    return 1;
}

int KitSetBitmapColors(KitBitmapHandle* bitmap, int first, int count, const RGBQUAD* colors)
{
    if (const int r = CheckPaletteRange(bitmap, first, count, colors); r != 1)
        return r;
    // Entries between the old end and first keep the colours they stood for.
    for (int i = bitmap->PaletteCount; i < first; ++i)
        bitmap->Palette[i] = kitpx::IndexColor(*bitmap, i);
    std::copy_n(colors, count, bitmap->Palette + first);
    // Raised only after the loop above, which needs IndexColor to see the old palette. Setting
    // entries 10 and 11 of an 8-bit bitmap without a palette first writes entries 0 to 9, then
    // makes the count 12; a palette that is already longer keeps its length.
    bitmap->PaletteCount = std::max(bitmap->PaletteCount, first + count);
    return 1;
}

int KitIsGreyscale(const KitBitmapHandle* bitmap)
{
    if (!IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    // Without a palette the indices are themselves grey levels, so no pixel needs reading. With
    // one, the scan below judges the colours that pixels use, and an unused coloured entry does
    // not matter.
    if (bitmap->BitsPerPixel <= 8 && bitmap->PaletteCount == 0)
        return 1;
    auto row = std::make_unique<BYTE[]>(std::size_t(bitmap->Width) * 3 + 1);
    for (int y = 0; y < bitmap->Height; ++y) {
        kitpx::ReadRowBgr(*bitmap, y, row.get());
        for (int x = 0; x < bitmap->Width; ++x) {
            const BYTE* p = row.get() + 3 * x;
            if (p[0] != p[1] || p[1] != p[2])
                return 0;
        }
    }
    return 1;
}

int KitFixViewPerspective(KitBitmapHandle* bitmap)
{
    if (!IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    if (bitmap->ViewPerspective != 0)
        ReverseRows(bitmap);
    // Clearing the field makes a second call leave the rows alone.
    bitmap->ViewPerspective = 0;
    return 1;
}

int KitGetBitmapAlpha(const KitBitmapHandle* bitmap, KitBitmapHandle* alpha)
{
    if (!IsUsable(bitmap) || bitmap->BitsPerPixel != 32 || !alpha || alpha == bitmap)
        return KIT_ERROR_BAD_BITMAP;
    KitBitmapHandle fresh;
    InitBitmapHandle(&fresh);
    if (!KitAllocateBitmap(&fresh, bitmap->Width, bitmap->Height, 8))
        return KIT_ERROR_NO_MEMORY;
    for (int y = 0; y < bitmap->Height; ++y) {
        const BYTE* from = bitmap->Row(y);
        BYTE* to = fresh.Row(y);
        for (int x = 0; x < bitmap->Width; ++x)
            to[x] = from[4 * x + 3];
    }
    // The bytes were copied in stored order, so the mask needs the same row order. Its
    // PaletteCount stays 0, so the alpha values read as grey levels.
    fresh.ViewPerspective = bitmap->ViewPerspective;
    fresh.PaintPalette = alpha->PaintPalette;
    Adopt(alpha, &fresh);
    return 1;
}

int KitSetBitmapAlpha(KitBitmapHandle* bitmap, const KitBitmapHandle* alpha)
{
    if (!IsUsable(bitmap) || (bitmap->BitsPerPixel != 24 && bitmap->BitsPerPixel != 32) || !IsUsable(alpha)
        || alpha->BitsPerPixel != 8)
        return KIT_ERROR_BAD_BITMAP;
    if (alpha->Width != bitmap->Width || alpha->Height != bitmap->Height)
        return KIT_ERROR_BAD_ARGUMENT;
    KitBitmapHandle fresh;
    InitBitmapHandle(&fresh);
    if (!KitAllocateBitmap(&fresh, bitmap->Width, bitmap->Height, 32))
        return KIT_ERROR_NO_MEMORY;
    // Only the source step varies, 3 or 4 bytes; the result is written 4 bytes at a time, and any
    // alpha already in the source is skipped.
    const int step = bitmap->BitsPerPixel / 8;
    for (int y = 0; y < bitmap->Height; ++y) {
        const BYTE* from = bitmap->Row(y);
        const BYTE* a = alpha->Row(y);
        BYTE* to = fresh.Row(y);
        for (int x = 0; x < bitmap->Width; ++x) {
            std::memcpy(to + 4 * x, from + step * x, 3);
            to[4 * x + 3] = a[x];
        }
    }
    kitpx::ReplacePixels(bitmap, &fresh);
    // 32-bit pixels carry their colour themselves, so no palette entries remain in use.
    bitmap->PaletteCount = 0;
    return 1;
}

int KitInvertBitmap(KitBitmapHandle* bitmap)
{
    if (!IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    // Changing the colours behind the indices is enough here; the pixels must stay, or each index
    // would point at a different entry.
    if (bitmap->BitsPerPixel <= 8 && bitmap->PaletteCount > 0) {
        for (int i = 0; i < bitmap->PaletteCount; ++i) {
            RGBQUAD& c = bitmap->Palette[i];
            c = RGBQUAD{BYTE(255 - c.rgbBlue), BYTE(255 - c.rgbGreen), BYTE(255 - c.rgbRed), c.rgbReserved};
        }
        return 1;
    }
    // Flipping the bits of a byte gives 255 - v, for instance 200 becomes 55, and it complements
    // all the packed pixels of a low-depth byte at once. In 32-bit rows every fourth byte is alpha
    // and is passed over.
    const int n = RowBytes(*bitmap);
    const bool keepAlpha = bitmap->BitsPerPixel == 32;
    for (int y = 0; y < bitmap->Height; ++y) {
        BYTE* row = bitmap->Row(y);
        for (int i = 0; i < n; ++i)
            if (!keepAlpha || i % 4 != 3)
                row[i] = BYTE(~row[i]);
    }
    return 1;
}

int KitColorCount(const KitBitmapHandle* bitmap)
{
    if (!IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    // One bit for each possible 24-bit colour, 2 MiB in all, so it lives on the heap rather than
    // the stack.
    auto seen = std::make_unique<std::bitset<1 << 24>>();
    auto row = std::make_unique<BYTE[]>(std::size_t(bitmap->Width) * 3 + 1);
    int count = 0;
    for (int y = 0; y < bitmap->Height; ++y) {
        kitpx::ReadRowBgr(*bitmap, y, row.get());
        for (int x = 0; x < bitmap->Width; ++x) {
            const BYTE* p = row.get() + 3 * x;
            // Blue 1, green 2, red 3 give 1 + 512 + 196608 = 197121. Because the key is the colour
            // and not the index, two palette entries of the same colour count once.
            const std::size_t key = std::size_t(p[0]) | std::size_t(p[1]) << 8 | std::size_t(p[2]) << 16;
            if (!seen->test(key)) {
                seen->set(key);
                ++count;
            }
        }
    }
    return count;
}

// Nothing is counted or held, so lock and unlock calls need not be paired.
int KitLockBitmap(const KitBitmapHandle* bitmap)
{
    return IsUsable(bitmap) ? 1 : KIT_ERROR_BAD_BITMAP;
}

int KitUnlockBitmap(const KitBitmapHandle* bitmap)
{
    return IsUsable(bitmap) ? 1 : KIT_ERROR_BAD_BITMAP;
}
