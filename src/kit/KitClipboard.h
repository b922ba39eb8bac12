#pragma once

// Bitmaps on the system clipboard.
//
// The alpha byte of a 32-bit bitmap here counts transparency (0 opaque), the
// form the program attaches its inverted coverage in. The clipboard itself
// carries ordinary alpha, so other programs see the copied pixels opaque
// where they are covered, and an image without alpha pastes as fully opaque.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

BOOL KitClipboardHasImage();
// bitmap becomes a new 32-bit bitmap holding the clipboard image and its
// resolution; KIT_ERROR_NO_IMAGE when there is none.
int KitPasteFromClipboard(KitBitmapHandle* bitmap);
// Puts a copy of bitmap (any depth) and its resolution on the clipboard.
int KitCopyToClipboard(const KitBitmapHandle* bitmap);
