#pragma once

// The reduction of a flattened image to an indexed colour mode: mode 1 to
// 256 colours (8 bits), 3 to 16 (4 bits), 4 to 4 (2 bits), 5 to 2 (1 bit),
// with one of nine dithering methods and one of three palette kinds, as the
// dither dialog's two lists offer them.
//
// It is the kit's colour-resolution change (kit/KitColorResolution.h, whose
// header writes down the arithmetic: the palettes, the nearest-colour rule,
// the diffusion kernels and their rounding, the threshold maps), asked with
// the palette kind's flag or-ed with the dithering method's, then widened
// back to 24 bits so the layer keeps its ordinary depth. The colours chosen
// go into the first entries of the palette; the other entries are cleared.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace imageops {

// Items of the dithering list: "None", "Ordered", "Floyd Stein", "Stucki",
// "Burkes", "Sierra", "Stevenson Arce", "Jarvis", "Clustered".
constexpr int kDitherCount = 9;
// Items of the palette list: "Fixed palette", "Optimized palette", "Windows palette".
constexpr int kPaletteKindCount = 3;

// 256, 16, 4 or 2 colours, 8, 4, 2 or 1 bits; 0 for a mode that is not indexed.
int ColorsOfMode(int mode);
int BitsOfMode(int mode);

// result (freed first, then allocated at source's size, 24 bits) becomes
// source reduced to mode; palette receives the chosen colours. false, with
// result and palette as they were, for a mode that is not indexed or when
// memory runs out.
bool ReduceToMode(const KitBitmapHandle& source, int mode, int dither, int paletteKind, KitBitmapHandle* result,
                  RGBQUAD palette[256]);

} // namespace imageops
