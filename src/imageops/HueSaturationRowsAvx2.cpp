// Compiled for AVX2 as a whole; called only when the processor has it.
#include "imageops/HueSaturationRows.h"

#include "kit/IsaTarget.h"
ISA_TARGET_BEGIN(ISA_AVX2)

#include "imageops/HueSaturationRow.h"

namespace imageops {

void ShiftRowAvx2(const BYTE* source, BYTE* target, int width, float turn, float chromaScale)
{
    huerow::ShiftRow<8>(source, target, width, turn, chromaScale);
}

} // namespace imageops

ISA_TARGET_END
