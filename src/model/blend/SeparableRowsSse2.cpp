// The baseline instruction set of the processors we run on.
#include "model/blend/RowLoopTarget.h"

#include "model/blend/SeparableRowsImpl.h"

namespace compositor {

SeparableRowFn SeparableRowSse2(int mode) { return SeparableRowFor(mode); }

} // namespace compositor
