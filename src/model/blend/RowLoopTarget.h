#pragma once

// The preamble of the row-loop files, one file per instruction set, included
// first: the shared headers for the baseline instruction set, then a wider
// file's ISA_TARGET_BEGIN (kit/IsaTarget.h). The compositor calls a wider
// file only where the processor has the whole set (HasAvx2, HasAvx512).

// The lanes' arithmetic may run for every lane and be selected afterwards:
// results never depend on floating-point exception flags.
#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
// GCC 12 takes the intrinsics' deliberately undefined merge operands for
// uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "kit/IsaTarget.h"
#include "model/blend/BlendKernels.h"
#include "model/blend/ComponentRows.h"
#include "model/blend/Compositor.h"
#include "model/blend/EstimateLanes.h"
#include "model/blend/HsvTables.h"
#include "model/blend/SeparableRows.h"
