/*
 * Runs the shared row template with four lanes, which does not need AVX2.
 */
#include "imageops/HueSaturationRows.h"

#include "imageops/HueSaturationRow.h"

namespace imageops {

void ShiftRowBaseline(const BYTE* source, BYTE* target, int width, float turn, float chromaScale)
{
    huerow::ShiftRow<4>(source, target, width, turn, chromaScale);
}

} // namespace imageops
