#pragma once

// The row loop of the component blend modes (Hue, Saturation, Color,
// Luminosity), worked in batches of pixels laid out channel by channel so
// that the compiler turns the arithmetic into vector instructions. Every
// lane gives the bytes of the mode's kernel. One version per instruction
// set; the compositor picks the widest.

#include "model/blend/BlendKernels.h"
#include "model/blend/SeparableRows.h"
#include "platform/WinTypes.h"

class HsvTables;

namespace compositor {

// The opacity lies in 0..1.
struct ComponentRow : RowPixels {
    const HsvTables* hsv = nullptr;
};

using ComponentRowFn = void (*)(const ComponentRow&);

ComponentRowFn ComponentRowSse2(blend::Component which);
// As the separable loops, the wider versions need HasAvx2 and HasAvx512.
ComponentRowFn ComponentRowAvx2(blend::Component which);    // AVX2 and FMA
ComponentRowFn ComponentRowAvx512(blend::Component which);  // AVX-512 F, BW, DQ, VL and VBMI, AVX2 and FMA

} // namespace compositor
