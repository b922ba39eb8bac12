#pragma once

// What gives a text layer its pixels from a laid-out text: its sizing, and
// its drawing in one colour, the image filled with the text's colour and
// the text's shape in the mask, hard-edged or anti-aliased through the
// layer's 4 x 4 supersampling buffer.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class CTextLayer;
class TextLayout;

namespace textdraw {

// A new layer for the text: at the origin, visible, opaque, transparent
// fill, sized to the text's bounds. FALSE when the bounds are empty or the
// bitmaps cannot be had.
BOOL RenderText(CTextLayer& layer, const TextLayout& text);
// The same sizing for a layer that exists; all or nothing, its position
// and other fields stay.
BOOL ResizeToText(CTextLayer& layer, const TextLayout& text);

// Both need the bitmaps sized by one of the two above.
void PaintText(CTextLayer& layer, const TextLayout& text);
void PaintTextAntiAliased(CTextLayer& layer, const TextLayout& text);

// Each mask pixel from the set bits of its 4 x 4 block of the 1-bit
// buffer: none gives 0, n gives n x 16 - 1.
void ReduceSupersampled(const KitBitmapHandle& buffer, KitBitmapHandle& mask);

} // namespace textdraw
