// Compiled for AVX2 and FMA.
#include "model/blend/RowLoopTarget.h"
ISA_TARGET_BEGIN(ISA_AVX2_FMA)

#include "model/blend/IsaLanes.h"

namespace compositor {
namespace {
using Isa = VectorIsa<Wide::Avx2>;
} // namespace
} // namespace compositor

#include "model/blend/SeparableEstimateImpl.h"

namespace compositor {

SeparableRowFn SeparableRowAvx2(int mode) { return EstimatedRowFor(mode); }

} // namespace compositor

ISA_TARGET_END
