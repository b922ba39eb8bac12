#pragma once

// The grey level of a 24-bit picture, shared by the greyscale command, the
// fill worker, the colour-mode conversion, the move tool and image brushes.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

// Replaces each pixel of a 24-bit bitmap by (int)(0.11 B + 0.3 R + 0.59 G) in
// all three bytes, in place. Other depths, or no pixels, are left as they are
// and answer FALSE: three-byte steps over them would mix neighbouring pixels.
BOOL GrayscaleKitBitmap(KitBitmapHandle* bitmap);
