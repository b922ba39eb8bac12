#pragma once

// The thumbnails the brush list shows for a preset: white with a one-pixel
// black frame, the tip in black, and the brush size written under a tip
// that had to be reduced to fit.

#include "platform/WinTypes.h"
#include "tools/OwnedBitmap.h"

namespace brushthumbs {

// Below this a thumbnail has no room for a reduced tip and its label.
constexpr int kMinThumbSide = 12;

enum class TipKind { Soft, Hard };

// The thumbnail of a standard tip whose shown part is extent: at its own
// size, centred, when it fits the inner area; otherwise reduced, with the
// size label.
bool MakeTipThumbnail(const KitBitmapHandle* tip, CSize extent, TipKind kind, int brushSize, int width,
                      int height, OwnedBitmap& thumb);
// The thumbnail of an image brush's grey picture, fitted into the inner area
// (or the area above the label when the brush is wider than the inner area)
// keeping its proportions.
bool MakePictureThumbnail(KitBitmapHandle* picture, int brushSize, int width, int height, OwnedBitmap& thumb);

// The size as "%d", centred in the strip along the thumbnail's bottom.
void DrawSizeLabel(KitBitmapHandle* thumb, int brushSize);
// The same label centred in a strip of any context.
void DrawSizeText(CDC* dc, RECT strip, int brushSize);

// Where a picture of iw x ih goes in the area: shrunk to it keeping its
// proportions when it is larger, centred by the halves of what is left
// (with the bias added before halving); at its own size, centred, otherwise.
CRect FitPicture(int iw, int ih, const CRect& area, int centringBias);

} // namespace brushthumbs
