/*
 * Defaults that act directly on the document and leave no undo step; a host that returns no
 * document turns each call into a no-op.
 */
#include "model/undo/IUndoViewHost.h"

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"

void IUndoViewHost::CancelLayerResize()
{
    if (CPhotoDoc* doc = GetUndoDocument())
        DocumentEdit(*doc).SetLayerResize(FALSE);
}

void IUndoViewHost::MoveLayerWithoutRecord(int from, int to)
{
    if (CPhotoDoc* doc = GetUndoDocument())
        doc->MoveLayer(from, to);
}

void IUndoViewHost::DeleteLayerWithoutRecord(int index)
{
    if (CPhotoDoc* doc = GetUndoDocument())
        doc->DeleteLayer(index, FALSE);
}
