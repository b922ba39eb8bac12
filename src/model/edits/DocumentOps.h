#pragma once

// The steps that the document-wide operations (geometry, merging, the
// temporary modes) share.

#include <vector>

#include "model/undo/CUndoRecord.h"
#include "platform/WinTypes.h"

class CLayer;
class DocumentEdit;
class CPhotoDoc;
class CUndoManager;

namespace docops {

// The first step of a document-wide change, inside the edit that makes it
// (which has stored the history's pending snapshot): a floating selection
// is dropped onto its layer.
void BeginChange(const DocumentEdit& edit);
// A drag copy or a layer resize holds a work layer in the list (and the
// current layer outside it): nothing document-wide may run meanwhile.
bool InTemporaryMode(const CPhotoDoc& doc);
// The main tool bar's background colour; white without a tool bar.
COLORREF BackgroundColour(const CPhotoDoc& doc);
// Its foreground colour; black without a tool bar.
COLORREF ForegroundColour(const CPhotoDoc& doc);
// The user layers, bottom first: to read, and to change within edit.
std::vector<const CLayer*> UserLayers(const CPhotoDoc& doc);
std::vector<CLayer*> UserLayers(const DocumentEdit& edit);
// Hands the history a record of code for layer with its extra data; no
// step without a history or a layer.
void RecordStep(CUndoManager* history, int code, const CLayer* layer, UndoExtra extra);

} // namespace docops
