// Compiled for AVX-512 (foundation, vector length, byte and word,
// doubleword and quadword), AVX2 and FMA.
#include "model/blend/RowLoopTarget.h"
ISA_TARGET_BEGIN(ISA_AVX512)

#include "model/blend/ComponentRowsImpl.h"
#include "model/blend/IsaLanes.h"

namespace compositor {

ComponentRowFn ComponentRowAvx512(blend::Component which)
{
    return ComponentRowFor<GatherBatchIsa<VectorIsa<Wide::Avx512>>>(which);
}

} // namespace compositor

ISA_TARGET_END
