#pragma once

// Combining layers: merge down, merge visible, merge all, and turning a
// text layer into plain pixels. The merged or flattened sources are not
// deleted: they stay in the list, excluded, so that undo can bring them
// back. Each records its undo step in the history when one is given, and
// only when it changed the document.

#include "platform/WinTypes.h"

class CLayer;
class CPhotoDoc;
class CUndoManager;

namespace docmerge {

// The current layer into the user layer below it. FALSE, unchanged, without
// a layer below, when the user declines to go on past the canvas edge, or
// without memory for the merged layer.
BOOL MergeDown(CPhotoDoc& doc, CUndoManager* history);
// All visible user layers into one.
BOOL MergeVisibleLayers(CPhotoDoc& doc, CUndoManager* history);
// The visible image over white into one opaque canvas-sized layer; every
// user layer, hidden ones too, is replaced.
BOOL MergeAll(CPhotoDoc& doc, CUndoManager* history);
// A text or 3-D text layer (index -1: the current layer) becomes a plain
// layer of its rendered pixels; replaced, when given, receives the text
// layer. FALSE for any other layer.
BOOL FlattenTextLayer(CPhotoDoc& doc, int index, CUndoManager* history, CLayer** replaced = nullptr);

} // namespace docmerge
