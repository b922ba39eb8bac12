#include "kit/GrayscaleKitBitmap.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Summed blue, red, green in this order in double: other orders round
// differently on thousands of colours.
BYTE Grey(const BYTE* p)
{
    return BYTE(int(p[0] * 0.11 + p[2] * 0.3 + p[1] * 0.59));
}

typedef int Ints __attribute__((vector_size(16)));
typedef double Doubles __attribute__((vector_size(32)));

// Four pixels at a time with the same double operations as Grey, each read
// as the 32-bit word at its first byte (blue low); a row always leaves its
// last pixel to the one-by-one loop, so no word reaches past it.
void GreyRow(BYTE* p, int width)
{
    static_assert(std::endian::native == std::endian::little);
    int x = 0;
    for (; x + 4 < width; x += 4, p += 12) {
        Ints words;
        for (int i = 0; i < 4; ++i) {
            std::uint32_t word;
            std::memcpy(&word, p + 3 * i, 4);
            words[i] = int(word);
        }
        const Doubles b = __builtin_convertvector(words & 255, Doubles);
        const Doubles g = __builtin_convertvector((words >> 8) & 255, Doubles);
        const Doubles r = __builtin_convertvector((words >> 16) & 255, Doubles);
        const Ints grey = __builtin_convertvector(b * 0.11 + r * 0.3 + g * 0.59, Ints);
        words = grey | (grey << 8) | (grey << 16);
        for (int i = 0; i < 4; ++i) {
            // A vector's element has no address in every compiler; copy it out first.
            const std::uint32_t word = std::uint32_t(words[i]);
            std::memcpy(p + 3 * i, &word, 3);
        }
    }
    for (; x < width; ++x, p += 3)
        p[0] = p[1] = p[2] = Grey(p);
}

} // namespace

BOOL GrayscaleKitBitmap(KitBitmapHandle* bitmap)
{
    if (!bitmap || !bitmap->Bits() || bitmap->BitsPerPixel != 24)
        return FALSE;
    for (int y = 0; y < bitmap->Height; ++y)
        GreyRow(bitmap->Row(y), bitmap->Width);
    return TRUE;
}
