/*
 * Supplies the 128-bit form of the blur's inner loop, 16 output bytes a step. The struct maps the
 * operations that Convolver needs to SSE2 intrinsics, and ConvolveSse2 runs the template with
 * them.
 */
#include "kit/BlurTapsImpl.h"

#include <emmintrin.h>

namespace blur {
namespace {

struct Sse2 {
    using I = __m128i;
    using F = __m128;
    // A line of 20 bytes takes one chunk at 0 and another at 4; one of 10 bytes is filtered byte
    // by byte.
    static constexpr int kBytes = 16;
    static I Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const I*>(p)); }
    static void Store(unsigned char* p, I v) { _mm_storeu_si128(reinterpret_cast<I*>(p), v); }
    static I Zero() { return _mm_setzero_si128(); }
    static I Set1(int v) { return _mm_set1_epi32(v); }
    static I UnpackLo8(I a, I b) { return _mm_unpacklo_epi8(a, b); }
    static I UnpackHi8(I a, I b) { return _mm_unpackhi_epi8(a, b); }
    // Interleaving puts two terms side by side for Madd: 200 and 300 with weights 255 and 100 give
    // 51000 + 30000 = 81000 in one lane.
    static I UnpackLo16(I a, I b) { return _mm_unpacklo_epi16(a, b); }
    static I UnpackHi16(I a, I b) { return _mm_unpackhi_epi16(a, b); }
    static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
    static I Add32(I a, I b) { return _mm_add_epi32(a, b); }
    static I Sub32(I a, I b) { return _mm_sub_epi32(a, b); }
    static I Madd(I a, I b) { return _mm_madd_epi16(a, b); }
    static I Packs32(I a, I b) { return _mm_packs_epi32(a, b); }
    static I Packus16(I a, I b) { return _mm_packus_epi16(a, b); }
    static F ToFloat(I v) { return _mm_cvtepi32_ps(v); }
    // Cuts towards zero as the scalar integer division does: sum 57999 over total 1000 gives 57
    // either way.
    static I Truncate(F v) { return _mm_cvttps_epi32(v); }
    static F Set1F(float v) { return _mm_set1_ps(v); }
    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static I CmpGe(F a, F b) { return _mm_castps_si128(_mm_cmpge_ps(a, b)); }
    static I CmpLt(F a, F b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }
};

} // namespace

void ConvolveSse2(const TapKernel& kernel, const unsigned char* const* lines, unsigned char* out, int count)
{
    Convolver<Sse2>(kernel).Run(lines, out, count);
}

} // namespace blur
