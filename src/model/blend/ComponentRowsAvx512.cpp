// Compiled for AVX-512 (foundation, vector length, byte and word,
// doubleword and quadword) with 512-bit vectors as a whole; called only
// when the processor has all four, AVX2 and FMA. The shared headers come first so that their inline
// functions keep the baseline instruction set wherever they are emitted on
// their own.

// The lanes' arithmetic may run for every lane and be selected afterwards:
// results never depend on floating-point exception flags.
#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "model/blend/BlendKernels.h"
#include "model/blend/ComponentRows.h"
#include "model/blend/Compositor.h"
#include "model/blend/HsvTables.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl,avx512bw,avx512dq,avx2,fma"))), apply_to = function)
#else
#pragma GCC target("avx512f,avx512vl,avx512bw,avx512dq,avx2,fma,prefer-vector-width=512")
#endif

#include "model/blend/ComponentRowsGather.h"

namespace compositor {
namespace {

// Sixteen lanes per gather.
struct WideGatherIsa : GatherIsa {
    static void Bytes(const BYTE* table, const int* index, int* out)
    {
        for (int p = 0; p < kBatch; p += 16) {
            const __m512i i = _mm512_load_si512(index + p);
            const __m512i v = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, i, table, 1);
            _mm512_store_si512(out + p, _mm512_and_si512(v, _mm512_set1_epi32(0xFF)));
        }
    }
};

} // namespace

ComponentRowFn ComponentRowAvx512(blend::Component which) { return ComponentRowFor<WideGatherIsa>(which); }

} // namespace compositor

#if defined(__clang__)
#pragma clang attribute pop
#endif
