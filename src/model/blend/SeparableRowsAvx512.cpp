// Compiled for AVX-512 (foundation, byte and word, doubleword and quadword,
// vector length, byte permutes), AVX2 and FMA.
#include "model/blend/RowLoopTarget.h"
ISA_TARGET_BEGIN(ISA_AVX512_VBMI)

#include "model/blend/IsaLanes.h"

namespace compositor {
namespace {
using Isa = VectorIsa<Wide::Avx512>;
} // namespace
} // namespace compositor

#include "model/blend/SeparableEstimateImpl.h"

namespace compositor {

SeparableRowFn SeparableRowAvx512(int mode) { return EstimatedRowFor(mode); }

} // namespace compositor

ISA_TARGET_END
