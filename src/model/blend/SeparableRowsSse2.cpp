// The baseline instruction set of the processors we run on.
// The lanes' arithmetic may run for every lane and be selected afterwards:
// results never depend on floating-point exception flags.
#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include "model/blend/SeparableRowsImpl.h"

namespace compositor {

SeparableRowFn SeparableRowSse2(int mode) { return SeparableRowFor(mode); }

} // namespace compositor
