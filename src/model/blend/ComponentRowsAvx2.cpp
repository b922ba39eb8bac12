// Compiled for AVX2 and FMA.
#include "model/blend/RowLoopTarget.h"
ISA_TARGET_BEGIN(ISA_AVX2_FMA)

#include "model/blend/ComponentRowsImpl.h"
#include "model/blend/IsaLanes.h"

namespace compositor {

ComponentRowFn ComponentRowAvx2(blend::Component which)
{
    return ComponentRowFor<GatherBatchIsa<VectorIsa<Wide::Avx2>>>(which);
}

} // namespace compositor

ISA_TARGET_END
