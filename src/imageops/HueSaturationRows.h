#pragma once

// The hue and chroma step over one row of 24-bit pixels, built for the
// baseline instruction set and for AVX2 (call that one only when the
// processor has it). Both give the same bytes.

#include "platform/WinTypes.h"

namespace imageops {

void ShiftRowBaseline(const BYTE* source, BYTE* target, int width, float turn, float chromaScale);
void ShiftRowAvx2(const BYTE* source, BYTE* target, int width, float turn, float chromaScale);

} // namespace imageops
