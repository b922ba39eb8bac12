// The baseline instruction set of the processors we run on.
#include "model/blend/RowLoopTarget.h"

#include "model/blend/ComponentRowsImpl.h"
#include "model/blend/IsaLanes.h"

namespace compositor {

ComponentRowFn ComponentRowSse2(blend::Component which) { return ComponentRowFor<ScalarBatchIsa>(which); }

} // namespace compositor
