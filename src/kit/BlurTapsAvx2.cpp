// Compiled for AVX2 as a whole; called only when the processor has it.
#include <immintrin.h>

#include "kit/IsaTarget.h"
// Supplies the 256-bit form of the blur's inner loop, 32 output bytes a step. The struct gives the
// intrinsics the names that the Convolver template calls, so the arithmetic itself stays in the
// shared header. That header is included after the target marker, which places the template's code
// inside the marked region too.
ISA_TARGET_BEGIN(ISA_AVX2)

#include "kit/BlurTapsImpl.h"

namespace blur {
namespace {

// The 256-bit unpacks and packs work per 128-bit half; used in pairs they
// put every byte back where it came from.
struct Avx2 {
    using I = __m256i;
    using F = __m256;
    static constexpr int kBytes = 32;
    // Unaligned access is needed: row taps start at shifted pixels, and a last chunk begins at
    // count - 32, wherever that falls.
    static I Load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const I*>(p)); }
    static void Store(unsigned char* p, I v) { _mm256_storeu_si256(reinterpret_cast<I*>(p), v); }
    static I Zero() { return _mm256_setzero_si256(); }
    static I Set1(int v) { return _mm256_set1_epi32(v); }
    static I UnpackLo8(I a, I b) { return _mm256_unpacklo_epi8(a, b); }
    static I UnpackHi8(I a, I b) { return _mm256_unpackhi_epi8(a, b); }
    static I UnpackLo16(I a, I b) { return _mm256_unpacklo_epi16(a, b); }
    static I UnpackHi16(I a, I b) { return _mm256_unpackhi_epi16(a, b); }
    static I Add16(I a, I b) { return _mm256_add_epi16(a, b); }
    static I Add32(I a, I b) { return _mm256_add_epi32(a, b); }
    static I Sub32(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I Madd(I a, I b) { return _mm256_madd_epi16(a, b); }
    static I Packs32(I a, I b) { return _mm256_packs_epi32(a, b); }
    static I Packus16(I a, I b) { return _mm256_packus_epi16(a, b); }
    static F ToFloat(I v) { return _mm256_cvtepi32_ps(v); }
    static I Truncate(F v) { return _mm256_cvttps_epi32(v); }
    static F Set1F(float v) { return _mm256_set1_ps(v); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    // A true lane is all ones, which is -1 as an integer, so DivideCorrected subtracts this mask
    // to raise a quotient by one and adds the CmpLt mask to lower it.
    static I CmpGe(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_GE_OQ)); }
    static I CmpLt(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }
};

} // namespace

void ConvolveAvx2(const TapKernel& kernel, const unsigned char* const* lines, unsigned char* out, int count)
{
    // The Convolver holds a reference to the kernel, so it must not outlive this call.
    Convolver<Avx2>(kernel).Run(lines, out, count);
}

} // namespace blur

ISA_TARGET_END
