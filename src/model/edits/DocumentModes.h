#pragma once

// The flattened print image, and the two temporary modes in which a work
// layer of the document stands in the layer list: the move tool's drag
// copy and the layer-resize mode.

#include "platform/WinTypes.h"

class CLayer;
class CPhotoDoc;
class ILayerResizeHost;

namespace docmodes {

// The visible image over white into the document's print bitmap. FALSE,
// with no print bitmap, when memory runs out.
BOOL CreatePrintBitmap(CPhotoDoc& doc);
BOOL FreePrintBitmap(CPhotoDoc& doc);

// A copy of layer (a user layer) goes directly above it for the move tool
// to drag. FALSE, unchanged, when a drag copy is already on or the copy
// cannot be made.
BOOL BeginDragCopy(CPhotoDoc& doc, const CLayer* layer);
// keep: a new layer named as a copy of the dragged one takes the drag
// copy's place and becomes current. The drag copy always leaves the list.
// TRUE when a layer was kept.
BOOL EndDragCopy(CPhotoDoc& doc, BOOL keep);

// A work copy of the current layer takes its place in the list (the
// current layer leaves the list and stays current) and the layer-resize
// tool is armed with the layer's rectangle. FALSE, unchanged, without a
// current layer, in another temporary mode or without memory.
BOOL BeginLayerResize(CPhotoDoc& doc, ILayerResizeHost* host);
// Puts the current layer back in the work layer's place, also when the
// mode flag was cleared already (undo clears it first).
void EndLayerResize(CPhotoDoc& doc, ILayerResizeHost* host);

} // namespace docmodes
