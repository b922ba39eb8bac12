#pragma once

// The row loop of the separable blend modes, worked in batches of pixels
// laid out channel by channel so that the compiler turns the double
// arithmetic into vector instructions. Every lane does the same operations
// in the same order as the mode's kernel, so the bytes are the kernel's.
// One version per instruction set; the compositor picks the widest.

#include "platform/WinTypes.h"

namespace compositor {

struct SeparableRow {
    const BYTE* source = nullptr;      // blue, green, red
    const BYTE* sourceMask = nullptr;
    BYTE* target = nullptr;
    BYTE* targetMask = nullptr;
    int width = 0;
    float opacity = 1.0f;                // the source's opacity factor
    const BYTE* dodgeTerms = nullptr;    // 256 x 256 by (source, target) byte
    const BYTE* burnTerms = nullptr;
    bool skipClear = false;              // batches of clear source pixels keep the target
};

using SeparableRowFn = void (*)(const SeparableRow&);

// The loop for a separable mode (100, 102..112), or nullptr for any other.
SeparableRowFn SeparableRowSse2(int mode);
SeparableRowFn SeparableRowAvx2(int mode);  // needs AVX2 and FMA

} // namespace compositor
