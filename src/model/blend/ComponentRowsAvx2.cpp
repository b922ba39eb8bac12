// Compiled for AVX2 and FMA as a whole; called only when the processor has
// both. The shared headers come first so that their inline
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
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC target("avx2,fma")
#endif

#include "model/blend/ComponentRowsGather.h"

namespace compositor {

ComponentRowFn ComponentRowAvx2(blend::Component which) { return ComponentRowFor<GatherIsa>(which); }

} // namespace compositor

#if defined(__clang__)
#pragma clang attribute pop
#endif
