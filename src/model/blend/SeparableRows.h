#pragma once

// The row loop of the separable blend modes, one version per instruction
// set; the compositor picks the widest. The baseline works batches of
// pixels channel by channel in double, lane by lane as the mode's kernel
// does; the wider ones estimate in single precision and redo in double the
// few lanes whose estimate lies too close to an integer. Every version
// gives the kernel's bytes.

#include <memory>

#include "platform/WinTypes.h"

namespace compositor {

// One row of source and target pixels for a row loop.
struct RowPixels {
    const BYTE* source = nullptr;  // blue, green, red
    const BYTE* sourceMask = nullptr;
    BYTE* target = nullptr;
    BYTE* targetMask = nullptr;
    int width = 0;
    float opacity = 1.0f;  // the source's opacity factor
};

struct SeparableRow : RowPixels {
    const BYTE* dodgeTerms = nullptr;    // 256 x 256 by (source, target) byte
    const BYTE* burnTerms = nullptr;
    bool skipClear = false;              // batches of clear source pixels keep the target
    // The bytes onto a clear target (coverage 0) by source coverage * 256 +
    // source byte, where the mode's result there ignores the target byte;
    // 3 bytes of padding follow. Optional.
    const BYTE* clearTarget = nullptr;
};

using SeparableRowFn = void (*)(const SeparableRow&);

// The loop for a separable mode (100, 102..112), or nullptr for any other.
SeparableRowFn SeparableRowSse2(int mode);
SeparableRowFn SeparableRowAvx2(int mode);    // needs AVX2 and FMA
SeparableRowFn SeparableRowAvx512(int mode);  // needs AVX-512 F, BW, DQ, VL and VBMI, AVX2 and FMA

// The clear-target bytes for a mode and opacity (see SeparableRow), built
// on first use and shared by every thread, or nullptr where the mode has
// none; they stay valid while the pointer is held.
std::shared_ptr<const BYTE> ClearTargetBytes(int mode, float opacity);

// Whether the processor runs each version.
bool HasAvx2();
bool HasAvx512();

} // namespace compositor
