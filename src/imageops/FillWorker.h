#pragma once

// The fill and delete workers behind Edit > Fill, Edit > Delete, Cut and
// the Delete key.
//
// Fill, by the document's state:
// - editing the mask channel (only while the channel is in use): a colour
//   becomes its grey level g = trunc(0.11 B + 0.59 G + 0.3 R); with a
//   selection each channel value c within the selection bounds becomes
//   trunc((1 - a) c + g a) with a = coverage / 255 in single precision,
//   without one the whole channel becomes g. A pattern is turned grey and
//   tiled from the selection bounds' top-left corner (the canvas's without
//   a selection), its first byte p taking g's place. Mode and opacity play
//   no part;
// - with a floating selection: the floating pixels take the colour (or the
//   pattern tiled from their top-left corner) and the floating layer takes
//   the mode and opacity; it stays floating;
// - otherwise: the colour or the tiled pattern is painted into the current
//   layer through the stroke buffer over the selection bounds (the canvas
//   without a selection), gated by the selection, with the mode and the
//   opacity, as a stroke is; the layer grows to cover what was painted.
//
// Delete, with nothing to do without a selection or on a text layer:
// Alt fills with the foreground colour; in channel mode the channel takes
// the background colour's grey; floating pixels are thrown away and the
// selection ends; a white layer takes white, a colour layer the background
// colour, a transparent layer loses the selected pixels (with Ctrl it takes
// the background colour). Every delete is one undo step.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class CPhotoDoc;
class CPhotoView;

namespace imageops {

struct FillRequest {
    COLORREF colour = 0;
    // Percent; held within 0..100.
    int opacity = 100;
    // 100 Normal .. 116 Luminosity.
    int blendMode = 100;
    // A pattern tiled over the area instead of the colour, nullptr for none.
    const KitBitmapHandle* pattern = nullptr;
};

// The fill; false when it changed nothing (a channel not in use, no layer,
// no memory).
bool FillSelection(CPhotoDoc& doc, const FillRequest& request);
// width x height of tile's copies from the top-left corner; false without memory.
bool TileBitmap(const KitBitmapHandle& tile, int width, int height, KitBitmapHandle* out);

void DeleteSelection(CPhotoView& view, BOOL ctrl, BOOL alt);

} // namespace imageops
