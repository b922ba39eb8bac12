#pragma once

// The preamble of a source file compiled for a wider instruction set than
// the baseline: ISA_TARGET_BEGIN(set) after the headers it shares with the
// rest of the program, so that their inline functions keep the baseline
// wherever they are emitted on their own, and ISA_TARGET_END as its last
// line. Its caller checks that the processor has the whole set.

#define ISA_TARGET_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define ISA_TARGET_BEGIN(set) ISA_TARGET_PRAGMA(clang attribute push(__attribute__((target(set))), apply_to = function))
#define ISA_TARGET_END ISA_TARGET_PRAGMA(clang attribute pop)
#define ISA_AVX512 "avx512f,avx512vl,avx512bw,avx512dq,avx2,fma"
#else
#define ISA_TARGET_BEGIN(set) ISA_TARGET_PRAGMA(GCC target(set))
#define ISA_TARGET_END
// Loops the compiler vectorises itself take 512-bit vectors too.
#define ISA_AVX512 "avx512f,avx512vl,avx512bw,avx512dq,avx2,fma,prefer-vector-width=512"
#endif

#define ISA_AVX2 "avx2"
#define ISA_AVX2_FMA "avx2,fma"
// With the byte permutes.
#define ISA_AVX512_VBMI ISA_AVX512 ",avx512vbmi"
