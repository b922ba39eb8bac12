// Compiled for AVX2 as a whole; called only when the processor has it. The
// shared headers come first so that their inline functions keep the
// baseline instruction set wherever they are emitted on their own.

// The lanes' arithmetic may run for every lane and be selected afterwards:
// results never depend on floating-point exception flags.
#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include <algorithm>
#include <cstdlib>

#include "model/BlendKernels.h"
#include "model/SeparableRows.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

#include "model/SeparableRowsImpl.h"

namespace compositor {

SeparableRowFn SeparableRowAvx2(int mode) { return SeparableRowFor(mode); }

} // namespace compositor

#if defined(__clang__)
#pragma clang attribute pop
#endif
