// Compiled for AVX2 and FMA as a whole; called only when the processor has both. The
// shared headers come first so that their inline functions keep the
// baseline instruction set wherever they are emitted on their own.

// The lanes' arithmetic may run for every lane and be selected afterwards:
// results never depend on floating-point exception flags.
#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/BlendKernels.h"
#include "model/Compositor.h"
#include "model/SeparableRows.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC target("avx2,fma")
#endif

#include "model/SeparableRowsImpl.h"

namespace compositor {
namespace {

// The quotient from the reciprocal, corrected once: with the reciprocal
// rounded to nearest and a first quotient within one unit in the last
// place, the fused remainder is exact and the corrected quotient is the
// correctly rounded one (Markstein), so every lane gets the division's
// own result at one division per pixel instead of three.
struct ReciprocalDivision {
    static double Divide(double numerator, double divisor, double reciprocal)
    {
        const double q = numerator * reciprocal;
        const double remainder = std::fma(-divisor, q, numerator);
        return std::fma(remainder, reciprocal, q);
    }
};

} // namespace

SeparableRowFn SeparableRowAvx2(int mode) { return SeparableRowFor<ReciprocalDivision>(mode); }

} // namespace compositor

#if defined(__clang__)
#pragma clang attribute pop
#endif
